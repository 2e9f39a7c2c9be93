// The user-visible texts that name the Mac on macOS and the computer on Linux, side by side.
#pragma once

#include <QObject>
#include <QString>
#include <QStringView>
#include <QtQml/qqmlregistration.h>
#include <span>

struct PlatformProfile;

struct PlatformWords {
    enum class Flavour { MacOS, Linux };

    struct Entry {
        QStringView key;
        // Source texts for the translation (UTF-8), shown through it.
        const char *macText;
        const char *linuxText;
    };

    // Every text, in the order of the table.
    static std::span<const Entry> entries();

    // The words a profile's user reads: Apple's on macOS, plain ones elsewhere.
    static Flavour flavourOf(const PlatformProfile &profile);

    // The text under key; a key the table does not know gives the key itself and one warning,
    // so a typo shows up on screen rather than as a blank.
    static QString text(const QString &key, Flavour flavour);
    static QString text(const QString &key, const PlatformProfile &profile);
};

// The table for QML: Words.text("cleanYourMac") in the words of the profile in use.
class Words : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    explicit Words(QObject *parent = nullptr) : QObject(parent) {}

    Q_INVOKABLE QString text(const QString &key) const;
};

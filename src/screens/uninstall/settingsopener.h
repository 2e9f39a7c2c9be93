// Opens the system settings pane the Full Disk Access guide points at.
#pragma once

#include <QObject>
#include <QString>
#include <QUrl>
#include <QtQml/qqmlregistration.h>
#include <functional>

class SettingsOpener : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    // Hands a URL to the workspace; the answer is not looked at.
    using UrlOpener = std::function<bool(const QUrl &)>;

    explicit SettingsOpener(QObject *parent = nullptr) : QObject(parent) {}

    // Asks the workspace to open the deep link. A platform without one (an empty link) has no
    // pane to show: nothing happens. True when the workspace was asked.
    Q_INVOKABLE static bool open(const QString &deepLink);

    // Where URLs go; QDesktopServices::openUrl unless a test records them instead (nullptr
    // restores it). Gives back the opener it replaces.
    static UrlOpener setUrlOpener(UrlOpener opener);
};

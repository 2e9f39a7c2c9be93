// The icon the desktop shows for a file, as an image source for QML ("image://fileicon/...").
#pragma once

#include <QObject>
#include <QString>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

class FileIcons : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    // Made once per engine on first use; brings the engine its image provider, so whichever
    // engine shows a row (the window's, a test's) can draw the icon without set-up of its own.
    static FileIcons *create(QQmlEngine *qmlEngine, QJSEngine *jsEngine);

    // The image source that draws the icon of the file at path. Not static: a call through the
    // instance is what makes the engine create it, and with it the provider.
    Q_INVOKABLE QUrl source(const QString &path) const { return sourceFor(path); }
    static QUrl sourceFor(const QString &path);
    // The image source for an app's own icon: icon is an image file or an icon theme name; when
    // neither gives a picture, the desktop's icon for the file at path.
    Q_INVOKABLE QUrl appSource(const QString &icon, const QString &path) const
    {
        return appSourceFor(icon, path);
    }
    static QUrl appSourceFor(const QString &icon, const QString &path);

    static constexpr const char *providerId = "fileicon";

private:
    // Private, so the engine makes the singleton through create() and never past it.
    explicit FileIcons(QObject *parent = nullptr) : QObject(parent) {}
};

// The application's own commands, for the menu: About and whether a native menu bar exists.
#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

class AppCommands : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    // The Mac has an application menu in the menu bar; elsewhere the header bar holds the menu.
    Q_PROPERTY(bool hasApplicationMenu READ hasApplicationMenu CONSTANT)

public:
    using QObject::QObject;
    static bool hasApplicationMenu();
    // The About box, shown by the window's dialog layer; it does not wait for the box to close.
    Q_INVOKABLE static void showAbout();
};

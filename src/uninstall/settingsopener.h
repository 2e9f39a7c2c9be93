// Opens the system settings pane the Full Disk Access guide points at.
#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// Kept apart from the workspace for its one rule: the link comes from the platform profile, and a
// platform without a settings pane (Linux) has an empty one, which must not reach the workspace.
class SettingsOpener : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    explicit SettingsOpener(QObject *parent = nullptr) : QObject(parent) {}

    // Asks the workspace to open the deep link. A platform without one (an empty link) has no
    // pane to show: nothing happens. True when the workspace was asked.
    Q_INVOKABLE static bool open(const QString &deepLink);
};

// The application's one update service: sets the update policies and says whether a check may
// start.
#pragma once

#include "updatercontroller.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

class UpdaterService : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("UpdaterService is created once by the application")
    Q_PROPERTY(UpdaterController *updaterController READ updaterController CONSTANT)
    Q_PROPERTY(bool canCheckForUpdates READ canCheckForUpdates NOTIFY canCheckForUpdatesChanged)

public:
    // The compiled-in feed and the application's windows.
    explicit UpdaterService(QObject *parent = nullptr);
    explicit UpdaterService(UpdaterConfiguration configuration, QObject *parent = nullptr);

    UpdaterController *updaterController() const { return m_updaterController; }
    // Read once, when the service was created; it does not follow the updater afterwards.
    bool canCheckForUpdates() const { return m_canCheckForUpdates; }

signals:
    void canCheckForUpdatesChanged();

private:
    void setCanCheckForUpdates(bool value);

    bool m_canCheckForUpdates = false;
    UpdaterController *m_updaterController = nullptr;
};

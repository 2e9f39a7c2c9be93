// The standard updater controller: owns the updater and starts the check the user asks for.
#pragma once

#include "updater.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

class UpdaterController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("UpdaterController belongs to UpdaterService")

public:
    // With startingUpdater the updater starts at once, as the application wants it.
    explicit UpdaterController(bool startingUpdater, UpdaterConfiguration configuration,
                               QObject *parent = nullptr);

    Updater *updater() { return &m_updater; }
    const Updater *updater() const { return &m_updater; }

    bool startUpdater() { return m_updater.startUpdater(); }
    // The menu command's action: an interactive check with its own windows.
    Q_INVOKABLE void checkForUpdates() { m_updater.checkForUpdates(); }

private:
    Updater m_updater;
};

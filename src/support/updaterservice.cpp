// Creates the controller, turns automatic checks on and automatic downloads off.
#include "updaterservice.h"

UpdaterService::UpdaterService(QObject *parent)
    : UpdaterService(UpdaterConfiguration::standard(), parent)
{
}

UpdaterService::UpdaterService(UpdaterConfiguration configuration, QObject *parent)
    : QObject(parent)
{
    // The member starts false, so this first call emits nothing; the real value is taken only once
    // the controller exists and both policies are set.
    setCanCheckForUpdates(false);
    // Passing true makes the controller call startUpdater() in its constructor, so a refused feed
    // address leaves the value read below false.
    m_updaterController = new UpdaterController(true, std::move(configuration), this);
    Updater *updater = m_updaterController->updater();
    updater->setAutomaticallyChecksForUpdates(true);
    updater->setAutomaticallyDownloadsUpdates(false);
    setCanCheckForUpdates(updater->canCheckForUpdates());
}

void UpdaterService::setCanCheckForUpdates(bool value)
{
    // Emits only on a real change.
    if (m_canCheckForUpdates == value)
        return;
    m_canCheckForUpdates = value;
    emit canCheckForUpdatesChanged();
}

// The controller only wires the updater up; the checking lives in Updater.
#include "updatercontroller.h"

UpdaterController::UpdaterController(bool startingUpdater, UpdaterConfiguration configuration,
                                     QObject *parent)
    : QObject(parent), m_updater(std::move(configuration))
{
    if (startingUpdater)
        m_updater.startUpdater();
}

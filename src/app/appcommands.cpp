// The application's own commands, for the menu: About and whether a native menu bar exists.
#include "appcommands.h"

#include "dialogrequests.h"

bool AppCommands::hasApplicationMenu()
{
#ifdef Q_OS_MACOS
    return true;
#else
    return false;
#endif
}

void AppCommands::showAbout()
{
    DialogRequests::instance()->requestAbout();
}

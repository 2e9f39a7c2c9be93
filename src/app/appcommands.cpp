// The application's own commands, for the menu: About and whether a native menu bar exists.
#include "appcommands.h"

#include <QApplication>
#include <QMessageBox>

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
    QMessageBox::about(nullptr, QStringLiteral("About Quenvale"),
                       QStringLiteral("<b>Quenvale</b><br>Version %1<br><br>Frees disk space: "
                                      "caches, old logs, the Trash and unused applications.")
                           .arg(QCoreApplication::applicationVersion()));
}

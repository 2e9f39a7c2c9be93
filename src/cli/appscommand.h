// The command line's "apps" and "uninstall": the Uninstall tool without a window.
#pragma once

#include <QStringList>
#include <qcoro/qcorotask.h>

namespace AppsCommand {

// arguments without the program name; gives the exit status.
QCoro::Task<int> run(QStringList arguments);

} // namespace AppsCommand

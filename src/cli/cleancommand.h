// The command line's "preview" and "clean": argument handling, live status, summary or JSON.
#pragma once

#include <QStringList>
#include <qcoro/qcorotask.h>

namespace CleanCommand {

// Runs the command and quits the application with its exit status.
void start(const QStringList &arguments);

QCoro::Task<int> run(QStringList arguments);

} // namespace CleanCommand

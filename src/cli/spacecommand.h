// The command line's "space": where the disk space of a folder goes, without a window.
#pragma once

#include <QStringList>

namespace SpaceCommand {

// arguments without the program name (the first word is "space"); gives the exit status.
int run(const QStringList &arguments);

} // namespace SpaceCommand

// Unrecoverable conditions (a broken installation): the front end decides how to tell the user.
#pragma once

#include <QString>
#include <functional>

namespace Fatal {

// Reports the message through the installed handler. The window shows a critical alert and exits
// with status 1, the command line prints to standard error and exits with status 1. If a handler
// returns (tests do), the caller goes on and fails the operation with the same message.
void stop(const QString &message);

// Installs the handler; nullptr restores the default (standard error, then exit status 1).
void setHandler(std::function<void(const QString &)> handler);

} // namespace Fatal

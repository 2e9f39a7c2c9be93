// Hands an unrecoverable condition to the front end's handler, or prints it and exits.
#include "fatal.h"

#include <cstdio>
#include <cstdlib>

namespace Fatal {
namespace {
std::function<void(const QString &)> &installedHandler()
{
    static std::function<void(const QString &)> handler;
    return handler;
}
} // namespace

void stop(const QString &message)
{
    if (auto &handler = installedHandler()) {
        handler(message);
        return;
    }
    std::fprintf(stderr, "%s\n", message.toUtf8().constData());
    std::fflush(stderr);
    std::exit(1);
}

void setHandler(std::function<void(const QString &)> handler)
{
    installedHandler() = std::move(handler);
}

} // namespace Fatal

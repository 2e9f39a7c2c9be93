// Paths as people read them: the home folder written "~".
#include "homepath.h"

namespace HomePath {
namespace {

// Shared by both overloads so QString and QByteArray paths are judged alike: a path is in home
// only when it equals home or goes on past it with a slash, so home "/h/ann" does not take
// "/h/anna".
template <typename Path, typename Char> bool inHome(const Path &path, const Path &home, Char slash)
{
    return !home.isEmpty() && home != Path(1, slash) &&
           (path == home ||
            (path.startsWith(home) && path.size() > home.size() && path.at(home.size()) == slash));
}

} // namespace

QString shown(const QString &path, const QString &home)
{
    if (inHome(path, home, QLatin1Char('/')))
        return QLatin1Char('~') + path.mid(home.size());
    return path;
}

QString shown(const QByteArray &path, const QByteArray &home)
{
    // Only the part after home is decoded; home "/h/a" and path "/h/a/x" give "~/x".
    if (inHome(path, home, '/'))
        return QLatin1Char('~') + QString::fromUtf8(path.mid(home.size()));
    return QString::fromUtf8(path);
}

} // namespace HomePath

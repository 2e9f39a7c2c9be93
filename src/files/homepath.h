// Paths as people read them: the home folder written "~".
#pragma once

#include <QByteArray>
#include <QString>

namespace HomePath {

// "~/.cache/app" for a path in home, "~" for home itself; other paths as they are. A home of "/"
// (or none) shortens nothing.
QString shown(const QString &path, const QString &home);
// The same for paths as bytes, decoded as UTF-8 for the screen.
QString shown(const QByteArray &path, const QByteArray &home);

} // namespace HomePath

// Moves a file or folder to the Trash so it can be put back from the file manager: the
// freedesktop Trash with its .trashinfo on Linux, the macOS Trash there. The entry is moved
// relative to its opened folder and only when it is still the file it was when listed; a mount
// point, or a folder with a mount below it, is never moved.
#pragma once

#include "error.h"
#include "fileidentity.h"

#include <QString>
#include <expected>

namespace Trash {

// Which Trash takes the entries: the freedesktop one of the user whose data folder
// ($XDG_DATA_HOME) is dataHome, or, on macOS when systemTrash is set, the system's own.
struct Location {
    QString dataHome;
    bool systemTrash = false;
    bool operator==(const Location &) const = default;
};

// Moves the entry at path (not following a link at its end) to the Trash and gives the path it
// now has there. Fails with a user-facing description ("“Krita.AppImage” couldn't be moved to
// the Trash: ...") when the entry is gone, is no longer the file identity names (when identity
// is valid), is or holds a mount point, or the Trash cannot take it. Blocking.
std::expected<QString, Error> moveToTrash(const QString &path, const FileIdentity &identity,
                                          const Location &location);

// The identity of the entry at path as it is now, links not followed; invalid when there is none.
FileIdentity identityOf(const QString &path);

} // namespace Trash

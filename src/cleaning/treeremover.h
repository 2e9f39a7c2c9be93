// Removes a file or a whole folder tree in place, never following a symbolic link out of it.
#pragma once

#include <QString>

class TreeRemover {
public:
    // Removes what is at path: a link or a file itself, a folder with everything below it. Goes
    // on past entries it cannot remove and gives the first error number met (0 when all is gone).
    // Blocking; a large tree belongs on a pool thread.
    static int remove(const QString &path);

    // What the file manager would say: "“Foo.app” couldn't be removed: Permission denied".
    static QString describe(const QString &path, int error);

    // The errors that mean "not allowed" rather than "went wrong": worth asking for rights.
    static bool isPermissionRefusal(int error);
};

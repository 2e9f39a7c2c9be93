// Removes a file or folder tree through open descriptors, so no link can lead it elsewhere.
#include "treeremover.h"

#include <QFile>
#include <QFileInfo>
#include <QList>
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The first failure is the one reported: later ones (a folder left non-empty) usually follow
// from it. The walk still goes on, so everything that can go does.
void keepFirstError(int &firstError, int error)
{
    if (firstError == 0)
        firstError = error;
}

QList<QByteArray> entryNames(int folder)
{
    QList<QByteArray> names;
    // fdopendir takes the descriptor over and closedir closes it; the caller keeps its own for
    // the removals that follow.
    const int listing = ::dup(folder);
    if (listing < 0)
        return names;
    DIR *dir = ::fdopendir(listing);
    if (!dir) {
        ::close(listing);
        return names;
    }
    // Read first, remove after: removing while reading may skip or repeat entries.
    while (const dirent *entry = ::readdir(dir)) {
        const QByteArray name(entry->d_name);
        if (name != "." && name != "..")
            names << name;
    }
    ::closedir(dir);
    return names;
}

// Empties an open folder. Every step is relative to an open descriptor and opens nothing through
// a link, so a folder swapped for a link halfway cannot lead the removal elsewhere.
int removeContents(int folder)
{
    int firstError = 0;
    for (const QByteArray &name : entryNames(folder)) {
        struct stat info;
        if (::fstatat(folder, name.constData(), &info, AT_SYMLINK_NOFOLLOW) != 0) {
            if (errno != ENOENT)
                keepFirstError(firstError, errno);
            continue;
        }
        if (!S_ISDIR(info.st_mode)) {
            if (::unlinkat(folder, name.constData(), 0) != 0 && errno != ENOENT)
                keepFirstError(firstError, errno);
            continue;
        }
        const int child =
            ::openat(folder, name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (child < 0) {
            keepFirstError(firstError, errno);
            continue;
        }
        keepFirstError(firstError, removeContents(child));
        ::close(child);
        if (::unlinkat(folder, name.constData(), AT_REMOVEDIR) != 0 && errno != ENOENT)
            keepFirstError(firstError, errno);
    }
    return firstError;
}

} // namespace

int TreeRemover::remove(const QString &path)
{
    const QByteArray native = QFile::encodeName(path);
    struct stat info;
    if (::lstat(native.constData(), &info) != 0)
        return errno;
    if (!S_ISDIR(info.st_mode))
        return ::unlink(native.constData()) == 0 ? 0 : errno;

    const int folder = ::open(native.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (folder < 0)
        return errno;
    int firstError = removeContents(folder);
    ::close(folder);
    if (::rmdir(native.constData()) != 0)
        keepFirstError(firstError, errno);
    return firstError;
}

QString TreeRemover::describe(const QString &path, int error)
{
    return QStringLiteral("“%1” couldn't be removed: %2")
        .arg(QFileInfo(path).fileName(), qt_error_string(error));
}

bool TreeRemover::isPermissionRefusal(int error)
{
    return error == EACCES || error == EPERM;
}

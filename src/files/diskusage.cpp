// Measures a tree as du does: the folder walk, on the calling thread, adds up what it counts.
#include "diskusage.h"

#include "folderwalk.h"

#include <QFile>
#include <sys/stat.h>

namespace {

qint64 allocated(const struct stat &info)
{
    return qint64(info.st_blocks) * 512;
}

} // namespace

std::optional<qint64> DiskUsage::measure(const QString &path)
{
    const QByteArray encoded = QFile::encodeName(path);
    struct stat top;
    if (encoded.isEmpty() || ::lstat(encoded.constData(), &top) != 0)
        return std::nullopt;
    if (!S_ISDIR(top.st_mode))
        return allocated(top);
    // The folder looked at must be the one opened; else, or when it cannot be read, only its
    // own entry counts.
    FolderWalk walk;
    if (walk.open(encoded, false) != 0 ||
        walk.rootIdentity() != FileIdentity{quint64(top.st_dev), quint64(top.st_ino)})
        return allocated(top);
    qint64 total = allocated(top);
    walk.run(0, [&total](FolderWalk::Listing &listing) {
        for (const FolderWalk::Entry &entry : listing.entries()) {
            total += entry.bytes;
            if (entry.kind == FolderWalk::Kind::Folder)
                listing.enter(entry, 0);
        }
    });
    return total;
}

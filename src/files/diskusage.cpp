// Measures a tree as du does: the folder walk, on the calling thread, adds up what it counts.
#include "diskusage.h"

#include "folderwalk.h"
#include "fsentry.h"

#include <QFile>
#include <fcntl.h>

std::optional<qint64> DiskUsage::measure(const QString &path)
{
    const QByteArray encoded = QFile::encodeName(path);
    files::EntryInfo top;
    if (encoded.isEmpty() || files::statAt(AT_FDCWD, encoded.constData(), top) != 0)
        return std::nullopt;
    if (!top.isFolder())
        return qint64(top.bytes());
    // The folder looked at must be the one opened; else, or when it cannot be read, only its
    // own entry counts.
    FolderWalk walk;
    if (walk.open(encoded, false) != 0 || walk.rootIdentity() != top.identity())
        return qint64(top.bytes());
    qint64 total = qint64(top.bytes());
    walk.run(0, [&total](FolderWalk::Listing &listing) {
        for (const FolderWalk::Entry &entry : listing.entries()) {
            total += entry.bytes;
            if (entry.kind == FolderWalk::Kind::Folder)
                listing.enter(entry, 0);
        }
    });
    return total;
}

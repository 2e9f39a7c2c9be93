// The mount points the system knows, so a removal can stop at every one of them, bind mounts
// included: a bind mount of a folder on the same file system has the same device number as its
// surroundings, and only the mount table tells it apart. The list itself is files::MountList's,
// which the command-line cleaner reads too; this gives it in Qt's terms.
#pragma once

#include "fsentry.h"

#include <QByteArray>
#include <QByteArrayList>
#include <expected>

class MountTable {
public:
    // The table this process sees: /proc/self/mountinfo on Linux, the mount list on macOS. The
    // error number when it cannot be read.
    static std::expected<MountTable, int> current();

    // The table described by the text of a mountinfo file.
    static MountTable fromMountInfo(const QByteArray &text);

    // A mountinfo field as the kernel wrote it, with its octal escapes ("\040" for a space)
    // turned back into the bytes they stand for.
    static QByteArray decodeField(QByteArrayView field);

    // Paths are physical (no links, no "." or "..") and compared byte by byte, as the kernel
    // stores them: a name need not be valid UTF-8.
    bool isMountPoint(const QByteArray &physicalPath) const;
    // The mount points that are path itself or lie anywhere below it.
    QByteArrayList mountPointsAtOrBelow(const QByteArray &physicalPath) const;

    // Sorted byte by byte, each once.
    QByteArrayList mountPoints() const;

private:
    explicit MountTable(files::MountList list);
    files::MountList m_list;
};

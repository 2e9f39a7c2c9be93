// Disk usage as du counts it, without starting du: allocated blocks, each hard-linked file once
// per measurement, links never followed, other file systems and mount points (bind mounts too)
// not entered, unreadable folders counted as far as they can be read.
#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace DiskUsage {

// Bytes the entry at path takes on disk (a file, a link, or a folder with everything below it);
// nothing when the entry itself cannot be looked at. Blocking.
std::optional<qint64> measure(const QString &path);

} // namespace DiskUsage

// Reading the mount table of Linux (mountinfo) and macOS (the mount list).
#include "mounttable.h"

#include <QtGlobal>
#include <algorithm>
#include <cerrno>

#if defined(Q_OS_LINUX)
#include <fcntl.h>
#include <unistd.h>
#elif defined(Q_OS_DARWIN)
#include <sys/mount.h>
#include <sys/param.h>
#include <sys/ucred.h>
#include <vector>
#endif

namespace {

// "/a/b/" and "/a/b" are the same folder; "/" stays itself.
QByteArray withoutTrailingSlash(QByteArray path)
{
    while (path.size() > 1 && path.endsWith('/'))
        path.chop(1);
    return path;
}

bool isOctalDigit(char c)
{
    return c >= '0' && c <= '7';
}

} // namespace

MountTable::MountTable(QByteArrayList mountPoints) : m_mountPoints(std::move(mountPoints))
{
    for (QByteArray &point : m_mountPoints)
        point = withoutTrailingSlash(point);
    std::sort(m_mountPoints.begin(), m_mountPoints.end());
    m_mountPoints.erase(std::unique(m_mountPoints.begin(), m_mountPoints.end()),
                        m_mountPoints.end());
}

QByteArray MountTable::decodeField(QByteArrayView field)
{
    // The kernel escapes space, tab, line break and backslash as a backslash and three octal
    // digits; a backslash followed by anything else is taken as it stands.
    QByteArray decoded;
    decoded.reserve(field.size());
    for (qsizetype i = 0; i < field.size(); ++i) {
        if (field[i] == '\\' && i + 3 < field.size() && isOctalDigit(field[i + 1]) &&
            isOctalDigit(field[i + 2]) && isOctalDigit(field[i + 3])) {
            decoded +=
                char((field[i + 1] - '0') * 64 + (field[i + 2] - '0') * 8 + (field[i + 3] - '0'));
            i += 3;
        } else {
            decoded += field[i];
        }
    }
    return decoded;
}

MountTable MountTable::fromMountInfo(const QByteArray &text)
{
    // One mount a line: "36 35 98:0 /root /mount/point options ... - type source options". The
    // fifth field is where it is mounted, as this process sees it.
    constexpr int mountPointField = 4;
    QByteArrayList points;
    for (const QByteArray &line : text.split('\n')) {
        const QByteArrayList fields = line.split(' ');
        if (fields.size() > mountPointField)
            points << decodeField(fields.at(mountPointField));
    }
    return MountTable(points);
}

std::expected<MountTable, int> MountTable::current()
{
#if defined(Q_OS_LINUX)
    const int file = ::open("/proc/self/mountinfo", O_RDONLY | O_CLOEXEC);
    if (file < 0)
        return std::unexpected(errno);
    // Large reads: the kernel keeps each read's lines whole, so fewer reads mean fewer chances
    // for the table to change halfway through.
    QByteArray text;
    char buffer[65536];
    for (;;) {
        const ssize_t got = ::read(file, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            const int error = errno;
            ::close(file);
            return std::unexpected(error);
        }
        if (got == 0)
            break;
        text.append(buffer, got);
    }
    ::close(file);
    // Every system has a root mount: an empty table means it could not be read.
    if (text.isEmpty())
        return std::unexpected(EIO);
    return fromMountInfo(text);
#elif defined(Q_OS_DARWIN)
    // getmntinfo shares one buffer between callers; getfsstat fills ours, so two removals on
    // pool threads cannot read each other's list.
    for (int attempt = 0; attempt < 3; ++attempt) {
        const int count = ::getfsstat(nullptr, 0, MNT_NOWAIT);
        if (count < 0)
            return std::unexpected(errno);
        // Room for a few more, in case something is mounted meanwhile.
        std::vector<struct statfs> mounts(size_t(count) + 8);
        const int filled =
            ::getfsstat(mounts.data(), int(mounts.size() * sizeof(struct statfs)), MNT_NOWAIT);
        if (filled < 0)
            return std::unexpected(errno);
        if (size_t(filled) == mounts.size())
            continue; // full: there may be more
        QByteArrayList points;
        for (int i = 0; i < filled; ++i)
            points << QByteArray(mounts[size_t(i)].f_mntonname);
        return MountTable(points);
    }
    return std::unexpected(EAGAIN);
#else
    return std::unexpected(ENOSYS);
#endif
}

bool MountTable::isMountPoint(const QByteArray &physicalPath) const
{
    return std::binary_search(m_mountPoints.cbegin(), m_mountPoints.cend(),
                              withoutTrailingSlash(physicalPath));
}

QByteArrayList MountTable::mountPointsAtOrBelow(const QByteArray &physicalPath) const
{
    const QByteArray path = withoutTrailingSlash(physicalPath);
    const QByteArray prefix = path == "/" ? path : path + '/';
    QByteArrayList found;
    for (const QByteArray &point : m_mountPoints) {
        if (point == path || point.startsWith(prefix))
            found << point;
    }
    return found;
}

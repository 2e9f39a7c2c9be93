// The mount table in Qt's terms: reading and looking up are files::MountList's.
#include "mounttable.h"

#include <string>
#include <utility>

namespace {

// "/a/b/" and "/a/b" are the same folder; "/" stays itself.
std::string withoutTrailingSlash(const QByteArray &path)
{
    // Only trailing slashes go; "//" or "." inside the path stay as they are, so lookups match
    // only physical paths.
    std::string plain = path.toStdString();
    // The size bound keeps the root: "///" ends as "/", never as an empty string.
    while (plain.size() > 1 && plain.back() == '/')
        plain.pop_back();
    return plain;
}

} // namespace

MountTable::MountTable(files::MountList list) : m_list(std::move(list)) {}

QByteArray MountTable::decodeField(QByteArrayView field)
{
    return QByteArray::fromStdString(
        files::MountList::decode(std::string_view(field.data(), size_t(field.size()))));
}

MountTable MountTable::fromMountInfo(const QByteArray &text)
{
    return MountTable(
        files::MountList::fromMountInfo(std::string_view(text.constData(), size_t(text.size()))));
}

std::expected<MountTable, int> MountTable::current()
{
    files::MountList list;
    // The error number goes back as it is, EIO when the kernel lists no mount at all.
    if (const int error = list.load())
        return std::unexpected(error);
    // A table is a moment's picture: it keeps nothing open.
    list.stopWatching();
    return MountTable(std::move(list));
}

bool MountTable::isMountPoint(const QByteArray &physicalPath) const
{
    return m_list.isMountPoint(withoutTrailingSlash(physicalPath));
}

QByteArrayList MountTable::mountPointsAtOrBelow(const QByteArray &physicalPath) const
{
    const std::string path = withoutTrailingSlash(physicalPath);
    QByteArrayList found;
    // The path itself comes first, then the points below it, which below() gives relative to the
    // path.
    if (m_list.isMountPoint(path))
        found << QByteArray::fromStdString(path);
    // Rebuilds absolute paths from below()'s relative ones: "/a" with "b/c" gives "/a/b/c"; for
    // "/" the prefix is "/" alone, so no "//" appears.
    const QByteArray prefix = QByteArray::fromStdString(path == "/" ? path : path + '/');
    for (const std::string &below : m_list.below(path))
        found << prefix + QByteArray::fromStdString(below);
    return found;
}

QByteArrayList MountTable::mountPoints() const
{
    QByteArrayList points;
    points.reserve(qsizetype(m_list.points().size()));
    for (const std::string &point : m_list.points())
        points << QByteArray::fromStdString(point);
    return points;
}

// Removes a file or folder tree through open descriptors, so no link can lead it elsewhere, and
// stops at every mount point the mount table or the file system shows.
#include "treeremover.h"

#include "mounttable.h"

#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QSet>
#include <cerrno>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace {

TreeRemover::Identity identityOf(const struct stat &info)
{
    return {info.st_dev, info.st_ino};
}

// The mount a descriptor lies on. Two folders with different ones are on different mounts
// even when a bind mount gives both the same device number. Unknown where the system cannot
// tell; the mount table still can.
std::optional<quint64> mountIdOf(int descriptor)
{
#if defined(Q_OS_LINUX) && defined(STATX_MNT_ID)
    struct statx info;
    if (::statx(descriptor, "", AT_EMPTY_PATH, STATX_MNT_ID, &info) == 0 &&
        (info.stx_mask & STATX_MNT_ID))
        return info.stx_mnt_id;
#else
    Q_UNUSED(descriptor);
#endif
    return std::nullopt;
}

QByteArray childPath(const QByteArray &folder, const QByteArray &name)
{
    return folder.endsWith('/') ? folder + name : folder + '/' + name;
}

// An open folder in the walk, and what its entries are compared with.
struct Level {
    int descriptor;
    QByteArray physicalPath;
    dev_t device;
    std::optional<quint64> mountId;
};

struct Walk {
    // The mount points at or below where the removal started: none of them is entered.
    QSet<QByteArray> mountPoints;
    // The first failure is the one reported: later ones (a folder left non-empty) usually
    // follow from it. The walk still goes on, so everything that can go does.
    int firstError = 0;

    void fail(int error)
    {
        if (firstError == 0)
            firstError = error;
    }
};

} // namespace

QList<QByteArray> TreeRemover::entryNames(int folder)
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

namespace {

void removeEntry(const Level &parent, const QByteArray &name, Walk &walk);

// Empties an open folder; every step is relative to its descriptor.
void removeContents(const Level &folder, Walk &walk)
{
    for (const QByteArray &name : TreeRemover::entryNames(folder.descriptor))
        removeEntry(folder, name, walk);
}

// Opens the folder called name in parent, if it is still the one looked at and no mount begins
// there. Nothing is opened through a link, so a folder swapped for one cannot lead elsewhere.
std::optional<Level> enter(const Level &parent, const QByteArray &name, const struct stat &seen,
                           Walk &walk)
{
    const int descriptor = ::openat(parent.descriptor, name.constData(),
                                    O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (descriptor < 0) {
        if (errno != ENOENT)
            walk.fail(errno);
        return std::nullopt;
    }
    Level level{descriptor, childPath(parent.physicalPath, name), seen.st_dev,
                mountIdOf(descriptor)};
    struct stat opened;
    if (::fstat(descriptor, &opened) != 0) {
        walk.fail(errno);
    } else if (identityOf(opened) != identityOf(seen)) {
        walk.fail(EAGAIN); // replaced between the look and the opening: leave it for now
    } else if (parent.mountId && level.mountId && *parent.mountId != *level.mountId) {
        walk.fail(EBUSY); // a mount made since the table was read
    } else {
        return level;
    }
    ::close(descriptor);
    return std::nullopt;
}

void removeEntry(const Level &parent, const QByteArray &name, Walk &walk)
{
    struct stat info;
    if (::fstatat(parent.descriptor, name.constData(), &info, AT_SYMLINK_NOFOLLOW) != 0) {
        if (errno != ENOENT)
            walk.fail(errno);
        return;
    }
    // A mount point looks like any folder (or file) from above; what is mounted there belongs
    // elsewhere and stays, along with the mount point itself.
    if (walk.mountPoints.contains(childPath(parent.physicalPath, name))) {
        walk.fail(EBUSY);
        return;
    }
    if (info.st_dev != parent.device) {
        walk.fail(EXDEV);
        return;
    }
    if (!S_ISDIR(info.st_mode)) {
        if (::unlinkat(parent.descriptor, name.constData(), 0) != 0 && errno != ENOENT)
            walk.fail(errno);
        return;
    }
    const std::optional<Level> folder = enter(parent, name, info, walk);
    if (!folder)
        return;
    removeContents(*folder, walk);
    ::close(folder->descriptor);
    // By name again, but still relative to the parent: should the name be a link by now,
    // removing a folder there fails and the link's target is untouched.
    if (::unlinkat(parent.descriptor, name.constData(), AT_REMOVEDIR) != 0 && errno != ENOENT)
        walk.fail(errno);
}

} // namespace

std::expected<TreeRemover::Folder, int> TreeRemover::Folder::open(const QString &path)
{
    const QByteArray native = QFile::encodeName(path);
    const int descriptor = ::open(native.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0)
        return std::unexpected(errno);
    Folder folder(descriptor, {}, {});
    struct stat opened;
    if (::fstat(descriptor, &opened) != 0)
        return std::unexpected(errno);
    folder.m_identity = identityOf(opened);

    // The path resolved a second time gives the physical path; it belongs to the folder opened
    // only if it leads to the same one.
    char *resolved = ::realpath(native.constData(), nullptr);
    if (!resolved)
        return std::unexpected(errno);
    folder.m_physicalPath = QByteArray(resolved);
    std::free(resolved);
    struct stat named;
    if (::lstat(folder.m_physicalPath.constData(), &named) != 0)
        return std::unexpected(errno);
    if (identityOf(named) != folder.m_identity)
        return std::unexpected(ESTALE); // moved while it was being opened
    return folder;
}

TreeRemover::Folder::Folder(int descriptor, QByteArray physicalPath, Identity identity)
    : m_descriptor(descriptor), m_physicalPath(std::move(physicalPath)), m_identity(identity)
{
}

TreeRemover::Folder::Folder(Folder &&other) noexcept
    : m_descriptor(std::exchange(other.m_descriptor, -1)),
      m_physicalPath(std::move(other.m_physicalPath)), m_identity(other.m_identity)
{
}

TreeRemover::Folder &TreeRemover::Folder::operator=(Folder &&other) noexcept
{
    if (this != &other) {
        if (m_descriptor >= 0)
            ::close(m_descriptor);
        m_descriptor = std::exchange(other.m_descriptor, -1);
        m_physicalPath = std::move(other.m_physicalPath);
        m_identity = other.m_identity;
    }
    return *this;
}

TreeRemover::Folder::~Folder()
{
    if (m_descriptor >= 0)
        ::close(m_descriptor);
}

std::expected<TreeRemover::Identity, int>
TreeRemover::Folder::entryIdentity(const QByteArray &name) const
{
    struct stat info;
    if (::fstatat(m_descriptor, name.constData(), &info, AT_SYMLINK_NOFOLLOW) != 0)
        return std::unexpected(errno);
    return identityOf(info);
}

int TreeRemover::remove(const QString &path)
{
    QByteArray native = QFile::encodeName(path);
    while (native.size() > 1 && native.endsWith('/'))
        native.chop(1);
    const qsizetype slash = native.lastIndexOf('/');
    const QByteArray name = native.mid(slash + 1);
    if (name.isEmpty() || name == "." || name == "..")
        return EINVAL;
    const QByteArray parent = slash < 0 ? QByteArray(".") : slash == 0 ? "/" : native.left(slash);
    const std::expected<Folder, int> folder = Folder::open(QFile::decodeName(parent));
    if (!folder)
        return folder.error();
    return remove(*folder, name);
}

int TreeRemover::remove(const Folder &folder, const QByteArray &name)
{
    if (name.isEmpty() || name.contains('/') || name == "." || name == "..")
        return EINVAL;
    struct stat info;
    if (::fstatat(folder.descriptor(), name.constData(), &info, AT_SYMLINK_NOFOLLOW) != 0)
        return errno;

    Walk walk;
    const QByteArray physicalPath = childPath(folder.physicalPath(), name);
    const std::expected<MountTable, int> table = MountTable::current();
    if (table) {
        for (const QByteArray &point : table->mountPointsAtOrBelow(physicalPath))
            walk.mountPoints.insert(point);
    } else if (S_ISDIR(info.st_mode)) {
        // Without the table a bind mount below could not be told from a plain folder; a tree
        // that cannot be checked is not entered.
        return table.error();
    }
    const Level parent{folder.descriptor(), folder.physicalPath(), folder.identity().device,
                       mountIdOf(folder.descriptor())};
    removeEntry(parent, name, walk);
    return walk.firstError;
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

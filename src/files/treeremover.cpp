// Removes a file or folder tree through open descriptors, so no link can lead it elsewhere, and
// stops at every mount point the mount table or the file system shows. Entries are looked at,
// listed and opened through the plain core.
#include "treeremover.h"

#include "fsentry.h"
#include "mounttable.h"

#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QSet>
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <optional>
#include <unistd.h>

namespace {

using files::EntryInfo;

TreeRemover::Identity identityOf(const EntryInfo &info)
{
    return {dev_t(info.device), ino_t(info.inode)};
}

QByteArray childPath(const QByteArray &folder, const QByteArray &name)
{
    return folder.endsWith('/') ? folder + name : folder + '/' + name;
}

// An open folder in the walk, and what its entries are compared with: its device and mount.
struct Level {
    int descriptor;
    QByteArray physicalPath;
    EntryInfo info;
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

QByteArray nameAt(const files::NameList &names, size_t i)
{
    const std::string_view name = names.view(i);
    return QByteArray(name.data(), qsizetype(name.size()));
}

} // namespace

QList<QByteArray> TreeRemover::entryNames(int folder)
{
    // Read first, remove after: removing while reading may skip or repeat entries.
    files::NameList listed;
    files::listFolder(folder, listed);
    QList<QByteArray> names;
    names.reserve(qsizetype(listed.size()));
    for (size_t i = 0; i < listed.size(); ++i)
        names << nameAt(listed, i);
    return names;
}

namespace {

void removeEntry(const Level &parent, const QByteArray &name, Walk &walk);

// Empties an open folder; every step is relative to its descriptor.
void removeContents(const Level &folder, Walk &walk)
{
    files::NameList names;
    if (const int error = files::listFolder(folder.descriptor, names))
        walk.fail(error); // what was read still goes
    for (size_t i = 0; i < names.size(); ++i)
        removeEntry(folder, nameAt(names, i), walk);
}

// Opens the folder called name in parent, if it is still the one looked at and no mount begins
// there. Nothing is opened through a link, so a folder swapped for one cannot lead elsewhere.
std::optional<Level> enter(const Level &parent, const QByteArray &name, const EntryInfo &seen,
                           Walk &walk)
{
    const int descriptor = files::openFolderAt(parent.descriptor, name.constData());
    if (descriptor < 0) {
        if (-descriptor != ENOENT)
            walk.fail(-descriptor);
        return std::nullopt;
    }
    Level level{descriptor, childPath(parent.physicalPath, name), {}};
    if (const int error = files::statOpen(descriptor, level.info)) {
        walk.fail(error);
    } else if (level.info.identity() != seen.identity()) {
        walk.fail(EAGAIN); // replaced between the look and the opening: leave it for now
    } else if (!level.info.onSameMountAs(parent.info)) {
        walk.fail(EBUSY); // a mount made since the table was read
    } else {
        return level;
    }
    ::close(descriptor);
    return std::nullopt;
}

void removeEntry(const Level &parent, const QByteArray &name, Walk &walk)
{
    EntryInfo info;
    if (const int error = files::statAt(parent.descriptor, name.constData(), info)) {
        if (error != ENOENT)
            walk.fail(error);
        return;
    }
    // A mount point looks like any folder (or file) from above; what is mounted there belongs
    // elsewhere and stays, along with the mount point itself.
    if (walk.mountPoints.contains(childPath(parent.physicalPath, name))) {
        walk.fail(EBUSY);
        return;
    }
    if (info.device != parent.info.device) {
        walk.fail(EXDEV);
        return;
    }
    // A mount the table did not have yet: the system still says whose root the entry is.
    if (!info.onSameMountAs(parent.info)) {
        walk.fail(EBUSY);
        return;
    }
    if (!info.isFolder()) {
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
    const int descriptor = files::openFolderThroughLinks(AT_FDCWD, native.constData());
    if (descriptor < 0)
        return std::unexpected(-descriptor);
    Folder folder(descriptor, {}, {});
    EntryInfo opened;
    if (const int error = files::statOpen(descriptor, opened))
        return std::unexpected(error);
    folder.m_identity = identityOf(opened);

    // The path resolved a second time gives the physical path; it belongs to the folder opened
    // only if it leads to the same one.
    char *resolved = ::realpath(native.constData(), nullptr);
    if (!resolved)
        return std::unexpected(errno);
    folder.m_physicalPath = QByteArray(resolved);
    std::free(resolved);
    EntryInfo named;
    if (const int error = files::statAt(AT_FDCWD, folder.m_physicalPath.constData(), named))
        return std::unexpected(error);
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
    EntryInfo info;
    if (const int error = files::statAt(m_descriptor, name.constData(), info))
        return std::unexpected(error);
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
    EntryInfo info;
    if (const int error = files::statAt(folder.descriptor(), name.constData(), info))
        return error;

    Walk walk;
    const QByteArray physicalPath = childPath(folder.physicalPath(), name);
    const std::expected<MountTable, int> table = MountTable::current();
    if (table) {
        for (const QByteArray &point : table->mountPointsAtOrBelow(physicalPath))
            walk.mountPoints.insert(point);
    } else if (info.isFolder()) {
        // Without the table a bind mount below could not be told from a plain folder; a tree
        // that cannot be checked is not entered.
        return table.error();
    }
    Level parent{folder.descriptor(), folder.physicalPath(), {}};
    if (const int error = files::statOpen(folder.descriptor(), parent.info))
        return error;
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

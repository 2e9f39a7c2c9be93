// Moving entries to the Trash: the freedesktop home and top-folder Trash folders on Linux, with
// a .trashinfo for each, and the system's Trash on macOS. Every step goes through opened folders,
// and every look at an entry through the plain core.
#include "trash.h"

#include "fsentry.h"
#include "mounttable.h"
#include "treeremover.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

#if defined(Q_OS_LINUX)
#include <sys/syscall.h>
#endif

namespace {

using files::EntryInfo;

const QString domain = QStringLiteral("Trash");

// The longest name most file systems take; a trash name with ".trashinfo" must fit in it.
constexpr qsizetype longestName = 255;

QByteArray withoutTrailingSlash(QByteArray path)
{
    while (path.size() > 1 && path.endsWith('/'))
        path.chop(1);
    return path;
}

QByteArray childPath(const QByteArray &folder, const QByteArray &name)
{
    return folder.endsWith('/') ? folder + name : folder + '/' + name;
}

Error failure(const QString &path, int code, const QString &reason)
{
    const QString name =
        QFileInfo(QFile::decodeName(withoutTrailingSlash(QFile::encodeName(path)))).fileName();
    return Error{domain, code,
                 QStringLiteral("“%1” couldn't be moved to the Trash: %2").arg(name, reason)};
}

// A descriptor closed when it goes out of scope.
class Descriptor {
public:
    explicit Descriptor(int descriptor = -1) : m_descriptor(descriptor) {}
    Descriptor(Descriptor &&other) noexcept : m_descriptor(std::exchange(other.m_descriptor, -1)) {}
    Descriptor &operator=(Descriptor &&other) noexcept
    {
        std::swap(m_descriptor, other.m_descriptor);
        return *this;
    }
    ~Descriptor()
    {
        if (m_descriptor >= 0)
            ::close(m_descriptor);
    }
    int get() const { return m_descriptor; }
    bool isOpen() const { return m_descriptor >= 0; }

private:
    int m_descriptor = -1;
};

// Why a Trash folder could not be used: an error number and the words for it.
struct Refusal {
    int code;
    QString reason;
};

Refusal systemRefusal(int code)
{
    return {code, qt_error_string(code)};
}

// The folder called name in parent, made (owner only) when missing; never through a link.
std::expected<Descriptor, Refusal> openOwnFolder(int parent, const QByteArray &name,
                                                 const QString &shownName)
{
    if (::mkdirat(parent, name.constData(), 0700) != 0 && errno != EEXIST)
        return std::unexpected(systemRefusal(errno));
    const int opened = files::openFolderAt(parent, name.constData());
    if (opened < 0) {
        EntryInfo info;
        if (files::statAt(parent, name.constData(), info) == 0 && info.isLink())
            return std::unexpected(
                Refusal{ELOOP, QStringLiteral("%1 is a symbolic link").arg(shownName)});
        return std::unexpected(systemRefusal(-opened));
    }
    return Descriptor(opened);
}

// One Trash folder, opened: files/ takes the entries, info/ their .trashinfo files.
struct TrashFolder {
    Descriptor files;
    Descriptor info;
    // Where files/ is, for the path given back.
    QByteArray filesPath;
    // The info file's Path is relative to this folder; empty for an absolute Path.
    QByteArray base;
};

std::expected<TrashFolder, Refusal> openTrashParts(Descriptor trash, const QByteArray &path)
{
    std::expected<Descriptor, Refusal> files =
        openOwnFolder(trash.get(), "files", QStringLiteral("the Trash's files folder"));
    if (!files)
        return std::unexpected(files.error());
    std::expected<Descriptor, Refusal> info =
        openOwnFolder(trash.get(), "info", QStringLiteral("the Trash's info folder"));
    if (!info)
        return std::unexpected(info.error());
    return TrashFolder{std::move(*files), std::move(*info), path + "/files", {}};
}

// The home Trash: $XDG_DATA_HOME/Trash.
std::expected<TrashFolder, Refusal> openHomeTrash(const TreeRemover::Folder &dataHome,
                                                  const QString &dataHomePath)
{
    std::expected<Descriptor, Refusal> trash =
        openOwnFolder(dataHome.descriptor(), "Trash", QStringLiteral("the Trash folder"));
    if (!trash)
        return std::unexpected(trash.error());
    return openTrashParts(std::move(*trash),
                          QFile::encodeName(QDir::cleanPath(dataHomePath)) + "/Trash");
}

// The Trash at the top of another file system: $top/.Trash/$uid when the administrator made
// $top/.Trash (a real, sticky folder), else $top/.Trash-$uid, which must be the user's own.
std::expected<TrashFolder, Refusal> openTopTrash(const QByteArray &top, uint64_t device)
{
    const std::expected<TreeRemover::Folder, int> topFolder =
        TreeRemover::Folder::open(QFile::decodeName(top));
    if (!topFolder)
        return std::unexpected(systemRefusal(topFolder.error()));
    if (topFolder->identity().device != device)
        return std::unexpected(Refusal{EXDEV, QStringLiteral("its disk has no Trash folder")});
    const int topDescriptor = topFolder->descriptor();
    const uid_t uid = ::getuid();
    const QByteArray user = QByteArray::number(uid);

    EntryInfo shared;
    if (files::statAt(topDescriptor, ".Trash", shared) == 0 && shared.isFolder() &&
        (shared.mode & S_ISVTX)) {
        const int opened = files::openFolderAt(topDescriptor, ".Trash");
        Descriptor trashes(opened >= 0 ? opened : -1);
        if (trashes.isOpen()) {
            std::expected<Descriptor, Refusal> own =
                openOwnFolder(trashes.get(), user, QStringLiteral("the Trash folder"));
            EntryInfo info;
            if (own && files::statOpen(own->get(), info) == 0 && info.owner == uid &&
                info.device == device) {
                std::expected<TrashFolder, Refusal> parts =
                    openTrashParts(std::move(*own), childPath(top, ".Trash/" + user));
                if (parts)
                    parts->base = top;
                return parts;
            }
        }
    }

    const QByteArray name = ".Trash-" + user;
    std::expected<Descriptor, Refusal> own =
        openOwnFolder(topDescriptor, name, QStringLiteral("the Trash folder on its disk"));
    if (!own)
        return std::unexpected(own.error());
    EntryInfo info;
    if (const int error = files::statOpen(own->get(), info))
        return std::unexpected(systemRefusal(error));
    if (info.owner != uid)
        return std::unexpected(
            Refusal{EPERM, QStringLiteral("the Trash folder on its disk belongs to someone else")});
    if (info.device != device)
        return std::unexpected(Refusal{EXDEV, QStringLiteral("its disk has no Trash folder")});
    std::expected<TrashFolder, Refusal> parts =
        openTrashParts(std::move(*own), childPath(top, name));
    if (parts)
        parts->base = top;
    return parts;
}

// The mount point whose file system holds path: the longest one leading to it.
QByteArray mountPointOf(const MountTable &table, const QByteArray &path)
{
    QByteArray best;
    for (const QByteArray &point : table.mountPoints()) {
        const bool holds = point == "/" || path == point || path.startsWith(point + '/');
        if (holds && point.size() > best.size())
            best = point;
    }
    return best;
}

// The name in the Trash starts as the entry's own, shortened (at a character's start) so that
// its .trashinfo name still fits.
QByteArray trashBaseName(const QByteArray &name)
{
    const qsizetype room = longestName - qsizetype(sizeof(".trashinfo") - 1) - 8;
    if (name.size() <= room)
        return name;
    qsizetype cut = room;
    while (cut > 1 && (uchar(name.at(cut)) & 0xC0) == 0x80)
        --cut;
    return name.left(cut);
}

int renameWithoutReplacing(int fromFolder, const QByteArray &from, int toFolder,
                           const QByteArray &to)
{
#if defined(Q_OS_LINUX) && defined(SYS_renameat2)
    constexpr unsigned int noReplace = 1; // RENAME_NOREPLACE
    if (::syscall(SYS_renameat2, fromFolder, from.constData(), toFolder, to.constData(),
                  noReplace) == 0)
        return 0;
    if (errno != ENOSYS && errno != EINVAL)
        return errno;
#endif
    // Without the kernel's help, the name was at least free a moment ago.
    EntryInfo info;
    if (files::statAt(toFolder, to.constData(), info) == 0)
        return EEXIST;
    if (::renameat(fromFolder, from.constData(), toFolder, to.constData()) != 0)
        return errno;
    return 0;
}

bool writeAll(int file, const QByteArray &data)
{
    qsizetype written = 0;
    while (written < data.size()) {
        const ssize_t step =
            ::write(file, data.constData() + written, size_t(data.size() - written));
        if (step < 0 && errno == EINTR)
            continue;
        if (step <= 0)
            return false;
        written += step;
    }
    return true;
}

const QString changedReason =
    QStringLiteral("it was changed since the list was made and was left as it is");

// The entry to move, checked: still the file listed, neither a mount point nor holding one.
struct Checked {
    TreeRemover::Folder parent;
    QByteArray name;
    // The path as given (absolute, clean), and the one without links.
    QByteArray path;
    QByteArray physical;
    FileIdentity identity;
    uint64_t device;
    MountTable table;
};

std::expected<Checked, Error> check(const QString &path, const FileIdentity &identity)
{
    const QByteArray native = QFile::encodeName(QDir::cleanPath(
        QDir::isAbsolutePath(path) ? path : QDir::currentPath() + QLatin1Char('/') + path));
    const qsizetype slash = native.lastIndexOf('/');
    const QByteArray name = native.mid(slash + 1);
    const QByteArray parentPath = slash == 0 ? QByteArray("/") : native.left(slash);
    if (name.isEmpty() || name == "." || name == "..")
        return std::unexpected(failure(path, EINVAL, QStringLiteral("it is not a file's name")));

    std::expected<TreeRemover::Folder, int> parent =
        TreeRemover::Folder::open(QFile::decodeName(parentPath));
    if (!parent) {
        if (parent.error() == ENOENT || parent.error() == ENOTDIR)
            return std::unexpected(failure(path, ENOENT, QStringLiteral("it no longer exists")));
        return std::unexpected(failure(path, parent.error(), qt_error_string(parent.error())));
    }
    EntryInfo info;
    if (const int error = files::statAt(parent->descriptor(), name.constData(), info)) {
        if (error == ENOENT)
            return std::unexpected(failure(path, ENOENT, QStringLiteral("it no longer exists")));
        return std::unexpected(failure(path, error, qt_error_string(error)));
    }
    const FileIdentity found = info.identity();
    if (identity.isValid() && found != identity)
        return std::unexpected(failure(path, ESTALE, changedReason));

    // A folder holding a mount would take the mount along; a mount point cannot go at all.
    const QByteArray physical = childPath(parent->physicalPath(), name);
    const std::expected<MountTable, int> table = MountTable::current();
    if (!table)
        return std::unexpected(failure(
            path, table.error(), QStringLiteral("the list of mounted folders could not be read")));
    // Another device, or a mount the table does not list yet: the system says the entry is the
    // root of a mount, or on another one.
    EntryInfo parentInfo;
    if (const int error = files::statOpen(parent->descriptor(), parentInfo))
        return std::unexpected(failure(path, error, qt_error_string(error)));
    if (table->isMountPoint(physical) || !info.onSameMountAs(parentInfo))
        return std::unexpected(
            failure(path, EBUSY, QStringLiteral("it is a mounted folder and was left as it is")));
    if (!table->mountPointsAtOrBelow(physical).isEmpty())
        return std::unexpected(failure(
            path, EBUSY, QStringLiteral("it holds a mounted folder and was left as it is")));
    return Checked{std::move(*parent), name, native, physical, found, info.device,
                   std::move(*table)};
}

std::expected<QString, Error> moveToFreedesktopTrash(const QString &path, const Checked &entry,
                                                     const Trash::Location &location)
{
    const TreeRemover::Folder &parent = entry.parent;
    const QByteArray &name = entry.name;
    const QByteArray &physical = entry.physical;
    const MountTable &table = entry.table;

    // The home Trash takes what is on its own file system; anything else goes to the Trash at
    // the top of the entry's file system, as a rename cannot cross file systems.
    if (location.dataHome.isEmpty() || !QDir::isAbsolutePath(location.dataHome))
        return std::unexpected(failure(path, ENOENT, QStringLiteral("there is no Trash folder")));
    QDir().mkpath(location.dataHome);
    const std::expected<TreeRemover::Folder, int> dataHome =
        TreeRemover::Folder::open(location.dataHome);
    if (!dataHome)
        return std::unexpected(failure(path, dataHome.error(), qt_error_string(dataHome.error())));
    uint64_t homeTrashDevice = dataHome->identity().device;
    EntryInfo homeTrash;
    if (files::statAt(dataHome->descriptor(), "Trash", homeTrash) == 0 && homeTrash.isFolder())
        homeTrashDevice = homeTrash.device;
    const QByteArray top = mountPointOf(table, physical);
    const bool home = entry.device == homeTrashDevice &&
                      top == mountPointOf(table, dataHome->physicalPath() + "/Trash");
    std::expected<TrashFolder, Refusal> trash =
        home ? openHomeTrash(*dataHome, location.dataHome) : openTopTrash(top, entry.device);
    if (!trash)
        return std::unexpected(failure(path, trash.error().code, trash.error().reason));

    QByteArray originalPath = entry.path;
    if (!trash->base.isEmpty())
        originalPath = trash->base == "/" ? physical.mid(1) : physical.mid(trash->base.size() + 1);
    const QByteArray record =
        "[Trash Info]\nPath=" + originalPath.toPercentEncoding("/") + "\nDeletionDate=" +
        QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss")).toUtf8() +
        '\n';

    // The .trashinfo file is made first and exclusively: whoever makes it owns the name, in
    // files/ too.
    const QByteArray base = trashBaseName(name);
    for (int attempt = 1; attempt < 10000; ++attempt) {
        const QByteArray trashName = attempt == 1 ? base : base + '.' + QByteArray::number(attempt);
        const QByteArray infoName = trashName + ".trashinfo";
        Descriptor infoFile(::openat(trash->info.get(), infoName.constData(),
                                     O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
        if (!infoFile.isOpen()) {
            if (errno == EEXIST)
                continue;
            const int error = errno;
            return std::unexpected(failure(path, error, qt_error_string(error)));
        }
        const auto dropInfo = [&] { ::unlinkat(trash->info.get(), infoName.constData(), 0); };
        errno = 0;
        if (!writeAll(infoFile.get(), record) || ::fsync(infoFile.get()) != 0) {
            const int error = errno ? errno : EIO;
            dropInfo();
            return std::unexpected(failure(path, error, qt_error_string(error)));
        }
        infoFile = Descriptor();

        const int error =
            renameWithoutReplacing(parent.descriptor(), name, trash->files.get(), trashName);
        if (error == EEXIST) {
            dropInfo(); // a file left in files/ without its info: try the next name
            continue;
        }
        if (error != 0) {
            dropInfo();
            return std::unexpected(failure(path, error, qt_error_string(error)));
        }
        // The name may have been given to another file between the look and the move: that one
        // goes back where it was.
        EntryInfo moved;
        if (files::statAt(trash->files.get(), trashName.constData(), moved) == 0 &&
            moved.identity() != entry.identity) {
            if (renameWithoutReplacing(trash->files.get(), trashName, parent.descriptor(), name) ==
                0)
                dropInfo();
            return std::unexpected(failure(path, ESTALE, changedReason));
        }
        return QFile::decodeName(trash->filesPath + '/' + trashName);
    }
    return std::unexpected(
        failure(path, EEXIST, QStringLiteral("the Trash has too many items of that name")));
}

#if defined(Q_OS_MACOS)
std::expected<QString, Error> moveToSystemTrash(const QString &path, const Checked &entry)
{
    QString newPath;
    if (!QFile::moveToTrash(QFile::decodeName(entry.path), &newPath))
        return std::unexpected(failure(path, EIO, QStringLiteral("the Trash did not take it")));
    return newPath;
}
#endif

} // namespace

namespace Trash {

std::expected<QString, Error> moveToTrash(const QString &path, const FileIdentity &identity,
                                          const Location &location)
{
    const std::expected<Checked, Error> entry = check(path, identity);
    if (!entry)
        return std::unexpected(entry.error());
#if defined(Q_OS_MACOS)
    if (location.systemTrash)
        return moveToSystemTrash(path, *entry);
#endif
    return moveToFreedesktopTrash(path, *entry, location);
}

FileIdentity identityOf(const QString &path)
{
    const QByteArray native = withoutTrailingSlash(QFile::encodeName(path));
    EntryInfo info;
    if (native.isEmpty() || files::statAt(AT_FDCWD, native.constData(), info) != 0)
        return {};
    return info.identity();
}

} // namespace Trash

// Measures a tree as du does, walking it with descriptors relative to each opened folder.
#include "diskusage.h"

#include "mounttable.h"

#include <QFile>
#include <QSet>
#include <climits>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

constexpr int folderFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;

// Folders deeper than this many open ones give their descriptor back and are opened again by
// name from the nearest open parent when needed, so a deep tree cannot use up the descriptors.
constexpr int mostOpenFolders = 64;

qint64 allocated(const struct stat &info)
{
    return qint64(info.st_blocks) * 512;
}

struct Subfolder {
    QByteArray name;
    dev_t device;
    ino_t inode;
};

struct Folder {
    int fd = -1;
    // Within the parent folder (the whole path for the top one).
    QByteArray name;
    dev_t device;
    ino_t inode;
    // Without links, to be looked up in the mount table.
    QByteArray physicalPath;
    std::vector<Subfolder> subfolders;
    size_t next = 0;
};

class Walk {
public:
    explicit Walk(dev_t device) : m_device(device)
    {
        const std::expected<MountTable, int> table = MountTable::current();
        m_mounts = table ? *table : MountTable::fromMountInfo({});
    }

    ~Walk()
    {
        for (Folder &folder : m_stack)
            closeFolder(folder);
    }

    qint64 run(int topFd, const QByteArray &path, const struct stat &top)
    {
        char resolved[PATH_MAX];
        QByteArray physical = ::realpath(path.constData(), resolved) ? QByteArray(resolved) : path;
        if (physical == "/")
            physical.clear(); // children are "/name"
        m_stack.push_back({topFd, path, top.st_dev, top.st_ino, physical, {}, 0});
        ++m_open;
        qint64 total = allocated(top) + list(m_stack.back());

        while (!m_stack.empty()) {
            const size_t index = m_stack.size() - 1;
            if (m_stack[index].next == m_stack[index].subfolders.size()) {
                closeFolder(m_stack[index]);
                m_stack.pop_back();
                continue;
            }
            const Subfolder child = m_stack[index].subfolders[m_stack[index].next++];
            const int parentFd = reopen(index);
            if (parentFd < 0) {
                // The folder moved or went away since it was listed: what is left is elsewhere.
                m_stack[index].next = m_stack[index].subfolders.size();
                continue;
            }
            const int childFd = openVerified(parentFd, child.name, child.device, child.inode);
            if (childFd < 0)
                continue; // unreadable: its own entry is counted already
            Folder folder{childFd,
                          child.name,
                          child.device,
                          child.inode,
                          m_stack[index].physicalPath + '/' + child.name,
                          {},
                          0};
            m_stack.push_back(std::move(folder));
            ++m_open;
            total += list(m_stack.back());
            giveBackDescriptors();
        }
        return total;
    }

private:
    static int openVerified(int parent, const QByteArray &name, dev_t device, ino_t inode)
    {
        const int fd = ::openat(parent, name.constData(), folderFlags);
        if (fd < 0)
            return -1;
        struct stat info;
        if (::fstat(fd, &info) != 0 || info.st_dev != device || info.st_ino != inode) {
            ::close(fd);
            return -1;
        }
        return fd;
    }

    void closeFolder(Folder &folder)
    {
        if (folder.fd >= 0) {
            ::close(folder.fd);
            folder.fd = -1;
            --m_open;
        }
    }

    // The descriptor of the folder at index, opened again through its parents when it was given
    // back; -1 when the path no longer leads to the same folders.
    int reopen(size_t index)
    {
        if (m_stack[index].fd >= 0)
            return m_stack[index].fd;
        size_t open = index;
        while (m_stack[open].fd < 0)
            --open; // the top folder is never given back
        int at = m_stack[open].fd;
        for (size_t i = open + 1; i <= index; ++i) {
            const int fd = openVerified(at, m_stack[i].name, m_stack[i].device, m_stack[i].inode);
            if (at != m_stack[open].fd)
                ::close(at);
            if (fd < 0)
                return -1;
            at = fd;
        }
        m_stack[index].fd = at;
        ++m_open;
        giveBackDescriptors();
        return at;
    }

    // Keeps the top folder's descriptor and those of the deepest ones.
    void giveBackDescriptors()
    {
        for (size_t i = 1; m_open > mostOpenFolders && i + 1 < m_stack.size(); ++i)
            closeFolder(m_stack[i]);
    }

    // Counts the entries of folder and keeps the subfolders to enter; those on another file
    // system or with something mounted on them are not entered nor counted.
    qint64 list(Folder &folder)
    {
        const int copy = ::dup(folder.fd);
        if (copy < 0)
            return 0;
        DIR *dir = ::fdopendir(copy);
        if (!dir) {
            ::close(copy);
            return 0;
        }
        qint64 total = 0;
        while (const dirent *entry = ::readdir(dir)) {
            const char *name = entry->d_name;
            if (name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0)))
                continue;
            struct stat info;
            if (::fstatat(::dirfd(dir), name, &info, AT_SYMLINK_NOFOLLOW) != 0)
                continue;
            if (S_ISDIR(info.st_mode)) {
                if (info.st_dev != m_device)
                    continue;
                const QByteArray childName(name);
                if (m_mounts.isMountPoint(folder.physicalPath + '/' + childName))
                    continue;
                total += allocated(info);
                folder.subfolders.push_back({childName, info.st_dev, info.st_ino});
                continue;
            }
            if (info.st_nlink > 1) {
                const std::pair<quint64, quint64> file{quint64(info.st_dev), quint64(info.st_ino)};
                if (m_linked.contains(file))
                    continue;
                m_linked.insert(file);
            }
            total += allocated(info);
        }
        ::closedir(dir);
        return total;
    }

    dev_t m_device;
    MountTable m_mounts = MountTable::fromMountInfo({});
    QSet<std::pair<quint64, quint64>> m_linked;
    std::vector<Folder> m_stack;
    int m_open = 0;
};

} // namespace

std::optional<qint64> DiskUsage::measure(const QString &path)
{
    const QByteArray encoded = QFile::encodeName(path);
    struct stat top;
    if (encoded.isEmpty() || ::lstat(encoded.constData(), &top) != 0)
        return std::nullopt;
    if (!S_ISDIR(top.st_mode))
        return allocated(top);
    const int fd = ::open(encoded.constData(), folderFlags);
    struct stat opened;
    if (fd >= 0 &&
        (::fstat(fd, &opened) != 0 || opened.st_dev != top.st_dev || opened.st_ino != top.st_ino)) {
        ::close(fd);
        return allocated(top);
    }
    if (fd < 0)
        return allocated(top); // unreadable: only its own entry
    Walk walk(top.st_dev);
    return walk.run(fd, encoded, top);
}

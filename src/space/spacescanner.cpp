// The Space tool's scan: several threads take folders from one shared stack, each lists its
// folder relative to the parent's descriptor, stats every entry without following links and
// attaches the folder's result to the tree in one step; totals are summed bottom-up at the end.
#include "spacescanner.h"

#include "mounttable.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <climits>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <optional>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/sysmacros.h>
#include <thread>
#include <unistd.h>
#include <unordered_set>
#include <vector>

namespace {

constexpr int folderFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;
constexpr unsigned statMask = STATX_TYPE | STATX_MODE | STATX_NLINK | STATX_INO | STATX_BLOCKS;
constexpr int statFlags = AT_SYMLINK_NOFOLLOW | AT_NO_AUTOMOUNT | AT_STATX_DONT_SYNC;

using Index = SpaceTree::Index;
using Kind = SpaceTree::Kind;

Error scanError(int code, const QString &description)
{
    return Error{QStringLiteral("SpaceScanner"), code, description};
}

Error cancelledError()
{
    return scanError(1, QStringLiteral("The scan was stopped."));
}

struct Identity {
    quint64 device;
    quint64 inode;
    bool operator==(const Identity &) const = default;
};

struct IdentityHash {
    size_t operator()(const Identity &id) const
    {
        return size_t(id.inode * 0x9e3779b97f4a7c15ull ^ id.device);
    }
};

// Inodes with more than one name seen so far: each is counted at its first name only. Shards
// keep two threads from waiting on each other for unrelated inodes.
class LinkSet {
public:
    bool firstSighting(const Identity &id)
    {
        Shard &shard = m_shards[IdentityHash{}(id) >> 58];
        std::lock_guard lock(shard.mutex);
        return shard.seen.insert(id).second;
    }

private:
    struct Shard {
        std::mutex mutex;
        std::unordered_set<Identity, IdentityHash> seen;
    };
    std::array<Shard, 64> m_shards;
};

// A folder waiting to be listed, or one whose descriptor its children still open from.
struct Dir {
    std::shared_ptr<Dir> parent;
    QByteArray name;
    // Kept open while children still have to open themselves from it; -1 otherwise.
    std::atomic<int> fd{-1};
    // Children not yet opened from fd.
    std::atomic<int> holds{0};
    ~Dir()
    {
        const int open = fd.load();
        if (open >= 0)
            ::close(open);
    }
};

struct Job {
    std::shared_ptr<Dir> dir;
    Index node = SpaceTree::none;
    Identity identity{};
};

// One entry as listed, before it becomes a node.
struct Entry {
    qint64 bytes;
    quint32 nameOffset;
    quint32 nameLength;
    Identity identity;
    Kind kind;
};

quint64 deviceOf(const struct statx &info)
{
    return quint64(makedev(info.stx_dev_major, info.stx_dev_minor));
}

class Scan {
public:
    Scan(const std::atomic<bool> &cancel, const SpaceScanner::Options &options)
        : m_cancel(cancel), m_options(options)
    {
    }

    std::expected<SpaceTree, Error> run(const QString &root,
                                        const std::function<void(const SpaceProgress &)> &progress);

private:
    void work();
    void process(Job &job, std::vector<Entry> &entries, QByteArray &names, char *buffer,
                 size_t bufferSize);
    int openFolder(const Job &job);
    void markUnreadable(Index node);
    bool isMountPoint(const struct statx &info) const;
    bool cancelled() const { return m_cancel.load(std::memory_order_relaxed); }

    const std::atomic<bool> &m_cancel;
    SpaceScanner::Options m_options;
    SpaceTree m_tree;
    std::mutex m_treeMutex;

    std::mutex m_queueMutex;
    std::condition_variable m_queueReady;
    std::condition_variable m_finished;
    std::vector<Job> m_stack;
    int m_busy = 0;
    bool m_done = false;

    int m_rootFd = -1;
    quint64 m_rootDevice = 0;
    // Mount points below the root on its own device (bind mounts), as their roots stat.
    std::unordered_set<Identity, IdentityHash> m_boundMounts;
    bool m_mountRootKnown = false;
    LinkSet m_links;
    std::atomic<int> m_openFolders{0};
    int m_mostOpenFolders = 64;

    std::atomic<quint64> m_files{0};
    std::atomic<quint64> m_folders{0};
    std::atomic<qint64> m_bytes{0};
};

std::expected<SpaceTree, Error>
Scan::run(const QString &root, const std::function<void(const SpaceProgress &)> &progress)
{
    const QByteArray given = QFile::encodeName(root);
    m_rootFd = given.isEmpty() ? -1 : ::open(given.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (m_rootFd < 0) {
        const int error = given.isEmpty() ? ENOENT : errno;
        return std::unexpected(
            scanError(2, QStringLiteral("“%1” couldn't be scanned: %2")
                             .arg(root, QString::fromLocal8Bit(strerror(error)))));
    }
    struct statx rootInfo;
    if (::statx(m_rootFd, "", AT_EMPTY_PATH | AT_STATX_DONT_SYNC, statMask, &rootInfo) != 0) {
        const int error = errno;
        ::close(m_rootFd);
        return std::unexpected(
            scanError(2, QStringLiteral("“%1” couldn't be scanned: %2")
                             .arg(root, QString::fromLocal8Bit(strerror(error)))));
    }
    m_rootDevice = deviceOf(rootInfo);
    m_mountRootKnown = (rootInfo.stx_attributes_mask & STATX_ATTR_MOUNT_ROOT) != 0;

    // The physical path: the one the mount table and the Trash speak.
    QByteArray physical = given;
    if (char *resolved = ::realpath(given.constData(), nullptr)) {
        physical = resolved;
        std::free(resolved);
    }
    if (const auto mounts = MountTable::current()) {
        for (const QByteArray &point : mounts->mountPointsAtOrBelow(physical)) {
            struct statx info;
            if (point != physical &&
                ::statx(AT_FDCWD, point.constData(), statFlags, statMask, &info) == 0 &&
                deviceOf(info) == m_rootDevice)
                m_boundMounts.insert({deviceOf(info), info.stx_ino});
        }
    }

    struct rlimit limit;
    if (::getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY)
        m_mostOpenFolders = int(std::clamp<rlim_t>(limit.rlim_cur / 4, 8, 1024));

    SpaceTree::Node top;
    top.name = physical;
    top.bytes = qint64(rootInfo.stx_blocks) * 512;
    top.identity = {deviceOf(rootInfo), rootInfo.stx_ino};
    const Index rootIndex = m_tree.add(SpaceTree::none, top);
    m_bytes.store(top.bytes, std::memory_order_relaxed);

    // The root is listed like any folder; its descriptor is the one every fallback opens from.
    auto rootDir = std::make_shared<Dir>();
    Job first{rootDir, rootIndex, {top.identity.device, top.identity.inode}};
    m_stack.push_back(first);

    int workers = m_options.workers > 0 ? m_options.workers
                                        : int(std::max(1u, std::thread::hardware_concurrency()));
    std::vector<std::thread> threads;
    threads.reserve(size_t(workers));
    for (int i = 0; i < workers; ++i)
        threads.emplace_back([this] { work(); });

    const auto snapshot = [this] {
        return SpaceProgress{m_files.load(std::memory_order_relaxed),
                             m_folders.load(std::memory_order_relaxed),
                             m_bytes.load(std::memory_order_relaxed)};
    };
    {
        std::unique_lock lock(m_queueMutex);
        const auto interval = std::chrono::milliseconds(std::max(1, m_options.progressInterval));
        while (!m_done) {
            if (m_finished.wait_for(lock, interval, [this] { return m_done; }))
                break;
            if (progress) {
                lock.unlock();
                progress(snapshot());
                lock.lock();
            }
        }
    }
    for (std::thread &thread : threads)
        thread.join();
    m_stack.clear();
    rootDir.reset();
    first.dir.reset();
    ::close(m_rootFd);

    if (!cancelled()) {
        // Children always come after their parent, so one pass from the end sums every folder.
        for (Index index = Index(m_tree.size()); index-- > 1;) {
            const SpaceTree::Node &child = m_tree.node(index);
            SpaceTree::Node &parent = m_tree.mutableNode(child.parent);
            parent.bytes += child.bytes;
            parent.files += child.files;
            parent.folders +=
                child.folders +
                (child.kind == Kind::Folder || child.kind == Kind::Unreadable ? 1 : 0);
        }
        if (progress) {
            const SpaceTree::Node &top = m_tree.node(rootIndex);
            progress(SpaceProgress{top.files, top.folders, top.bytes});
        }
    }
    // A cancel that came at any time before the answer wins.
    if (cancelled())
        return std::unexpected(cancelledError());
    return std::move(m_tree);
}

void Scan::work()
{
    std::vector<Entry> entries;
    QByteArray names;
    constexpr size_t bufferSize = 64 * 1024;
    std::unique_ptr<char[]> buffer(new char[bufferSize]);
    std::unique_lock lock(m_queueMutex);
    for (;;) {
        m_queueReady.wait(lock, [this] { return m_done || !m_stack.empty() || m_busy == 0; });
        if (m_done || cancelled() || (m_stack.empty() && m_busy == 0)) {
            m_done = true;
            m_queueReady.notify_all();
            m_finished.notify_all();
            return;
        }
        Job job = std::move(m_stack.back());
        m_stack.pop_back();
        ++m_busy;
        lock.unlock();
        process(job, entries, names, buffer.get(), bufferSize);
        job = {};
        lock.lock();
        --m_busy;
        if (m_busy == 0 && m_stack.empty())
            m_queueReady.notify_all();
    }
}

int Scan::openFolder(const Job &job)
{
    Dir &dir = *job.dir;
    if (!dir.parent)
        return ::fcntl(m_rootFd, F_DUPFD_CLOEXEC, 0);
    Dir &parent = *dir.parent;
    int fd = -1;
    const int parentFd = parent.fd.load(std::memory_order_acquire);
    if (parentFd >= 0) {
        fd = ::openat(parentFd, dir.name.constData(), folderFlags);
    } else {
        // The parent gave its descriptor back: the path from the root, which stays open.
        QByteArray path = dir.name;
        for (const Dir *above = &parent; above->parent; above = above->parent.get())
            path = above->name + '/' + path;
        fd = ::openat(m_rootFd, path.constData(), folderFlags);
    }
    if (parentFd >= 0 && parent.holds.fetch_sub(1, std::memory_order_acq_rel) == 1) {
        const int open = parent.fd.exchange(-1);
        if (open >= 0) {
            ::close(open);
            m_openFolders.fetch_sub(1, std::memory_order_relaxed);
        }
    }
    if (fd < 0)
        return fd;
    // Opened by a path, the folder could have been swapped meanwhile: it must be the one listed.
    struct stat info;
    if (::fstat(fd, &info) != 0 || quint64(info.st_dev) != job.identity.device ||
        quint64(info.st_ino) != job.identity.inode) {
        ::close(fd);
        return -1;
    }
    return fd;
}

void Scan::markUnreadable(Index node)
{
    std::lock_guard lock(m_treeMutex);
    m_tree.mutableNode(node).kind = Kind::Unreadable;
}

bool Scan::isMountPoint(const struct statx &info) const
{
    if (deviceOf(info) != m_rootDevice)
        return true;
    if (m_boundMounts.empty() || !m_boundMounts.contains(Identity{deviceOf(info), info.stx_ino}))
        return false;
    // The source of a bind mount inside the tree has the same identity: only the mount's own
    // root is one, when the kernel can say.
    return !m_mountRootKnown || (info.stx_attributes & STATX_ATTR_MOUNT_ROOT) != 0;
}

struct LinuxDirent64 {
    quint64 d_ino;
    qint64 d_off;
    unsigned short d_reclen;
    unsigned char d_type;
    char d_name[];
};

void Scan::process(Job &job, std::vector<Entry> &entries, QByteArray &names, char *buffer,
                   size_t bufferSize)
{
    const int fd = openFolder(job);
    if (fd < 0) {
        markUnreadable(job.node);
        return;
    }
    entries.clear();
    names.clear();
    quint64 files = 0;
    quint64 folders = 0;
    qint64 bytes = 0;
    bool readable = true;
    for (;;) {
        const long got = ::syscall(SYS_getdents64, fd, buffer, bufferSize);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            readable = false;
            break;
        }
        if (got == 0 || cancelled())
            break;
        for (long offset = 0; offset < got;) {
            const auto *record = reinterpret_cast<const LinuxDirent64 *>(buffer + offset);
            offset += record->d_reclen;
            const char *name = record->d_name;
            if (name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0)))
                continue;
            struct statx info;
            if (::statx(fd, name, statFlags, statMask, &info) != 0)
                continue; // gone since the listing, or not ours to see: du skips it too
            const qint64 size = qint64(info.stx_blocks) * 512;
            const Identity identity{deviceOf(info), info.stx_ino};
            Kind kind = Kind::File;
            qint64 counted = size;
            if (S_ISDIR(info.stx_mode)) {
                if (isMountPoint(info)) {
                    kind = Kind::MountPoint;
                    counted = 0;
                } else {
                    kind = Kind::Folder;
                    ++folders;
                }
            } else {
                ++files;
                if (info.stx_nlink > 1 && !m_links.firstSighting(identity))
                    counted = 0;
            }
            bytes += counted;
            const size_t length = std::strlen(name);
            entries.push_back(
                Entry{counted, quint32(names.size()), quint32(length), identity, kind});
            names.append(name, qsizetype(length));
        }
    }
    m_files.fetch_add(files, std::memory_order_relaxed);
    m_folders.fetch_add(folders, std::memory_order_relaxed);
    m_bytes.fetch_add(bytes, std::memory_order_relaxed);
    if (cancelled()) {
        ::close(fd);
        return;
    }

    // Files: the largest few and every big one by name, the rest as one sum.
    const auto fileEnd = std::partition(entries.begin(), entries.end(),
                                        [](const Entry &e) { return e.kind != Kind::File; });
    const auto foldersEnd = fileEnd;
    std::vector<Entry>::iterator keptEnd = entries.end();
    const auto fileBegin = foldersEnd;
    const size_t fileCount = size_t(entries.end() - fileBegin);
    const size_t keep = size_t(std::max(0, m_options.keepFilesPerFolder));
    qint64 otherBytes = 0;
    quint64 otherCount = 0;
    if (fileCount > keep) {
        const auto larger = [&names](const Entry &a, const Entry &b) {
            if (a.bytes != b.bytes)
                return a.bytes > b.bytes;
            return QByteArrayView(names.constData() + a.nameOffset, a.nameLength) <
                   QByteArrayView(names.constData() + b.nameOffset, b.nameLength);
        };
        std::nth_element(fileBegin, fileBegin + qsizetype(keep), entries.end(), larger);
        keptEnd =
            std::partition(fileBegin + qsizetype(keep), entries.end(),
                           [this](const Entry &e) { return e.bytes >= m_options.keepFilesFrom; });
        for (auto it = keptEnd; it != entries.end(); ++it) {
            otherBytes += it->bytes;
            ++otherCount;
        }
    }

    // Subfolders get their nodes now, so their jobs know where to attach.
    std::vector<Job> jobs;
    size_t subfolders = 0;
    for (auto it = entries.begin(); it != foldersEnd; ++it)
        subfolders += it->kind == Kind::Folder ? 1 : 0;
    std::shared_ptr<Dir> self = job.dir;
    if (subfolders > 0 && m_openFolders.load(std::memory_order_relaxed) < m_mostOpenFolders) {
        self->holds.store(int(subfolders), std::memory_order_relaxed);
        self->fd.store(fd, std::memory_order_release);
        m_openFolders.fetch_add(1, std::memory_order_relaxed);
    } else {
        ::close(fd);
    }
    jobs.reserve(subfolders);
    {
        std::lock_guard lock(m_treeMutex);
        for (auto it = entries.begin(); it != keptEnd; ++it) {
            SpaceTree::Node node;
            node.name = QByteArray(names.constData() + it->nameOffset, it->nameLength);
            node.bytes = it->bytes;
            node.files = it->kind == Kind::File ? 1 : 0;
            node.identity = {it->identity.device, it->identity.inode};
            node.kind = it->kind;
            const Index index = m_tree.add(job.node, std::move(node));
            if (it->kind == Kind::Folder) {
                auto dir = std::make_shared<Dir>();
                dir->parent = self;
                dir->name = m_tree.node(index).name;
                jobs.push_back(Job{std::move(dir), index, it->identity});
            }
        }
        if (otherCount > 0) {
            SpaceTree::Node other;
            other.bytes = otherBytes;
            other.files = otherCount;
            other.kind = Kind::OtherFiles;
            m_tree.add(job.node, std::move(other));
        }
    }
    if (!jobs.empty()) {
        std::lock_guard lock(m_queueMutex);
        for (Job &child : jobs)
            m_stack.push_back(std::move(child));
        m_queueReady.notify_all();
    }
    if (!readable)
        markUnreadable(job.node);
}

} // namespace

std::expected<SpaceTree, Error>
SpaceScanner::scan(const QString &root, const std::atomic<bool> &cancel,
                   const std::function<void(const SpaceProgress &)> &progress,
                   const Options &options)
{
    if (cancel.load())
        return std::unexpected(cancelledError());
    Scan scan(cancel, options);
    return scan.run(root, progress);
}

struct SpaceScan::State {
    std::thread thread;
    std::shared_ptr<std::atomic<bool>> cancel;
    quint64 run = 0;
    bool running = false;

    void stop()
    {
        if (cancel)
            cancel->store(true);
        if (thread.joinable())
            thread.join();
    }
};

SpaceScan::SpaceScan(QObject *parent) : QObject(parent), m_state(std::make_shared<State>()) {}

SpaceScan::~SpaceScan()
{
    m_state->stop();
}

void SpaceScan::start(const QString &root, const SpaceScanner::Options &options)
{
    // A scan still going is stopped first; its cancelled() still comes, before the new one's
    // answer.
    m_state->stop();
    const quint64 run = ++m_state->run;
    auto cancel = std::make_shared<std::atomic<bool>>(false);
    m_state->cancel = cancel;
    m_state->running = true;
    // The object outlives the thread (its destructor joins), and what is queued to it is
    // dropped if it is gone by then.
    m_state->thread = std::thread([this, cancel, root, options, run] {
        const auto report = [this, cancel](const SpaceProgress &progress) {
            QMetaObject::invokeMethod(
                this,
                [this, progress, cancel] {
                    if (!cancel->load())
                        emit progressed(progress);
                },
                Qt::QueuedConnection);
        };
        std::expected<SpaceTree, Error> result = SpaceScanner::scan(root, *cancel, report, options);
        std::shared_ptr<SpaceTree> tree;
        std::optional<Error> error;
        if (result)
            tree = std::make_shared<SpaceTree>(std::move(*result));
        else
            error = result.error();
        QMetaObject::invokeMethod(
            this,
            [this, tree, error, cancel, run] {
                if (m_state->run == run)
                    m_state->running = false;
                if (cancel->load() || (error && *error == cancelledError()))
                    emit cancelled();
                else if (error)
                    emit failed(*error);
                else
                    emit finished(tree);
            },
            Qt::QueuedConnection);
    });
}

void SpaceScan::cancel()
{
    if (m_state->cancel)
        m_state->cancel->store(true);
}

bool SpaceScan::isRunning() const
{
    return m_state->running;
}

// The folder walk: a shared stack of folders, each opened from its parent's descriptor, listed
// and looked at through the plain core (getdents64 and statx on Linux, readdir and fstatat
// elsewhere). A folder's descriptor stays open while its subfolders still have to open themselves
// from it, within a budget taken from the descriptor limit; past that, a subfolder opens by its
// path from the root and must still be the folder listed.
#include "folderwalk.h"

#include "fsentry.h"

#include <QSet>
#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <fcntl.h>
#include <mutex>
#include <string>
#include <sys/resource.h>
#include <thread>
#include <unistd.h>
#include <unordered_set>
#include <utility>

namespace {

using files::EntryInfo;

QByteArray childPath(const QByteArray &folder, const QByteArray &name)
{
    return folder.endsWith('/') ? folder + name : folder + '/' + name;
}

// Inodes with more than one name seen so far: each is counted at its first name only. Shards
// keep two threads from waiting on each other for unrelated inodes.
class LinkSet {
public:
    bool firstSighting(const FileIdentity &id)
    {
        Shard &shard = m_shards[files::IdentityHash{}(id) >> 58];
        std::lock_guard lock(shard.mutex);
        return shard.seen.insert(id).second;
    }

private:
    struct Shard {
        std::mutex mutex;
        std::unordered_set<FileIdentity, files::IdentityHash> seen;
    };
    std::array<Shard, 64> m_shards;
};

// A folder waiting to be listed, or one whose descriptor its subfolders still open from.
struct Dir {
    std::shared_ptr<Dir> parent;
    QByteArray name;
    // Kept open while subfolders still have to open themselves from it; -1 otherwise.
    std::atomic<int> fd{-1};
    // Subfolders not yet opened from fd.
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
    quint64 tag = 0;
    FileIdentity identity;
};

// What one thread lists with, reused from folder to folder.
struct Scratch {
    std::vector<FolderWalk::Entry> entries;
    QByteArray names;
    std::vector<FolderWalk::Listing::Entered> pending;
    files::NameList listed;
};

} // namespace

struct FolderWalk::State {
    int rootFd = -1;
    EntryInfo root;
    QByteArray physicalPath;
    // Mount points below the root on its own device (bind mounts), as their roots look, and
    // where they are.
    std::unordered_set<FileIdentity, files::IdentityHash> boundMounts;
    QSet<QByteArray> boundMountPaths;
    LinkSet links;
    std::atomic<int> openFolders{0};
    int mostOpenFolders = 64;

    const Visitor *visit = nullptr;
    const std::atomic<bool> *cancel = nullptr;
    std::mutex queueMutex;
    std::condition_variable queueReady;
    std::condition_variable finished;
    std::vector<Job> stack;
    int busy = 0;
    bool done = false;

    ~State()
    {
        if (rootFd >= 0)
            ::close(rootFd);
    }

    bool cancelled() const { return cancel && cancel->load(std::memory_order_relaxed); }
    void work();
    void process(Job &job, Scratch &scratch);
    int openFolder(const Job &job);
    bool list(int fd, const Job &job, Scratch &scratch);
    void add(int fd, const char *name, size_t length, const Job &job, Scratch &scratch);
    bool isMountPoint(const EntryInfo &look, const Job &job, const char *name) const;
};

void FolderWalk::Listing::enter(const Entry &entry, quint64 tag)
{
    if (entry.kind != Kind::Folder ||
        qsizetype(entry.nameOffset) + entry.nameLength > m_names.size())
        return;
    m_pending.push_back({QByteArray(m_names.constData() + entry.nameOffset, entry.nameLength),
                         entry.identity, tag});
}

FolderWalk::FolderWalk() : m_state(std::make_unique<State>()) {}

FolderWalk::~FolderWalk() = default;

int FolderWalk::open(const QByteArray &path, bool followLink)
{
    m_state = std::make_unique<State>();
    State &state = *m_state;
    if (path.isEmpty())
        return ENOENT;
    const int root = followLink ? files::openFolderThroughLinks(AT_FDCWD, path.constData())
                                : files::openFolderAt(AT_FDCWD, path.constData());
    if (root < 0)
        return -root;
    state.rootFd = root;
    if (const int error = files::statOpen(state.rootFd, state.root)) {
        ::close(std::exchange(state.rootFd, -1));
        return error;
    }

    // The physical path: the one the mount table speaks.
    state.physicalPath = path;
    if (char *resolved = ::realpath(path.constData(), nullptr)) {
        state.physicalPath = resolved;
        std::free(resolved);
    }
    QByteArray prefix = state.physicalPath;
    while (prefix.size() > 1 && prefix.endsWith('/'))
        prefix.chop(1);
    files::MountList mounts;
    if (mounts.load() == 0) {
        const std::vector<std::string> below = mounts.below(prefix.toStdString());
        if (prefix != "/")
            prefix += '/';
        for (const std::string &relative : below) {
            const QByteArray point = prefix + QByteArray::fromStdString(relative);
            EntryInfo look;
            if (files::statAt(AT_FDCWD, point.constData(), look) == 0 &&
                look.device == state.root.device) {
                state.boundMounts.insert(look.identity());
                state.boundMountPaths.insert(point);
            }
        }
    }

    struct rlimit limit;
    if (::getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY)
        state.mostOpenFolders = int(std::clamp<rlim_t>(limit.rlim_cur / 4, 8, 1024));
    return 0;
}

qint64 FolderWalk::rootBytes() const
{
    return qint64(m_state->root.bytes());
}

FileIdentity FolderWalk::rootIdentity() const
{
    return m_state->root.identity();
}

QByteArray FolderWalk::physicalPath() const
{
    return m_state->physicalPath;
}

bool FolderWalk::run(quint64 rootTag, const Visitor &visit, const Options &options)
{
    State &state = *m_state;
    if (state.rootFd < 0)
        return false;
    state.visit = &visit;
    state.cancel = options.cancel;
    state.done = false;
    state.busy = 0;
    // The root is listed like any folder; its descriptor is the one every fallback opens from.
    state.stack.push_back(Job{std::make_shared<Dir>(), rootTag, state.root.identity()});

    const int workers = options.workers > 0
                            ? options.workers
                            : int(std::max(1u, std::thread::hardware_concurrency()));
    if (workers == 1 && !options.heartbeat) {
        state.work();
    } else {
        std::vector<std::thread> threads;
        threads.reserve(size_t(workers));
        for (int i = 0; i < workers; ++i)
            threads.emplace_back([&state] { state.work(); });
        {
            std::unique_lock lock(state.queueMutex);
            const auto interval = std::chrono::milliseconds(std::max(1, options.heartbeatInterval));
            while (!state.done) {
                if (state.finished.wait_for(lock, interval, [&state] { return state.done; }))
                    break;
                if (options.heartbeat) {
                    lock.unlock();
                    options.heartbeat();
                    lock.lock();
                }
            }
        }
        for (std::thread &thread : threads)
            thread.join();
    }
    state.stack.clear();
    state.visit = nullptr;
    return !state.cancelled();
}

void FolderWalk::State::work()
{
    Scratch scratch;
    std::unique_lock lock(queueMutex);
    for (;;) {
        queueReady.wait(lock, [this] { return done || !stack.empty() || busy == 0; });
        if (done || cancelled() || (stack.empty() && busy == 0)) {
            done = true;
            queueReady.notify_all();
            finished.notify_all();
            return;
        }
        Job job = std::move(stack.back());
        stack.pop_back();
        ++busy;
        lock.unlock();
        process(job, scratch);
        job = {};
        lock.lock();
        --busy;
        if (busy == 0 && stack.empty())
            queueReady.notify_all();
    }
}

int FolderWalk::State::openFolder(const Job &job)
{
    Dir &dir = *job.dir;
    if (!dir.parent) {
        // A copy shares the root's reading position: it starts from the beginning.
        const int fd = ::fcntl(rootFd, F_DUPFD_CLOEXEC, 0);
        if (fd >= 0)
            ::lseek(fd, 0, SEEK_SET);
        return fd;
    }
    Dir &parent = *dir.parent;
    int fd = -1;
    const int parentFd = parent.fd.load(std::memory_order_acquire);
    if (parentFd >= 0) {
        fd = files::openFolderAt(parentFd, dir.name.constData());
    } else {
        // The parent gave its descriptor back: the path from the root, which stays open.
        QByteArray path = dir.name;
        for (const Dir *above = &parent; above->parent; above = above->parent.get())
            path = above->name + '/' + path;
        fd = files::openFolderAt(rootFd, path.constData());
    }
    if (parentFd >= 0 && parent.holds.fetch_sub(1, std::memory_order_acq_rel) == 1) {
        const int open = parent.fd.exchange(-1);
        if (open >= 0) {
            ::close(open);
            openFolders.fetch_sub(1, std::memory_order_relaxed);
        }
    }
    if (fd < 0)
        return fd;
    // Opened by a path, the folder could have been swapped meanwhile: it must be the one listed.
    EntryInfo opened;
    if (files::statOpen(fd, opened) != 0 || opened.identity() != job.identity) {
        ::close(fd);
        return -1;
    }
    return fd;
}

bool FolderWalk::State::isMountPoint(const EntryInfo &look, const Job &job,
                                     const char *name) const
{
    // Another device, another mount's id, or the root of a mount as the system says.
    if (!look.onSameMountAs(root))
        return true;
    // Every folder the walk lists lies on the root's mount: the same mount's id is none,
    // whenever a mount was made.
    if (look.mountIdKnown && root.mountIdKnown)
        return false;
    if (look.mountRootKnown || boundMounts.empty() || !boundMounts.contains(look.identity()))
        return false;
    // The source of a bind mount inside the tree has the same identity as the mount: where the
    // system cannot say which is the mount's root, the mount table's path does.
    QByteArray path = name;
    for (const Dir *above = job.dir.get(); above->parent; above = above->parent.get())
        path = above->name + '/' + path;
    return boundMountPaths.contains(childPath(physicalPath, path));
}

void FolderWalk::State::add(int fd, const char *name, size_t length, const Job &job,
                            Scratch &scratch)
{
    EntryInfo look;
    if (files::statAt(fd, name, look) != 0)
        return; // gone since the listing, or not ours to see: du skips it too
    Entry entry;
    entry.identity = look.identity();
    entry.bytes = qint64(look.bytes());
    if (look.isFolder()) {
        if (isMountPoint(look, job, name)) {
            entry.kind = Kind::MountPoint;
            entry.bytes = 0;
        } else {
            entry.kind = Kind::Folder;
        }
    } else {
        entry.kind = Kind::File;
        if (look.links > 1 && !links.firstSighting(entry.identity))
            entry.bytes = 0;
    }
    entry.nameOffset = quint32(scratch.names.size());
    entry.nameLength = quint32(length);
    scratch.names.append(name, qsizetype(length));
    scratch.entries.push_back(entry);
}

bool FolderWalk::State::list(int fd, const Job &job, Scratch &scratch)
{
    // The whole folder is read before its entries are looked at; what a failed read gave is
    // still looked at.
    scratch.listed.clear();
    const int error = files::listFolder(fd, scratch.listed);
    for (size_t i = 0; i < scratch.listed.size(); ++i) {
        if (i % 1024 == 0 && cancelled())
            return true;
        add(fd, scratch.listed.at(i), scratch.listed.view(i).size(), job, scratch);
    }
    return error == 0;
}

void FolderWalk::State::process(Job &job, Scratch &scratch)
{
    scratch.entries.clear();
    scratch.names.clear();
    scratch.pending.clear();
    const int fd = openFolder(job);
    const bool readable = fd >= 0 && list(fd, job, scratch);
    if (cancelled()) {
        if (fd >= 0)
            ::close(fd);
        return;
    }
    Listing listing(job.tag, readable, scratch.entries, scratch.names, scratch.pending);
    (*visit)(listing);
    if (fd < 0)
        return;

    // The subfolders open themselves from this folder's descriptor while the budget allows.
    const std::shared_ptr<Dir> &self = job.dir;
    if (!scratch.pending.empty() && openFolders.load(std::memory_order_relaxed) < mostOpenFolders) {
        self->holds.store(int(scratch.pending.size()), std::memory_order_relaxed);
        self->fd.store(fd, std::memory_order_release);
        openFolders.fetch_add(1, std::memory_order_relaxed);
    } else {
        ::close(fd);
    }
    if (scratch.pending.empty())
        return;
    std::vector<Job> jobs;
    jobs.reserve(scratch.pending.size());
    for (Listing::Entered &pending : scratch.pending) {
        auto dir = std::make_shared<Dir>();
        dir->parent = self;
        dir->name = std::move(pending.name);
        jobs.push_back(Job{std::move(dir), pending.tag, pending.identity});
    }
    std::lock_guard lock(queueMutex);
    for (Job &child : jobs)
        stack.push_back(std::move(child));
    queueReady.notify_all();
}

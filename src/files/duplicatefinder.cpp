/*
 * Finds duplicate files in stages that narrow the field step by step. run() clears the results and
 * counters, then walk() lists every regular file of at least the minimum size, using FolderWalk
 * visitors that may run on several threads. Names of one (device, inode) are reduced to a single
 * candidate. runsOf() then keeps only the groups of equal size, hashAll() hashes their edge
 * blocks, and hashAll() reads in full only the larger files whose edges matched. The counters
 * m_filesSeen, m_bytesHashed and m_filesSkipped are atomics that worker threads bump while another
 * thread may read them.
 */
#include "duplicatefinder.h"

#include "folderwalk.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <thread>
#include <unistd.h>
#include <unordered_set>
#include <xxhash.h>

namespace {

// The partial hash reads this much at each end of a file: one page, where formats keep their
// headers and trailers, which tell most files of one size apart.
constexpr qint64 edgeBlock = 4096;
// Each thread's read buffer is this size, and the edge hash places two edgeBlock reads in it side
// by side, so it must hold at least 2 * edgeBlock bytes.
constexpr size_t readChunk = 256 * 1024;

// A null pointer means the search cannot be cancelled.
bool isCancelled(const std::atomic<bool> *cancel)
{
    return cancel && cancel->load(std::memory_order_relaxed);
}

// hardware_concurrency() may report 0, so at least one thread is used.
int threadCount(int workers)
{
    if (workers > 0)
        return workers;
    return std::max(1, int(std::thread::hardware_concurrency()));
}

// Hands work(0), work(1), ... to the threads in that order (so the order items are sorted in is
// roughly the order they are read in), and calls the heartbeat on the calling thread meanwhile.
bool runParallel(size_t count, const std::function<void(size_t)> &work,
                 const DuplicateFinderOptions &options)
{
    // fetch_add hands each index to exactly one thread, in rising order.
    std::atomic<size_t> next{0};
    const auto loop = [&] {
        while (!isCancelled(options.cancel)) {
            const size_t i = next.fetch_add(1, std::memory_order_relaxed);
            if (i >= count)
                return;
            work(i);
        }
    };
    // The thread count is capped by the amount of work, so a count of 0 starts no threads and the
    // wait below ends at once.
    const int threads = int(std::min<size_t>(size_t(threadCount(options.workers)), count));
    // With one thread and no heartbeat, the work runs on the calling thread and no thread is
    // started.
    if (threads <= 1 && !options.heartbeat) {
        loop();
        return !isCancelled(options.cancel);
    }
    std::mutex mutex;
    std::condition_variable finished;
    // The number of threads still working, read and written only under the mutex. The last thread
    // to finish wakes the waiting caller.
    int running = threads;
    std::vector<std::thread> pool;
    pool.reserve(size_t(threads));
    for (int t = 0; t < threads; ++t) {
        pool.emplace_back([&] {
            loop();
            const std::lock_guard lock(mutex);
            --running;
            finished.notify_all();
        });
    }
    {
        std::unique_lock lock(mutex);
        const auto interval = std::chrono::milliseconds(std::max(1, options.heartbeatInterval));
        // wait_for returns false on each timeout while threads still run. The heartbeat is called
        // with the lock released so the workers can report that they finished meanwhile. An
        // interval of 0 is raised to 1 ms.
        while (!finished.wait_for(lock, interval, [&] { return running == 0; })) {
            if (options.heartbeat) {
                lock.unlock();
                options.heartbeat();
                lock.lock();
            }
        }
    }
    for (std::thread &thread : pool)
        thread.join();
    // A cancelled run reports false even if every item happened to be done.
    return !isCancelled(options.cancel);
}

// Adds the slash only when the folder lacks one: "/" and "x" give "/x", not "//x".
QByteArray joined(const QByteArray &folder, QByteArrayView name)
{
    QByteArray path = folder;
    if (!path.endsWith('/'))
        path += '/';
    path += name;
    return path;
}

files::Timestamp timestamp(const struct statx_timestamp &t)
{
    return {int64_t(t.tv_sec), t.tv_nsec};
}

bool sameHash(const XXH128_hash_t &a, const XXH128_hash_t &b)
{
    return XXH128_isEqual(a, b) != 0;
}

// Orders by the high half, then the low half, so that hashes sameHash() calls equal sort next to
// each other.
bool hashBefore(const XXH128_hash_t &a, const XXH128_hash_t &b)
{
    return a.high64 != b.high64 ? a.high64 < b.high64 : a.low64 < b.low64;
}

} // namespace

// partial and whole stay zero until hashed. failed marks a file that could not be read or changed
// under the search.
struct DuplicateFinder::Candidate {
    File file;
    XXH128_hash_t partial{};
    XXH128_hash_t whole{};
    bool failed = false;
};

bool DuplicateFinder::walk(const QByteArray &root, const Options &options,
                           std::vector<Candidate> &out)
{
    // The visitor can run on several threads at once, so folders, mountsMet and out are touched
    // only under this lock.
    std::mutex mutex;
    // Every folder entered, by the tag its listing carries.
    std::deque<QByteArray> folders;
    std::vector<QByteArray> mountsMet;
    // At least 1, so empty files are left out even when minimumBytes is 0 or negative.
    const qint64 smallest = std::max<qint64>(1, options.minimumBytes);

    const FolderWalk::Visitor visit = [&](FolderWalk::Listing &listing) {
        // Copied under the lock, because another thread may be appending to folders at the same
        // moment.
        QByteArray folder;
        {
            const std::lock_guard lock(mutex);
            folder = folders[size_t(listing.tag())];
        }
        // Each name is looked at relative to its folder, opened once, and a folder swapped for
        // a link since it was listed is not followed (the root alone may be reached through one).
        const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC |
                                                      (listing.tag() == 0 ? 0 : O_NOFOLLOW));
        // Files are gathered locally and appended to out in one locked step per folder.
        std::vector<Candidate> found;
        for (const FolderWalk::Entry &entry : listing.entries()) {
            const QByteArrayView name = listing.nameOf(entry);
            switch (entry.kind) {
            case FolderWalk::Kind::Folder: {
                const std::lock_guard lock(mutex);
                folders.push_back(joined(folder, name));
                // The new folder's index in folders becomes the tag of its listing, which the
                // visitor later uses to get the path back.
                listing.enter(entry, quint64(folders.size() - 1));
                break;
            }
            case FolderWalk::Kind::MountPoint:
                // A mount point is only recorded here and walked after the root walk ends. Without
                // enterMountPoints it is skipped.
                if (options.enterMountPoints) {
                    const std::lock_guard lock(mutex);
                    mountsMet.push_back(joined(folder, name));
                }
                break;
            case FolderWalk::Kind::File: {
                // When the folder could not be opened, its files are skipped, but its subfolders
                // are still entered.
                if (fd < 0)
                    break;
                const QByteArray plainName = name.toByteArray();
                struct statx x {};
                // AT_SYMLINK_NOFOLLOW means a link to a file fails S_ISREG and is not counted.
                if (::statx(fd, plainName.constData(), AT_SYMLINK_NOFOLLOW | AT_NO_AUTOMOUNT,
                            STATX_TYPE | STATX_SIZE | STATX_INO | STATX_CTIME | STATX_MTIME,
                            &x) != 0 ||
                    !S_ISREG(x.stx_mode))
                    break;
                // This counts files before the size check, so filesSeen includes the small files
                // too.
                m_filesSeen.fetch_add(1, std::memory_order_relaxed);
                if (qint64(x.stx_size) < smallest)
                    break;
                Candidate candidate;
                candidate.file.path = joined(folder, name);
                candidate.file.bytes = qint64(x.stx_size);
                candidate.file.inode = x.stx_ino;
                // Built with makedev so it can be compared against the st_dev that hashOne() gets
                // from fstat.
                candidate.file.device = quint64(makedev(x.stx_dev_major, x.stx_dev_minor));
                candidate.file.changed = timestamp(x.stx_ctime);
                candidate.file.modified = timestamp(x.stx_mtime);
                found.push_back(std::move(candidate));
                break;
            }
            }
        }
        if (fd >= 0)
            ::close(fd);
        if (!found.empty()) {
            const std::lock_guard lock(mutex);
            out.insert(out.end(), std::make_move_iterator(found.begin()),
                       std::make_move_iterator(found.end()));
        }
    };

    FolderWalk::Options walkOptions;
    walkOptions.workers = options.workers;
    walkOptions.cancel = options.cancel;
    walkOptions.heartbeat = options.heartbeat;
    walkOptions.heartbeatInterval = options.heartbeatInterval;

    FolderWalk rootWalk;
    // m_error keeps the open error so that error() can report it after run() returns false.
    m_error = rootWalk.open(root, true);
    if (m_error != 0)
        return false;
    // The root is index 0, matching the tag 0 given to run() and the plain open in the visitor.
    folders.push_back(root);
    if (!rootWalk.run(0, visit, walkOptions))
        return false;

    // Other mounts, when asked: each walked on its own, once (a bind mount of a folder around it
    // would otherwise lead round for ever).
    std::unordered_set<files::Identity, files::IdentityHash> entered{rootWalk.rootIdentity()};
    // Visitors of each mount walk may add more entries to mountsMet, so the loop runs until none
    // are left.
    while (!mountsMet.empty()) {
        const QByteArray mount = mountsMet.back();
        mountsMet.pop_back();
        FolderWalk mountWalk;
        // A mount that cannot be opened, or whose root was already walked, is skipped without an
        // error.
        if (mountWalk.open(mount, false) != 0 || !entered.insert(mountWalk.rootIdentity()).second)
            continue;
        folders.push_back(mount);
        if (!mountWalk.run(quint64(folders.size() - 1), visit, walkOptions))
            return false;
    }
    return true;
}

// Returns false when the file cannot be opened, is no longer the file listed, cannot be read in
// full, or when a whole read is cancelled.
bool DuplicateFinder::hashOne(Candidate &candidate, bool whole, const std::atomic<bool> *cancel)
{
    const File &file = candidate.file;
    // No link followed, and no waiting on something that is no longer a file (a FIFO put in
    // its place would block the read).
    const int flags = O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY | O_NONBLOCK;
    // O_NOATIME keeps the read from changing the access time.
    int fd = ::open(file.path.constData(), flags | O_NOATIME);
    if (fd < 0 && errno == EPERM) // O_NOATIME is only for the file's owner
        fd = ::open(file.path.constData(), flags);
    if (fd < 0)
        return false;
    struct stat st {};
    // It must still be the file that was listed, at the size it had.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || quint64(st.st_ino) != file.inode ||
        quint64(st.st_dev) != file.device || qint64(st.st_size) != file.bytes) {
        ::close(fd);
        return false;
    }

    // One buffer per worker thread, allocated once and reused for every file that thread hashes.
    thread_local std::vector<char> buffer(readChunk);
    const auto readFully = [&](char *into, qint64 length, qint64 offset) {
        qint64 done = 0;
        while (done < length) {
            // pread with an explicit offset, so the edge reads need no seeking.
            const ssize_t n = ::pread(fd, into + done, size_t(length - done), off_t(offset + done));
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                return false; // an error, or the file is shorter than it was
            done += n;
        }
        // Counted only after the whole length has been read.
        m_bytesHashed.fetch_add(length, std::memory_order_relaxed);
        return true;
    };

    bool ok = true;
    if (!whole) {
        // A file of 8192 bytes or less is read whole. A file of 8193 bytes is read in two blocks,
        // at offsets 0 and 4097.
        if (file.bytes <= 2 * edgeBlock) {
            ok = readFully(buffer.data(), file.bytes, 0);
            if (ok)
                candidate.partial = XXH3_128bits(buffer.data(), size_t(file.bytes));
            // The whole hash equals the partial one here, so run() never reads these files again.
            candidate.whole = candidate.partial; // the edges were all of it
        } else {
            ok = readFully(buffer.data(), edgeBlock, 0) &&
                 readFully(buffer.data() + edgeBlock, edgeBlock, file.bytes - edgeBlock);
            if (ok)
                candidate.partial = XXH3_128bits(buffer.data(), size_t(2 * edgeBlock));
        }
    } else {
        ::posix_fadvise(fd, 0, 0, POSIX_FADV_SEQUENTIAL);
        XXH3_state_t *state = XXH3_createState();
        ok = state && XXH3_128bits_reset(state) == XXH_OK;
        // For a 614,400-byte file the chunks are 262,144, then 262,144, then 90,112 bytes.
        for (qint64 offset = 0; ok && offset < file.bytes; offset += qint64(readChunk)) {
            // Cancellation is checked between chunks, so even a very large file stops within one
            // chunk.
            if (isCancelled(cancel)) {
                ok = false;
                break;
            }
            const qint64 length = std::min<qint64>(qint64(readChunk), file.bytes - offset);
            ok = readFully(buffer.data(), length, offset) &&
                 XXH3_128bits_update(state, buffer.data(), size_t(length)) == XXH_OK;
        }
        if (ok)
            candidate.whole = XXH3_128bits_digest(state);
        // The state is freed on every path, whether the hash succeeded or not.
        XXH3_freeState(state);
    }
    ::close(fd);
    return ok;
}

bool DuplicateFinder::hashAll(std::vector<Candidate *> &candidates, bool whole,
                              const Options &options)
{
    // Read in inode order: on most file systems close to the order of the data on disk.
    std::sort(candidates.begin(), candidates.end(), [](const Candidate *a, const Candidate *b) {
        return a->file.device != b->file.device ? a->file.device < b->file.device
                                                : a->file.inode < b->file.inode;
    });
    return runParallel(
        candidates.size(),
        [&](size_t i) {
            Candidate &candidate = *candidates[i];
            // A failure caused by cancellation is not counted as a skipped file.
            if (!hashOne(candidate, whole, options.cancel)) {
                candidate.failed = true;
                if (!isCancelled(options.cancel))
                    m_filesSkipped.fetch_add(1, std::memory_order_relaxed);
            }
        },
        options);
}

bool DuplicateFinder::run(const QByteArray &root, const Options &options)
{
    // Clearing first lets one finder be run again, and leaves groups() empty if the run stops
    // early.
    m_groups.clear();
    m_error = 0;
    m_filesSeen = 0;
    m_bytesHashed = 0;
    m_filesSkipped = 0;

    std::vector<Candidate> candidates;
    if (!walk(root, options, candidates) || isCancelled(options.cancel))
        return false;

    // A file with several names is one file: the name first in byte order stands for it.
    std::sort(candidates.begin(), candidates.end(), [](const Candidate &a, const Candidate &b) {
        if (a.file.device != b.file.device)
            return a.file.device < b.file.device;
        if (a.file.inode != b.file.inode)
            return a.file.inode < b.file.inode;
        return a.file.path < b.file.path;
    });
    // After the sort, the first name of each (device, inode) is the smallest path. For two names
    // /a/x and /b/y of one file, /a/x is kept.
    candidates.erase(std::unique(candidates.begin(), candidates.end(),
                                 [](const Candidate &a, const Candidate &b) {
                                     return a.file.device == b.file.device &&
                                            a.file.inode == b.file.inode;
                                 }),
                     candidates.end());

    using Run = std::vector<Candidate *>;
    // The runs of two or more that same() keeps together once sorted with before(); files that
    // could not be read left out.
    const auto runsOf = [](Run all, auto before, auto same) {
        // all is a copy, so removing failed candidates leaves the caller's run untouched.
        std::erase_if(all, [](const Candidate *c) { return c->failed; });
        std::sort(all.begin(), all.end(), before);
        std::vector<Run> runs;
        // Sizes 10, 10, 20, 30, 30, 30 give two runs, (10, 10) and (30, 30, 30). The lone 20 is
        // dropped.
        for (size_t start = 0; start < all.size();) {
            size_t end = start + 1;
            while (end < all.size() && same(all[start], all[end]))
                ++end;
            if (end - start > 1)
                runs.emplace_back(all.begin() + qsizetype(start), all.begin() + qsizetype(end));
            start = end;
        }
        return runs;
    };
    const auto flattened = [](const std::vector<Run> &runs) {
        Run all;
        for (const Run &run : runs)
            all.insert(all.end(), run.begin(), run.end());
        return all;
    };

    // These pointers point into candidates, which must not grow or shrink from here on.
    Run everything;
    everything.reserve(candidates.size());
    for (Candidate &candidate : candidates)
        everything.push_back(&candidate);

    const auto bySize = runsOf(
        everything, [](auto *a, auto *b) { return a->file.bytes < b->file.bytes; },
        [](auto *a, auto *b) { return a->file.bytes == b->file.bytes; });
    Run sameSize = flattened(bySize);
    // Only files that share their size with another file have their edges read.
    if (!hashAll(sameSize, false, options))
        return false;

    const auto byEdges = runsOf(
        sameSize,
        [](auto *a, auto *b) {
            // The size is still part of the key, because two files of different sizes could have
            // the same edge hash.
            return a->file.bytes != b->file.bytes ? a->file.bytes < b->file.bytes
                                                  : hashBefore(a->partial, b->partial);
        },
        [](auto *a, auto *b) {
            return a->file.bytes == b->file.bytes && sameHash(a->partial, b->partial);
        });
    Run sameEdges = flattened(byEdges);
    // Small files were read whole already.
    Run toRead;
    // Only files larger than two edge blocks need a full read.
    for (Candidate *candidate : sameEdges)
        if (candidate->file.bytes > 2 * edgeBlock)
            toRead.push_back(candidate);
    if (!hashAll(toRead, true, options))
        return false;

    // Larger files whose full read failed are dropped here. Each run left has one size and one
    // whole-file hash.
    const auto byContent = runsOf(
        sameEdges,
        [](auto *a, auto *b) {
            return a->file.bytes != b->file.bytes ? a->file.bytes < b->file.bytes
                                                  : hashBefore(a->whole, b->whole);
        },
        [](auto *a, auto *b) {
            return a->file.bytes == b->file.bytes && sameHash(a->whole, b->whole);
        });

    for (const Run &run : byContent) {
        Group group;
        group.bytesPerFile = run.front()->file.bytes;
        for (const Candidate *candidate : run)
            group.files.push_back(candidate->file);
        std::sort(group.files.begin(), group.files.end(),
                  [](const File &a, const File &b) { return a.path < b.path; });
        m_groups.push_back(std::move(group));
    }
    // Three 1,000-byte copies (2,000 bytes wasted) come before two 1,500-byte copies (1,500 bytes
    // wasted). Ties go to the larger file, then to the first path.
    std::sort(m_groups.begin(), m_groups.end(), [](const Group &a, const Group &b) {
        if (a.wastedBytes() != b.wastedBytes())
            return a.wastedBytes() > b.wastedBytes();
        if (a.bytesPerFile != b.bytesPerFile)
            return a.bytesPerFile > b.bytesPerFile;
        return a.files.front().path < b.files.front().path;
    });
    return true;
}

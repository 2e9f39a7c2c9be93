// The Space tool's scan: the folder walk lists the tree on several threads, and each folder's
// result is attached to the tree in one step; totals are summed bottom-up at the end.
#include "spacescanner.h"

#include "folderwalk.h"

#include <QCoreApplication>
#include <QFile>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace {

using Index = SpaceTree::Index;
using Kind = SpaceTree::Kind;
using Entry = FolderWalk::Entry;

// Every error from this file carries the "SpaceScanner" domain: code 1 is a stop, code 2 a root
// that could not be opened.
Error scanError(int code, const QString &description)
{
    return Error{QStringLiteral("SpaceScanner"), code, description};
}

// SpaceScan::start compares errors with this value to tell a stop from a failure, so its code and
// text must match on both sides.
Error cancelledError()
{
    return scanError(1, QCoreApplication::translate("SpaceScanner", "The scan was stopped."));
}

// Mount points stay distinct from folders, and anything else becomes a file.
Kind kindOf(FolderWalk::Kind kind)
{
    switch (kind) {
    case FolderWalk::Kind::Folder:
        return Kind::Folder;
    case FolderWalk::Kind::MountPoint:
        return Kind::MountPoint;
    case FolderWalk::Kind::File:
        break;
    }
    return Kind::File;
}

// One scan's state: the tree, shared by the walk's worker threads under m_treeMutex, and running
// counters that the heartbeat reads without the lock.
class Scan {
public:
    Scan(const std::atomic<bool> &cancel, const SpaceScanner::Options &options)
        : m_cancel(cancel), m_options(options)
    {
    }

    std::expected<SpaceTree, Error> run(const QString &root,
                                        const std::function<void(const SpaceProgress &)> &progress);

private:
    void visit(FolderWalk::Listing &listing);
    bool cancelled() const { return m_cancel.load(std::memory_order_relaxed); }

    const std::atomic<bool> &m_cancel;
    SpaceScanner::Options m_options;
    SpaceTree m_tree;
    std::mutex m_treeMutex;

    // Relaxed order is enough here: progress only needs roughly current numbers, with no ordering
    // against the tree.
    std::atomic<quint64> m_files{0};
    std::atomic<quint64> m_folders{0};
    std::atomic<qint64> m_bytes{0};
};

std::expected<SpaceTree, Error>
Scan::run(const QString &root, const std::function<void(const SpaceProgress &)> &progress)
{
    // A nonzero result is an errno value, turned into text by strerror.
    FolderWalk walk;
    if (const int error = walk.open(QFile::encodeName(root), true))
        return std::unexpected(
            scanError(2, QCoreApplication::translate("SpaceScanner", "“%1” couldn't be scanned: %2")
                             .arg(root, QString::fromLocal8Bit(strerror(error)))));

    // The root is the first node added, so the summing loop below, which stops above index 0,
    // never looks for a parent of it. Its name is the walk's physical path rather than the root as
    // given.
    SpaceTree::Node top;
    top.name = walk.physicalPath();
    top.bytes = walk.rootBytes();
    top.identity = walk.rootIdentity();
    const Index rootIndex = m_tree.add(SpaceTree::none, top);
    // The running byte count starts with the root's own bytes, so the progress total includes
    // them.
    m_bytes.store(top.bytes, std::memory_order_relaxed);

    FolderWalk::Options options;
    options.workers = m_options.workers;
    options.cancel = &m_cancel;
    options.heartbeatInterval = m_options.progressInterval;
    // Threads always: the calling thread reports progress while they walk.
    options.heartbeat = [this, &progress] {
        if (progress)
            progress(SpaceProgress{m_files.load(std::memory_order_relaxed),
                                   m_folders.load(std::memory_order_relaxed),
                                   m_bytes.load(std::memory_order_relaxed)});
    };
    walk.run(
        rootIndex, [this](FolderWalk::Listing &listing) { visit(listing); }, options);

    // A parent's index is always smaller than its children's indices, so every folder has its full
    // total before it is added to its own parent. For example, a root holding folder A with two
    // files: A gets files 2, and the root gets files 2 and folders 0 + 1 = 1.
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
        // The last report gives the summed totals of the tree instead of the running counters.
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

// Runs on a worker thread for one folder's listing. The tag is the tree index passed to enter, or
// rootIndex for the root.
void Scan::visit(FolderWalk::Listing &listing)
{
    const Index node = Index(listing.tag());
    std::vector<Entry> &entries = listing.entries();
    quint64 files = 0;
    quint64 folders = 0;
    qint64 bytes = 0;
    for (const Entry &entry : entries) {
        files += entry.kind == FolderWalk::Kind::File ? 1 : 0;
        folders += entry.kind == FolderWalk::Kind::Folder ? 1 : 0;
        bytes += entry.bytes;
    }
    // The counters are updated before the lock is taken, so the heartbeat sees progress without
    // waiting for the tree.
    m_files.fetch_add(files, std::memory_order_relaxed);
    m_folders.fetch_add(folders, std::memory_order_relaxed);
    m_bytes.fetch_add(bytes, std::memory_order_relaxed);

    // Files: the largest few and every big one by name, the rest as one sum.
    const auto fileBegin = std::partition(entries.begin(), entries.end(), [](const Entry &e) {
        return e.kind != FolderWalk::Kind::File;
    });
    auto keptEnd = entries.end();
    const size_t fileCount = size_t(entries.end() - fileBegin);
    const size_t keep = size_t(std::max(0, m_options.keepFilesPerFolder));
    qint64 otherBytes = 0;
    quint64 otherCount = 0;
    // With no more files than keep, every file gets its own node and no OtherFiles node is made.
    if (fileCount > keep) {
        const auto larger = [&listing](const Entry &a, const Entry &b) {
            if (a.bytes != b.bytes)
                return a.bytes > b.bytes;
            return listing.nameOf(a) < listing.nameOf(b);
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

    // Subfolders get their nodes now, so their listings know where to attach.
    std::lock_guard lock(m_treeMutex);
    for (auto it = entries.begin(); it != keptEnd; ++it) {
        SpaceTree::Node child;
        child.name = listing.nameOf(*it).toByteArray();
        child.bytes = it->bytes;
        child.kind = kindOf(it->kind);
        child.files = child.kind == Kind::File ? 1 : 0;
        child.identity = it->identity;
        const Index index = m_tree.add(node, std::move(child));
        // Only plain folders are entered: a mount point gets a node but is not walked below.
        if (it->kind == FolderWalk::Kind::Folder)
            listing.enter(*it, index);
    }
    if (otherCount > 0) {
        SpaceTree::Node other;
        other.bytes = otherBytes;
        other.files = otherCount;
        other.kind = Kind::OtherFiles;
        m_tree.add(node, std::move(other));
    }
    // The folder's own node is marked, and any entries it did list are still attached above.
    if (!listing.isReadable())
        m_tree.mutableNode(node).kind = Kind::Unreadable;
}

} // namespace

// A flag that is already set returns the stop error without opening the root.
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

    // Sets the flag, then blocks until the worker thread has returned.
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
    // Each start gets its own cancel flag, so the stopped run's flag stays set while the new one
    // begins clear.
    const quint64 run = ++m_state->run;
    auto cancel = std::make_shared<std::atomic<bool>>(false);
    m_state->cancel = cancel;
    m_state->running = true;
    // The object outlives the thread (its destructor joins), and what is queued to it is
    // dropped if it is gone by then.
    m_state->thread = std::thread([this, cancel, root, options, run] {
        // Progress is queued to the object's thread and dropped once this run's flag is set.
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
                // running is cleared only when no newer start has happened, so an older run's late
                // answer leaves a newer run marked as running.
                if (m_state->run == run)
                    m_state->running = false;
                // A set flag means cancelled() even when the scan itself finished, and so does the
                // stop error.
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

// Only sets the flag. cancelled() comes later, from the thread's queued answer, and this does not
// wait for the thread.
void SpaceScan::cancel()
{
    if (m_state->cancel)
        m_state->cancel->store(true);
}

// True from start until the latest run's queued answer has been handled on the object's thread.
bool SpaceScan::isRunning() const
{
    return m_state->running;
}

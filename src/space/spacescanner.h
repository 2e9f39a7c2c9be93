// Walks a folder tree on several threads and builds its SpaceTree: disk usage as du counts it
// (allocated blocks, each hard-linked inode once), one file system only (mount points, bind
// mounts too, are shown and not entered), links never followed, unreadable folders kept and
// skipped. Usable without a window.
#pragma once

#include "error.h"
#include "spacetree.h"

#include <QObject>
#include <QString>
#include <atomic>
#include <expected>
#include <functional>
#include <memory>

struct SpaceProgress {
    quint64 files = 0;
    quint64 folders = 0;
    qint64 bytes = 0;
};

// How a scan goes (outside the scanner's class, so its defaults can serve as a default argument).
struct SpaceScanOptions {
    // Threads reading folders; 0: one per core.
    int workers = 0;
    // Of a folder's files, these many largest are kept by name, and every file of at least
    // keepFilesFrom bytes; the others only add to the folder's "other files".
    int keepFilesPerFolder = 10;
    qint64 keepFilesFrom = qint64(16) << 20;
    // Milliseconds between progress reports.
    int progressInterval = 200;
};

class SpaceScanner {
public:
    using Options = SpaceScanOptions;

    // Scans the tree at root (a folder). Blocking; progress is called from a scanning thread
    // every progressInterval ms and once at the end. Returns the tree, or an Error when root
    // cannot be opened as a folder or cancel was set (domain "SpaceScanner", code 1: cancelled).
    static std::expected<SpaceTree, Error>
    scan(const QString &root, const std::atomic<bool> &cancel,
         const std::function<void(const SpaceProgress &)> &progress = {},
         const Options &options = {});
};

// The scan for the window: runs on its own threads and reports on the thread that made it.
class SpaceScan : public QObject {
    Q_OBJECT
public:
    explicit SpaceScan(QObject *parent = nullptr);
    ~SpaceScan() override; // cancels and waits

    void start(const QString &root, const SpaceScanner::Options &options = {});
    void cancel();
    bool isRunning() const;

signals:
    void progressed(const SpaceProgress &progress);
    // Exactly one of these per start; cancelled when cancel() came first.
    void finished(std::shared_ptr<SpaceTree> tree);
    void failed(const Error &error);
    void cancelled();

private:
    struct State;
    std::shared_ptr<State> m_state;
};

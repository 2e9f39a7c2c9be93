// Finds files with the same content below a folder. Cheap steps first, so most files are read
// little or not at all: candidates by size (empty files, and files under a small threshold, left
// out), then a hash of each file's first and last blocks, then a hash of the whole file, each step
// only among the files the step before left together. Files are read in (device, inode) order,
// which is roughly the order most file systems keep them on disk, on every core. A file with
// several names is one file; links are never followed; mount points are entered only when asked.
// Nothing here changes a file: whatever acts on a group compares the bytes once more first.
#pragma once

#include "fsentry.h"

#include <QByteArray>
#include <QtGlobal>
#include <atomic>
#include <functional>
#include <vector>

// How a search goes (outside the class, so its defaults can serve as a default argument).
struct DuplicateFinderOptions {
    // Files smaller than this are left out: little to win, many to read. Empty files are left
    // out whatever this says (they are all alike, and removing one frees nothing).
    qint64 minimumBytes = 1024;
    // Walk into other file systems and bind mounts met below the root.
    bool enterMountPoints = false;
    // Threads that walk and read; 0: one per core.
    int workers = 0;
    // Set from anywhere to stop: run() returns false soon after, with no groups.
    const std::atomic<bool> *cancel = nullptr;
    // Called on the calling thread every heartbeatInterval milliseconds while the threads work
    // (progress reports from the counters).
    std::function<void()> heartbeat;
    int heartbeatInterval = 200;
};

class DuplicateFinder {
public:
    using Options = DuplicateFinderOptions;

    struct File {
        QByteArray path; // as the file system spells it: any bytes but "/" and NUL in a name
        qint64 bytes = 0;
        quint64 inode = 0;
        quint64 device = 0;
        files::Timestamp changed;  // ctime
        files::Timestamp modified; // mtime
    };

    // Files with the same content, sorted by path.
    struct Group {
        qint64 bytesPerFile = 0;
        std::vector<File> files;
        // What keeping only one of them would free.
        qint64 wastedBytes() const { return bytesPerFile * qint64(files.size() - 1); }
    };

    DuplicateFinder() = default;
    DuplicateFinder(const DuplicateFinder &) = delete;
    DuplicateFinder &operator=(const DuplicateFinder &) = delete;

    // Searches below root (a link at its end is followed: the user chose it). Blocking. False
    // when cancelled or when root cannot be opened (error() says why).
    bool run(const QByteArray &root, const Options &options = {});

    // Sorted by wasted bytes, most first; empty after a cancelled run.
    const std::vector<Group> &groups() const { return m_groups; }
    // 0, or the error number root could not be opened with.
    int error() const { return m_error; }

    // Progress, readable from any thread while run() works.
    // Names of regular files met, of any size.
    qint64 filesSeen() const { return m_filesSeen.load(std::memory_order_relaxed); }
    // Bytes read and hashed so far.
    qint64 bytesHashed() const { return m_bytesHashed.load(std::memory_order_relaxed); }
    // Candidates that could not be opened or read, or changed while they were: left out.
    qint64 filesSkipped() const { return m_filesSkipped.load(std::memory_order_relaxed); }

private:
    struct Candidate;
    bool walk(const QByteArray &root, const Options &options, std::vector<Candidate> &out);
    bool hashAll(std::vector<Candidate *> &files, bool whole, const Options &options);
    bool hashOne(Candidate &file, bool whole, const std::atomic<bool> *cancel);

    std::vector<Group> m_groups;
    int m_error = 0;
    std::atomic<qint64> m_filesSeen{0};
    std::atomic<qint64> m_bytesHashed{0};
    std::atomic<qint64> m_filesSkipped{0};
};

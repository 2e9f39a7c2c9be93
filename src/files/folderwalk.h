// Walks a folder tree the way du measures it, on one thread or several: threads take folders from
// one shared stack, open each relative to its parent's descriptor (never through a link), look at
// every entry without following links, and hand each folder's entries to a visitor, which says
// which subfolders to enter. Mount points, bind mounts included, are reported and never entered;
// an inode with several names is counted at the first one met; unreadable folders are reported
// and left. The Space scan and DiskUsage both walk with it.
#pragma once

#include "fileidentity.h"

#include <QByteArray>
#include <QByteArrayView>
#include <atomic>
#include <functional>
#include <memory>
#include <vector>

// How a walk goes (outside the walk's class, so its defaults can serve as a default argument).
struct FolderWalkOptions {
    // Threads that list folders; 0: one per core. One thread and no heartbeat: the walk
    // runs on the calling thread.
    int workers = 1;
    // Set from anywhere to stop: the folders being read are dropped, no more are visited.
    const std::atomic<bool> *cancel = nullptr;
    // Called on the calling thread every heartbeatInterval milliseconds while the threads
    // walk (progress reports).
    std::function<void()> heartbeat;
    int heartbeatInterval = 200;
};

class FolderWalk {
public:
    enum class Kind : quint8 {
        File,       // anything that is not a folder; a link is itself, not what it leads to
        Folder,     // a folder of the walk's own mount, which may be entered
        MountPoint, // where another mount begins (another device, or a bind mount): not entered
    };

    // One entry of a listed folder.
    struct Entry {
        // Allocated bytes as du counts them: the entry's blocks; nothing for a mount point, nor
        // for an inode counted already at another of its names.
        qint64 bytes = 0;
        // Where the name is in the listing's names.
        quint32 nameOffset = 0;
        quint32 nameLength = 0;
        FileIdentity identity;
        Kind kind = Kind::File;
    };

    // A folder as it was listed, for the visitor.
    class Listing {
    public:
        // What the visitor gave this folder when it entered it; the run's rootTag for the root.
        quint64 tag() const { return m_tag; }
        // False when the folder could not be opened, or not read to its end: the entries are
        // the ones read before that.
        bool isReadable() const { return m_readable; }
        // The entries in the order read, "." and ".." left out. The visitor may reorder them.
        std::vector<Entry> &entries() { return m_entries; }
        const QByteArray &names() const { return m_names; }
        QByteArrayView nameOf(const Entry &entry) const
        {
            return QByteArrayView(m_names.constData() + entry.nameOffset, entry.nameLength);
        }
        // Enters the subfolder entry after this visit; its own listing carries tag. Anything but
        // a Folder of this listing is not entered.
        void enter(const Entry &entry, quint64 tag);

        // A subfolder entered, as the walk takes it over.
        struct Entered {
            QByteArray name;
            FileIdentity identity;
            quint64 tag = 0;
        };
        const std::vector<Entered> &entered() const { return m_pending; }

    private:
        friend class FolderWalk;
        Listing(quint64 tag, bool readable, std::vector<Entry> &entries, const QByteArray &names,
                std::vector<Entered> &pending)
            : m_tag(tag), m_readable(readable), m_entries(entries), m_names(names),
              m_pending(pending)
        {
        }
        quint64 m_tag;
        bool m_readable;
        std::vector<Entry> &m_entries;
        const QByteArray &m_names;
        std::vector<Entered> &m_pending;
    };

    // Called once for every folder listed, the root first; from the walking threads, several at
    // once when there are several.
    using Visitor = std::function<void(Listing &)>;

    using Options = FolderWalkOptions;

    FolderWalk();
    ~FolderWalk();
    FolderWalk(const FolderWalk &) = delete;
    FolderWalk &operator=(const FolderWalk &) = delete;

    // Opens the folder at path as the walk's root, following a link at its end only when
    // followLink is set, and reads the mounts below it. 0, or the error number when it is not a
    // folder that can be opened and looked at.
    int open(const QByteArray &path, bool followLink);

    // The root as opened: its own allocated bytes and identity, and its path without links (the
    // one the mount table speaks; the path given when it cannot be resolved).
    qint64 rootBytes() const;
    FileIdentity rootIdentity() const;
    QByteArray physicalPath() const;

    // Walks everything below the opened root, handing visit each folder. Blocking. False when
    // cancelled (or nothing was opened).
    bool run(quint64 rootTag, const Visitor &visit, const Options &options = {});

private:
    struct State;
    std::unique_ptr<State> m_state;
};

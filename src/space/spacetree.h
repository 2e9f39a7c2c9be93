// A folder tree with the disk space each part takes, as a scan found it. Folders are nodes; of
// a folder's files only the largest few are kept by name, the rest add up in one "other files"
// node per folder, so a tree of a million files stays small.
#pragma once

#include "fileidentity.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <vector>

class SpaceTree {
public:
    using Index = quint32;
    static constexpr Index none = 0xffffffffu;

    enum class Kind : quint8 {
        Folder,
        File,       // anything that is not a folder (a link counts its own blocks only)
        OtherFiles, // the files of a folder not kept by name, added up
        MountPoint, // another file system (bind mounts too): shown, not entered
        Unreadable, // a folder that could not be listed: its own blocks only
    };

    struct Node {
        // The entry's name as the file system has it; the root's is its whole path.
        QByteArray name;
        // Allocated bytes of the entry and everything below it (a hard-linked inode once).
        qint64 bytes = 0;
        // Non-folder entries at and below it (a File: 1; OtherFiles: how many it stands for).
        quint64 files = 0;
        // Folders below it, itself not counted.
        quint64 folders = 0;
        Index parent = none;
        Index firstChild = none;
        Index nextSibling = none;
        // Device and inode when scanned; the Trash checks the entry is still this one.
        FileIdentity identity;
        Kind kind = Kind::Folder;
    };

    // The kind as scripts and the map's colours name it: "folder", "file", "other-files",
    // "mount-point", "unreadable".
    static QString kindName(Kind kind);

    Index root() const { return 0; }
    bool isEmpty() const { return m_count == 0; }
    qsizetype size() const { return qsizetype(m_count); }
    const Node &node(Index index) const { return at(index); }

    // The entry's path: as bytes for the file system, decoded for people.
    QByteArray nativePathOf(Index index) const;
    QString pathOf(Index index) const;
    // The entry's name for people (the root: its whole path); "N other files" for OtherFiles.
    QString displayNameOf(Index index) const;

    // Children, largest first (ties by name), removed ones left out.
    std::vector<Index> childrenBySize(Index index) const;
    // The count largest Files at and below index, largest first.
    std::vector<Index> largestFiles(Index under, int count) const;
    // The folders from the root down to index, both included.
    std::vector<Index> chainTo(Index index) const;
    // True when index is under (or is) ancestor.
    bool isWithin(Index index, Index ancestor) const;

    // Takes the entry out (after it went to the Trash): its bytes, files and folders leave every
    // folder above it. The root cannot be removed.
    void remove(Index index);
    // Moves the entry under the folder reached from the root through the names in folders, as
    // name (after it went to a Trash inside the scanned folder): folders the scan did not see are
    // made, its bytes, files and folders leave its old folders and join its new ones, so the
    // root's stay as they were. An entry of that name already there (gone from the disk since the
    // scan) is taken out first. False, with nothing changed, when the way there leads through
    // something that is not a folder the scan entered, or through the entry itself.
    bool moveTo(Index index, const QList<QByteArray> &folders, const QByteArray &name);
    bool isRemoved(Index index) const { return at(index).parent == removedMark; }

    // Building (the scanner): a node under parent (none for the root, which must come first).
    Index add(Index parent, Node node);
    Node &mutableNode(Index index) { return at(index); }
    // A hint only: nodes live in fixed-size chunks, so growing never copies the ones there are.
    void reserve(qsizetype count) { m_chunks.reserve(size_t(count) / chunkSize + 1); }

    // Folders that could not be listed, as paths for people.
    QStringList unreadable() const;

private:
    static constexpr Index removedMark = 0xfffffffeu;
    // Unlinks the entry from its folder, its totals leaving every folder above; gives the folder.
    Index detach(Index index);
    // Links the entry under folder, its totals joining every folder up to the root.
    void attach(Index index, Index folder);
    // The child of folder with that name (links, files and folders alike), or none.
    Index childNamed(Index folder, const QByteArray &name) const;
    // Chunks rather than one vector: a million nodes grow without a moment holding two copies.
    static constexpr int chunkShift = 12;
    static constexpr size_t chunkSize = size_t(1) << chunkShift;
    const Node &at(Index index) const
    {
        return m_chunks[index >> chunkShift][index & (chunkSize - 1)];
    }
    Node &at(Index index) { return m_chunks[index >> chunkShift][index & (chunkSize - 1)]; }
    std::vector<std::vector<Node>> m_chunks;
    size_t m_count = 0;
};

// The size tree of the Space tool: paths, names, ordering and removal of its nodes.
#include "spacetree.h"

#include "pluraltext.h"

#include <QFile>
#include <algorithm>

namespace {

// Folder and Unreadable both add one to the folders totals that detach and attach move. A
// MountPoint counts only as a node, not as a folder.
bool isFolderLike(SpaceTree::Kind kind)
{
    return kind == SpaceTree::Kind::Folder || kind == SpaceTree::Kind::Unreadable;
}

} // namespace

QByteArray SpaceTree::nativePathOf(Index index) const
{
    if (index == root())
        return at(index).name;
    // The entries from index up to the root's child, then joined from the root down.
    std::vector<Index> chain;
    // The walk stops at the root, at none or at a removed mark, so a removed entry's path is the
    // root's path joined with the names below the removal. An unnamed OtherFiles node is skipped:
    // root "/home/a", folder "docs", its other files gives "/home/a/docs".
    for (Index at_ = index; at_ != root() && at_ != none && at_ != removedMark;
         at_ = at(at_).parent) {
        // "Other files" stands for its folder's loose files: its path is the folder's.
        if (!at(at_).name.isEmpty() || at(at_).kind != Kind::OtherFiles)
            chain.push_back(at_);
    }
    QByteArray path = at(root()).name;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        // A root that already ends in a slash gets no second one: "/" and "etc" give "/etc".
        if (!path.endsWith('/'))
            path += '/';
        path += at(*it).name;
    }
    return path;
}

QString SpaceTree::pathOf(Index index) const
{
    return QFile::decodeName(nativePathOf(index));
}

QString SpaceTree::displayNameOf(Index index) const
{
    const Node &entry = at(index);
    if (entry.kind == Kind::OtherFiles) {
        return PluralText::counted("SpaceTree",
                                   //: The loose files of a folder, too small to be named one by one
                                   QT_TRANSLATE_N_NOOP("SpaceTree", "%n other file(s)"),
                                   qint64(entry.files), "%1 other file", "%1 other files",
                                   PluralText::Digits::Plain);
    }
    return QFile::decodeName(entry.name);
}

std::vector<SpaceTree::Index> SpaceTree::childrenBySize(Index index) const
{
    std::vector<Index> children;
    for (Index child = at(index).firstChild; child != none; child = at(child).nextSibling) {
        if (!isRemoved(child))
            children.push_back(child);
    }
    // Ties compare the raw name bytes, so equal sizes come out in a fixed order from call to call.
    std::sort(children.begin(), children.end(), [this](Index a, Index b) {
        const Node &left = at(a);
        const Node &right = at(b);
        if (left.bytes != right.bytes)
            return left.bytes > right.bytes;
        return left.name < right.name;
    });
    return children;
}

std::vector<SpaceTree::Index> SpaceTree::largestFiles(Index under, int count) const
{
    std::vector<Index> heap;
    // Removed entries are already unlinked from their folders by detach, so only the starting
    // entry needs this check.
    if (count <= 0 || under >= m_count || isRemoved(under))
        return heap;
    // Largest first; equal sizes by index so the answer does not depend on the walk.
    const auto larger = [this](Index a, Index b) {
        // With "larger" as the heap's comparison, the front is the smallest of those kept. For
        // count 2 and sizes 5, 9, 7: {5, 9} is kept, 7 beats front 5 and replaces it, giving {7,
        // 9}.
        if (at(a).bytes != at(b).bytes)
            return at(a).bytes > at(b).bytes;
        return a < b;
    };
    // A min-heap of the best count so far: its top is the one to beat.
    heap.reserve(size_t(count) + 1);
    std::vector<Index> pending{under};
    while (!pending.empty()) {
        const Index index = pending.back();
        pending.pop_back();
        const Node &entry = at(index);
        // Only File nodes compete; OtherFiles totals stand for many files and are never listed
        // here.
        if (entry.kind == Kind::File) {
            if (int(heap.size()) < count) {
                heap.push_back(index);
                std::push_heap(heap.begin(), heap.end(), larger);
            } else if (larger(index, heap.front())) {
                std::pop_heap(heap.begin(), heap.end(), larger);
                heap.back() = index;
                std::push_heap(heap.begin(), heap.end(), larger);
            }
        }
        for (Index child = entry.firstChild; child != none; child = at(child).nextSibling)
            pending.push_back(child);
    }
    // sort_heap orders by the same comparison, so the largest comes first.
    std::sort_heap(heap.begin(), heap.end(), larger);
    return heap;
}

std::vector<SpaceTree::Index> SpaceTree::chainTo(Index index) const
{
    std::vector<Index> chain;
    // Parent links are followed up and the list is then reversed so the root comes first. A
    // removed entry ends the chain at itself.
    for (Index at_ = index; at_ != none && at_ != removedMark; at_ = at(at_).parent)
        chain.push_back(at_);
    std::reverse(chain.begin(), chain.end());
    return chain;
}

bool SpaceTree::isWithin(Index index, Index ancestor) const
{
    for (Index at_ = index; at_ != none && at_ != removedMark; at_ = at(at_).parent) {
        if (at_ == ancestor)
            return true;
    }
    return false;
}

// parent must not be none: remove and moveTo keep the root out. The entry keeps its own totals, so
// attach can add them back unchanged.
SpaceTree::Index SpaceTree::detach(Index index)
{
    Node &entry = at(index);
    const Index parent = entry.parent;
    const quint64 folders = entry.folders + (isFolderLike(entry.kind) ? 1 : 0);
    for (Index above = parent; above != none; above = at(above).parent) {
        Node &folder = at(above);
        folder.bytes -= entry.bytes;
        folder.files -= entry.files;
        folder.folders -= folders;
    }
    // A pointer to the link lets one loop unlink the entry whether it is the first child or a
    // later sibling.
    Index *link = &at(parent).firstChild;
    while (*link != none && *link != index)
        link = &at(*link).nextSibling;
    if (*link == index)
        *link = entry.nextSibling;
    entry.nextSibling = none;
    return parent;
}

// The entry goes to the front of the child list. Order there does not matter, because
// childrenBySize sorts.
void SpaceTree::attach(Index index, Index folder)
{
    Node &entry = at(index);
    const quint64 folders = entry.folders + (isFolderLike(entry.kind) ? 1 : 0);
    entry.parent = folder;
    entry.nextSibling = at(folder).firstChild;
    at(folder).firstChild = index;
    for (Index above = folder; above != none; above = at(above).parent) {
        Node &holder = at(above);
        holder.bytes += entry.bytes;
        holder.files += entry.files;
        holder.folders += folders;
    }
}

SpaceTree::Index SpaceTree::childNamed(Index folder, const QByteArray &name) const
{
    for (Index child = at(folder).firstChild; child != none; child = at(child).nextSibling) {
        // "Other files" has no name of its own: it never stands for a named entry.
        if (at(child).kind != Kind::OtherFiles && at(child).name == name)
            return child;
    }
    return none;
}

void SpaceTree::remove(Index index)
{
    // A second remove of the same entry, an index past the end, or the root does nothing.
    if (index == root() || index >= m_count || isRemoved(index))
        return;
    detach(index);
    // The node stays in storage, so every index stays valid. Only this node's parent holds the
    // mark.
    at(index).parent = removedMark;
}

bool SpaceTree::moveTo(Index index, const QList<QByteArray> &folders, const QByteArray &name)
{
    // Every check is done before detach, so a false return leaves the tree as it was.
    if (index == root() || index >= m_count || isRemoved(index) || name.isEmpty())
        return false;
    // The whole way is looked at before anything changes: where it leaves the tree, the rest is
    // made new.
    Index folder = root();
    qsizetype known = 0;
    // Example: folders {".local", "share", "Trash", "files"} with only ".local" and "share" known
    // gives known = 2, and the last two are made below "share".
    for (; known < folders.size(); ++known) {
        const Index next = childNamed(folder, folders.at(known));
        if (next == none)
            break;
        // isWithin(next, index) is true when the way passes through the entry itself or something
        // under it, which would make a loop.
        if (at(next).kind != Kind::Folder || isWithin(next, index))
            return false;
        folder = next;
    }
    if (known == folders.size()) {
        const Index there = childNamed(folder, name);
        // Already in place under that name: nothing to move.
        if (there == index)
            return true;
        if (there != none)
            remove(there);
    }
    detach(index);
    for (qsizetype i = known; i < folders.size(); ++i) {
        Node made;
        made.name = folders.at(i);
        made.kind = Kind::Folder;
        // add with none only stores the node; attach links it and adds one folder to every folder
        // up to the root.
        const Index created = add(none, std::move(made));
        attach(created, folder);
        folder = created;
    }
    at(index).name = name;
    attach(index, folder);
    return true;
}

// add links the node in but leaves the parent's totals alone, unlike attach; the builder fills in
// totals itself.
SpaceTree::Index SpaceTree::add(Index parent, Node node)
{
    const Index index = Index(m_count);
    node.firstChild = none;
    node.parent = parent;
    if (parent != none) {
        Node &folder = at(parent);
        node.nextSibling = folder.firstChild;
        folder.firstChild = index;
    } else {
        node.nextSibling = none;
    }
    // A new chunk starts whenever m_count is a multiple of 4096 (1 << 12). For example, node 4096
    // becomes slot 0 of chunk 1.
    if ((m_count & (chunkSize - 1)) == 0) {
        m_chunks.emplace_back();
        m_chunks.back().reserve(chunkSize);
    }
    m_chunks.back().push_back(std::move(node));
    ++m_count;
    return index;
}

QStringList SpaceTree::unreadable() const
{
    QStringList paths;
    // Every stored node is checked, removed ones left out, so this costs a walk over the whole
    // storage.
    for (size_t index = 0; index < m_count; ++index) {
        if (at(Index(index)).kind == Kind::Unreadable && !isRemoved(Index(index)))
            paths << pathOf(Index(index));
    }
    return paths;
}

QString SpaceTree::kindName(Kind kind)
{
    switch (kind) {
    case Kind::Folder:
        return QStringLiteral("folder");
    case Kind::File:
        return QStringLiteral("file");
    case Kind::OtherFiles:
        return QStringLiteral("other-files");
    case Kind::MountPoint:
        return QStringLiteral("mount-point");
    case Kind::Unreadable:
        return QStringLiteral("unreadable");
    }
    // Reached only for a value outside the enum.
    return {};
}

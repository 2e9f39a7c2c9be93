// The decision behind the Space tool's message after a move to the Trash and the change to its
// map: paths are compared as whole components, so "/home/a" never holds "/home/ab".
#include "trashplacement.h"

namespace {

QList<QByteArray> componentsOf(const QByteArray &path)
{
    QList<QByteArray> parts;
    for (const QByteArray &part : path.split('/')) {
        if (!part.isEmpty() && part != ".")
            parts << part;
    }
    return parts;
}

} // namespace

TrashPlacement TrashPlacement::of(const QByteArray &scanned, quint64 scannedDevice,
                                  const QByteArray &destination, quint64 destinationDevice)
{
    TrashPlacement placement;
    if (destinationDevice != 0 && scannedDevice != 0 && destinationDevice != scannedDevice) {
        placement.outcome = Outcome::Freed;
        return placement;
    }
    const QList<QByteArray> root = componentsOf(scanned);
    QList<QByteArray> way = componentsOf(destination);
    // Relative paths or a ".." step say nothing certain about where the entry is.
    const bool plain = scanned.startsWith('/') && destination.startsWith('/') &&
                       !root.contains("..") && !way.contains("..");
    if (!plain || way.size() <= root.size() || way.mid(0, root.size()) != root)
        return placement;
    placement.outcome = Outcome::Inside;
    placement.name = way.takeLast();
    placement.folders = way.mid(root.size());
    return placement;
}

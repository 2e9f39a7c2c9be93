// Where an entry the Space tool moved to the Trash ended up, seen from the scanned folder: still
// inside it (in a Trash it holds), outside it on the same disk, or off that disk altogether. Only
// the last frees room on the disk the map measures.
#pragma once

#include <QByteArray>
#include <QList>

struct TrashPlacement {
    enum class Outcome {
        // The Trash is in the scanned folder: the entry moves there in the map, the total stays.
        Inside,
        // Elsewhere on the scanned folder's disk: it leaves the map, but nothing is freed.
        Outside,
        // On another disk: the scanned folder's disk has that much more room.
        Freed,
    };

    Outcome outcome = Outcome::Outside;
    // For Inside: the folders from the scanned folder down to the one now holding the entry,
    // and the entry's name there.
    QList<QByteArray> folders;
    QByteArray name;

    // scanned is the scanned folder's path without links, on device scannedDevice; destination
    // is where the Trash put the entry (its folder's path without links, then its name), on
    // destinationDevice (0 when unknown: then it is taken to be the same disk, so nothing is
    // said to be freed that may not have been).
    static TrashPlacement of(const QByteArray &scanned, quint64 scannedDevice,
                             const QByteArray &destination, quint64 destinationDevice);
};

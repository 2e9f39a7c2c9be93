// Which file a path led to when it was listed; a removal goes ahead only when the path still
// leads to the same one (device and inode numbers both agree).
#pragma once

#include <QtGlobal>

struct FileIdentity {
    quint64 device = 0;
    quint64 inode = 0;
    bool isValid() const { return device != 0 || inode != 0; }
    bool operator==(const FileIdentity &) const = default;
};

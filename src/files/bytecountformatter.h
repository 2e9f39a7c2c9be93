// Byte counts in the file style: decimal units and one unit word ("Zero KB", "1.2 MB").
#pragma once

#include <QString>
#include <QtGlobal>

class ByteCountFormatter {
public:
    // Kilobytes without decimals, megabytes with one, larger units with two; trailing zeros
    // are dropped ("1 GB", not "1.00 GB"). Below a kilobyte the count is written in bytes.
    static QString fileStyle(qint64 bytes);
};

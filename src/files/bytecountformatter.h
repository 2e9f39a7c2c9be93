// Sizes and counts as the window and the command line show them: the file manager's decimal units
// ("Zero KB", "334.7 MB", "1.23 GB") and grouped counts with their noun ("7,797 files").
#pragma once

#include <QLocale>
#include <QString>
#include <QtGlobal>

class ByteCountFormatter {
public:
    // Kilobytes without decimals, megabytes with one, larger units with two; trailing zeros
    // are dropped ("1 GB", not "1.00 GB"). Below a kilobyte the count is written in bytes.
    // Units are 1000-based, as the file manager counts; the decimal mark is the locale's.
    static QString fileStyle(qint64 bytes, const QLocale &locale = displayLocale());
    // A count with the locale's group separators: "7,797", "7.797" in German.
    static QString number(qint64 count, const QLocale &locale = displayLocale());
    // The number of files a figure covers: "1 file", "7,797 files".
    static QString files(qint64 count, const QLocale &locale = displayLocale());
    // The number of entries a list or a question names: "1 item", "27 items".
    static QString items(qint64 count, const QLocale &locale = displayLocale());

    // The person's locale; the plain C locale (no language chosen at all) reads as American
    // English, so that counts still get their separators.
    static QLocale displayLocale();
};

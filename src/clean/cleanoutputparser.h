// Reads the complete output of one cleaner run into a CleanResult.
#pragma once

#include "cleanresult.h"

#include <QByteArrayView>

namespace CleanOutputParser {

// Never fails: unreadable parts are skipped, and output without anything recognisable gives
// "0KB", 0 items and "Cleanup completed successfully.". The output is UTF-8 text.
CleanResult parse(QByteArrayView output);
CleanResult parse(const QString &output);
inline CleanResult parse(const QByteArray &output)
{
    return parse(QByteArrayView(output));
}

// The length the output has as text (UTF-16 units), counted without decoding it all.
qsizetype textLength(QByteArrayView utf8);

// "1.5 GB", "300MB", "12 KB dry" ... in gigabytes (1024-based); 0 when unreadable.
double sizeToGB(const QString &size);

} // namespace CleanOutputParser

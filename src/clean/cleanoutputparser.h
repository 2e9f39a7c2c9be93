// Reads the complete output of one cleaner run into a CleanResult.
#pragma once

#include "cleanresult.h"

namespace CleanOutputParser {

// Never fails: unreadable parts are skipped, and output without anything recognisable gives
// "0KB", 0 items and "Cleanup completed successfully.".
CleanResult parse(const QString &output);

// "1.5 GB", "300MB", "12 KB dry" ... in gigabytes (1024-based); 0 when unreadable.
double sizeToGB(const QString &size);

} // namespace CleanOutputParser

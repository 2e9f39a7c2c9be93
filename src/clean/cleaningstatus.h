// Turns one line of cleaner output into the short status shown while a run is under way.
#pragma once

#include <QString>

namespace CleaningStatus {

// The status for this line, or an empty text when the line changes nothing. A preview removes
// nothing, so it says "Scanning" where a clean says "Cleaning".
QString forLine(const QString &line, bool preview = false);

} // namespace CleaningStatus

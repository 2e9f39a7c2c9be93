// The command line's JSON for previews and cleans, and the reading of a preview given back as a
// plan. Written as a stream: a preview can list a million items, and a JSON document of them
// in memory would cost many times the output.
#pragma once

#include "cleanresult.h"

#include <QSet>
#include <QString>
#include <QStringList>
#include <cstdio>
#include <expected>

namespace PlanJson {

// Writes the result. For a clean, given is the plan that was asked for: each of its items
// gets an outcome from the result's report. Paths that are not valid UTF-8 also carry their
// exact bytes in base64 ("pathBytes"), so a plan read back names the same files.
void write(FILE *stream, const CleanResult &result, bool dryRun, const CleanPlan *given = nullptr);

// Reads a preview's JSON (possibly edited: categories or items taken out) as a plan. The file
// is read blockSize bytes at a time and never held whole.
std::expected<CleanPlan, QString> read(const QString &file, qsizetype blockSize = 1 << 16);

} // namespace PlanJson

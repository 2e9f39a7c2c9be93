// Orders version texts the way the appcast update framework does ("1.10" after "1.9").
#pragma once

#include <QString>
#include <compare>

namespace VersionComparator {

// Splits each version into runs of digits, runs of letters and single separators, stopping at the
// first "-"; numbers compare as numbers, letter runs as text, and a number beats a letter run.
// Parts missing from the shorter version count as zero, so "1.0" equals "1.0.0"; a trailing letter
// run makes a version older ("1.0a" before "1.0"), a trailing non-zero number newer.
std::strong_ordering compare(const QString &a, const QString &b);

} // namespace VersionComparator

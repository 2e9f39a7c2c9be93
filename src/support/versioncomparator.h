// Orders version texts the way the appcast update framework does ("1.10" after "1.9").
#pragma once

#include <QString>
#include <compare>

namespace VersionComparator {

// Splits each version into runs of digits, runs of letters (symbols such as "+" among them) and
// single separators (punctuation, spaces), stopping at the first "-"; numbers compare as numbers,
// letter runs as text, and a number or separator beats a letter run. The dotted numbers in front
// are padded with zeros, so "1.0" equals "1.0.0". When one version goes on, its next part decides:
// letters make it older ("1.0b1" and "3.0.3+303" before their plain release), anything else newer.
std::strong_ordering compare(const QString &a, const QString &b);

} // namespace VersionComparator

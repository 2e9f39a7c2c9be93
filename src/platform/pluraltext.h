// Counted texts ("3 folders could not be read") in the plural form the reader's language needs.
#pragma once

#include <QString>
#include <QtGlobal>

namespace PluralText {

// How the count is written: with the locale's group separators ("7,797"), or as plain digits.
enum class Digits { Grouped, Plain };

// The translation of pattern (a QT_TRANSLATE_N_NOOP text of context, with %n) in the form for
// count. Without a translation of it, the English one (a count of 1) or many, %1 standing for the
// count: English needs no translation file, and its texts stay exactly as they always were.
QString counted(const char *context, const char *pattern, qint64 count, const char *one,
                const char *many, Digits digits = Digits::Grouped);

} // namespace PluralText

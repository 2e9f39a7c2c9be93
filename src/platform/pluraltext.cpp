// Plural-aware counted texts, English without any translation loaded.
#include "pluraltext.h"

#include "bytecountformatter.h"

#include <QCoreApplication>
#include <algorithm>
#include <limits>

namespace PluralText {

QString counted(const char *context, const char *pattern, qint64 count, const char *one,
                const char *many, Digits digits)
{
    const QString number =
        digits == Digits::Grouped ? ByteCountFormatter::number(count) : QString::number(count);
    // Plural rules only need to tell small numbers apart; a huge count reads as many.
    const int n = int(std::clamp<qint64>(count, 0, std::numeric_limits<int>::max()));
    const QString plain = QString::number(n);
    QString text = QCoreApplication::translate(context, pattern, nullptr, n);
    if (text == QString::fromUtf8(pattern).replace(QLatin1String("%n"), plain))
        return QString::fromUtf8(count == 1 ? one : many).arg(number);
    // %n gives plain digits; the count is written as the rest of the window writes numbers.
    if (const qsizetype at = text.indexOf(plain); at >= 0 && qint64(n) == count)
        text.replace(at, plain.size(), number);
    return text;
}

} // namespace PluralText

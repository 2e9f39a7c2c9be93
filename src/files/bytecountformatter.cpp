// Formats byte counts in the file style (decimal units, one unit word) and counts with their noun.
#include "bytecountformatter.h"

#include <QCoreApplication>
#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace {

struct Unit {
    const char *word;
    int decimals;
};

// The unit words are the translation's, so a language that writes "kB" or "Mo" can.
constexpr std::array units{Unit{QT_TRANSLATE_NOOP("ByteCountFormatter", "KB"), 0},
                           Unit{QT_TRANSLATE_NOOP("ByteCountFormatter", "MB"), 1},
                           Unit{QT_TRANSLATE_NOOP("ByteCountFormatter", "GB"), 2},
                           Unit{QT_TRANSLATE_NOOP("ByteCountFormatter", "TB"), 2},
                           Unit{QT_TRANSLATE_NOOP("ByteCountFormatter", "PB"), 2},
                           Unit{QT_TRANSLATE_NOOP("ByteCountFormatter", "EB"), 2}};

// "1.20" -> "1.2", "3.00" -> "3"
QString withoutTrailingZeros(QString number)
{
    if (!number.contains(QLatin1Char('.')))
        return number;
    while (number.endsWith(QLatin1Char('0')))
        number.chop(1);
    if (number.endsWith(QLatin1Char('.')))
        number.chop(1);
    return number;
}

// The count's noun comes from the translation, in the plural form the language needs for it;
// the number is then written with the locale's group separators, which plain %n does not do.
// Without a translation (a program that loaded none) the English forms are used.
QString counted(qint64 count, const QLocale &locale, const char *pattern, const char *one,
                const char *many)
{
    const int n = int(std::clamp<qint64>(count, 0, std::numeric_limits<int>::max()));
    const QString plain = QString::number(n);
    QString text = QCoreApplication::translate("ByteCountFormatter", pattern, nullptr, n);
    if (text == QString::fromLatin1(pattern).replace(QLatin1String("%n"), plain))
        text = plain + QLatin1Char(' ') + QLatin1String(n == 1 ? one : many);
    if (const qsizetype at = text.indexOf(plain); at >= 0 && count == n)
        text.replace(at, plain.size(), ByteCountFormatter::number(count, locale));
    return text;
}

} // namespace

QLocale ByteCountFormatter::displayLocale()
{
    const QLocale locale;
    if (locale.language() == QLocale::C)
        return QLocale(QLocale::English, QLocale::UnitedStates);
    return locale;
}

QString ByteCountFormatter::number(qint64 count, const QLocale &locale)
{
    return locale.toString(count);
}

QString ByteCountFormatter::files(qint64 count, const QLocale &locale)
{
    //: A number of files on disk, as in "7,797 files".
    return counted(count, locale, QT_TRANSLATE_N_NOOP("ByteCountFormatter", "%n file(s)"), "file",
                   "files");
}

QString ByteCountFormatter::items(qint64 count, const QLocale &locale)
{
    //: A number of entries in a list (a cache folder, a trashed file, an app), as in "27 items".
    return counted(count, locale, QT_TRANSLATE_N_NOOP("ByteCountFormatter", "%n item(s)"), "item",
                   "items");
}

QString ByteCountFormatter::fileStyle(qint64 bytes, const QLocale &locale)
{
    if (bytes == 0)
        //: The size of nothing at all, as the file manager writes it.
        return QCoreApplication::translate("ByteCountFormatter", "Zero KB");
    const QString sign = bytes < 0 ? locale.negativeSign() : QString();
    const double magnitude = std::abs(double(bytes));
    if (magnitude < 1000)
        //: A size below a kilobyte, as in "512 bytes".
        return sign + counted(qint64(magnitude), locale,
                              QT_TRANSLATE_N_NOOP("ByteCountFormatter", "%n byte(s)"), "byte",
                              "bytes");

    double scaled = magnitude / 1000;
    for (std::size_t i = 0; i < units.size(); ++i) {
        const double factor = std::pow(10.0, units[i].decimals);
        const double rounded = std::round(scaled * factor) / factor;
        // 999,960 bytes round to 1,000 KB: that is 1 MB, written in the next unit.
        if (rounded >= 1000 && i + 1 < units.size()) {
            scaled /= 1000;
            continue;
        }
        // Worked out in the C locale so the zeros can be dropped, then given the locale's marks.
        QString text = withoutTrailingZeros(QString::number(rounded, 'f', units[i].decimals));
        const qsizetype point = text.indexOf(QLatin1Char('.'));
        const QString whole =
            locale.toString(text.left(point < 0 ? text.size() : point).toLongLong());
        text = point < 0 ? whole : whole + locale.decimalPoint() + text.mid(point + 1);
        return sign + text + QLatin1Char(' ') +
               QCoreApplication::translate("ByteCountFormatter", units[i].word);
    }
    return {};
}

// Formats byte counts in the file style (decimal units, one unit word) and counts with their noun.
#include "bytecountformatter.h"

#include <QCoreApplication>
#include <array>
#include <cmath>

namespace {

struct Unit {
    const char *word;
    int decimals;
};

constexpr std::array units{Unit{"KB", 0}, Unit{"MB", 1}, Unit{"GB", 2},
                           Unit{"TB", 2}, Unit{"PB", 2}, Unit{"EB", 2}};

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

QString counted(qint64 count, const QLocale &locale, const char *one, const char *many)
{
    return ByteCountFormatter::number(count, locale) + QLatin1Char(' ') +
           QCoreApplication::translate("ByteCountFormatter", count == 1 ? one : many);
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
    return counted(count, locale, QT_TRANSLATE_NOOP("ByteCountFormatter", "file"),
                   QT_TRANSLATE_NOOP("ByteCountFormatter", "files"));
}

QString ByteCountFormatter::items(qint64 count, const QLocale &locale)
{
    return counted(count, locale, QT_TRANSLATE_NOOP("ByteCountFormatter", "item"),
                   QT_TRANSLATE_NOOP("ByteCountFormatter", "items"));
}

QString ByteCountFormatter::fileStyle(qint64 bytes, const QLocale &locale)
{
    if (bytes == 0)
        return QCoreApplication::translate("ByteCountFormatter", "Zero KB");
    const QString sign = bytes < 0 ? locale.negativeSign() : QString();
    const double magnitude = std::abs(double(bytes));
    if (magnitude < 1000)
        return sign + locale.toString(qint64(magnitude)) + QLatin1Char(' ') +
               QCoreApplication::translate("ByteCountFormatter", magnitude == 1 ? "byte" : "bytes");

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
        return sign + text + QLatin1Char(' ') + QLatin1String(units[i].word);
    }
    return {};
}

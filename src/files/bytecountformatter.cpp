// Formats byte counts in the file style (decimal units, one unit word).
#include "bytecountformatter.h"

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

} // namespace

QString ByteCountFormatter::fileStyle(qint64 bytes)
{
    if (bytes == 0)
        return QStringLiteral("Zero KB");
    const QString sign = bytes < 0 ? QStringLiteral("-") : QString();
    const double magnitude = std::abs(double(bytes));
    if (magnitude < 1000)
        return sign + QString::number(qint64(magnitude)) +
               (magnitude == 1 ? QStringLiteral(" byte") : QStringLiteral(" bytes"));

    double scaled = magnitude / 1000;
    for (std::size_t i = 0; i < units.size(); ++i) {
        const double factor = std::pow(10.0, units[i].decimals);
        const double rounded = std::round(scaled * factor) / factor;
        // 999,960 bytes round to 1,000 KB: that is 1 MB, written in the next unit.
        if (rounded >= 1000 && i + 1 < units.size()) {
            scaled /= 1000;
            continue;
        }
        return sign + withoutTrailingZeros(QString::number(rounded, 'f', units[i].decimals)) +
               QLatin1Char(' ') + QLatin1String(units[i].word);
    }
    return {};
}

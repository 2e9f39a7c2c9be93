// The appcast framework's standard version comparison, written from its documented rules.
#include "versioncomparator.h"

#include <QList>
#include <QStringView>

namespace {

enum class Kind { Number, Letters, Separator };

struct Part {
    Kind kind;
    QStringView text;
};

Kind kindOf(QChar c)
{
    if (c.isDigit())
        return Kind::Number;
    if (c.isPunct() || c.isSpace() || c.isSymbol())
        return Kind::Separator;
    return Kind::Letters;
}

QList<Part> split(QStringView version)
{
    // Everything from the first "-" on is a build or packaging suffix, not part of the order.
    const qsizetype dash = version.indexOf(QLatin1Char('-'));
    if (dash >= 0)
        version = version.left(dash);
    QList<Part> parts;
    qsizetype start = 0;
    for (qsizetype i = 1; i <= version.size(); ++i) {
        const Kind kind = kindOf(version.at(start));
        // Each separator stands alone, so "1..2" keeps both dots and cannot merge with "1.2".
        const bool ends =
            i == version.size() || kind == Kind::Separator || kindOf(version.at(i)) != kind;
        if (ends) {
            parts.append(Part{kind, version.mid(start, i - start)});
            start = i;
        }
    }
    return parts;
}

// Compares digit runs of any length without overflowing: drop leading zeros, then the longer
// run is the larger number, and equal lengths compare digit by digit.
std::strong_ordering compareNumbers(QStringView a, QStringView b)
{
    while (a.size() > 1 && a.front() == QLatin1Char('0'))
        a = a.mid(1);
    while (b.size() > 1 && b.front() == QLatin1Char('0'))
        b = b.mid(1);
    if (a.size() != b.size())
        return a.size() <=> b.size();
    const int order = a.compare(b);
    return order <=> 0;
}

bool isZero(const Part &part)
{
    if (part.kind != Kind::Number)
        return false;
    for (QChar c : part.text) {
        if (c != QLatin1Char('0'))
            return false;
    }
    return true;
}

} // namespace

namespace VersionComparator {

std::strong_ordering compare(const QString &a, const QString &b)
{
    const QList<Part> partsA = split(a);
    const QList<Part> partsB = split(b);
    const qsizetype common = std::min(partsA.size(), partsB.size());
    for (qsizetype i = 0; i < common; ++i) {
        const Part &pa = partsA.at(i);
        const Part &pb = partsB.at(i);
        if (pa.kind == pb.kind) {
            std::strong_ordering order = std::strong_ordering::equal;
            if (pa.kind == Kind::Number)
                order = compareNumbers(pa.text, pb.text);
            else if (pa.kind == Kind::Letters)
                order = pa.text.compare(pb.text) <=> 0;
            if (order != 0)
                return order;
            continue;
        }
        // Letters mark a pre-release, so anything else at the same place is newer; between a
        // number and a separator the number goes further and wins.
        if (pa.kind == Kind::Letters)
            return std::strong_ordering::less;
        if (pb.kind == Kind::Letters)
            return std::strong_ordering::greater;
        return pa.kind == Kind::Number ? std::strong_ordering::greater : std::strong_ordering::less;
    }

    // One version goes on. Separators and zeros add nothing ("1.0" = "1.0.0"); the first part that
    // does decides: letters make the longer one a pre-release, a number makes it a later release.
    const bool aLonger = partsA.size() > partsB.size();
    const QList<Part> &longer = aLonger ? partsA : partsB;
    for (qsizetype i = common; i < longer.size(); ++i) {
        const Part &part = longer.at(i);
        if (part.kind == Kind::Separator || isZero(part))
            continue;
        const bool longerIsNewer = part.kind == Kind::Number;
        return longerIsNewer == aLonger ? std::strong_ordering::greater
                                        : std::strong_ordering::less;
    }
    return std::strong_ordering::equal;
}

} // namespace VersionComparator

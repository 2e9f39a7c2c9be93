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
    // Only punctuation and spaces separate. Symbols such as "+" count as letters, so "3.0.3+303"
    // reads as a pre-release of 3.0.3, which is how feeds written for the framework are ordered.
    if (c.isPunct() || c.isSpace())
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

bool isPeriod(const Part &part)
{
    return part.kind == Kind::Separator && part.text == QLatin1String(".");
}

qsizetype leadingNumberAndPeriodParts(const QList<Part> &parts)
{
    qsizetype count = 0;
    while (count < parts.size() &&
           (parts.at(count).kind == Kind::Number || isPeriod(parts.at(count))))
        ++count;
    return count;
}

// Pads the shorter dotted number at the front with zeros, so "1.0" meets "1.0.0" and "1.0b1" meets
// "1.0.0b1" part for part. Only the dotted front is padded: what follows it is compared as written.
void balance(QList<Part> &shorter, const QList<Part> &longer)
{
    static const QString zero = QStringLiteral("0");
    static const QString period = QStringLiteral(".");
    const qsizetype from = leadingNumberAndPeriodParts(shorter);
    const qsizetype to = leadingNumberAndPeriodParts(longer);
    for (qsizetype i = from; i < to; ++i) {
        const bool number = longer.at(i).kind == Kind::Number;
        shorter.insert(i, Part{number ? Kind::Number : Kind::Separator,
                               number ? QStringView(zero) : QStringView(period)});
    }
}

} // namespace

namespace VersionComparator {

std::strong_ordering compare(const QString &a, const QString &b)
{
    QList<Part> partsA = split(a);
    QList<Part> partsB = split(b);
    balance(partsA, partsB);
    balance(partsB, partsA);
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

    // One version goes on, and its next part alone decides: letters make it a pre-release of the
    // shorter one; a number or even a separator makes it later. So "1.0 beta" is newer than "1.0",
    // odd as it reads, because the space comes first; feeds are ordered that way by the framework.
    if (partsA.size() == partsB.size())
        return std::strong_ordering::equal;
    const bool aLonger = partsA.size() > partsB.size();
    const Part &next = (aLonger ? partsA : partsB).at(common);
    const bool longerIsNewer = next.kind != Kind::Letters;
    return longerIsNewer == aLonger ? std::strong_ordering::greater : std::strong_ordering::less;
}

} // namespace VersionComparator

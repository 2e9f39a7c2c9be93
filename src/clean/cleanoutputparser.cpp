// Parses a cleaner run's whole output into the totals and the summary text of a CleanResult.
#include "cleanoutputparser.h"

#include "diagnostics.h"

#include <QRegularExpression>
#include <QVarLengthArray>
#include <algorithm>

using Diagnostics::log;

namespace CleanOutputParser {
namespace {

const QString noSummary = QStringLiteral("0KB");
constexpr qsizetype itemsPerCategory = 5;
constexpr qsizetype categoriesShown = 10;
constexpr int bulletLines = 20;

// Text (a QString or a byte view) without the spaces and tabs around it.
template <typename Text> Text trimSpacesAndTabs(const Text &text)
{
    qsizetype start = 0;
    qsizetype end = text.size();
    auto blank = [&](qsizetype i) { return text.at(i) == ' ' || text.at(i) == '\t'; };
    while (start < end && blank(start))
        ++start;
    while (end > start && blank(end - 1))
        --end;
    return text.sliced(start, end - start);
}

// Calls onLine with every raw line of the output. Lines end at a line feed only (a carriage
// return before it is dropped): a file name may hold any other separator, and a name must never
// be able to start a line of its own.
template <typename Handler> void forEachRawLine(QByteArrayView output, Handler &&onLine)
{
    qsizetype start = 0;
    while (start <= output.size()) {
        qsizetype end = output.indexOf('\n', start);
        const bool last = end < 0;
        if (last)
            end = output.size();
        qsizetype length = end - start;
        if (length > 0 && output.at(end - 1) == '\r')
            --length;
        onLine(output.sliced(start, length), end);
        if (last)
            break;
        start = end + 1;
    }
}

// Every escape the cleaner's colours leave starts with or holds a "[": a line without one reads
// the same with its escapes removed, and its bytes can be looked at directly.
bool mayHoldEscapes(QByteArrayView raw)
{
    return raw.contains('[');
}

// The line as text, colour escapes removed.
QString cleanLine(QByteArrayView raw)
{
    static const QRegularExpression escapes(QStringLiteral("\x1b\\[[0-9;]*[mGKHJF]"));
    static const QRegularExpression octalEscapes(QStringLiteral("\\033\\[[0-9;]*[mGKHJF]"));
    static const QRegularExpression orphanedEscapes(QStringLiteral("\\[[0-9;]*m"));
    QString line = QString::fromUtf8(raw);
    if (mayHoldEscapes(raw)) {
        line.remove(escapes);
        line.remove(octalEscapes);
        line.remove(orphanedEscapes);
    }
    return line;
}

// The markers as UTF-8. A valid sequence decodes the same wherever it stands, so a test on the
// bytes gives what the same test on the decoded text gives.
constexpr QByteArrayView checkMarkBytes("\xE2\x9C\x93");  // ✓
constexpr QByteArrayView arrowBytes("\xE2\x86\x92");      // →
constexpr QByteArrayView categoryBytes("\xE2\x96\xB6");   // ▶
constexpr QByteArrayView folderBytes("\xF0\x9F\x93\x81"); // 📁
constexpr QByteArrayView noteBytes("\xE2\x97\x8E");       // ◎

// What QString::trimmed() removes, for ASCII text.
bool isAsciiSpace(char c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}

QByteArrayView trimmedAscii(QByteArrayView text)
{
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && isAsciiSpace(text.at(start)))
        ++start;
    while (end > start && isAsciiSpace(text.at(end - 1)))
        --end;
    return text.sliced(start, end - start);
}

bool isAscii(QByteArrayView text)
{
    for (const char c : text) {
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    }
    return true;
}

bool isItemLine(QByteArrayView line)
{
    return line.startsWith(checkMarkBytes) || line.startsWith(arrowBytes);
}

bool carriesAName(QByteArrayView line)
{
    return isItemLine(line) || line.startsWith(categoryBytes) || line.startsWith(folderBytes) ||
           line.contains(noteBytes);
}

bool isBanner(QByteArrayView line)
{
    return (line.contains("CLEANUP COMPLETE") || line.contains("DRY RUN COMPLETE")) &&
           !carriesAName(line);
}

bool isItemLine(const QString &line)
{
    return line.startsWith(QStringLiteral("✓")) || line.startsWith(QStringLiteral("→"));
}

// Lines that carry a name from the disk: none of them can be a banner or a summary, whatever
// the name says.
bool carriesAName(const QString &line)
{
    return isItemLine(line) || line.startsWith(QStringLiteral("▶")) ||
           line.startsWith(QStringLiteral("📁")) || line.contains(QStringLiteral("◎"));
}

bool isBanner(const QString &line)
{
    return !carriesAName(line) && (line.contains(QLatin1String("CLEANUP COMPLETE")) ||
                                   line.contains(QLatin1String("DRY RUN COMPLETE")));
}

QString beforeFirstBar(const QString &line)
{
    const qsizetype bar = line.indexOf(QLatin1Char('|'));
    return bar < 0 ? line : line.left(bar);
}

struct Summary {
    QString space = noSummary;
    int count = 0;
};

void readSummaryLine(const QString &line, Summary &summary)
{
    static const QRegularExpression sizePattern(QStringLiteral("[0-9]+\\.?[0-9]*\\s*[KMGT]?B"));
    static const QRegularExpression countPattern(QStringLiteral("[0-9,]+"));
    if (line.contains(QLatin1String("freed")) || line.contains(QLatin1String("cleaned")) ||
        line.contains(QLatin1String("Files")) || line.contains(QLatin1String("Space")))
        log(QStringLiteral("📝 DEBUG line: ") + line);
    if (line.contains(QLatin1String("freed:")) && !line.contains(QLatin1String("Nothing"))) {
        const auto match = sizePattern.match(beforeFirstBar(line));
        if (match.hasMatch()) {
            summary.space = match.captured(0).remove(QLatin1Char(' '));
            log(QStringLiteral("✅ Found space saved from summary: ") + summary.space);
        }
    }
    if (!line.contains(QLatin1String("Files cleaned:")))
        return;
    const QString head = beforeFirstBar(line);
    const qsizetype at = head.indexOf(QLatin1String("Files cleaned:"));
    if (at < 0)
        return;
    const auto match = countPattern.match(head.mid(at + 14).trimmed());
    if (!match.hasMatch())
        return;
    bool ok = false;
    const int count = match.captured(0).remove(QLatin1Char(',')).trimmed().toInt(&ok);
    if (ok) {
        summary.count = count;
        log(QStringLiteral("✅ Found files cleaned from summary: ") + QString::number(count));
    }
}

// Where the lines after the last banner begin, or -1 without a banner.
qsizetype afterLastBanner(QByteArrayView output)
{
    qsizetype after = -1;
    forEachRawLine(output, [&](QByteArrayView raw, qsizetype end) {
        const bool banner = mayHoldEscapes(raw) ? isBanner(trimSpacesAndTabs(cleanLine(raw)))
                                                : isBanner(trimSpacesAndTabs(raw));
        if (banner)
            after = end + 1;
    });
    return after;
}

// The summary is the script's own closing block: only lines after its last banner count, so
// nothing printed earlier (a folder named "Space freed: 99 TB", say) can set the totals.
Summary readSummary(QByteArrayView output)
{
    Summary summary;
    log(QStringLiteral("🔍 DEBUG: Searching for space and files info..."));
    const qsizetype after = afterLastBanner(output);
    if (after >= 0 && after <= output.size()) {
        forEachRawLine(output.sliced(after), [&](QByteArrayView raw, qsizetype) {
            if (!mayHoldEscapes(raw) && carriesAName(trimSpacesAndTabs(raw)))
                return;
            const QString line = trimSpacesAndTabs(cleanLine(raw));
            if (!carriesAName(line))
                readSummaryLine(line, summary);
        });
    }
    log(QStringLiteral("📊 Parsed from summary - Space: ") + summary.space +
        QStringLiteral(", Items: ") + QString::number(summary.count));
    return summary;
}

struct Ranked {
    double gigabytes;
    qsizetype order;
    CleanItem item;
};

// A category as the summary needs it: its total and its largest items, not every item, so a
// run that lists a million entries costs no more than one that lists a hundred.
struct CategoryTally {
    QString name;
    qsizetype itemCount = 0;
    double totalGB = 0;
    QList<Ranked> largest;

    // makeItem is called only for an item that makes the list of the largest.
    template <typename MakeItem> void add(double gigabytes, const MakeItem &makeItem)
    {
        totalGB += gigabytes;
        const qsizetype order = itemCount++;
        // Ties keep the order of the output, as a stable sort of every item would.
        auto at = std::find_if(largest.begin(), largest.end(),
                               [&](const Ranked &r) { return r.gigabytes < gigabytes; });
        if (at == largest.end() && largest.size() >= itemsPerCategory)
            return;
        largest.insert(at, Ranked{gigabytes, order, makeItem()});
        if (largest.size() > itemsPerCategory)
            largest.removeLast();
    }
};

struct Categories {
    QList<CategoryTally> saved;
    QStringList firstItemLines;
};

// An item line as text, the general way.
void readItem(const QString &line, CategoryTally &current)
{
    static const QRegularExpression sizeAtEnd(QStringLiteral("\\([^)]+\\)$"));
    const QString text =
        QString(line).remove(QStringLiteral("✓")).remove(QStringLiteral("→")).trimmed();
    const auto match = sizeAtEnd.match(text);
    if (!match.hasMatch())
        return;
    CleanItem item;
    item.name = text.left(match.capturedStart()).trimmed();
    item.size = match.captured(0)
                    .remove(QLatin1Char('('))
                    .remove(QLatin1Char(')'))
                    .remove(QLatin1String(" dry"))
                    .trimmed();
    log(QStringLiteral("  ✓ Item: ") + item.name + QStringLiteral(" - ") + item.size);
    const double gigabytes = sizeToGB(item.size);
    current.add(gigabytes, [&] { return std::move(item); });
}

double asciiSizeToGB(QByteArrayView size);

// The usual item line - a marker, then ASCII only - read straight from its bytes; the same
// result as readItem, which takes every other line. False when the line is not such a line.
bool readAsciiItem(QByteArrayView line, CategoryTally &current, QByteArray &logLine)
{
    const QByteArrayView rest = line.sliced(3);
    if (!isAscii(rest))
        return false;
    const QByteArrayView text = trimmedAscii(rest);
    // "(size)" at the very end: from the first "(" after the last ")" before the closing one.
    if (text.isEmpty() || text.back() != ')')
        return true;
    const qsizetype close = text.size() - 1;
    const qsizetype open = text.first(close).indexOf('(', text.first(close).lastIndexOf(')') + 1);
    if (open < 0 || open + 1 >= close)
        return true;
    const QByteArrayView inside = text.sliced(open + 1, close - open - 1);
    // Several "(" or " dry" inside: the general way decides exactly what goes.
    if (inside.contains('('))
        return false;
    QByteArrayView size = inside;
    QByteArray withoutMarker;
    if (const qsizetype dry = inside.indexOf(" dry"); dry >= 0) {
        withoutMarker = inside.first(dry).toByteArray();
        withoutMarker += inside.sliced(dry + 4);
        if (withoutMarker.contains(" dry"))
            return false;
        size = withoutMarker;
    }
    size = trimmedAscii(size);
    const QByteArrayView name = trimmedAscii(text.first(open));
    if (Diagnostics::enabled()) {
        logLine.clear();
        logLine.append("  \xE2\x9C\x93 Item: ").append(name).append(" - ").append(size);
        Diagnostics::logUtf8(logLine);
    }
    current.add(asciiSizeToGB(size), [&] {
        return CleanItem{QString::fromLatin1(name), QString::fromLatin1(size)};
    });
    return true;
}

Categories readCategories(QByteArrayView output)
{
    Categories result;
    CategoryTally current;
    QByteArray logLine;
    auto saveCurrent = [&](const QString &message) {
        if (current.name.isEmpty() || current.itemCount == 0)
            return;
        log(message + current.name + QStringLiteral(" with ") + QString::number(current.itemCount) +
            QStringLiteral(" items"));
        result.saved.append(std::move(current));
    };
    // Any line, the general way.
    auto readLine = [&](QByteArrayView raw) {
        const QString rawLine = cleanLine(raw);
        const QString line = trimSpacesAndTabs(rawLine);
        if (line.startsWith(QStringLiteral("▶"))) {
            saveCurrent(QStringLiteral("✅ Saved category: "));
            current = CategoryTally{};
            current.name = QString(line).remove(QStringLiteral("▶")).trimmed();
            log(QStringLiteral("📁 New category: ") + current.name);
            return;
        }
        if (!isItemLine(line))
            return;
        if (result.firstItemLines.size() < bulletLines)
            result.firstItemLines.append(rawLine.trimmed());
        readItem(line, current);
    };

    log(QStringLiteral("🔍 DEBUG: Parsing categories and items..."));
    forEachRawLine(output, [&](QByteArrayView raw, qsizetype) {
        if (mayHoldEscapes(raw))
            return readLine(raw);
        const QByteArrayView line = trimSpacesAndTabs(raw);
        if (!isItemLine(line)) {
            if (line.startsWith(categoryBytes))
                readLine(raw);
            return;
        }
        if (result.firstItemLines.size() < bulletLines || !readAsciiItem(line, current, logLine))
            readLine(raw);
    });
    saveCurrent(QStringLiteral("✅ Saved last category: "));
    log(QStringLiteral("📊 Total categories found: ") + QString::number(result.saved.size()));
    return result;
}

void computeTotals(const QList<CategoryTally> &categories, Summary &summary)
{
    log(QStringLiteral("⚠️ No summary found, calculating totals from parsed items..."));
    double total = 0;
    qsizetype count = 0;
    for (const CategoryTally &category : categories) {
        total += category.totalGB;
        count += category.itemCount;
    }
    if (total >= 1)
        summary.space = QString::asprintf("%.2fGB", total);
    else if (total >= 0.001)
        summary.space = QString::asprintf("%.1fMB", total * 1024);
    else
        summary.space = QString::asprintf("%.0fKB", total * 1024 * 1024);
    summary.count = int(count);
    log(QStringLiteral("✅ Calculated totals - Space: ") + summary.space +
        QStringLiteral(", Items: ") + QString::number(count));
}

QString summaryText(const QList<CategoryTally> &categories)
{
    QList<const CategoryTally *> ranked;
    ranked.reserve(categories.size());
    for (const CategoryTally &category : categories)
        ranked.append(&category);
    std::stable_sort(ranked.begin(), ranked.end(),
                     [](const auto *a, const auto *b) { return a->totalGB > b->totalGB; });

    QString text;
    for (qsizetype i = 0; i < std::min(ranked.size(), categoriesShown); ++i) {
        const CategoryTally &category = *ranked.at(i);
        if (category.totalGB < 0.1)
            continue;
        text += QStringLiteral("\n📁 ") + category.name + QStringLiteral("\n");
        for (const Ranked &entry : category.largest)
            text += QStringLiteral("   • ") + entry.item.name + QStringLiteral(" - ") +
                    entry.item.size + QStringLiteral("\n");
        if (category.itemCount > itemsPerCategory)
            text += QStringLiteral("   ... and ") +
                    QString::number(category.itemCount - itemsPerCategory) +
                    QStringLiteral(" more items\n");
    }
    return text;
}

QString bulletFallback(const QStringList &itemLines)
{
    log(QStringLiteral("⚠️ No categories parsed, showing basic summary"));
    QString text;
    for (const QString &line : itemLines)
        text += QString(line)
                    .replace(QStringLiteral("✓"), QStringLiteral("•"))
                    .replace(QStringLiteral("→"), QStringLiteral("•"))
                    .trimmed() +
                QStringLiteral("\n");
    if (itemLines.size() == bulletLines)
        text += QStringLiteral("... and more items\n");
    return text;
}

} // namespace

namespace {

// sizeToGB for ASCII text, without the copies: the same steps on the bytes.
double asciiSizeToGB(QByteArrayView size)
{
    QVarLengthArray<char, 32> digits;
    bool tb = false, gb = false, mb = false, k = false, b = false;
    char previous = 0;
    for (const char c : size) {
        if (c == ' ')
            continue;
        const char upper = (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c;
        if ((upper >= '0' && upper <= '9') || upper == '.')
            digits.append(upper);
        k |= upper == 'K';
        if (upper == 'B') {
            b = true;
            tb |= previous == 'T';
            gb |= previous == 'G';
            mb |= previous == 'M';
        }
        previous = upper;
    }
    bool ok = false;
    double value = QLatin1String(digits.constData(), digits.size()).toDouble(&ok);
    if (!ok)
        value = 0;
    if (tb)
        return value * 1024;
    if (gb)
        return value;
    if (mb)
        return value / 1024;
    if (k)
        return value / 1024 / 1024;
    if (b)
        return value / 1024 / 1024 / 1024;
    return value;
}

} // namespace

double sizeToGB(const QString &size)
{
    if (std::all_of(size.begin(), size.end(), [](QChar c) { return c.unicode() < 0x80; }))
        return asciiSizeToGB(size.toLatin1());
    // Upper case can turn other letters into ASCII ones ("ﬅ" into "ST"): the long way.
    const QString upper = QString(size).remove(QLatin1Char(' ')).toUpper();
    static const QRegularExpression notNumber(QStringLiteral("[^0-9.]"));
    bool ok = false;
    double value = QString(upper).remove(notNumber).toDouble(&ok);
    if (!ok)
        value = 0;
    if (upper.contains(QLatin1String("TB")))
        return value * 1024;
    if (upper.contains(QLatin1String("GB")))
        return value;
    if (upper.contains(QLatin1String("MB")))
        return value / 1024;
    if (upper.contains(QLatin1String("KB")) || upper.contains(QLatin1Char('K')))
        return value / 1024 / 1024;
    if (upper.contains(QLatin1Char('B')))
        return value / 1024 / 1024 / 1024;
    return value;
}

qsizetype textLength(QByteArrayView utf8)
{
    qsizetype length = 0;
    for (const char c : utf8) {
        const auto byte = static_cast<unsigned char>(c);
        if ((byte & 0xC0) != 0x80)
            ++length;
        if (byte >= 0xF0)
            ++length; // outside the basic plane: a surrogate pair
    }
    return length;
}

CleanResult parse(QByteArrayView output)
{
    log(QStringLiteral("🔍 parseCleanOutput - raw output length: ") +
        QString::number(textLength(output)));
    Summary summary = readSummary(output);
    const Categories categories = readCategories(output);
    if (summary.space == noSummary && !categories.saved.isEmpty())
        computeTotals(categories.saved, summary);

    QString text = summaryText(categories.saved);
    if (text.isEmpty())
        text = bulletFallback(categories.firstItemLines);
    if (text.isEmpty())
        text = QStringLiteral("Cleanup completed successfully.");

    CleanResult result;
    result.output = text;
    result.spaceSaved = summary.space;
    result.itemsCleaned = summary.count;
    return result;
}

CleanResult parse(const QString &output)
{
    return parse(QByteArrayView(output.toUtf8()));
}

} // namespace CleanOutputParser

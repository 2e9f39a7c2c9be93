// Parses a cleaner run's whole output into the totals and the summary text of a CleanResult.
#include "cleanoutputparser.h"

#include "diagnostics.h"

#include <QRegularExpression>
#include <algorithm>

using Diagnostics::log;

namespace CleanOutputParser {
namespace {

const QString noSummary = QStringLiteral("0KB");
constexpr qsizetype itemsPerCategory = 5;
constexpr qsizetype categoriesShown = 10;
constexpr int bulletLines = 20;

QString trimSpacesAndTabs(const QString &text)
{
    qsizetype start = 0;
    qsizetype end = text.size();
    auto blank = [&](qsizetype i) { return text.at(i) == ' ' || text.at(i) == '\t'; };
    while (start < end && blank(start))
        ++start;
    while (end > start && blank(end - 1))
        --end;
    return text.mid(start, end - start);
}

// Calls onLine with every line of the output, colour escapes removed. Lines end at a line feed
// only (a carriage return before it is dropped): a file name may hold any other separator, and
// a name must never be able to start a line of its own.
template <typename Handler> void forEachLine(QByteArrayView output, Handler &&onLine)
{
    static const QRegularExpression escapes(QStringLiteral("\x1b\\[[0-9;]*[mGKHJF]"));
    static const QRegularExpression octalEscapes(QStringLiteral("\\033\\[[0-9;]*[mGKHJF]"));
    static const QRegularExpression orphanedEscapes(QStringLiteral("\\[[0-9;]*m"));
    qsizetype start = 0;
    while (start <= output.size()) {
        qsizetype end = output.indexOf('\n', start);
        const bool last = end < 0;
        if (last)
            end = output.size();
        qsizetype length = end - start;
        if (length > 0 && output.at(end - 1) == '\r')
            --length;
        QString line = QString::fromUtf8(output.sliced(start, length));
        // Most lines hold no escape at all; the expressions only run where one may be.
        if (line.contains(QLatin1Char('['))) {
            line.remove(escapes);
            line.remove(octalEscapes);
            line.remove(orphanedEscapes);
        }
        onLine(line);
        if (last)
            break;
        start = end + 1;
    }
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

// The summary is the script's own closing block: only lines after its last banner count, so
// nothing printed earlier (a folder named "Space freed: 99 TB", say) can set the totals.
Summary readSummary(QByteArrayView output)
{
    Summary summary;
    log(QStringLiteral("🔍 DEBUG: Searching for space and files info..."));
    QStringList afterBanner;
    bool bannerSeen = false;
    forEachLine(output, [&](const QString &rawLine) {
        const QString line = trimSpacesAndTabs(rawLine);
        if (isBanner(line)) {
            bannerSeen = true;
            afterBanner.clear();
        } else if (bannerSeen && !carriesAName(line)) {
            afterBanner.append(line);
        }
    });
    for (const QString &line : std::as_const(afterBanner))
        readSummaryLine(line, summary);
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

    void add(CleanItem item)
    {
        const double gigabytes = sizeToGB(item.size);
        totalGB += gigabytes;
        const qsizetype order = itemCount++;
        // Ties keep the order of the output, as a stable sort of every item would.
        auto at = std::find_if(largest.begin(), largest.end(),
                               [&](const Ranked &r) { return r.gigabytes < gigabytes; });
        if (at == largest.end() && largest.size() >= itemsPerCategory)
            return;
        largest.insert(at, Ranked{gigabytes, order, std::move(item)});
        if (largest.size() > itemsPerCategory)
            largest.removeLast();
    }
};

struct Categories {
    QList<CategoryTally> saved;
    QStringList firstItemLines;
};

Categories readCategories(QByteArrayView output)
{
    static const QRegularExpression sizeAtEnd(QStringLiteral("\\([^)]+\\)$"));
    Categories result;
    CategoryTally current;
    auto saveCurrent = [&](const QString &message) {
        if (current.name.isEmpty() || current.itemCount == 0)
            return;
        log(message + current.name + QStringLiteral(" with ") + QString::number(current.itemCount) +
            QStringLiteral(" items"));
        result.saved.append(std::move(current));
    };

    log(QStringLiteral("🔍 DEBUG: Parsing categories and items..."));
    forEachLine(output, [&](const QString &rawLine) {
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
        current.add(std::move(item));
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

double sizeToGB(const QString &size)
{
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

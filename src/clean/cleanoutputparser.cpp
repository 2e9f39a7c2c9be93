// Parses a cleaner run's whole output into the totals and categories of a CleanResult.
#include "cleanoutputparser.h"

#include "diagnostics.h"

#include <QRegularExpression>
#include <algorithm>

using Diagnostics::log;

namespace CleanOutputParser {
namespace {

const QString noSummary = QStringLiteral("0KB");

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

QStringList strippedLines(QString output)
{
    static const QRegularExpression escapes(QStringLiteral("\x1b\\[[0-9;]*[mGKHJF]"));
    static const QRegularExpression octalEscapes(QStringLiteral("\\033\\[[0-9;]*[mGKHJF]"));
    static const QRegularExpression orphanedEscapes(QStringLiteral("\\[[0-9;]*m"));
    output.remove(escapes);
    output.remove(octalEscapes);
    output.remove(orphanedEscapes);
    static const QRegularExpression newline(
        QStringLiteral("[\\n\\r\\x{0b}\\x{0c}\\x{85}\\x{2028}\\x{2029}]"));
    return output.split(newline);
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

Summary readSummary(const QStringList &lines)
{
    static const QRegularExpression sizePattern(QStringLiteral("[0-9]+\\.?[0-9]*\\s*[KMGT]?B"));
    static const QRegularExpression countPattern(QStringLiteral("[0-9,]+"));
    Summary summary;
    log(QStringLiteral("🔍 DEBUG: Searching for space and files info..."));
    for (const QString &rawLine : lines) {
        const QString line = trimSpacesAndTabs(rawLine);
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
        if (line.contains(QLatin1String("Files cleaned:"))) {
            const QString head = beforeFirstBar(line);
            const qsizetype at = head.indexOf(QLatin1String("Files cleaned:"));
            if (at >= 0) {
                const QString rest = head.mid(at + 14).trimmed();
                const auto match = countPattern.match(rest);
                if (match.hasMatch()) {
                    bool ok = false;
                    const int count =
                        match.captured(0).remove(QLatin1Char(',')).trimmed().toInt(&ok);
                    if (ok) {
                        summary.count = count;
                        log(QStringLiteral("✅ Found files cleaned from summary: ") +
                            QString::number(count));
                    }
                }
            }
        }
    }
    log(QStringLiteral("📊 Parsed from summary - Space: ") + summary.space +
        QStringLiteral(", Items: ") + QString::number(summary.count));
    return summary;
}

QList<CleanCategory> readCategories(const QStringList &lines)
{
    static const QRegularExpression sizeAtEnd(QStringLiteral("\\([^)]+\\)$"));
    QList<CleanCategory> categories;
    CleanCategory current;
    auto saveCurrent = [&](const QString &message) {
        if (current.name.isEmpty() || current.items.isEmpty())
            return;
        categories.append(current);
        log(message + current.name + QStringLiteral(" with ") +
            QString::number(current.items.size()) + QStringLiteral(" items"));
    };

    log(QStringLiteral("🔍 DEBUG: Parsing categories and items..."));
    for (const QString &rawLine : lines) {
        const QString line = trimSpacesAndTabs(rawLine);
        if (line.startsWith(QStringLiteral("▶"))) {
            saveCurrent(QStringLiteral("✅ Saved category: "));
            current = {QString(line).remove(QStringLiteral("▶")).trimmed(), {}};
            log(QStringLiteral("📁 New category: ") + current.name);
        } else if (line.startsWith(QStringLiteral("✓")) || line.startsWith(QStringLiteral("→"))) {
            const QString text =
                QString(line).remove(QStringLiteral("✓")).remove(QStringLiteral("→")).trimmed();
            const auto match = sizeAtEnd.match(text);
            if (!match.hasMatch())
                continue;
            CleanItem item;
            item.name = text.left(match.capturedStart()).trimmed();
            item.size = match.captured(0)
                            .remove(QLatin1Char('('))
                            .remove(QLatin1Char(')'))
                            .remove(QLatin1String(" dry"))
                            .trimmed();
            current.items.append(item);
            log(QStringLiteral("  ✓ Item: ") + item.name + QStringLiteral(" - ") + item.size);
        }
    }
    saveCurrent(QStringLiteral("✅ Saved last category: "));
    log(QStringLiteral("📊 Total categories found: ") + QString::number(categories.size()));
    return categories;
}

double categoryGB(const CleanCategory &category)
{
    double total = 0;
    for (const CleanItem &item : category.items)
        total += sizeToGB(item.size);
    return total;
}

void computeTotals(const QList<CleanCategory> &categories, Summary &summary)
{
    log(QStringLiteral("⚠️ No summary found, calculating totals from parsed items..."));
    double total = 0;
    int count = 0;
    for (const CleanCategory &category : categories) {
        total += categoryGB(category);
        count += int(category.items.size());
    }
    if (total >= 1)
        summary.space = QString::asprintf("%.2fGB", total);
    else if (total >= 0.001)
        summary.space = QString::asprintf("%.1fMB", total * 1024);
    else
        summary.space = QString::asprintf("%.0fKB", total * 1024 * 1024);
    summary.count = count;
    log(QStringLiteral("✅ Calculated totals - Space: ") + summary.space +
        QStringLiteral(", Items: ") + QString::number(count));
}

// Sizes are read once per item here: a run over a large cache can list hundreds of thousands of
// items, and re-reading them inside the sort comparisons would make the summary take seconds.
QString summaryText(const QList<CleanCategory> &categories)
{
    struct Ranked {
        const CleanCategory *category;
        double totalGB;
    };
    QList<Ranked> ranked;
    ranked.reserve(categories.size());
    for (const CleanCategory &category : categories)
        ranked.append({&category, categoryGB(category)});
    std::stable_sort(ranked.begin(), ranked.end(),
                     [](const Ranked &a, const Ranked &b) { return a.totalGB > b.totalGB; });

    QString text;
    for (qsizetype i = 0; i < std::min<qsizetype>(ranked.size(), 10); ++i) {
        if (ranked.at(i).totalGB < 0.1)
            continue;
        const CleanCategory &category = *ranked.at(i).category;
        QList<std::pair<double, const CleanItem *>> items;
        items.reserve(category.items.size());
        for (const CleanItem &item : category.items)
            items.append({sizeToGB(item.size), &item});
        std::stable_sort(items.begin(), items.end(),
                         [](const auto &a, const auto &b) { return a.first > b.first; });

        text += QStringLiteral("\n📁 ") + category.name + QStringLiteral("\n");
        for (qsizetype j = 0; j < std::min<qsizetype>(items.size(), 5); ++j)
            text += QStringLiteral("   • ") + items.at(j).second->name + QStringLiteral(" - ") +
                    items.at(j).second->size + QStringLiteral("\n");
        if (items.size() > 5)
            text += QStringLiteral("   ... and ") + QString::number(items.size() - 5) +
                    QStringLiteral(" more items\n");
    }
    return text;
}

QString bulletFallback(const QStringList &lines)
{
    log(QStringLiteral("⚠️ No categories parsed, showing basic summary"));
    QString text;
    int appended = 0;
    for (const QString &rawLine : lines) {
        const QString line = rawLine.trimmed();
        if (!line.startsWith(QStringLiteral("✓")) && !line.startsWith(QStringLiteral("→")))
            continue;
        text += QString(line)
                    .replace(QStringLiteral("✓"), QStringLiteral("•"))
                    .replace(QStringLiteral("→"), QStringLiteral("•"))
                    .trimmed() +
                QStringLiteral("\n");
        if (++appended == 20) {
            text += QStringLiteral("... and more items\n");
            break;
        }
    }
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

CleanResult parse(const QString &output)
{
    log(QStringLiteral("🔍 parseCleanOutput - raw output length: ") +
        QString::number(output.size()));
    const QStringList lines = strippedLines(output);
    Summary summary = readSummary(lines);
    const QList<CleanCategory> categories = readCategories(lines);
    if (summary.space == noSummary && !categories.isEmpty())
        computeTotals(categories, summary);

    QString text = summaryText(categories);
    if (text.isEmpty())
        text = bulletFallback(lines);
    if (text.isEmpty())
        text = QStringLiteral("Cleanup completed successfully.");

    CleanResult result;
    result.output = text;
    result.spaceSaved = summary.space;
    result.itemsCleaned = summary.count;
    result.categories = categories;
    return result;
}

} // namespace CleanOutputParser

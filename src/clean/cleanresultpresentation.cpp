// The details list's sections, regrouped from the summary text, and their symbols.
#include "cleanresultpresentation.h"

#include "bytecountformatter.h"
#include "cleanoutputparser.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <algorithm>
#include <cmath>
#include <functional>
#include <numeric>

#include <array>
#include <initializer_list>

namespace CleanResultPresentation {
namespace {

// Only spaces and tabs: the summary indents its bullet lines with spaces, and nothing else
// around a line carries meaning.
QString trimSpacesAndTabs(const QString &text)
{
    // Two indices move inward past spaces and tabs, and an all-blank line gives an empty string;
    // unlike QString::trimmed, newlines and other whitespace are left in place.
    qsizetype start = 0;
    qsizetype end = text.size();
    auto blank = [&](qsizetype i) { return text.at(i) == u' ' || text.at(i) == u'\t'; };
    while (start < end && blank(start))
        ++start;
    while (end > start && blank(end - 1))
        --end;
    return text.mid(start, end - start);
}

// The parser's summary is also what --json prints, so it stays in English; its few lines of its own
// are put in the reader's language where they are shown.
QString localizedLine(const QString &line)
{
    // The captured indent is kept and the count picks the plural form: "   ... and 3 more items"
    // comes back with its three spaces and a translation for n = 3. A count too large for int
    // reads as 0.
    static const QRegularExpression more(QStringLiteral("^(\\s*)\\.\\.\\. and (\\d+) more items$"));
    const QRegularExpressionMatch match = more.match(line);
    if (match.hasMatch()) {
        const int notListed = match.captured(2).toInt();
        return match.captured(1) + QCoreApplication::translate("CleanResultPresentation",
                                                               "... and %n more items", nullptr,
                                                               notListed);
    }
    // The form without a count matches only as the whole line.
    if (line == QLatin1String("... and more items"))
        return QCoreApplication::translate("CleanResultPresentation", "... and more items");
    // A category's heading ("📁 Browser caches") in the reader's words.
    static const QRegularExpression heading(QStringLiteral("^(\\s*📁 )(.+)$"));
    // The prefix keeps any indent and the folder symbol; only the name goes through shownName.
    if (const QRegularExpressionMatch found = heading.match(line); found.hasMatch())
        return found.captured(1) + CleanPlan::shownName(found.captured(2));
    if (line == QLatin1String("Cleanup completed successfully."))
        return QCoreApplication::translate("CleanResultPresentation",
                                           "Cleanup completed successfully.");
    // Any other line is returned unchanged.
    return line;
}

// Keywords are lower-case and are matched as substrings of the lower-cased category name.
struct SymbolRule {
    std::initializer_list<const char *> keywords;
    const char *symbol;
};

// Order matters: a name holding two keywords takes the first row ("Browser cache" is a cache,
// "Mail downloads" a download).
const std::array<SymbolRule, 11> symbolRules{{
    {{"cache"}, "tray.fill"},
    {{"log"}, "doc.text.fill"},
    {{"download"}, "arrow.down.circle.fill"},
    {{"trash", "bin"}, "trash.fill"},
    {{"temp"}, "clock.fill"},
    {{"xcode", "derived"}, "hammer.fill"},
    {{"simulator"}, "iphone"},
    {{"mail"}, "envelope.fill"},
    {{"photo", "image"}, "photo.fill"},
    {{"music", "audio"}, "music.note"},
    {{"safari", "browser"}, "safari.fill"},
}};

} // namespace

// Each header closes the section before it, and bullet and "..." lines join the current one. Lines
// before the first header gather under an empty category, which keepCurrent drops. Example: "📁
// Caches", "• a - 1 GB", "... and 3 more items" give one section holding those last two lines, the
// second of them localized.
QList<CleanSection> sections(const QString &output)
{
    const QString folder = QStringLiteral("📁");
    const QString bullet = QStringLiteral("•");
    QList<CleanSection> result;
    CleanSection current;
    auto keepCurrent = [&] {
        if (!current.category.isEmpty() && !current.items.isEmpty())
            result.append(current);
    };
    for (const QString &rawLine : output.split(u'\n')) {
        const QString line = trimSpacesAndTabs(rawLine);
        if (line.startsWith(folder)) {
            keepCurrent();
            // remove takes out every folder symbol in the line, not only the leading one.
            current = {CleanPlan::shownName(trimSpacesAndTabs(QString(line).remove(folder))), {}};
        } else if (line.startsWith(bullet) || line.startsWith(QLatin1String("..."))) {
            // A "..." line has no bullet and is kept whole; it is already trimmed, so
            // localizedLine sees no indent.
            const QString item = trimSpacesAndTabs(QString(line).remove(bullet));
            if (!item.isEmpty())
                current.items.append(line.startsWith(bullet) ? item : localizedLine(item));
        }
    }
    // The last section has no later header to close it.
    keepCurrent();
    return result;
}

QString symbolName(const QString &category)
{
    const QString name = category.toLower();
    // Rules are tried in array order, then keywords in list order: "mail downloads" hits
    // "download" before the mail rule is reached, so it gets the download symbol.
    for (const SymbolRule &rule : symbolRules) {
        for (const char *keyword : rule.keywords) {
            if (name.contains(QLatin1String(keyword)))
                return QLatin1String(rule.symbol);
        }
    }
    return QStringLiteral("folder.fill");
}

CleanPlan::Figures figures(const CleanResult &result, bool preview, const QList<QByteArray> &kept)
{
    const CleanPlan &plan = result.plan;
    // A report decides when present: a preview counts only the chosen categories less the kept
    // paths, and a clean counts everything in its plan.
    if (!plan.items().isEmpty())
        return preview ? plan.chosenFigures(kept) : plan.allFigures();
    constexpr double bytesPerGigabyte = 1024.0 * 1024 * 1024;
    // Without a report, the summary size becomes bytes with 1024-based gigabytes: if sizeToGB
    // reads 1.5, that is 1610612736 bytes. itemsCleaned fills both remaining figures.
    const qint64 bytes =
        qint64(std::llround(CleanOutputParser::sizeToGB(result.spaceSaved) * bytesPerGigabyte));
    return {bytes, result.itemsCleaned, result.itemsCleaned};
}

QStringList unchosenLines(const CleanPlan &plan)
{
    QStringList lines;
    for (const CleanPlan::Category &category : plan.categories()) {
        // Chosen categories and empty ones get no line, and the lines follow the plan's category
        // order.
        if (category.selected || category.bytes == 0)
            continue;
        const QString where =
            category.id == CleanPlan::trashId
                ? QCoreApplication::translate("CleanResultPresentation", "the Trash")
                : CleanPlan::shownName(category.name);
        lines << QCoreApplication::translate("CleanResultPresentation", "and %1 in %2, not chosen")
                     .arg(ByteCountFormatter::fileStyle(category.bytes), where);
    }
    return lines;
}

QString planSummary(const CleanPlan &plan)
{
    constexpr qsizetype categoriesShown = 10;
    constexpr qsizetype itemsShown = 5;
    QList<qsizetype> order(plan.categories().size());
    std::iota(order.begin(), order.end(), 0);
    // Indices are sorted by bytes, largest first; the sort is stable, so ties keep the plan's
    // order.
    std::ranges::stable_sort(order, std::greater{},
                             [&](qsizetype i) { return plan.categories().at(i).bytes; });
    QList<QList<const CleanPlan::Item *>> items(plan.categories().size());
    // Items are bucketed by the category index of their target.
    for (const CleanPlan::Item &item : plan.items())
        items[plan.targetOf(item).category].append(&item);
    QString text;
    // Only the ten largest categories are considered; one of them without items is skipped and is
    // not replaced by the eleventh.
    for (const qsizetype i : order.first(std::min(order.size(), categoriesShown))) {
        QList<const CleanPlan::Item *> &list = items[i];
        if (list.isEmpty())
            continue;
        std::ranges::stable_sort(list, std::greater{}, &CleanPlan::Item::bytes);
        text += QStringLiteral("\n📁 ") + CleanPlan::shownName(plan.categories().at(i).name) +
                QLatin1Char('\n');
        for (const CleanPlan::Item *item : list.first(std::min(list.size(), itemsShown)))
            text += QStringLiteral("   • %1 - %2\n")
                        .arg(CleanPlan::shownName(QString::fromUtf8(plan.name(*item))),
                             ByteCountFormatter::fileStyle(item->bytes));
        // Past five items, one line counts the rest: a category of 8 items lists 5 and then one
        // line for the other 3.
        if (list.size() > itemsShown)
            text += QStringLiteral("   ... ") +
                    QCoreApplication::translate("CleanResultPresentation", "and %1 more")
                        .arg(ByteCountFormatter::items(list.size() - itemsShown)) +
                    QLatin1Char('\n');
    }
    return text;
}

QString summary(const CleanResult &result)
{
    // With a report the text is built from it; otherwise every output line goes through
    // localizedLine.
    if (!result.plan.items().isEmpty())
        return planSummary(result.plan);
    QStringList lines = result.output.split(u'\n');
    for (QString &line : lines)
        line = localizedLine(line);
    return lines.join(u'\n');
}

} // namespace CleanResultPresentation

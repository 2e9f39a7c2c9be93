// The details list's sections, regrouped from the summary text, and their symbols.
#include "cleanresultpresentation.h"

#include <array>
#include <initializer_list>

namespace CleanResultPresentation {
namespace {

// Only spaces and tabs: the summary indents its bullet lines with spaces, and nothing else
// around a line carries meaning.
QString trimSpacesAndTabs(const QString &text)
{
    qsizetype start = 0;
    qsizetype end = text.size();
    auto blank = [&](qsizetype i) { return text.at(i) == u' ' || text.at(i) == u'\t'; };
    while (start < end && blank(start))
        ++start;
    while (end > start && blank(end - 1))
        --end;
    return text.mid(start, end - start);
}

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
            current = {trimSpacesAndTabs(QString(line).remove(folder)), {}};
        } else if (line.startsWith(bullet) || line.startsWith(QLatin1String("..."))) {
            const QString item = trimSpacesAndTabs(QString(line).remove(bullet));
            if (!item.isEmpty())
                current.items.append(item);
        }
    }
    keepCurrent();
    return result;
}

QString symbolName(const QString &category)
{
    const QString name = category.toLower();
    for (const SymbolRule &rule : symbolRules) {
        for (const char *keyword : rule.keywords) {
            if (name.contains(QLatin1String(keyword)))
                return QLatin1String(rule.symbol);
        }
    }
    return QStringLiteral("folder.fill");
}

} // namespace CleanResultPresentation

// Maps one cleaner output line to the live status text, by the markers the cleaner prints.
#include "cleaningstatus.h"

#include <QRegularExpression>

namespace CleaningStatus {
namespace {

QString withoutEscapes(QString line)
{
    // Cheap test first: this runs for every output line and most have no escapes at all.
    if (!line.contains(QLatin1Char('['))) // both patterns need a "["
        return line;
    static const QRegularExpression escapes(QStringLiteral("\x1b\\[[0-9;]*[mK]"));
    static const QRegularExpression orphanedEscapes(QStringLiteral("\\[[0-9;]*m"));
    line.remove(escapes);
    line.remove(orphanedEscapes);
    return line;
}

QString trimmedSpaces(const QString &text)
{
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && text.at(start) == QLatin1Char(' '))
        ++start;
    while (end > start && text.at(end - 1) == QLatin1Char(' '))
        --end;
    return text.mid(start, end - start);
}

QString itemStatus(const QString &line, const QString &verb)
{
    static const QRegularExpression item(QStringLiteral("[✓→]\\s*(.+?)\\s*\\("));
    const QRegularExpressionMatch match = item.match(line);
    if (!match.hasMatch())
        return {};
    QString name = match.captured(0);
    name.remove(QStringLiteral("✓")).remove(QStringLiteral("→")).remove(QLatin1Char('('));
    return verb + trimmedSpaces(name) + QStringLiteral("...");
}

} // namespace

QString forLine(const QString &rawLine, bool preview)
{
    const QString verb = preview ? QStringLiteral("Scanning ") : QStringLiteral("Cleaning ");
    const QString line = withoutEscapes(rawLine).trimmed();
    if (line.isEmpty())
        return {};
    if (line.contains(QStringLiteral("▶")))
        return trimmedSpaces(QString(line).remove(QStringLiteral("▶")));
    if (line.startsWith(QStringLiteral("📁")))
        return verb + trimmedSpaces(QString(line).remove(QStringLiteral("📁"))) +
               QStringLiteral("...");
    if (line.contains(QStringLiteral("✓")) || line.contains(QStringLiteral("→")))
        return itemStatus(line, verb);
    if (line.contains(QStringLiteral("◎")))
        return trimmedSpaces(QString(line).remove(QStringLiteral("◎")));
    if (line.contains(QStringLiteral("Space freed:")) ||
        line.contains(QStringLiteral("Files cleaned:")))
        return QStringLiteral("Finalizing cleanup...");
    if (line.contains(QStringLiteral("CLEANUP COMPLETE")) ||
        line.contains(QStringLiteral("DRY RUN COMPLETE")))
        return QStringLiteral("Processing results...");
    return {};
}

} // namespace CleaningStatus

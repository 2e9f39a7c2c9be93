// Maps one cleaner output line to the live status text, by the markers the cleaner prints.
#include "cleaningstatus.h"

#include <QCoreApplication>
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

// "Scanning Chrome cache..." in a preview, "Cleaning Chrome cache..." in a clean.
QString working(const QString &name, bool preview)
{
    if (preview)
        //: Status while a preview looks at a folder or item; %1 is its name
        return QCoreApplication::translate("CleaningStatus", "Scanning %1...").arg(name);
    //: Status while a clean removes a folder or item; %1 is its name
    return QCoreApplication::translate("CleaningStatus", "Cleaning %1...").arg(name);
}

QString itemStatus(const QString &line, bool preview)
{
    static const QRegularExpression item(QStringLiteral("[✓→]\\s*(.+?)\\s*\\("));
    const QRegularExpressionMatch match = item.match(line);
    if (!match.hasMatch())
        return {};
    QString name = match.captured(0);
    name.remove(QStringLiteral("✓")).remove(QStringLiteral("→")).remove(QLatin1Char('('));
    return working(trimmedSpaces(name), preview);
}

} // namespace

QString forLine(const QString &rawLine, bool preview)
{
    const QString line = withoutEscapes(rawLine).trimmed();
    if (line.isEmpty())
        return {};
    if (line.contains(QStringLiteral("▶")))
        return trimmedSpaces(QString(line).remove(QStringLiteral("▶")));
    if (line.startsWith(QStringLiteral("📁")))
        return working(trimmedSpaces(QString(line).remove(QStringLiteral("📁"))), preview);
    if (line.contains(QStringLiteral("✓")) || line.contains(QStringLiteral("→")))
        return itemStatus(line, preview);
    if (line.contains(QStringLiteral("◎")))
        return trimmedSpaces(QString(line).remove(QStringLiteral("◎")));
    if (line.contains(QStringLiteral("Space freed:")) ||
        line.contains(QStringLiteral("Files cleaned:")))
        return QCoreApplication::translate("CleaningStatus", "Finalizing cleanup...");
    if (line.contains(QStringLiteral("CLEANUP COMPLETE")) ||
        line.contains(QStringLiteral("DRY RUN COMPLETE")))
        return QCoreApplication::translate("CleaningStatus", "Processing results...");
    return {};
}

} // namespace CleaningStatus

// How a finished run's summary text is regrouped for the result card: sections and their symbols.
#pragma once

#include "cleanresult.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// One category of the details list, with its lines as the summary text wrote them.
struct CleanSection {
    QString category;
    // One line each, such as "Chrome cache - 1.5 GB" or "... and 3 more items".
    QStringList items;
    bool operator==(const CleanSection &) const = default;
};

namespace CleanResultPresentation {

// Regroups the summary text (the parser's "📁" headers with their "•" lines) into sections, in
// the order of the text. Headers without items, and items before the first header, are dropped;
// a text without any header gives an empty list.
QList<CleanSection> sections(const QString &output);

// The symbol for a category, from the first keyword its lower-cased name contains;
// "folder.fill" when none matches.
QString symbolName(const QString &category);

// The figures a result stands for: a preview's, what a clean of it would take now (the chosen
// categories less the kept items); a clean's, what it removed. A result without a report has only
// its summary line, read as the cleaner wrote it (1024-based).
CleanPlan::Figures figures(const CleanResult &result, bool preview, const QList<QByteArray> &kept);

// For each category a preview found and leaves unchosen, a line such as "and 23.4 MB in the Trash,
// not chosen", so that nobody takes it for space a clean would win.
QStringList unchosenLines(const CleanPlan &plan);

// The summary of a report, as the parser's summary text lists the cleaner's lines: the largest
// categories with their largest items, the sizes from the report's bytes.
QString planSummary(const CleanPlan &plan);

// The summary a result shows: from its report when it has one, else the parser's text.
QString summary(const CleanResult &result);

} // namespace CleanResultPresentation

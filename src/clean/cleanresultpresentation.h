// How a finished run's summary text is regrouped for the result card: sections and their symbols.
#pragma once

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

} // namespace CleanResultPresentation

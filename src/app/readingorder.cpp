// Sorts a list view's rows by their model index, so Tab reads them top to bottom.
#include "readingorder.h"

#include <QQuickItem>
#include <QVariant>

#include <algorithm>

void ReadingOrder::arrange(QQuickItem *container)
{
    if (!container)
        return;
    QList<std::pair<int, QQuickItem *>> rows;
    for (QQuickItem *child : container->childItems()) {
        bool isIndex = false;
        const int index = child->property("index").toInt(&isIndex);
        if (isIndex && index >= 0)
            rows.append({index, child});
    }
    std::stable_sort(rows.begin(), rows.end(),
                     [](const auto &a, const auto &b) { return a.first < b.first; });
    // Each row after the one above it: moving only what is out of place keeps a list that is in
    // order untouched.
    for (qsizetype i = 1; i < rows.size(); ++i) {
        QQuickItem *above = rows.at(i - 1).second;
        QQuickItem *row = rows.at(i).second;
        const QList<QQuickItem *> order = container->childItems();
        if (order.indexOf(row) < order.indexOf(above))
            row->stackAfter(above);
    }
}

// Squarified treemap layout: tiles a rectangle with one rectangle per size, areas proportional.
#pragma once

#include <QList>
#include <QRectF>
#include <QtGlobal>
#include <span>

namespace TreemapLayout {

struct Result {
    // One per input size, in the input's order; a null rectangle for a zero size and for the
    // items folded into rest.
    QList<QRectF> rects;
    // The smallest items laid out together as one tile, when each alone would be narrower than
    // the minimum side; null when nothing was folded.
    QRectF rest;
    // The input positions of the items folded into rest, largest first.
    QList<qsizetype> folded;
};

// Lays out sizes (largest first gives the squarest tiles; other orders still tile) in bounds by
// the squarified algorithm of Bruls, Huizing and van Wijk. Rows run along the shorter side and
// take items while that keeps their worst aspect ratio from growing. The rectangles tile bounds
// exactly, without overlap. With minSide > 0, a tail of at least two items each of whose area is
// below minSide² is folded into one trailing tile, so a folder of thousands of crumbs stays
// readable. An empty bounds or an all-zero list gives null rectangles only.
Result squarify(const QRectF &bounds, std::span<const qint64> sizes, qreal minSide = 0);

} // namespace TreemapLayout

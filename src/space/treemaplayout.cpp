// Squarified treemap layout (Bruls, Huizing, van Wijk), with the smallest items folded together.
#include "treemaplayout.h"

#include <algorithm>
#include <limits>
#include <numeric>
#include <vector>

namespace TreemapLayout {
namespace {

struct Item {
    qsizetype slot; // where its rectangle goes in the result; -1: the folded rest
    double area;
};

// The worst aspect ratio of a row of areas laid along a side of the given length.
double worstRatio(double sum, double largest, double smallest, double side)
{
    const double side2 = side * side;
    const double sum2 = sum * sum;
    return std::max(side2 * largest / sum2, sum2 / (side2 * smallest));
}

// Lays items out in bounds row by row; each row's last item and the last row take what is left,
// so rounding never leaves a gap or an overlap at the edges.
void layOut(QRectF bounds, const std::vector<Item> &items, Result &result)
{
    const auto place = [&result](const Item &item, const QRectF &rect) {
        if (item.slot < 0)
            result.rest = rect;
        else
            result.rects[item.slot] = rect;
    };
    double remaining = 0;
    for (const Item &item : items)
        remaining += item.area;

    size_t first = 0;
    while (first < items.size()) {
        const bool columns = bounds.width() >= bounds.height();
        const double side = columns ? bounds.height() : bounds.width();
        double sum = items[first].area;
        double largest = sum;
        double smallest = sum;
        double worst = worstRatio(sum, largest, smallest, side);
        size_t end = first + 1;
        for (; end < items.size(); ++end) {
            const double area = items[end].area;
            const double candidate =
                worstRatio(sum + area, std::max(largest, area), std::min(smallest, area), side);
            if (candidate > worst)
                break;
            sum += area;
            largest = std::max(largest, area);
            smallest = std::min(smallest, area);
            worst = candidate;
        }

        const bool lastRow = end == items.size();
        const double extent = columns ? bounds.width() : bounds.height();
        const double thickness =
            lastRow || remaining <= 0 ? extent : std::min(extent, extent * sum / remaining);
        double offset = 0;
        for (size_t i = first; i < end; ++i) {
            const double length =
                i + 1 == end ? side - offset : (sum > 0 ? side * items[i].area / sum : 0);
            if (columns)
                place(items[i], QRectF(bounds.left(), bounds.top() + offset, thickness, length));
            else
                place(items[i], QRectF(bounds.left() + offset, bounds.top(), length, thickness));
            offset += length;
        }
        remaining -= sum;
        if (columns)
            bounds.setLeft(bounds.left() + thickness);
        else
            bounds.setTop(bounds.top() + thickness);
        first = end;
    }
}

} // namespace

Result squarify(const QRectF &bounds, std::span<const qint64> sizes, qreal minSide)
{
    Result result;
    result.rects.resize(qsizetype(sizes.size()));
    const QRectF area = bounds.normalized();
    const double total =
        std::accumulate(sizes.begin(), sizes.end(), 0.0, [](double sum, qint64 size) {
            return size > 0 ? sum + double(size) : sum;
        });
    if (area.width() <= 0 || area.height() <= 0 || total <= 0)
        return result;

    // Largest first whatever order came in: the algorithm's squareness depends on it.
    std::vector<qsizetype> order;
    for (qsizetype i = 0; i < qsizetype(sizes.size()); ++i) {
        if (sizes[size_t(i)] > 0)
            order.push_back(i);
    }
    std::stable_sort(order.begin(), order.end(), [&sizes](qsizetype a, qsizetype b) {
        return sizes[size_t(a)] > sizes[size_t(b)];
    });

    const double scale = area.width() * area.height() / total;
    std::vector<Item> items;
    items.reserve(order.size());
    for (qsizetype slot : order)
        items.push_back({slot, double(sizes[size_t(slot)]) * scale});

    // The tail too small to see: all items from the first one under the minimum area on.
    if (minSide > 0) {
        const double minArea = double(minSide) * double(minSide);
        const auto tiny = std::find_if(items.begin(), items.end(),
                                       [minArea](const Item &item) { return item.area < minArea; });
        if (items.end() - tiny >= 2) {
            double restArea = 0;
            for (auto it = tiny; it != items.end(); ++it)
                restArea += it->area;
            for (auto it = tiny; it != items.end(); ++it)
                result.folded.append(it->slot);
            items.erase(tiny, items.end());
            items.push_back({-1, restArea});
        }
    }
    layOut(area, items, result);
    return result;
}

} // namespace TreemapLayout

// Tests for the squarified treemap: tiling without gaps or overlaps, proportional areas, the
// folding of crumbs into one tile, and empty input.
#include "treemaplayout.h"

#include <QTest>
#include <algorithm>
#include <numeric>

using Sizes = QList<qint64>;

namespace {

// A null rectangle has zero area anyway. The check keeps unplaced tiles at 0.
double areaOf(const QRectF &rect)
{
    return rect.isNull() ? 0.0 : rect.width() * rect.height();
}

double aspectOf(const QRectF &rect)
{
    // The ratio is at least 1 whichever side is longer. For example, 2×6 and 6×2 both give 3.
    return std::max(rect.width() / rect.height(), rect.height() / rect.width());
}

// Every tile, the folded rest included.
QList<QRectF> tilesOf(const TreemapLayout::Result &result)
{
    // Unplaced items have null rectangles and are left out. The folded rest is added when there is
    // one.
    QList<QRectF> tiles;
    for (const QRectF &rect : result.rects) {
        if (!rect.isNull())
            tiles.append(rect);
    }
    if (!result.rest.isNull())
        tiles.append(result.rest);
    return tiles;
}

} // namespace

class TreemapLayoutTest : public QObject {
    Q_OBJECT

private slots:
    void tilesBoundsInProportion_data();
    void tilesBoundsInProportion();
    void emptyInputGivesNoTiles_data();
    void emptyInputGivesNoTiles();
    void oneItemTakesEverything();
    void crumbsFoldIntoOneTile();
    void aLoneSmallItemIsNotFolded();
};

void TreemapLayoutTest::tilesBoundsInProportion_data()
{
    QTest::addColumn<QRectF>("bounds");
    QTest::addColumn<Sizes>("sizes");
    // The squarified layout keeps tiles near square; a plain slice layout would not.
    QTest::addColumn<double>("maxAspect");

    // The sizes sum to 24, the area of the 6×4 bounds, so each size equals its tile's area.
    QTest::newRow("the paper's example") << QRectF(0, 0, 6, 4) << Sizes{6, 6, 4, 3, 2, 2, 1} << 3.0;
    QTest::newRow("equal sizes in a square")
        << QRectF(10, 20, 100, 100) << Sizes{5, 5, 5, 5} << 1.01;
    QTest::newRow("zeros among them") << QRectF(0, 0, 300, 200) << Sizes{50, 0, 30, 0, 20} << 3.0;
    QTest::newRow("tall and narrow") << QRectF(0, 0, 20, 600) << Sizes{9, 7, 5, 3, 1} << 11.0;
    QTest::newRow("one giant, many small")
        << QRectF(0, 0, 800, 500) << Sizes{1'000'000, 900, 800, 700, 600, 500, 400} << 40.0;
    QTest::newRow("not largest first") << QRectF(0, 0, 400, 300) << Sizes{1, 8, 3, 20, 2} << 4.0;
    QTest::newRow("terabyte sizes")
        << QRectF(0, 0, 1440, 900) << Sizes{4'000'000'000'000, 1'500'000'000'000, 12'345} << 1e9;
    QTest::newRow("sub-pixel rectangle") << QRectF(0, 0, 0.5, 0.25) << Sizes{3, 2, 1} << 6.0;
}

void TreemapLayoutTest::tilesBoundsInProportion()
{
    QFETCH(QRectF, bounds);
    QFETCH(Sizes, sizes);
    QFETCH(double, maxAspect);

    // Without the third argument nothing is folded, which the next two checks confirm.
    const TreemapLayout::Result result = TreemapLayout::squarify(bounds, sizes);
    QCOMPARE(result.rects.size(), sizes.size());
    QVERIFY(result.rest.isNull());
    QVERIFY(result.folded.isEmpty());

    const double boundsArea = areaOf(bounds);
    // The tolerance scales with the bounds, so the sub-pixel and terabyte rows are judged alike.
    const double eps = boundsArea * 1e-9;
    const double total = std::accumulate(sizes.cbegin(), sizes.cend(), 0.0);
    double covered = 0;
    for (qsizetype i = 0; i < sizes.size(); ++i) {
        const QRectF rect = result.rects[i];
        // A zero size must give a null rectangle, not an empty tile somewhere.
        if (sizes[i] == 0) {
            QVERIFY2(rect.isNull(), qPrintable(QString::number(i)));
            continue;
        }
        QVERIFY2(!rect.isNull(), qPrintable(QString::number(i)));
        QVERIFY(rect.left() >= bounds.left() - 1e-9 && rect.top() >= bounds.top() - 1e-9);
        QVERIFY(rect.right() <= bounds.right() + 1e-9 && rect.bottom() <= bounds.bottom() + 1e-9);
        // Each tile's share of the area equals its share of the total. In the paper's example,
        // size 6 gets 24 × 6 / 24 = 6.
        QVERIFY2(qAbs(areaOf(rect) - boundsArea * double(sizes[i]) / total) <= eps,
                 qPrintable(QString::number(i)));
        QVERIFY2(aspectOf(rect) <= maxAspect, qPrintable(QString::number(aspectOf(rect))));
        covered += areaOf(rect);
        for (qsizetype j = i + 1; j < sizes.size(); ++j)
            QVERIFY2(areaOf(rect.intersected(result.rects[j])) <= eps,
                     qPrintable(QStringLiteral("%1 overlaps %2").arg(i).arg(j)));
    }
    // Since no two tiles overlap, covering the bounds' area means there are no gaps.
    QVERIFY(qAbs(covered - boundsArea) <= eps);
}

void TreemapLayoutTest::emptyInputGivesNoTiles_data()
{
    QTest::addColumn<QRectF>("bounds");
    QTest::addColumn<Sizes>("sizes");

    QTest::newRow("no width") << QRectF(0, 0, 0, 100) << Sizes{3, 2};
    QTest::newRow("no height") << QRectF(5, 5, 100, 0) << Sizes{3, 2};
    QTest::newRow("null rectangle") << QRectF() << Sizes{1};
    QTest::newRow("all zero") << QRectF(0, 0, 100, 100) << Sizes{0, 0, 0};
    // Sizes of -5 and 0 leave nothing to lay out, yet one null rectangle per item is still
    // returned.
    QTest::newRow("negative sizes count as none") << QRectF(0, 0, 100, 100) << Sizes{-5, 0};
    QTest::newRow("nothing to lay out") << QRectF(0, 0, 100, 100) << Sizes{};
}

void TreemapLayoutTest::emptyInputGivesNoTiles()
{
    QFETCH(QRectF, bounds);
    QFETCH(Sizes, sizes);

    const TreemapLayout::Result result = TreemapLayout::squarify(bounds, sizes, 3);
    QCOMPARE(result.rects.size(), sizes.size());
    QVERIFY(tilesOf(result).isEmpty());
}

void TreemapLayoutTest::oneItemTakesEverything()
{
    const QRectF bounds(7, 3, 120, 45);
    // The zeros take no room, so item 1 gets the bounds exactly.
    const TreemapLayout::Result result = TreemapLayout::squarify(bounds, Sizes{0, 42, 0}, 3);
    QCOMPARE(result.rects.at(1), bounds);
    QCOMPARE(tilesOf(result).size(), 1);
}

void TreemapLayoutTest::crumbsFoldIntoOneTile()
{
    // One large item and two thousand one-byte crumbs, each far below 3×3 px in 200×100.
    Sizes sizes{1'000'000, 500'000};
    // The crumbs are at indices 2 to 2001.
    sizes.append(Sizes(2000, 1));
    const QRectF bounds(0, 0, 200, 100);
    const TreemapLayout::Result result = TreemapLayout::squarify(bounds, sizes, 3);

    // Each crumb would get 20,000 × 1 / 1,502,000, about 0.013 px².
    QCOMPARE(result.folded.size(), 2000);
    QVERIFY(!result.rest.isNull());
    for (qsizetype i : result.folded)
        QVERIFY(i >= 2 && result.rects.at(i).isNull());
    QVERIFY(!result.rects.at(0).isNull() && !result.rects.at(1).isNull());

    // The rest stands for its items' share of the area, and the whole is still tiled once.
    const double total = 1'502'000;
    // The rest's area is 20,000 × 2000 / 1,502,000, about 26.6 px².
    QVERIFY(qAbs(areaOf(result.rest) - areaOf(bounds) * 2000 / total) < 1e-6);
    const QList<QRectF> tiles = tilesOf(result);
    double covered = 0;
    for (qsizetype i = 0; i < tiles.size(); ++i) {
        covered += areaOf(tiles[i]);
        for (qsizetype j = i + 1; j < tiles.size(); ++j)
            QVERIFY(areaOf(tiles[i].intersected(tiles[j])) < 1e-6);
    }
    QVERIFY(qAbs(covered - areaOf(bounds)) < 1e-6);
}

void TreemapLayoutTest::aLoneSmallItemIsNotFolded()
{
    // A rest of one item would be the item itself under another name.
    const TreemapLayout::Result result =
        TreemapLayout::squarify(QRectF(0, 0, 100, 100), Sizes{100'000, 1}, 3);
    // A single small item keeps its own tile, and no rest is made.
    QVERIFY(result.folded.isEmpty());
    QVERIFY(result.rest.isNull());
    QVERIFY(!result.rects.at(1).isNull());
}

QTEST_GUILESS_MAIN(TreemapLayoutTest)
#include "tst_treemaplayout.moc"

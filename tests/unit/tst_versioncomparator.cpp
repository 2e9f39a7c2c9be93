// The update checker's version order, case by case from the framework's documented rules.
#include "versioncomparator.h"

#include <QTest>

class tst_versioncomparator : public QObject {
    Q_OBJECT

private slots:
    void ordersVersions_data();
    void ordersVersions();
};

void tst_versioncomparator::ordersVersions_data()
{
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    // 1: a is newer, 0: the same version, -1: a is older.
    QTest::addColumn<int>("expected");

    const auto row = [](const char *name, const char *a, const char *b, int expected) {
        QTest::newRow(name) << QString(a) << QString(b) << expected;
    };
    row("missing parts count as zero", "1.0", "1.0.0", 0);
    row("a release beats its beta", "1.0", "1.0b1", 1);
    row("trailing letters make it older", "1.0", "1.0a", 1);
    row("numbers compare as numbers", "1.10", "1.9", 1);
    row("a trailing number makes it newer", "1.0.1", "1.0", 1);
    row("parsing stops at a dash", "1.0-beta", "1.0", 0);
    row("a dash hides a build number", "2.1-7", "2.1-9", 0);
    row("betas in numeric order", "1.0b10", "1.0b9", 1);
    row("letter runs compare as text", "1.0rc1", "1.0b3", 1);
    row("major versions as numbers", "2.0", "10.0", -1);
    row("a beta of an equal version", "1.0.0b1", "1.0", -1);
    row("leading zeros do not count", "1.02", "1.2", 0);
    row("numbers past 64 bits", "1.99999999999999999999", "1.99999999999999999998", 1);
    row("a number beats a separator", "1.0.1", "1.0.", 1);
    row("empty is older than anything", "", "0.1", -1);
    // Where the framework's order is not the obvious one, feeds written for it rely on it.
    row("build metadata reads as a pre-release", "3.0.3+303", "3.0.3", -1);
    row("build metadata stays below the next release", "3.0.3+303", "3.0.4", -1);
    row("build metadata stays above the last release", "3.0.3+303", "3.0.2", 1);
    row("build metadata in numeric order", "3.0.3+303", "3.0.3+99", 1);
    row("a spaced word comes after the release", "1.0 beta", "1.0", 1);
    row("a spaced word before the next release", "1.0 beta", "1.0.1", -1);
    row("spaced words compare as text", "1.0 alpha", "1.0 beta", -1);
    row("a joined word is a pre-release", "1.0beta", "1.0", -1);
    row("padding reaches a pre-release", "1.0pre1", "1.0.0pre1", 0);
    row("padding reaches a build in brackets", "3.3 (5847)", "3.3.0 (5847)", 0);
    row("a beta below its release in brackets", "1.0b1 (1234)", "1.0 (1234)", -1);
    row("a fourth number counts", "1.1.1.1818", "1.1.1.1818.0", 0);
}

void tst_versioncomparator::ordersVersions()
{
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(int, expected);
    const auto sign = [](std::strong_ordering order) { return order < 0 ? -1 : order > 0 ? 1 : 0; };
    QCOMPARE(sign(VersionComparator::compare(a, b)), expected);
    // The order must not depend on which side a version is on.
    QCOMPARE(sign(VersionComparator::compare(b, a)), -expected);
}

QTEST_GUILESS_MAIN(tst_versioncomparator)
#include "tst_versioncomparator.moc"

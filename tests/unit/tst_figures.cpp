// Sizes and counts as people read them, and the figures of a clean worked out from its plan.
#include "bytecountformatter.h"
#include "cleanplan.h"
#include "platformwords.h"
#include "translations.h"

#include <QCoreApplication>
#include <QTest>
#include <QTranslator>

// Each slot that has a matching _data function runs once per row that function adds. The row's
// name labels the case, and its columns carry the inputs and the expected text or result.
class tst_figures : public QObject {
    Q_OBJECT

private slots:
    void fileStyle_data();
    void fileStyle();
    void counts_data();
    void counts();
    void plainCLocaleStillGroups();
    void inGerman();
    void keptPathsCoverItems_data();
    void keptPathsCoverItems();
    void chosenFiguresLeaveOutUncheckedAndKept();
};

void tst_figures::fileStyle_data()
{
    // QFETCH and QTEST look columns up by these names, so renaming one here means renaming it in
    // fileStyle as well.
    QTest::addColumn<QString>("locale");
    QTest::addColumn<qint64>("bytes");
    QTest::addColumn<QString>("text");
    const QString en = QStringLiteral("en_US");
    // Zero is spelled out as a word, not shown as "0 bytes".
    QTest::newRow("nothing") << en << qint64(0) << "Zero KB";
    QTest::newRow("one byte") << en << qint64(1) << "1 byte";
    QTest::newRow("below a kilobyte") << en << qint64(999) << "999 bytes";
    QTest::newRow("one kilobyte, 1000-based") << en << qint64(1000) << "1 KB";
    // 1000 bytes and 1024 bytes both print as 1 KB because the units are 1000-based: 1024 / 1000 =
    // 1.024, which rounds to 1.
    QTest::newRow("1024 bytes are not one kilobyte") << en << qint64(1024) << "1 KB";
    // Kilobytes carry no decimal: 345,600 / 1000 = 345.6, rounded to 346.
    QTest::newRow("kilobytes round") << en << qint64(345'600) << "346 KB";
    QTest::newRow("du's smallest block") << en << qint64(4096) << "4 KB";
    // 999,499 / 1000 = 999.499, which rounds to 999 and stays below the 1000 that would carry
    // over.
    QTest::newRow("just under a megabyte stays in kilobytes") << en << qint64(999'499) << "999 KB";
    // 999,500 / 1000 = 999.5, which rounds to 1000 KB and is then shown in the next unit up as 1
    // MB.
    QTest::newRow("rounding up carries into megabytes") << en << qint64(999'500) << "1 MB";
    QTest::newRow("megabytes, one decimal") << en << qint64(1'234'567) << "1.2 MB";
    // 334,700,000 / 1,000,000 = 334.7; on a base of 1,048,576 the same bytes would read about
    // 319.2.
    QTest::newRow("a mebibyte-based figure is not used") << en << qint64(334'700'000) << "334.7 MB";
    QTest::newRow("whole megabytes drop the decimal") << en << qint64(5'000'000) << "5 MB";
    // 1,234,567,890 / 10^9 = 1.2345…, shown with two decimals as 1.23.
    QTest::newRow("gigabytes, two decimals") << en << qint64(1'234'567'890) << "1.23 GB";
    QTest::newRow("trailing zero dropped") << en << qint64(1'500'000'000) << "1.5 GB";
    // 2,345,000,000,000 bytes is 2.345 TB, and it is expected as 2.35.
    QTest::newRow("terabytes") << en << qint64(2'345'000'000'000) << "2.35 TB";
    // The locale decides only the decimal mark; the unit names stay the same.
    QTest::newRow("German decimal comma") << "de_DE" << qint64(334'700'000) << "334,7 MB";
    QTest::newRow("German, two decimals") << "de_DE" << qint64(1'234'567'890) << "1,23 GB";
    QTest::newRow("German, petabytes") << "de_DE" << qint64(1'234'000'000'000'000) << "1,23 PB";
    // The C locale is expected to give the same marks as en_US.
    QTest::newRow("the C locale reads as English") << "C" << qint64(334'700'000) << "334.7 MB";
}

void tst_figures::fileStyle()
{
    QFETCH(QString, locale);
    QFETCH(qint64, bytes);
    // QTEST compares the formatter's result with the row's "text" column.
    QTEST(ByteCountFormatter::fileStyle(bytes, QLocale(locale)), "text");
}

void tst_figures::counts_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<qint64>("count");
    QTest::addColumn<QString>("files");
    QTest::addColumn<QString>("items");
    QTest::newRow("none") << "en_US" << qint64(0) << "0 files"
                          << "0 items";
    QTest::newRow("one") << "en_US" << qint64(1) << "1 file"
                         << "1 item";
    // en_US groups thousands with a comma, and de_DE in the next row groups them with a period.
    QTest::newRow("grouped") << "en_US" << qint64(7797) << "7,797 files"
                             << "7,797 items";
    QTest::newRow("German groups") << "de_DE" << qint64(7797) << "7.797 files"
                                   << "7.797 items";
}

void tst_figures::counts()
{
    QFETCH(QString, locale);
    QFETCH(qint64, count);
    // Both calls take the same number and locale and differ only in the noun: singular for exactly
    // 1, plural for 0 and every other count.
    QTEST(ByteCountFormatter::files(count, QLocale(locale)), "files");
    QTEST(ByteCountFormatter::items(count, QLocale(locale)), "items");
}

void tst_figures::plainCLocaleStillGroups()
{
    // LANG=C (a service, a container) chooses no language: counts still get separators.
    const QLocale saved;
    QLocale::setDefault(QLocale::c());
    // The one-argument overloads use the default locale, which this test sets before each call.
    QCOMPARE(ByteCountFormatter::files(7797), QStringLiteral("7,797 files"));
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    // Once the default is German, the default-locale overload writes a comma as its decimal mark.
    QCOMPARE(ByteCountFormatter::fileStyle(334'700'000), QStringLiteral("334,7 MB"));
    QLocale::setDefault(saved);
}

// The German translation, as a German desktop loads it: nouns in their plural forms, the
// locale's marks, and the words of the platform.
void tst_figures::inGerman()
{
    QTranslator german;
    const QLocale de(QLocale::German, QLocale::Germany);
    // The test fails at once if no German translation loads for de.
    QVERIFY(Translations::load(german, de));
    QCoreApplication::installTranslator(&german);
    // Every string is produced here while the translator is installed, and the comparisons happen
    // afterwards.
    const std::pair<QString, QString> cases[] = {
        {ByteCountFormatter::files(1, de), "1 Datei"},
        {ByteCountFormatter::files(7797, de), "7.797 Dateien"},
        {ByteCountFormatter::files(0, de), "0 Dateien"},
        {ByteCountFormatter::items(1, de), "1 Objekt"},
        {ByteCountFormatter::items(27, de), "27 Objekte"},
        {ByteCountFormatter::fileStyle(0, de), "Null KB"},
        {ByteCountFormatter::fileStyle(999, de), "999 Byte"},
        {ByteCountFormatter::fileStyle(334'700'000, de), "334,7 MB"},
        {PlatformWords::text(QStringLiteral("cleanYourMac"), PlatformWords::Flavour::Linux),
         "Computer bereinigen"},
    };
    // The translator comes out before any QCOMPARE runs, because a failing QCOMPARE returns from
    // the function and would leave this local translator installed after it is destroyed.
    QCoreApplication::removeTranslator(&german);
    for (const auto &[text, expected] : cases)
        QCOMPARE(text, expected);
    // Back in English, with the plural forms English has.
    QCOMPARE(ByteCountFormatter::files(1), QStringLiteral("1 file"));
}

void tst_figures::keptPathsCoverItems_data()
{
    QTest::addColumn<QByteArray>("kept");
    QTest::addColumn<QByteArray>("path");
    QTest::addColumn<bool>("covers");
    // The rows expect covers(kept, path) to hold when the two paths are equal or one lies inside
    // the other, matched on whole path components.
    QTest::newRow("the item itself")
        << QByteArray("/h/.cache/a") << QByteArray("/h/.cache/a") << true;
    QTest::newRow("a folder holding the item")
        << QByteArray("/h/.cache") << QByteArray("/h/.cache/a") << true;
    QTest::newRow("a path inside the item: the cleaner leaves all of it")
        << QByteArray("/h/.cache/a/keep.db") << QByteArray("/h/.cache/a") << true;
    // As text, "/h/.cache/a" is a prefix of "/h/.cache/ab", but ab is a separate folder, so it is
    // not covered.
    QTest::newRow("a sibling that shares the start of the name")
        << QByteArray("/h/.cache/a") << QByteArray("/h/.cache/ab") << false;
    QTest::newRow("the item shares the start of the kept name")
        << QByteArray("/h/.cache/ab") << QByteArray("/h/.cache/a") << false;
    QTest::newRow("elsewhere") << QByteArray("/h/.cache/b") << QByteArray("/h/.cache/a") << false;
}

void tst_figures::keptPathsCoverItems()
{
    QFETCH(QByteArray, kept);
    QFETCH(QByteArray, path);
    QTEST(CleanPlan::covers(kept, path), "covers");
}

void tst_figures::chosenFiguresLeaveOutUncheckedAndKept()
{
    CleanPlan plan;
    // category() returns what target() takes, and target() returns the index that addItem uses to
    // put items under that folder.
    const qsizetype cache = plan.target(plan.category("user-cache", "User caches"), "/h/.cache");
    const qsizetype thumbs =
        plan.target(plan.category("thumbnails", "Thumbnails"), "/h/.cache/thumbnails");
    const qsizetype trash = plan.target(plan.category("trash", "Trash"), "/h/Trash/files");
    // Each item is added with a kind ('d' or 'f'), its bytes, a count and a name below its target.
    QVERIFY(plan.addItem(cache, 'd', 34'600'000, 120, "JetBrains"));
    QVERIFY(plan.addItem(cache, 'd', 1'000'000, 3, "app"));
    QVERIFY(plan.addItem(cache, 'f', 5'000, 1, "app.log"));
    QVERIFY(plan.addItem(thumbs, 'd', 2'000'000, 40, "large"));
    QVERIFY(plan.addItem(trash, 'f', 23'400'000, 1, "photo.zip"));
    // select keeps the categories that the predicate accepts, which here is every category except
    // the trash one.
    plan.select([](const CleanPlan::Category &c) { return c.id != CleanPlan::trashId; });

    using Figures = CleanPlan::Figures;
    // With nothing kept: 34,600,000 + 1,000,000 + 5,000 + 2,000,000 = 37,605,000 bytes, 120 + 3 +
    // 1 + 40 = 164, and 4 items. The unselected trash item is left out.
    QCOMPARE(plan.chosenFigures({}), (Figures{37'605'000, 164, 4}));
    // A kept folder goes out whole, its neighbour with a similar name stays in.
    const QList<QByteArray> kept{"/h/.cache/JetBrains", "/h/.cache/ap"};
    // JetBrains is covered and drops out, while "/h/.cache/ap" covers neither app nor app.log.
    // That leaves 1,000,000 + 5,000 + 2,000,000 = 3,005,000 bytes, 3 + 1 + 40 = 44, and 3 items.
    QCOMPARE(plan.chosenFigures(kept), (Figures{3'005'000, 44, 3}));
    // The plan a clean gets holds exactly what the figures count.
    const CleanPlan chosen = plan.chosen(kept);
    QCOMPARE(chosen.allFigures(), plan.chosenFigures(kept));
    QStringList ids;
    for (const CleanPlan::Category &category : chosen.categories())
        ids << category.id;
    // The chosen plan keeps the selected categories in the order they were made and leaves trash
    // out entirely.
    QCOMPARE(ids, (QStringList{"user-cache", "thumbnails"}));
    // Unchecking a category takes it out of both.
    plan.select([](const CleanPlan::Category &c) { return c.id == "thumbnails"; });
    // Only "large" is left, giving 2,000,000 bytes, 40 and 1 item; neither kept path touches
    // /h/.cache/thumbnails.
    QCOMPARE(plan.chosenFigures(kept), (Figures{2'000'000, 40, 1}));
    QCOMPARE(plan.chosen(kept).allFigures(), (Figures{2'000'000, 40, 1}));
}

QTEST_GUILESS_MAIN(tst_figures)
#include "tst_figures.moc"

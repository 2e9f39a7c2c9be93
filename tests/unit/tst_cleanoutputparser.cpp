// The output parser: summary lines, categories, totals and the summary text.
#include "cleanoutputparser.h"
#include "testsupport.h"

#include <QTest>

// Each data-driven slot reads its rows from the matching _data slot; parses() and
// readsTheSummaryOnlyAfterTheBanner() share one set of column names, so either table feeds the
// same checks.
class tst_cleanoutputparser : public QObject {
    Q_OBJECT

private slots:
    void parses_data();
    void parses();
    void readsTheSummaryOnlyAfterTheBanner_data();
    void readsTheSummaryOnlyAfterTheBanner();
    void logsEachStep();
    void sizeToGB_data();
    void sizeToGB();
};

// Builds one "Caches" category holding count items named item1, item2 and so on, each of 100 MB,
// so the total is count × 100 MB; for 7 that is the "700.0MB" row.
static QString hundredMegabyteItems(int count)
{
    QString lines = QStringLiteral("▶ Caches\n");
    for (int i = 1; i <= count; ++i)
        lines += QStringLiteral("✓ item%1 (100 MB)\n").arg(i);
    return lines;
}

void tst_cleanoutputparser::parses_data()
{
    QTest::addColumn<QString>("output");
    QTest::addColumn<QString>("space");
    QTest::addColumn<int>("items");
    QTest::addColumn<QString>("text");

    // The text expected whenever nothing is listed and no item falls back to bullets.
    const QString nothing = QStringLiteral("Cleanup completed successfully.");
    // The script's closing block: the banner, then the summary lines.
    const QString banner = QStringLiteral("====\nCLEANUP COMPLETE\n====\n");
    // Empty input still yields a size text, "0KB", rather than an empty string.
    QTest::newRow("empty") << QString() << "0KB" << 0 << nothing;
    QTest::newRow("summary on separate lines")
        << banner + "Space freed: 2.5 GB\nFiles cleaned: 1,234\n"
        << "2.5GB" << 1234 << nothing;
    // The size is read from the line, but a "Files cleaned" after a bar on that same line is not,
    // so the count stays 0.
    QTest::newRow("count after a bar is not read")
        << banner + "Space freed: 2.5 GB | Files cleaned: 9\n"
        << "2.5GB" << 0 << nothing;
    QTest::newRow("nothing freed") << banner + "Nothing freed: 0B\n"
                                   << "0KB" << 0 << nothing;

    // Items with no ▶ header above them add nothing to the size or count, and the text lists only
    // the first 20 of the 25, as "• name (size)", then a "... and more items" line.
    QString bullets, headerless;
    for (int i = 0; i < 25; ++i)
        headerless += QStringLiteral("✓ x (1 KB)\n");
    for (int i = 0; i < 20; ++i)
        bullets += QStringLiteral("• x (1 KB)\n");
    QTest::newRow("items without a header fall back to bullets")
        << headerless << "0KB" << 0 << bullets + "... and more items\n";

    QString seven = QStringLiteral("\n📁 Caches\n");
    for (int i = 1; i <= 5; ++i)
        seven += QStringLiteral("   • item%1 - 100 MB\n").arg(i);
    seven += QStringLiteral("   ... and 2 more items\n");
    // Equal sizes keep their input order; a category shows five items, and "... and 2 more items"
    // counts the rest of the seven.
    QTest::newRow("seven items of 100 MB") << hundredMegabyteItems(7) << "700.0MB" << 7 << seven;

    // 1.5 GB + 300/1024 GB + 20/1024 GB = 1.8125 GB, shown as "1.81GB"; the 20 MB Logs category is
    // too small to be listed.
    QTest::newRow("example")
        << "▶ Browser caches\n✓ Chrome cache (1.5 GB)\n✓ Safari cache (300 MB)\n▶ Logs\n✓ System "
           "logs (20 MB)\n"
        << "1.81GB" << 3
        << "\n📁 Browser caches\n   • Chrome cache - 1.5 GB\n   • Safari cache - 300 MB\n";
    // 0.1 + 0.09 = 0.19 GB = 194.56 MB, so a total under 1 GB is shown in MB with one decimal,
    // "194.6MB".
    QTest::newRow("a category of 0.1 GB is listed, 0.09 GB is not")
        << "▶ A\n✓ a (0.1 GB)\n▶ B\n✓ b (0.09 GB)\n"
        << "194.6MB" << 2 << "\n📁 A\n   • a - 0.1 GB\n";
    // The "→" line counts as an item, and " dry" after a size is dropped. 1.5 GB + 200 MB = 1.6953
    // GB gives "1.70GB", and the larger item is listed first.
    QTest::newRow("items ordered by size, preview marker dropped")
        << "▶ C\n✓ small (200 MB dry)\n→ big (1.5 GB dry)\n"
        << "1.70GB" << 2 << "\n📁 C\n   • big - 1.5 GB\n   • small - 200 MB\n";
    // "✓ Nothing to clean" has no size in parentheses and is not counted, and the stray "[0m" line
    // is ignored.
    QTest::newRow("colour escapes, CR LF and lines that are not items")
        << "\x1b[1;32m▶ Caches\x1b[0m\r\n✓ Nothing to clean\r\n\x1b[32m✓\x1b[0m app (200 MB)\r\n[0m"
        << "200.0MB" << 1 << "\n📁 Caches\n   • app - 200 MB\n";
    // Only the last parenthesised group is taken as the size; earlier ones stay in the name.
    QTest::newRow("a parenthesised name keeps its parentheses")
        << "▶ C\n✓ Foo (1) (200 MB)\n"
        << "200.0MB" << 1 << "\n📁 C\n   • Foo (1) - 200 MB\n";
    // The items add up to 1 GB and 1 item, but the summary replaces both, and the second "Space
    // freed" wins. The category list still comes from the items.
    QTest::newRow("summary wins over items; a later summary line wins")
        << "▶ A\n✓ a (1 GB)\n" + banner +
               "Space freed: 1 GB\nSpace freed: 3.0 GB\nFiles cleaned: 42\n"
        << "3.0GB" << 42 << "\n📁 A\n   • a - 1 GB\n";
    // No category reaches the listing size, so the text falls back to the bullet form seen in the
    // headerless row, with no "more" line for a single item.
    QTest::newRow("tiny totals in KB") << "▶ A\n✓ a (12 KB)\n"
                                       << "12KB" << 1 << "• a (12 KB)\n";

    QString eleven, tenListed;
    for (int i = 1; i <= 11; ++i) {
        // Category Ci holds 12 − i GB, so the sizes run from 11 down to 1 GB. They add up to 66
        // GB, and the smallest, C11, is the one left off the list.
        eleven += QStringLiteral("▶ C%1\n✓ i (%2 GB)\n").arg(i).arg(12 - i);
        if (i <= 10)
            tenListed += QStringLiteral("\n📁 C%1\n   • i - %2 GB\n").arg(i).arg(12 - i);
    }
    QTest::newRow("at most ten categories") << eleven << "66.00GB" << 11 << tenListed;
}

void tst_cleanoutputparser::parses()
{
    QFETCH(QString, output);
    const CleanResult result = CleanOutputParser::parse(output);
    // QTEST compares against the current row's column of that name.
    QTEST(result.spaceSaved, "space");
    QTEST(result.itemsCleaned, "items");
    QTEST(result.output, "text");
}

void tst_cleanoutputparser::readsTheSummaryOnlyAfterTheBanner_data()
{
    QTest::addColumn<QString>("output");
    QTest::addColumn<QString>("space");
    QTest::addColumn<int>("items");
    QTest::addColumn<QString>("text");

    const QString items = QStringLiteral("▶ Caches\n✓ app (200 MB)\n");
    const QString listed = QStringLiteral("\n📁 Caches\n   • app - 200 MB\n");
    // Names come from the disk: a folder may be called anything at all.
    QTest::newRow("a note naming a folder \"Space freed: 99 TB\"")
        << "◎ Cannot read Space freed: 99 TB: permission denied\n" + items +
               "====\nDRY RUN COMPLETE\n====\nSpace that would be freed: 200.0 MB\n"
        << "200.0MB" << 0 << listed;
    QTest::newRow("summary lines before the banner are not the summary")
        << items + "Space freed: 99 TB\nFiles cleaned: 5\n====\nCLEANUP COMPLETE\n====\n"
        << "200.0MB" << 1 << listed;
    QTest::newRow("no banner at all: totals come from the items") << items + "Space freed: 99 TB\n"
                                                                  << "200.0MB" << 1 << listed;
    // The banner text inside an item name does not start the summary, so the "Space freed" note
    // after it is not read.
    QTest::newRow("a name holding the banner text does not open the summary")
        << "▶ Caches\n✓ DRY RUN COMPLETE (200 MB)\n◎ Skipped Space freed: 9 TB\n"
        << "200.0MB" << 1 << "\n📁 Caches\n   • DRY RUN COMPLETE - 200 MB\n";
    // U+2028 and U+0085 end lines for Unicode, not for the cleaner: the name stays one item.
    QTest::newRow("line separators inside a name")
        << "▶ Caches\n✓ x\u2028▶ Fake category\u2028• EVIL\u0085y (999 TB) (200 MB)\n"
        << "200.0MB" << 1
        << "\n📁 Caches\n   • x\u2028▶ Fake category\u2028• EVIL\u0085y (999 TB) - 200 MB\n";
}

void tst_cleanoutputparser::readsTheSummaryOnlyAfterTheBanner()
{
    // Runs the same fetch and compare on this slot's rows, which works only because the column
    // names match those of parses_data.
    parses();
}

void tst_cleanoutputparser::logsEachStep()
{
    TestSupport::CapturedLog log;
    CleanOutputParser::parse(QStringLiteral(
        "▶ Logs\n✓ System logs (20 MB)\nCLEANUP COMPLETE\nSpace freed: 20 MB | x\n"));
    // 69 is the QString length in UTF-16 units: 7 + 22 + 17 + 23 across the four lines, with ▶ and
    // ✓ one unit each. A bare "CLEANUP COMPLETE" line opens the summary without the ==== lines.
    const QStringList expected = {
        "🔍 parseCleanOutput - raw output length: 69",
        "🔍 DEBUG: Searching for space and files info...",
        "📝 DEBUG line: Space freed: 20 MB | x",
        "✅ Found space saved from summary: 20MB",
        "📊 Parsed from summary - Space: 20MB, Items: 0",
        "🔍 DEBUG: Parsing categories and items...",
        "📁 New category: Logs",
        "  ✓ Item: System logs - 20 MB",
        "✅ Saved last category: Logs with 1 items",
        "📊 Total categories found: 1",
        "⚠️ No categories parsed, showing basic summary",
    };
    // The order of the messages is compared as well as their text.
    QCOMPARE(log.lines(), expected);
}

void tst_cleanoutputparser::sizeToGB_data()
{
    QTest::addColumn<QString>("size");
    QTest::addColumn<double>("gigabytes");
    // The number of KB in a GB, since every unit here steps by 1024.
    const double kb = 1024.0 * 1024.0;
    QTest::newRow("GB") << "1.5 GB" << 1.5;
    QTest::newRow("lower case") << "1.5 gb" << 1.5;
    QTest::newRow("preview marker") << "1.5 GB dry" << 1.5;
    QTest::newRow("MB") << "300 MB" << 300 / 1024.0;
    // No space is needed before the unit, and 1 TB is 1024 GB.
    QTest::newRow("TB") << "2TB" << 2048.0;
    QTest::newRow("KB") << "2048 KB" << 2048 / kb;
    QTest::newRow("bare K") << "512K" << 512 / kb;
    // 1073741824 bytes is 1024³, exactly 1 GB.
    QTest::newRow("bytes") << "1073741824 B" << 1.0;
    // A bare number is taken as GB.
    QTest::newRow("no unit") << "5" << 5.0;
    QTest::newRow("trailing point") << "1. GB" << 1.0;
    // A malformed number gives 0 rather than the part that reads, here 1.2.
    QTest::newRow("two points") << "1.2.3 GB" << 0.0;
    QTest::newRow("no number") << "GB" << 0.0;
    QTest::newRow("empty") << "" << 0.0;
}

void tst_cleanoutputparser::sizeToGB()
{
    QFETCH(QString, size);
    QFETCH(double, gigabytes);
    // QCOMPARE on doubles is fuzzy, so a computed 300/1024 matches the expected value.
    QCOMPARE(CleanOutputParser::sizeToGB(size), gigabytes);
}

QTEST_GUILESS_MAIN(tst_cleanoutputparser)
#include "tst_cleanoutputparser.moc"

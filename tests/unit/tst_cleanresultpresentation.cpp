// The result card's section builder and symbol chooser, alone and on the parser's real output.
#include "cleanoutputparser.h"
#include "cleanresultpresentation.h"
#include "symboltable.h"

#include <QTest>

using CleanResultPresentation::sections;
using CleanResultPresentation::symbolName;

using Sections = QList<CleanSection>;
// Registers the list type so that it can be a QTest data column and be fetched with QFETCH.
Q_DECLARE_METATYPE(Sections)

class tst_cleanresultpresentation : public QObject {
    Q_OBJECT

private slots:
    void buildsSections_data();
    void buildsSections();
    void regroupsTheParsersSummary_data();
    void regroupsTheParsersSummary();
    void choosesSymbols_data();
    void choosesSymbols();
};

void tst_cleanresultpresentation::buildsSections_data()
{
    QTest::addColumn<QString>("output");
    QTest::addColumn<Sections>("expected");

    // Without a 📁 header line there are no sections, even though there is text.
    QTest::newRow("summary without headers") << "Cleanup completed successfully." << Sections{};
    // The leading empty line is skipped, and the "• " bullet is removed from each item.
    QTest::newRow("empty line, header, item")
        << "\n📁 Browser caches\n• Chrome cache - 1.5 GB"
        << Sections{{"Browser caches", {"Chrome cache - 1.5 GB"}}};
    // Indentation is trimmed, and the "... and N more items" line becomes the last item of its
    // section.
    QTest::newRow("indented items and the more-items line")
        << "\n📁 Caches\n   • a - 2 GB\n   • b - 1 GB\n   ... and 3 more items\n"
           "📁 Logs\n   • x - 200 MB\n"
        << Sections{{"Caches", {"a - 2 GB", "b - 1 GB", "... and 3 more items"}},
                    {"Logs", {"x - 200 MB"}}};
    // A header with no items before the next header, or before the end, gives no section.
    QTest::newRow("header followed directly by a header is dropped")
        << "📁 Empty\n📁 Logs\n• x - 1 MB\n📁 Trailing\n"
        << Sections{{"Logs", {"x - 1 MB"}}};
    QTest::newRow("items before the first header are lost")
        << "• orphan - 1 KB\n📁 A\n• a - 1 KB" << Sections{{"A", {"a - 1 KB"}}};
    // The parser's headerless bullet list, with its "... and more items" line, yields no section
    // at all.
    QTest::newRow("the parser's bullet list has no headers")
        << "• x (1 KB)\n• y (2 KB)\n... and more items\n"
        << Sections{};
    // The space and tab after the 📁 marker and around the name are trimmed, a bullet with nothing
    // after it is skipped, a line beginning "..." is kept as an item, and any other line is
    // ignored.
    QTest::newRow("tabs trimmed, bare bullets skipped, other lines ignored")
        << "\t📁 \tName\t \n\t•\t\n  •  item\t\nnoise line\n  ...\n"
        << Sections{{"Name", {"item", "..."}}};
    // Only spaces and tabs are trimmed; a text's own spacing inside survives.
    QTest::newRow("inner spacing kept")
        << "📁 Xcode  DerivedData\n• Build   cache - 3 GB"
        << Sections{{"Xcode  DerivedData", {"Build   cache - 3 GB"}}};
}

void tst_cleanresultpresentation::buildsSections()
{
    QFETCH(QString, output);
    QFETCH(Sections, expected);
    const Sections actual = sections(output);
    // Logs what was produced before the comparison fails, so the differing sections can be read in
    // the output.
    if (actual != expected) {
        for (const CleanSection &section : actual)
            qWarning() << "got" << section.category << section.items;
    }
    QCOMPARE(actual, expected);
}

// What the card shows is what the parser wrote: a change of format on either side shows here.
void tst_cleanresultpresentation::regroupsTheParsersSummary_data()
{
    QTest::addColumn<QString>("scriptOutput");
    QTest::addColumn<Sections>("expected");

    // The 20 MB Logs category is below the listing size and is not listed, and " dry" is dropped
    // from the Safari size.
    QTest::newRow("small categories are left out")
        << "▶ Browser caches\n✓ Chrome cache (1.5 GB)\n✓ Safari cache (300 MB dry)\n"
           "▶ Logs\n✓ System logs (20 MB)\n"
        << Sections{{"Browser caches", {"Chrome cache - 1.5 GB", "Safari cache - 300 MB"}}};

    // Sizes run from 101 to 107 MB and arrive in rising order; the expected sections reverse them,
    // keep five and count the other two.
    QString seven = "\x1b[1m▶ Caches\x1b[0m\n";
    for (int i = 1; i <= 7; ++i)
        seven += QString("  ✓ item%1 (%2 MB)\n").arg(i).arg(100 + i);
    QTest::newRow("largest five, then the rest counted")
        << seven
        << Sections{{"Caches",
                     {"item7 - 107 MB", "item6 - 106 MB", "item5 - 105 MB", "item4 - 104 MB",
                      "item3 - 103 MB", "... and 2 more items"}}};
    // The parser gives bullets without headers here, so the card has no sections.
    QTest::newRow("items without headers give no sections")
        << "✓ a (1 KB)\n✓ b (2 KB)\nSpace freed: 3 KB\n"
        << Sections{};
}

void tst_cleanresultpresentation::regroupsTheParsersSummary()
{
    QFETCH(QString, scriptOutput);
    QFETCH(Sections, expected);
    // The parser's output text goes straight into sections(), so a change on either side fails
    // this test.
    QCOMPARE(sections(CleanOutputParser::parse(scriptOutput).output), expected);
}

void tst_cleanresultpresentation::choosesSymbols_data()
{
    QTest::addColumn<QString>("category");
    QTest::addColumn<QString>("symbol");

    // The first keyword found decides, in the table's order.
    QTest::newRow("Browser cache") << "Browser cache"
                                   << "tray.fill";
    // "download" comes before "mail" in the table; "Mail attachments" shows the envelope.
    QTest::newRow("Mail downloads") << "Mail downloads"
                                    << "arrow.down.circle.fill";
    QTest::newRow("Log files") << "Log files"
                               << "doc.text.fill";
    // No keyword matches, so the default folder.fill is chosen, as it is for the empty name.
    QTest::newRow("Old backups") << "Old backups"
                                 << "folder.fill";
    // Matching ignores case.
    QTest::newRow("upper case") << "USER CACHES"
                                << "tray.fill";
    // Keywords match anywhere in the name, so "Catalog" matches as a log.
    QTest::newRow("Catalog is a log") << "Catalog"
                                      << "doc.text.fill";
    QTest::newRow("Trash") << "Trash"
                           << "trash.fill";
    QTest::newRow("Recycle Bin") << "Recycle Bin"
                                 << "trash.fill";
    QTest::newRow("Temporary files") << "Temporary files"
                                     << "clock.fill";
    QTest::newRow("Xcode") << "Xcode archives"
                           << "hammer.fill";
    QTest::newRow("DerivedData") << "DerivedData"
                                 << "hammer.fill";
    QTest::newRow("Simulator") << "iOS Simulator data"
                               << "iphone";
    QTest::newRow("Mail") << "Mail attachments"
                          << "envelope.fill";
    QTest::newRow("Photo") << "Photos library"
                           << "photo.fill";
    QTest::newRow("Image") << "Image thumbnails"
                           << "photo.fill";
    QTest::newRow("Music") << "Music app"
                           << "music.note";
    QTest::newRow("Audio") << "Audio units"
                           << "music.note";
    QTest::newRow("Safari") << "Safari data"
                            << "safari.fill";
    QTest::newRow("Browser") << "Browser data"
                             << "safari.fill";
    QTest::newRow("empty name") << ""
                                << "folder.fill";
}

void tst_cleanresultpresentation::choosesSymbols()
{
    QFETCH(QString, category);
    QFETCH(QString, symbol);
    QCOMPARE(symbolName(category), symbol);
    // Whatever is chosen must draw as its own glyph, not as the unknown-name stand-in.
    QVERIFY2(SymbolTable::contains(symbol), qPrintable(symbol));
}

QTEST_GUILESS_MAIN(tst_cleanresultpresentation)
#include "tst_cleanresultpresentation.moc"

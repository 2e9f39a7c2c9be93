// The status line shown for each line of cleaner output.
#include "cleaningstatus.h"

#include <QTest>

// Each row feeds one line of cleaner output to CleaningStatus::forLine. The second set passes true
// for a preview run and expects "Scanning" where the first expects "Cleaning".
class tst_cleaningstatus : public QObject {
    Q_OBJECT

private slots:
    void mapsLines_data();
    void mapsLines();
    void previewsSayScanning_data();
    void previewsSayScanning();
};

void tst_cleaningstatus::mapsLines_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("status");

    // The name between the mark and the parenthesis becomes "Cleaning <name>...".
    QTest::newRow("item") << "✓ User app cache (1.2 GB)"
                          << "Cleaning User app cache...";
    QTest::newRow("section") << "📁 System caches"
                             << "Cleaning System caches...";
    QTest::newRow("header") << "▶ Browser data"
                            << "Browser data";
    QTest::newRow("summary") << "Space freed: 2.1GB, Files cleaned: 340"
                             << "Finalizing cleanup...";
    // An item with no parenthesis gives no status at all.
    QTest::newRow("item without parenthesis") << "✓ Nothing to clean"
                                              << "";
    // Indented lines with an arrow mark are items too; "dry" inside the parenthesis does not
    // switch to Scanning without the preview flag.
    QTest::newRow("arrow item, preview") << "  → Old logs  (3 MB dry)"
                                         << "Cleaning Old logs...";
    // The header mark is checked first, and the rest of the line is returned as it stands, item
    // mark included.
    QTest::newRow("header wins over item marks") << "▶ ✓ Mixed (1 KB)"
                                                 << "✓ Mixed (1 KB)";
    QTest::newRow("note") << "◎ Firefox is running, skipped"
                          << "Firefox is running, skipped";
    QTest::newRow("files count alone") << "Files cleaned: 12"
                                       << "Finalizing cleanup...";
    QTest::newRow("banner") << "=== DRY RUN COMPLETE ==="
                            << "Processing results...";
    // Terminal escapes around the mark are stripped before the line is matched.
    QTest::newRow("escapes around an item") << "\x1b[32m✓\x1b[0m Cache (1 KB)"
                                            << "Cleaning Cache...";
    // Bracketed colour codes are stripped even when the ESC byte is missing.
    QTest::newRow("escape remains without ESC") << "[1;34m📁 Trash[0m"
                                                << "Cleaning Trash...";
    QTest::newRow("only escapes and spaces") << "  \x1b[0m  \x1b[1m "
                                             << "";
    // An empty piece, as left between CR and LF, gives an empty status.
    QTest::newRow("empty piece of CR LF") << ""
                                          << "";
    QTest::newRow("anything else") << "Scanning..."
                                   << "";
}

void tst_cleaningstatus::mapsLines()
{
    QFETCH(QString, line);
    QTEST(CleaningStatus::forLine(line), "status");
}

void tst_cleaningstatus::previewsSayScanning_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("status");
    // A preview deletes nothing; "Cleaning" on its card would alarm people.
    QTest::newRow("item") << "✓ thumbnails (1.2 GB dry)"
                          << "Scanning thumbnails...";
    QTest::newRow("section") << "📁 Trash files"
                             << "Scanning Trash files...";
    QTest::newRow("header unchanged") << "▶ Logs"
                                      << "Logs";
    QTest::newRow("note unchanged") << "◎ Skipped x: Firefox is running"
                                    << "Skipped x: Firefox is running";
}

void tst_cleaningstatus::previewsSayScanning()
{
    QFETCH(QString, line);
    // true marks a preview run.
    QTEST(CleaningStatus::forLine(line, true), "status");
}

// Runs the cases under a QCoreApplication, with no GUI.
QTEST_GUILESS_MAIN(tst_cleaningstatus)
#include "tst_cleaningstatus.moc"

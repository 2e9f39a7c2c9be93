// The plain file-system core's small rules, and the cleaner's table rules built on them: how
// paths are normalised, sizes and names printed, old logs told apart, hard links counted.
#include "cleanrules.h"
#include "fsentry.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <fcntl.h>
#include <unistd.h>

// Table-driven Qt tests of the plain file-system helpers and the cleaner's log-name rule. Each
// `_data` slot adds rows of input and expected output, and the slot of the same name fetches one
// row at a time and compares one library call against it. The other slots check real behaviour
// directly. One creates files in a temporary directory and compares their change stamps with
// `files::dividingMoment()`. Others drive a `LinkLedger` through a hard-linked file's names or
// decode escaped mount-table fields.
class tst_fsentry : public QObject {
    Q_OBJECT

private slots:
    void normalisedPath_data();
    void normalisedPath();
    void formatBytes_data();
    void formatBytes();
    void printable_data();
    void printable();
    void oldLogNames_data();
    void oldLogNames();
    void timestamps();
    void dividingMomentSplitsBeforeFromAfter();
    void ledgerCountsAFileAtItsLastName();
    void mountFieldEscapes();
};

void tst_fsentry::normalisedPath_data()
{
    QTest::addColumn<QByteArray>("path");
    QTest::addColumn<QByteArray>("normalised");
    QTest::newRow("plain") << QByteArray("/home/a/.cache") << QByteArray("/home/a/.cache");
    // Doubled slashes and "." segments vanish, and so does a trailing slash.
    QTest::newRow("doubled and dotted") << QByteArray("/home//a/./.cache/") << QByteArray("/home/a/.cache");
    QTest::newRow("dot-dot takes the one before") << QByteArray("/c/app2/../app1") << QByteArray("/c/app1");
    // Each ".." above the root is dropped rather than failing the path.
    QTest::newRow("dot-dot at the root stays there") << QByteArray("/../../etc") << QByteArray("/etc");
    QTest::newRow("root") << QByteArray("//") << QByteArray("/");
    // Only absolute paths are normalised; relative and empty input both give an empty result.
    QTest::newRow("relative: none") << QByteArray("home/a") << QByteArray();
    QTest::newRow("empty: none") << QByteArray() << QByteArray();
}

void tst_fsentry::normalisedPath()
{
    QFETCH(QByteArray, path);
    QFETCH(QByteArray, normalised);
    QCOMPARE(QByteArray::fromStdString(files::normalisedPath(path.toStdString())), normalised);
}

void tst_fsentry::formatBytes_data()
{
    QTest::addColumn<quint64>("bytes");
    QTest::addColumn<QString>("text");
    QTest::newRow("zero") << quint64(0) << "0 B";
    QTest::newRow("below a KB") << quint64(1023) << "1023 B";
    QTest::newRow("a KB") << quint64(1024) << "1.0 KB";
    // 1587 / 1024 ≈ 1.55, shown to one decimal as "1.5 KB".
    QTest::newRow("rounded to a tenth") << quint64(1587) << "1.5 KB";
    // 1023.96 KB would round to "1024.0 KB".
    QTest::newRow("next unit rather than 1024.0") << quint64(1048535) << "1.0 MB";
    // 1610612736 is 1.5 × 2^30.
    QTest::newRow("gigabytes") << quint64(1610612736) << "1.5 GB";
    // 5 × 2^50 / 2^40 = 5120: TB is the largest unit, so the number grows instead of the unit
    // changing.
    QTest::newRow("terabytes stay terabytes") << quint64(5) * (quint64(1) << 50) << "5120.0 TB";
}

void tst_fsentry::formatBytes()
{
    QFETCH(quint64, bytes);
    QFETCH(QString, text);
    QCOMPARE(QString::fromStdString(files::formatBytes(bytes)), text);
}

void tst_fsentry::printable_data()
{
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<QByteArray>("shown");
    QTest::newRow("plain UTF-8") << QByteArray("café ☕") << QByteArray("café ☕");
    // Each control character becomes a single '?', keeping the name on one line.
    QTest::newRow("newline and return") << QByteArray("a\nb\rc") << QByteArray("a?b?c");
    QTest::newRow("escape and delete") << QByteArray("\x1b[31m\x7f") << QByteArray("?[31m?");
    // Each multi-byte separator turns into one '?', however many bytes it took.
    QTest::newRow("line and paragraph separators, next line")
        << QByteArray("a\xe2\x80\xa8" "b\xe2\x80\xa9" "c\xc2\x85" "d") << QByteArray("a?b?c?d");
    // Bytes that are not valid UTF-8 are left as they are, not replaced.
    QTest::newRow("not UTF-8 passes as it is") << QByteArray("\xff\xfe") << QByteArray("\xff\xfe");
}

void tst_fsentry::printable()
{
    QFETCH(QByteArray, name);
    QFETCH(QByteArray, shown);
    QCOMPARE(QByteArray::fromStdString(files::printable(name.toStdString())), shown);
}

void tst_fsentry::oldLogNames_data()
{
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<bool>("log");
    QTest::newRow("*.log") << QByteArray("app.log") << true;
    QTest::newRow("*.log.1") << QByteArray("app.log.1") << true;
    QTest::newRow("*.log.12.gz") << QByteArray("app.log.12.gz") << true;
    QTest::newRow("*.log.gz") << QByteArray("app.log.gz") << true;
    QTest::newRow("*.log.old") << QByteArray("Xorg.0.log.old") << true;
    // This row and the next differ only in the digit count of the stem, six against seven.
    QTest::newRow("a LevelDB journal is live data") << QByteArray("000123.log") << false;
    QTest::newRow("seven digits are a log") << QByteArray("0001234.log") << true;
    // Only ".log" followed by digits, ".gz" or ".old" endings count; ".bak" does not.
    QTest::newRow("*.log.bak") << QByteArray("app.log.bak") << false;
    QTest::newRow("*.logs") << QByteArray("app.logs") << false;
    QTest::newRow("catalog") << QByteArray("catalog") << false;
}

void tst_fsentry::oldLogNames()
{
    QFETCH(QByteArray, name);
    QFETCH(bool, log);
    QCOMPARE(cleaner::isOldLogName(name.toStdString()), log);
}

void tst_fsentry::timestamps()
{
    files::Timestamp parsed;
    QVERIFY(files::Timestamp::parse("1765707000.004000000", parsed));
    QCOMPARE(parsed.seconds, 1765707000);
    // ".004000000" read as nanoseconds is 4,000,000.
    QCOMPARE(parsed.nanoseconds, 4000000u);
    // Printing restores the nine zero-padded fraction digits, so text round-trips.
    QCOMPARE(parsed.text(), std::string("1765707000.004000000"));
    const files::Timestamp early{1, 0};
    const files::Timestamp later{1, 1};
    QVERIFY(later.isLaterThan(early));
    // `isLaterThan` is strict: equal stamps are not later.
    QVERIFY(!early.isLaterThan(early));
    // Each of these is rejected: a missing or short fraction, no seconds, a stray letter, ten
    // fraction digits, a sign.
    for (const char *bad : {"", "1765707000", "1765707000.4", ".004000000", "17x5707000.004000000",
                            "1765707000.0040000000", "-1.004000000"})
        QVERIFY2(!files::Timestamp::parse(bad, parsed), bad);
}

// What was made before the dividing moment is stamped no later than it, what comes after later,
// whichever clock the file system stamps with (a file looked at since its last change gets the
// precise one on recent kernels).
void tst_fsentry::dividingMomentSplitsBeforeFromAfter()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // The directory descriptor lets `openat` and `statAt` work with bare names relative to it.
    const int folder = open(QFile::encodeName(dir.path()).constData(), O_RDONLY | O_DIRECTORY);
    QVERIFY(folder >= 0);
    // Creates or truncates the file, then returns its change stamp; a failed open is not checked,
    // only the stat result is used.
    auto make = [&](const QByteArray &name) {
        const int fd = openat(folder, name.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (fd >= 0)
            close(fd);
        files::EntryInfo info;
        files::statAt(folder, name.constData(), info);
        return info.changed;
    };
    // Forty rounds with fresh names, so an ordering that only holds by chance is likely to show
    // up.
    for (int round = 0; round < 40; ++round) {
        const QByteArray name = QByteArray::number(round);
        const files::Timestamp before = make(name + "-before");
        // Looked at, so its next change may be stamped precisely.
        const files::Timestamp touched = make(name + "-before");
        const files::Timestamp moment = files::dividingMoment();
        const files::Timestamp after = make(name + "-after");
        // Both stamps taken before the moment must be no later than it.
        QVERIFY2(!before.isLaterThan(moment) && !touched.isLaterThan(moment),
                 qPrintable(QString::fromStdString(touched.text() + " > " + moment.text())));
        // The file made after the moment must be strictly later.
        QVERIFY2(after.isLaterThan(moment),
                 qPrintable(QString::fromStdString(after.text() + " <= " + moment.text())));
    }
    close(folder);
}

void tst_fsentry::ledgerCountsAFileAtItsLastName()
{
    // Blocks are in 512-byte units here: 8 blocks give 4096 bytes, 16 give 8192.
    files::EntryInfo single;
    single.links = 1;
    single.blocks = 8;
    single.inode = 1;
    files::EntryInfo twice;
    twice.links = 2;
    twice.blocks = 16;
    twice.inode = 2;
    files::EntryInfo elsewhereToo; // a third name outside the run
    elsewhereToo.links = 3;
    elsewhereToo.blocks = 32;
    elsewhereToo.inode = 3;

    files::LinkLedger ledger;
    // A file with one link is counted at once: 8 × 512 = 4096.
    QCOMPARE(ledger.account(single), quint64(4096));
    QVERIFY(!ledger.claimed(twice.identity()));
    ledger.claim(twice);
    QVERIFY(ledger.claimed(twice.identity()));
    // Claimed but still holding another link, the file frees nothing yet.
    QCOMPARE(ledger.account(twice), quint64(0));
    // Its other name, seen after the first went: one link left, and the file is freed now.
    twice.links = 1;
    // Once its link count is 1, the claimed identity yields its full 16 × 512 = 8192.
    QCOMPARE(ledger.account(twice), quint64(8192));
    // Three links and never claimed: zero on every call, so asking again changes nothing.
    QCOMPARE(ledger.account(elsewhereToo), quint64(0));
    QCOMPARE(ledger.account(elsewhereToo), quint64(0));
}

void tst_fsentry::mountFieldEscapes()
{
    // Three-digit octal escapes turn into the characters the expected string shows: space, tab and
    // backslash.
    QCOMPARE(files::MountList::decode("/home/a/bind\\040mount\\011tab\\134x"),
             std::string("/home/a/bind mount\ttab\\x"));
    // A backslash without three octal digits after it is kept literally.
    QCOMPARE(files::MountList::decode("/odd\\9"), std::string("/odd\\9"));
}

// Runs the slots without a GUI application; the .moc include is needed because the Q_OBJECT class
// is declared in this .cpp file.
QTEST_GUILESS_MAIN(tst_fsentry)
#include "tst_fsentry.moc"

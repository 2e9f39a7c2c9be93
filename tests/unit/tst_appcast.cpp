// Reading the update feed: both item styles, the pick of the best item in feeds shaped like real
// ones (other systems, critical updates, channels, deltas), and hostile feeds.
#include "appcast.h"

#include <QFile>
#include <QTest>

namespace {

QByteArray fixture(const QString &name)
{
    QFile file(QStringLiteral(QUENVALE_FIXTURES_DIR "/appcast/") + name);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("missing fixture %s", qPrintable(name));
    return file.readAll();
}

const AppcastItem *itemWithTitle(const QList<AppcastItem> &items, const QString &title)
{
    for (const AppcastItem &item : items) {
        if (item.title == title)
            return &item;
    }
    return nullptr;
}

QByteArray feedWithItem(const QString &itemXml)
{
    return "<rss version=\"2.0\" "
           "xmlns:sparkle=\"http://www.andymatuschak.org/xml-namespaces/sparkle\"><channel><item>" +
           itemXml.toUtf8() + "</item></channel></rss>";
}

} // namespace

class tst_appcast : public QObject {
    Q_OBJECT

private slots:
    void readsBothItemStyles();
    void picksTheNewestApplicableItem_data();
    void picksTheNewestApplicableItem();
    void attributesWinAndMarksAreRead();
    void picksFromRealFeeds_data();
    void picksFromRealFeeds();
    void decidesAsTheFrameworkDoes_data();
    void decidesAsTheFrameworkDoes();
    void refusesBrokenFeeds_data();
    void refusesBrokenFeeds();
    void opensOnlySafeAddresses_data();
    void opensOnlySafeAddresses();
};

void tst_appcast::readsBothItemStyles()
{
    const std::expected<QList<AppcastItem>, Error> items = Appcast::parse(fixture("realistic.xml"));
    // The ternary reads error() only on failure, because a successful std::expected holds no error
    // to describe.
    QVERIFY2(items, qPrintable(items ? QString() : items.error().description));
    // realistic.xml holds four items, among them a beta-channel item and one that needs a future
    // system.
    QCOMPARE(items->size(), 4);

    // Versions only on the enclosure, as older feeds have them.
    const AppcastItem *old = itemWithTitle(*items, "Version 1.1");
    QVERIFY(old);
    QCOMPARE(old->version, "1.1.0");
    // version keeps the full "1.1.0" used for comparing, while displayVersion gives the shorter
    // "1.1" string shown to the user.
    QCOMPARE(old->displayVersion(), "1.1");
    QCOMPARE(old->enclosureUrl, QUrl("https://quenvale.example/downloads/Quenvale-1.1.zip"));
    QCOMPARE(old->releaseNotesLink, QUrl("https://quenvale.example/notes/1.1.html"));

    // Elements only.
    const AppcastItem *current = itemWithTitle(*items, "Version 1.2");
    QVERIFY(current);
    QCOMPARE(current->version, "1.2.0");
    QCOMPARE(current->displayVersion(), "1.2");
    QCOMPARE(current->minimumSystemVersion, "12.0");
    QCOMPARE(current->productPage, QUrl("https://quenvale.example/releases/1.2"));
    // The release notes are kept as HTML markup, not reduced to text.
    QVERIFY(current->releaseNotesHtml.contains("<li>Faster scans</li>"));

    const AppcastItem *beta = itemWithTitle(*items, "Version 2.0 beta");
    QVERIFY(beta);
    QCOMPARE(beta->channel, "beta");
}

void tst_appcast::picksTheNewestApplicableItem_data()
{
    QTest::addColumn<QString>("currentVersion");
    QTest::addColumn<QString>("systemVersion");
    // Empty: nothing to offer.
    QTest::addColumn<QString>("expected");

    // Each column is typed QString, and QTest checks the type of every value streamed into a row,
    // so the lambda converts the C strings before streaming.
    const auto row = [](const char *name, const char *current, const char *system,
                        const char *expected) {
        QTest::newRow(name) << QString(current) << QString(system) << QString(expected);
    };
    // The beta channel and the item for a future system are never picked on this system.
    row("older installation", "1.0.0", "14.4", "1.2.0");
    row("between two releases", "1.1.5", "14.4", "1.2.0");
    // "1.2" against the newest applicable 1.2.0 counts as the same version, so no item is newer.
    row("no newer item", "1.2", "14.4", "");
    row("ahead of the feed", "1.3.0", "14.4", "");
    // 1.2 needs system 12.0 and 11.7 is lower, so the pick falls back to 1.1.0.
    row("system too old for 1.2", "1.0.0", "11.7", "1.1.0");
    // Off macOS the system limits name releases of another system and are not applied.
    row("no system version", "1.0.0", "", "1.5.0");
}

void tst_appcast::picksTheNewestApplicableItem()
{
    QFETCH(QString, currentVersion);
    QFETCH(QString, systemVersion);
    QFETCH(QString, expected);
    const std::expected<QList<AppcastItem>, Error> items = Appcast::parse(fixture("realistic.xml"));
    QVERIFY(items);
    const std::optional<AppcastItem> best =
        Appcast::bestUpdate(*items, currentVersion, systemVersion, QStringLiteral("macos"));
    // An empty expected string stands for bestUpdate returning nullopt.
    QCOMPARE(best ? best->version : QString(), expected);
}

// Reads critical.xml: which of an item's two version sources wins, and how each form of critical
// mark is read and then applied by isCriticalFor.
void tst_appcast::attributesWinAndMarksAreRead()
{
    const std::expected<QList<AppcastItem>, Error> items = Appcast::parse(fixture("critical.xml"));
    QVERIFY2(items, qPrintable(items ? QString() : items.error().description));
    QCOMPARE(items->size(), 5);

    // The enclosure says 299 and 2.9.9, the elements 310 and "3.0 hotfix": the enclosure wins.
    const AppcastItem *hotfix = itemWithTitle(*items, "3.0 hotfix");
    QVERIFY(hotfix);
    // Version and display version come from the enclosure attributes (299 and 2.9.9), not the
    // elements (310 and "3.0 hotfix"); the hotfix carries no critical mark, so isCriticalFor is
    // false even for build 100.
    QCOMPARE(hotfix->version, "299");
    QCOMPARE(hotfix->displayVersion(), "2.9.9");
    QVERIFY(!hotfix->critical);
    QVERIFY(!hotfix->isCriticalFor("100"));

    // Critical for everyone, whether written empty or with a closing tag.
    const AppcastItem *always = itemWithTitle(*items, "2.6");
    QVERIFY(always);
    // The "2.6" item's mark names no version, so it is critical even for build 259, which is later
    // than the item itself.
    QVERIFY(always->isCriticalFor("259"));
    const AppcastItem *windows = itemWithTitle(*items, "3.0.1 for Windows");
    QVERIFY(windows);
    QCOMPARE(windows->operatingSystem, "windows");
    QVERIFY(windows->isCriticalFor("300"));

    // Critical only for builds older than the one the mark names.
    const AppcastItem *below = itemWithTitle(*items, "3.0");
    QVERIFY(below);
    QCOMPARE(below->criticalBelowVersion, "250");
    // The limit is strict: 249 lies below the mark 250 and is critical, while 250 itself is not.
    QVERIFY(below->isCriticalFor("249"));
    QVERIFY(!below->isCriticalFor("250"));
}

void tst_appcast::picksFromRealFeeds_data()
{
    QTest::addColumn<QString>("feed");
    QTest::addColumn<QString>("currentVersion");
    QTest::addColumn<QString>("operatingSystem");
    // Empty: nothing to offer.
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QString>("download");
    QTest::addColumn<bool>("critical");

    // The download column holds only a file name, which picksFromRealFeeds appends to the
    // fixtures' downloads address.
    const auto row = [](const char *name, const char *feed, const char *current, const char *os,
                        const char *expected, const char *download, bool critical) {
        QTest::newRow(name) << QString(feed) << QString(current) << QString(os) << QString(expected)
                            << QString(download) << critical;
    };
    const char *const builds = "build-numbers.xml";
    // The beta (440) is never picked; the Windows build (430) only on Windows; the full download,
    // never a delta, even where the deltas come first.
    row("mac build behind", builds, "405", "macos", "412", "Quenvale-412.zip", false);
    row("mac build current", builds, "412", "macos", "", "", false);
    row("linux build behind", builds, "405", "linux", "415", "quenvale-2.3.2-x86_64.AppImage",
        false);
    row("linux build current", builds, "415", "linux", "", "", false);
    row("windows build", builds, "412", "windows", "430", "Quenvale-Setup-2.4.0.exe", false);
    // The system name is matched regardless of case: "Windows" picks the same installer as
    // "windows".
    row("system named in capitals", builds, "412", "Windows", "430", "Quenvale-Setup-2.4.0.exe",
        false);

    const char *const marks = "critical.xml";
    // 3.0 is critical below 250; the hotfix's stale element (310) must not make it the newest.
    row("critical for an old build", marks, "240", "macos", "300", "Quenvale-300.zip", true);
    // None of its items names Linux: they are the framework's macOS downloads.
    row("nothing named for linux", marks, "240", "linux", "", "", false);
    // At 255 the mark 250 is passed, so 300 is still offered but no longer as critical.
    row("not critical past its mark", marks, "255", "macos", "300", "Quenvale-300.zip", false);
    // The Windows item 3.0.1 (305) is critical for every build, so 240 on Windows gets it as
    // critical.
    row("critical on windows", marks, "240", "windows", "305", "Quenvale-3.0.1.msi", true);
    row("up to date", marks, "300", "linux", "", "", false);
}

void tst_appcast::picksFromRealFeeds()
{
    QFETCH(QString, feed);
    QFETCH(QString, currentVersion);
    QFETCH(QString, operatingSystem);
    QFETCH(QString, expected);
    QFETCH(QString, download);
    QFETCH(bool, critical);
    const std::expected<QList<AppcastItem>, Error> items = Appcast::parse(fixture(feed));
    QVERIFY2(items, qPrintable(items ? QString() : items.error().description));
    // An empty system version leaves every minimum-system limit unapplied, so these rows differ
    // only by operating system and current build.
    const std::optional<AppcastItem> best =
        Appcast::bestUpdate(*items, currentVersion, QString(), operatingSystem);
    QCOMPARE(best ? best->version : QString(), expected);
    // Without an offer there is no download or mark to check, and dereferencing the empty optional
    // would be undefined.
    if (!best)
        return;
    QCOMPARE(best->enclosureUrl, QUrl("https://quenvale.example/downloads/" + download));
    // The same current build that chose the update decides whether it counts as critical.
    QCOMPARE(best->isCriticalFor(currentVersion), critical);
}

void tst_appcast::decidesAsTheFrameworkDoes_data()
{
    QTest::addColumn<QString>("feed");
    QTest::addColumn<QString>("currentVersion");
    QTest::addColumn<QString>("operatingSystem");
    // Empty: nothing to offer.
    QTest::addColumn<QString>("expected");
    QTest::addColumn<bool>("critical");
    // The newer version held back only by its plain-http download; empty when there is none.
    QTest::addColumn<QString>("insecure");

    const auto row = [](const char *name, const char *feed, const char *current, const char *os,
                        const char *expected, bool critical, const char *insecure) {
        QTest::newRow(name) << QString(feed) << QString(current) << QString(os) << QString(expected)
                            << critical << QString(insecure);
    };
    const char *const tags = "tags-critical.xml";
    // The older form carries no version: critical for every installation before it.
    row("critical in tags", tags, "2.0", "linux", "2.2", true, "");
    row("critical in tags, closing tag", tags, "1.9", "macos", "2.1", true, "");
    row("up to date with tags", tags, "2.2", "linux", "", false, "");

    const char *const insecure = "insecure.xml";
    // A secure older release is still offered; past it the user hears of the insecure one.
    row("secure release first", insecure, "1.3", "linux", "1.4", false, "");
    // At 1.4 no secure newer item is left, yet insecureUpdate still reports 1.6 so the user can be
    // told of it.
    row("only insecure newer", insecure, "1.4", "linux", "", false, "1.6");
    row("insecure on mac", insecure, "1.4", "macos", "", false, "1.6");
    row("up to date with insecure feed", insecure, "1.6", "linux", "", false, "");

    const char *const mac = "mac-only.xml";
    // Items naming no system count as macOS ones: Linux is offered only the item naming Linux
    // (490), while macOS gets the newer unnamed 510.
    row("linux takes only linux", mac, "400", "linux", "490", false, "");
    row("linux current", mac, "490", "linux", "", false, "");
    row("mac takes unnamed items", mac, "400", "macos", "510", false, "");

    const char *const metadata = "build-metadata.xml";
    // 3.0.3 is offered to 3.0.2, but the item carrying build metadata is not treated as newer than
    // 3.0.3 itself.
    row("metadata before its release", metadata, "3.0.2", "linux", "3.0.3", false, "");
    row("metadata not offered over release", metadata, "3.0.3", "linux", "", false, "");

    const char *const spaced = "spaced-beta.xml";
    // "2.0 beta" is expected to rank above 2.0 but not above 2.0.1.
    row("spaced beta after its release", spaced, "2.0", "linux", "2.0 beta", false, "");
    row("spaced beta before next", spaced, "2.0.1", "linux", "", false, "");
}

void tst_appcast::decidesAsTheFrameworkDoes()
{
    QFETCH(QString, feed);
    QFETCH(QString, currentVersion);
    QFETCH(QString, operatingSystem);
    QFETCH(QString, expected);
    QFETCH(bool, critical);
    QFETCH(QString, insecure);
    const std::expected<QList<AppcastItem>, Error> items = Appcast::parse(fixture(feed));
    QVERIFY2(items, qPrintable(items ? QString() : items.error().description));
    const std::optional<AppcastItem> best =
        Appcast::bestUpdate(*items, currentVersion, QString(), operatingSystem);
    QCOMPARE(best ? best->version : QString(), expected);
    // The && makes critical false whenever nothing is offered, which is what every row without an
    // offer expects.
    QCOMPARE(best && best->isCriticalFor(currentVersion), critical);
    // insecureUpdate gets the same arguments, so each row checks both what is offered and what is
    // held back for its plain-http download.
    const std::optional<AppcastItem> refused =
        Appcast::insecureUpdate(*items, currentVersion, QString(), operatingSystem);
    QCOMPARE(refused ? refused->version : QString(), insecure);
}

void tst_appcast::refusesBrokenFeeds_data()
{
    // Parse must refuse every row; none is expected to yield items.
    QTest::addColumn<QByteArray>("feed");

    QTest::newRow("empty") << QByteArray();
    QTest::newRow("cut off") << QByteArray("<rss version=\"2.0\"><channel><item><title>1.2");
    QTest::newRow("not RSS") << QByteArray("<html><body>Moved</body></html>");
    QTest::newRow("no channel") << QByteArray("<rss version=\"2.0\"></rss>");
    QTest::newRow("undeclared prefix")
        << QByteArray("<rss><channel><item><sparkle:version>2</sparkle:version></item></channel>"
                      "</rss>");
    // The explicit length 16 keeps the embedded NUL bytes, where the one-argument constructor
    // would stop at the first.
    QTest::newRow("binary") << QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16);
    // The entity-expansion fixture must be refused as a whole rather than expanded.
    QTest::newRow("entity expansion") << fixture("entity-expansion.xml");
}

// Each broken feed must fail, and its description must start with the shared prefix; the full
// description is printed when that check fails.
void tst_appcast::refusesBrokenFeeds()
{
    QFETCH(QByteArray, feed);
    const std::expected<QList<AppcastItem>, Error> items = Appcast::parse(feed);
    QVERIFY(!items);
    QVERIFY2(items.error().description.startsWith("The update feed is not valid: "),
             qPrintable(items.error().description));
}

void tst_appcast::opensOnlySafeAddresses_data()
{
    QTest::addColumn<QString>("itemXml");
    // Empty: the item cannot be offered at all.
    QTest::addColumn<QString>("expected");

    // Version 9.0 is newer than the 1.0 used in opensOnlySafeAddresses, so only the item's
    // addresses decide whether it is offered.
    const QString version = "<sparkle:version>9.0</sparkle:version>";
    // With both present, the enclosure download is preferred over the link page.
    QTest::newRow("the download first") << version + "<link>https://q.example/page</link>"
                                                     "<enclosure url=\"https://q.example/Q.zip\"/>"
                                        << "https://q.example/Q.zip";
    QTest::newRow("the page when there is no download")
        << version + "<link>https://q.example/page</link>"
        << "https://q.example/page";
    // A file: enclosure is passed over, and the link page is used instead.
    QTest::newRow("a local program is skipped")
        << version + "<link>https://q.example/page</link><enclosure url=\"file:///bin/sh\"/>"
        << "https://q.example/page";
    // Plain http to a host other than loopback leaves no address to open, so the item cannot be
    // offered.
    QTest::newRow("plain http to another host")
        << version + "<enclosure url=\"http://q.example/Q.zip\"/>"
        << "";
    QTest::newRow("a script address") << version + "<link>javascript:alert(1)</link>"
                                      << "";
    // Plain http is accepted when the host is the loopback address 127.0.0.1.
    QTest::newRow("plain http on loopback")
        << version + "<enclosure url=\"http://127.0.0.1:54321/Q.zip\"/>"
        << "http://127.0.0.1:54321/Q.zip";
}

void tst_appcast::opensOnlySafeAddresses()
{
    QFETCH(QString, itemXml);
    QFETCH(QString, expected);
    const std::expected<QList<AppcastItem>, Error> items = Appcast::parse(feedWithItem(itemXml));
    QVERIFY(items);
    QCOMPARE(items->size(), 1);
    // downloadPage returns nullopt when no address qualifies, and the empty expected string
    // matches that case. An empty system version in the bestUpdate check below keeps the minimum
    // system out of the decision.
    const std::optional<QUrl> page = items->first().downloadPage();
    QCOMPARE(page ? page->toString() : QString(), expected);
    // An item the user could not open is not offered.
    QCOMPARE(Appcast::bestUpdate(*items, "1.0", "", "macos").has_value(), !expected.isEmpty());
}

QTEST_GUILESS_MAIN(tst_appcast)
#include "tst_appcast.moc"

// Reading the update feed: both item styles, the pick of the best item, and hostile feeds.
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
    void refusesBrokenFeeds_data();
    void refusesBrokenFeeds();
    void opensOnlySafeAddresses_data();
    void opensOnlySafeAddresses();
};

void tst_appcast::readsBothItemStyles()
{
    const std::expected<QList<AppcastItem>, Error> items = Appcast::parse(fixture("realistic.xml"));
    QVERIFY2(items, qPrintable(items ? QString() : items.error().description));
    QCOMPARE(items->size(), 4);

    // Versions only on the enclosure, as older feeds have them.
    const AppcastItem *old = itemWithTitle(*items, "Version 1.1");
    QVERIFY(old);
    QCOMPARE(old->version, "1.1.0");
    QCOMPARE(old->displayVersion(), "1.1");
    QCOMPARE(old->enclosureUrl, QUrl("https://quenvale.example/downloads/Quenvale-1.1.zip"));
    QCOMPARE(old->releaseNotesLink, QUrl("https://quenvale.example/notes/1.1.html"));

    // Elements, with a stale enclosure attribute that must not win.
    const AppcastItem *current = itemWithTitle(*items, "Version 1.2");
    QVERIFY(current);
    QCOMPARE(current->version, "1.2.0");
    QCOMPARE(current->displayVersion(), "1.2");
    QCOMPARE(current->minimumSystemVersion, "12.0");
    QCOMPARE(current->productPage, QUrl("https://quenvale.example/releases/1.2"));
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

    const auto row = [](const char *name, const char *current, const char *system,
                        const char *expected) {
        QTest::newRow(name) << QString(current) << QString(system) << QString(expected);
    };
    // The beta channel and the item for a future system are never picked on this system.
    row("older installation", "1.0.0", "14.4", "1.2.0");
    row("between two releases", "1.1.5", "14.4", "1.2.0");
    row("no newer item", "1.2", "14.4", "");
    row("ahead of the feed", "1.3.0", "14.4", "");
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
        Appcast::bestUpdate(*items, currentVersion, systemVersion);
    QCOMPARE(best ? best->version : QString(), expected);
}

void tst_appcast::refusesBrokenFeeds_data()
{
    QTest::addColumn<QByteArray>("feed");

    QTest::newRow("empty") << QByteArray();
    QTest::newRow("cut off") << QByteArray("<rss version=\"2.0\"><channel><item><title>1.2");
    QTest::newRow("not RSS") << QByteArray("<html><body>Moved</body></html>");
    QTest::newRow("no channel") << QByteArray("<rss version=\"2.0\"></rss>");
    QTest::newRow("undeclared prefix")
        << QByteArray("<rss><channel><item><sparkle:version>2</sparkle:version></item></channel>"
                      "</rss>");
    QTest::newRow("binary") << QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16);
    QTest::newRow("entity expansion") << fixture("entity-expansion.xml");
}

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

    const QString version = "<sparkle:version>9.0</sparkle:version>";
    QTest::newRow("the download first") << version + "<link>https://q.example/page</link>"
                                                     "<enclosure url=\"https://q.example/Q.zip\"/>"
                                        << "https://q.example/Q.zip";
    QTest::newRow("the page when there is no download")
        << version + "<link>https://q.example/page</link>"
        << "https://q.example/page";
    QTest::newRow("a local program is skipped")
        << version + "<link>https://q.example/page</link><enclosure url=\"file:///bin/sh\"/>"
        << "https://q.example/page";
    QTest::newRow("plain http to another host")
        << version + "<enclosure url=\"http://q.example/Q.zip\"/>"
        << "";
    QTest::newRow("a script address") << version + "<link>javascript:alert(1)</link>"
                                      << "";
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
    const std::optional<QUrl> page = items->first().downloadPage();
    QCOMPARE(page ? page->toString() : QString(), expected);
    // An item the user could not open is not offered.
    QCOMPARE(Appcast::bestUpdate(*items, "1.0", "").has_value(), !expected.isEmpty());
}

QTEST_GUILESS_MAIN(tst_appcast)
#include "tst_appcast.moc"

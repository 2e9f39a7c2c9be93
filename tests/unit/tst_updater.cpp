// Update checks against the devserver's feed: the answers, the buttons, the schedule, one at a
// time.
#include "appcastroutes.h"
#include "devserver.h"
#include "testsupport.h"
#include "updaterservice.h"

#include <QSettings>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace std::chrono_literals;
using Choice = UpdatePresenter::Choice;
using Outcome = Updater::Outcome;

namespace {

QTemporaryDir sandbox;

const QDateTime startOfTest(QDate(2024, 5, 1), QTime(12, 0), Qt::UTC);
const QString downloadUrl = QStringLiteral("http://127.0.0.1:9/downloads/Quenvale-1.2.zip");

// Records every window instead of showing it, and answers offers with a preset button.
class RecordingPresenter : public UpdatePresenter {
public:
    void showUpToDate(const QString &appName, const QString &currentVersion) override
    {
        windows << "up to date: " + appName + ' ' + currentVersion;
    }
    QCoro::Task<Choice> offerUpdate(UpdateOffer offer) override
    {
        windows << "offer: " + offer.newVersion + " (you have " + offer.currentVersion + ')';
        offers << offer;
        co_return choice;
    }
    void showError(const QString &reason) override { windows << "error: " + reason; }
    void openInBrowser(const QUrl &url) override { opened << url; }

    Choice choice = Choice::RemindMeLater;
    QStringList windows;
    QList<UpdateOffer> offers;
    QList<QUrl> opened;
};

AppcastRoutes::Item release(const QString &version, const QString &shortVersion)
{
    AppcastRoutes::Item item;
    item.title = "Version " + shortVersion;
    item.version = version;
    item.shortVersionString = shortVersion;
    item.descriptionHtml = "<ul><li>Faster scans in " + shortVersion + "</li></ul>";
    item.enclosureUrl = downloadUrl;
    return item;
}

// A release whose download goes out as plain http to a real host: never offered.
AppcastRoutes::Item insecureRelease(const QString &version, const QString &shortVersion)
{
    AppcastRoutes::Item item = release(version, shortVersion);
    item.enclosureUrl = "http://quenvale.example/downloads/Quenvale-" + shortVersion + ".zip";
    return item;
}

QSettings settings()
{
    return QSettings(QStringLiteral("Quenvale"), QStringLiteral("Quenvale"));
}

} // namespace

class tst_updater : public QObject {
    Q_OBJECT

public:
    static void initMain()
    {
        TestSupport::pointHomeAt(sandbox.path());
        QStandardPaths::setTestModeEnabled(true);
    }

private slots:
    void initTestCase();
    void init();

    void serviceReadsCanCheckOnce_data();
    void serviceReadsCanCheckOnce();
    void userCheckAlwaysAnswers_data();
    void userCheckAlwaysAnswers();
    void offerButtons_data();
    void offerButtons();
    void skippedVersionQuietsOnlyScheduledChecks();
    void criticalUpdateCannotBeSkipped();
    void insecureDownloadIsNotUpToDate();
    void checksWhenADayHasPassed_data();
    void checksWhenADayHasPassed();
    void scheduleFollowsTheClockAcrossRestarts();
    void neverTwoChecksAtOnce();

private:
    UpdaterConfiguration configuration(const QString &feedUrl);
    QString feedUrl() const { return m_server->baseUrl().toString() + "/appcast.xml"; }
    AppcastRoutes *feed() const { return m_server->routes<AppcastRoutes>(); }

    std::unique_ptr<DevServer> m_server;
    std::shared_ptr<RecordingPresenter> m_presenter;
    QDateTime m_now;
};

void tst_updater::initTestCase()
{
    QVERIFY(sandbox.isValid());
    m_server = TestSupport::startDevServer();
    QVERIFY(m_server);
}

void tst_updater::init()
{
    settings().remove(Updater::lastCheckKey);
    settings().remove(Updater::skippedVersionKey);
    feed()->setItems({});
    m_presenter = std::make_shared<RecordingPresenter>();
    m_now = startOfTest;
}

UpdaterConfiguration tst_updater::configuration(const QString &url)
{
    UpdaterConfiguration configuration;
    configuration.currentVersion = "1.0.0";
    configuration.feedUrl = url;
    configuration.presenter = m_presenter;
    configuration.clock = [this] { return m_now; };
    return configuration;
}

void tst_updater::serviceReadsCanCheckOnce_data()
{
    QTest::addColumn<QString>("feedUrl");
    QTest::addColumn<bool>("canCheck");

    QTest::newRow("feed on loopback") << QString() << true;
    QTest::newRow("plain http elsewhere") << "http://updates.quenvale.example/appcast.xml" << false;
    QTest::newRow("not a web address") << "file:///etc/passwd" << false;
}

void tst_updater::serviceReadsCanCheckOnce()
{
    QFETCH(QString, feedUrl);
    QFETCH(bool, canCheck);
    if (feedUrl.isEmpty())
        feedUrl = this->feedUrl();

    UpdaterService service(configuration(feedUrl));
    Updater *updater = service.updaterController()->updater();
    QCOMPARE(service.canCheckForUpdates(), canCheck);
    QVERIFY(updater->automaticallyChecksForUpdates());
    QVERIFY(!updater->automaticallyDownloadsUpdates());

    QSignalSpy finished(updater, &Updater::checkFinished);
    service.updaterController()->checkForUpdates();
    if (!canCheck) {
        // The menu command stays disabled, and even if called nothing starts.
        QVERIFY(!updater->isChecking());
        QCOMPARE(service.canCheckForUpdates(), false);
        return;
    }
    // The updater is busy now, but the service published its value once and keeps it.
    QVERIFY(!updater->canCheckForUpdates());
    QVERIFY(service.canCheckForUpdates());
    QVERIFY(finished.wait(8000));
    QCOMPARE(m_presenter->windows, QStringList{"up to date: Quenvale 1.0.0"});
}

void tst_updater::userCheckAlwaysAnswers_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QByteArray>("feed");
    QTest::addColumn<QString>("window");

    const QString feed = "/appcast.xml";
    QTest::newRow("a newer release")
        << feed << AppcastRoutes::feedFor({release("1.0.0", "1.0"), release("1.2.0", "1.2")})
        << "offer: 1.2 (you have 1.0.0)";
    QTest::newRow("no newer item")
        << feed << AppcastRoutes::feedFor({release("0.9.0", "0.9"), release("1.0", "1.0")})
        << "up to date: Quenvale 1.0.0";
    QTest::newRow("only an insecure download newer")
        << feed
        << AppcastRoutes::feedFor({release("1.0.0", "1.0"), insecureRelease("1.2.0", "1.2")})
        << "error: Quenvale 1.2 is available, but its download is not secure; get it from the "
           "website";
    QTest::newRow("a secure release before an insecure one")
        << feed
        << AppcastRoutes::feedFor({release("1.1.0", "1.1"), insecureRelease("1.2.0", "1.2")})
        << "offer: 1.1 (you have 1.0.0)";
    QTest::newRow("an insecure download already installed")
        << feed << AppcastRoutes::feedFor({insecureRelease("1.0.0", "1.0")})
        << "up to date: Quenvale 1.0.0";
    QTest::newRow("no items at all")
        << feed << AppcastRoutes::feedFor({}) << "up to date: Quenvale 1.0.0";
    QTest::newRow("a broken feed") << feed << QByteArray("<rss version=\"2.0\"><channel><item>")
                                   << "error: The update feed is not valid: ";
    QTest::newRow("an HTML page") << feed << QByteArray("<html><body>Gone fishing</body></html>")
                                  << "error: The update feed is not valid: ";
    QTest::newRow("too large to be a feed")
        << feed << QByteArray(3 * 1024 * 1024, ' ') << "error: The update feed is larger than";
    QTest::newRow("no feed there") << "/missing.xml" << QByteArray()
                                   << "error: The update feed could not be loaded (HTTP 404).";
}

void tst_updater::userCheckAlwaysAnswers()
{
    QFETCH(QString, path);
    QFETCH(QByteArray, feed);
    QFETCH(QString, window);

    this->feed()->setRawFeed(feed);
    Updater updater(configuration(m_server->baseUrl().toString() + path));
    QVERIFY(updater.startUpdater());
    QSignalSpy finished(&updater, &Updater::checkFinished);
    updater.checkForUpdates();
    QVERIFY(finished.wait(8000));
    QCOMPARE(m_presenter->windows.size(), 1);
    QVERIFY2(m_presenter->windows.first().startsWith(window),
             qPrintable(m_presenter->windows.first()));
    QVERIFY(updater.canCheckForUpdates());
}

void tst_updater::offerButtons_data()
{
    QTest::addColumn<Choice>("choice");
    QTest::addColumn<QList<QUrl>>("opened");
    QTest::addColumn<QString>("skipped");

    QTest::newRow("Download opens the browser")
        << Choice::Download << QList<QUrl>{QUrl(downloadUrl)} << QString();
    QTest::newRow("Skip This Version remembers it")
        << Choice::SkipThisVersion << QList<QUrl>() << "1.2.0";
    QTest::newRow("Remind Me Later changes nothing")
        << Choice::RemindMeLater << QList<QUrl>() << QString();
}

void tst_updater::offerButtons()
{
    QFETCH(Choice, choice);
    QFETCH(QList<QUrl>, opened);
    QFETCH(QString, skipped);

    feed()->setItems({release("1.2.0", "1.2")});
    m_presenter->choice = choice;
    Updater updater(configuration(feedUrl()));
    QVERIFY(updater.startUpdater());
    QSignalSpy finished(&updater, &Updater::checkFinished);
    updater.checkForUpdates();
    QVERIFY(finished.wait(8000));

    QCOMPARE(m_presenter->offers.size(), 1);
    const UpdateOffer offer = m_presenter->offers.first();
    QCOMPARE(offer.newVersion, "1.2");
    QCOMPARE(offer.currentVersion, "1.0.0");
    QVERIFY(offer.releaseNotesHtml.contains("Faster scans in 1.2"));
    QVERIFY(!offer.critical);
    QCOMPARE(m_presenter->opened, opened);
    QCOMPARE(settings().value(Updater::skippedVersionKey).toString(), skipped);
}

void tst_updater::skippedVersionQuietsOnlyScheduledChecks()
{
    feed()->setItems({release("1.2.0", "1.2")});
    settings().setValue(Updater::skippedVersionKey, "1.2.0");
    Updater updater(configuration(feedUrl()));
    updater.setAutomaticallyChecksForUpdates(true);
    QVERIFY(updater.startUpdater());
    QSignalSpy finished(&updater, &Updater::checkFinished);

    // Scheduled: the skipped version is not offered again.
    updater.runScheduledCheckIfDue();
    QVERIFY(finished.wait(8000));
    QCOMPARE(finished.last().at(0).value<Outcome>(), Outcome::UpdateSkipped);
    QVERIFY(m_presenter->windows.isEmpty());

    // Asked for by the user: it is.
    updater.checkForUpdates();
    QVERIFY(finished.wait(8000));
    QCOMPARE(m_presenter->windows, QStringList{"offer: 1.2 (you have 1.0.0)"});

    // A release after the skipped one is offered by the next scheduled check.
    feed()->setItems({release("1.2.0", "1.2"), release("1.3.0", "1.3")});
    m_now = m_now.addDays(1);
    updater.runScheduledCheckIfDue();
    QVERIFY(finished.wait(8000));
    QCOMPARE(m_presenter->windows.last(), "offer: 1.3 (you have 1.0.0)");
}

void tst_updater::criticalUpdateCannotBeSkipped()
{
    AppcastRoutes::Item critical = release("1.2.0", "1.2");
    critical.critical = true;
    feed()->setItems({critical});
    settings().setValue(Updater::skippedVersionKey, "1.2.0");
    m_presenter->choice = Choice::SkipThisVersion;
    Updater updater(configuration(feedUrl()));
    updater.setAutomaticallyChecksForUpdates(true);
    QVERIFY(updater.startUpdater());
    QSignalSpy finished(&updater, &Updater::checkFinished);

    // Offered by a scheduled check although skipped before, and marked critical.
    updater.runScheduledCheckIfDue();
    QVERIFY(finished.wait(8000));
    QCOMPARE(finished.last().at(0).value<Outcome>(), Outcome::UpdateOffered);
    QCOMPARE(m_presenter->offers.size(), 1);
    QVERIFY(m_presenter->offers.first().critical);

    // A presenter answering "skip" anyway records nothing.
    settings().remove(Updater::skippedVersionKey);
    updater.checkForUpdates();
    QVERIFY(finished.wait(8000));
    QCOMPARE(m_presenter->offers.size(), 2);
    QVERIFY(!settings().contains(Updater::skippedVersionKey));
}

void tst_updater::insecureDownloadIsNotUpToDate()
{
    feed()->setItems({insecureRelease("1.2.0", "1.2")});
    Updater updater(configuration(feedUrl()));
    updater.setAutomaticallyChecksForUpdates(true);
    QVERIFY(updater.startUpdater());
    QSignalSpy finished(&updater, &Updater::checkFinished);

    // Nobody asked: no window, but the check does not count as up to date.
    updater.runScheduledCheckIfDue();
    QVERIFY(finished.wait(8000));
    QCOMPARE(finished.last().at(0).value<Outcome>(), Outcome::UpdateInsecure);
    QVERIFY(m_presenter->windows.isEmpty());

    updater.checkForUpdates();
    QVERIFY(finished.wait(8000));
    QCOMPARE(finished.last().at(0).value<Outcome>(), Outcome::UpdateInsecure);
    QCOMPARE(m_presenter->windows.size(), 1);
    QVERIFY(m_presenter->windows.first().contains("download is not secure"));
    QVERIFY(m_presenter->opened.isEmpty());
}

void tst_updater::checksWhenADayHasPassed_data()
{
    QTest::addColumn<bool>("checkedBefore");
    QTest::addColumn<qint64>("secondsSinceLastCheck");
    QTest::addColumn<bool>("checksNow");

    QTest::newRow("never checked") << false << qint64(0) << true;
    QTest::newRow("an hour ago") << true << qint64(3600) << false;
    QTest::newRow("a second short of a day") << true << qint64(86'399) << false;
    QTest::newRow("a day ago") << true << qint64(86'400) << true;
    QTest::newRow("a month ago") << true << qint64(30 * 86'400) << true;
    // The clock was set back: the recorded check lies ahead and must not block checks for days.
    QTest::newRow("in the future") << true << qint64(-2 * 3600) << true;
}

void tst_updater::checksWhenADayHasPassed()
{
    QFETCH(bool, checkedBefore);
    QFETCH(qint64, secondsSinceLastCheck);
    QFETCH(bool, checksNow);

    const QDateTime lastCheck = m_now.addSecs(-secondsSinceLastCheck);
    if (checkedBefore)
        settings().setValue(Updater::lastCheckKey, lastCheck);
    Updater updater(configuration(feedUrl()));
    updater.setAutomaticallyChecksForUpdates(true);
    QVERIFY(updater.startUpdater());
    QSignalSpy finished(&updater, &Updater::checkFinished);

    updater.runScheduledCheckIfDue();
    QCOMPARE(updater.isChecking(), checksNow);
    if (!checksNow) {
        QCOMPARE(updater.nextScheduledCheck(), lastCheck.addSecs(86'400));
        return;
    }
    QVERIFY(finished.wait(8000));
    QCOMPARE(updater.lastUpdateCheckTime(), m_now);
    // A scheduled check that finds nothing stays silent.
    QVERIFY(m_presenter->windows.isEmpty());
}

void tst_updater::scheduleFollowsTheClockAcrossRestarts()
{
    auto updater = std::make_unique<Updater>(configuration(feedUrl()));
    QSignalSpy finished(updater.get(), &Updater::checkFinished);
    updater->setAutomaticallyChecksForUpdates(true);
    QVERIFY(updater->startUpdater());
    // Never checked: the schedule's own timer starts the first check.
    QVERIFY(finished.wait(8000));
    QCOMPARE(updater->lastUpdateCheckTime(), startOfTest);

    m_now = startOfTest.addSecs(23 * 3600);
    updater->runScheduledCheckIfDue();
    QVERIFY(!updater->isChecking());

    m_now = startOfTest.addDays(1);
    updater->runScheduledCheckIfDue();
    QVERIFY(updater->isChecking());
    QVERIFY(finished.wait(8000));
    QCOMPARE(updater->lastUpdateCheckTime(), startOfTest.addDays(1));

    // The next launch, an hour later, remembers when the last check was.
    updater.reset();
    m_now = startOfTest.addDays(1).addSecs(3600);
    Updater relaunched(configuration(feedUrl()));
    relaunched.setAutomaticallyChecksForUpdates(true);
    QVERIFY(relaunched.startUpdater());
    QCOMPARE(relaunched.nextScheduledCheck(), startOfTest.addDays(2));
    relaunched.runScheduledCheckIfDue();
    QVERIFY(!relaunched.isChecking());
}

void tst_updater::neverTwoChecksAtOnce()
{
    TestSupport::SilentServer silent;
    UpdaterConfiguration hanging =
        configuration(QStringLiteral("http://127.0.0.1:%1/appcast.xml").arg(silent.serverPort()));
    hanging.limits.timeout = 300ms;
    Updater updater(hanging);
    updater.setAutomaticallyChecksForUpdates(true);
    QVERIFY(updater.startUpdater());
    QSignalSpy finished(&updater, &Updater::checkFinished);

    updater.checkForUpdates();
    QVERIFY(updater.isChecking());
    QVERIFY(!updater.canCheckForUpdates());
    updater.checkForUpdates();
    updater.runScheduledCheckIfDue();

    // The server never answers; the time limit ends the one check with its reason.
    QVERIFY(finished.wait(8000));
    QCOMPARE(silent.connections, 1);
    QCOMPARE(m_presenter->windows, QStringList{"error: The update server did not answer in time."});
    QVERIFY(updater.canCheckForUpdates());
}

QTEST_MAIN(tst_updater)
#include "tst_updater.moc"

// The root view's state and the shell around it: gate, tab signals, version label, lifecycle
// signals and the consent they wait for on a first run, the remembered window, and the menu
// command.
#include "appdelegate.h"
#include "contentviewmodel.h"
#include "devserver.h"
#include "memorysessionstore.h"
#include "onboardingviewmodel.h"
#include "telemetryclient.h"
#include "telemetryroutes.h"
#include "testsupport.h"
#include "updaterservice.h"
#include "windowplacement.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QScreen>
#include <QSettings>
#include <QSignalSpy>
#include <QTest>
#include <QTranslator>
#include <QWindow>
#include <QtQml/QQmlExtensionPlugin>

// Links in the app's statically built QML plugin and registers it, so the HeaderBar.qml component
// loaded in menuCommandFollowsTheUpdater can resolve its module.
Q_IMPORT_QML_PLUGIN(QuenvalePlugin)

using namespace TestSupport;

namespace {

// Records the update windows instead of showing them.
class RecordingPresenter : public UpdatePresenter {
public:
    // Each presenter call appends one line, in call order. The menu test compares the whole list,
    // so a second or unexpected window fails it.
    QStringList windows;
    void showUpToDate(const QString &, const QString &version) override
    {
        windows << "up to date " + version;
    }
    // Answers RemindMeLater at once, so an offer is recorded and never leads any further.
    QCoro::Task<Choice> offerUpdate(UpdateOffer offer) override
    {
        windows << "offer " + offer.newVersion;
        co_return Choice::RemindMeLater;
    }
    void showError(const QString &reason) override { windows << "error " + reason; }
    // Opening a link records nothing, so it never shows up among the windows.
    void openInBrowser(const QUrl &) override {}
};

} // namespace

// The cases share one sandbox home for the whole run. Each case gets a fresh dev server and a
// fresh captured log from init.
class tst_rootview : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void gateFollowsTheServices_data();
    void gateFollowsTheServices();
    void tabChangesAreReported();
    void tabTitlesAreTranslatedButReportedInEnglish();
    void versionLabel_data();
    void versionLabel();
    void launchComesBeforeActivations();
    void firstRunSendsNothingBeforeTheChoice_data();
    void firstRunSendsNothingBeforeTheChoice();
    void windowFrameIsRemembered_data();
    void windowFrameIsRemembered();
    void menuCommandFollowsTheUpdater_data();
    void menuCommandFollowsTheUpdater();

private:
    // Builds a content model on fresh services that talk to the current case's dev server. The
    // model is parented to the test object, and the cases also hold it in a unique_ptr that
    // deletes it when the case ends.
    ContentViewModel *makeModel();
    // Only the captured log lines that carry the telemetry prefix, in the order they were logged.
    QStringList telemetryLines() const;
    // The type of each signal the dev server's telemetry routes received, in arrival order.
    QStringList receivedTypes() const;

    // Made once in initTestCase and kept to the end, unlike the server and log, which init
    // replaces for each case.
    std::unique_ptr<SandboxHome> m_home;
    std::unique_ptr<DevServer> m_server;
    std::unique_ptr<CapturedLog> m_log;
    // Holds the clean.sh script that each MoleService is pointed at; it lives for the whole run.
    QTemporaryDir m_resources;
};

void tst_rootview::initTestCase()
{
    // One home for the whole run: QSettings settles on its folder at first use.
    m_home = std::make_unique<SandboxHome>();
    // The resources folder handed to every MoleService gets a clean.sh that does nothing but exit
    // with status 0.
    writeScript(m_resources.path() + "/clean.sh", "exit 0\n");
}

void tst_rootview::init()
{
    // Each case starts without hasCompletedOnboarding or saved window keys left by an earlier
    // case.
    QSettings().clear();
    m_server = startDevServer();
    // startDevServer gives a null pointer when the server cannot start, and then the case stops
    // here.
    QVERIFY(m_server);
    // Points analytics at this case's server, so receivedTypes sees only this case's uploads.
    sendAnalyticsTo(*m_server);
    // The shared client starts each case as a new installation's would: sharing on, nothing
    // queued from an earlier case, nothing held.
    TelemetryService::setSharingAllowed(false);
    TelemetryService::setSharingAllowed(true);
    TelemetryClient::shared()->releaseUploads();
    // The log is started after the telemetry reset, so any lines that reset produces are not among
    // those a case compares.
    m_log = std::make_unique<CapturedLog>();
}

void tst_rootview::cleanup()
{
    // The log goes before the server. init makes new ones for the next case.
    m_log.reset();
    m_server.reset();
}

ContentViewModel *tst_rootview::makeModel()
{
    auto *mole = new MoleService(profileWithResources(m_resources.path()));
    // The session store lives in memory and starts empty, so no stored session is ever found. That
    // is why an onboarded start settles on SignIn.
    auto *account =
        new SupabaseService(BackendConfig{m_server->baseUrl(), m_server->options().apiKey},
                            std::make_shared<MemorySessionStore>());
    return new ContentViewModel(mole, account, this);
}

QStringList tst_rootview::telemetryLines() const
{
    QStringList lines = m_log->lines();
    // Drops every line without the telemetry prefix and keeps the order of the rest.
    lines.removeIf([](const QString &line) { return !line.startsWith("📊 Telemetry: "); });
    return lines;
}

QStringList tst_rootview::receivedTypes() const
{
    QStringList types;
    for (const TelemetryRoutes::ReceivedSignal &received :
         m_server->routes<TelemetryRoutes>()->receivedSignals())
        types << received.signal.value("type").toString();
    return types;
}

void tst_rootview::gateFollowsTheServices_data()
{
    QTest::addColumn<bool>("onboarded");
    QTest::addColumn<bool>("held");
    QTest::addColumn<RootGate::Screen>("settled");
    QTest::newRow("first start") << false << false << RootGate::Onboarding;
    QTest::newRow("onboarded, no stored session") << true << false << RootGate::SignIn;
    // The window holds its first screen until that frame is drawn.
    QTest::newRow("first start, held for the first frame") << false << true << RootGate::Onboarding;
}

void tst_rootview::gateFollowsTheServices()
{
    QFETCH(bool, onboarded);
    QFETCH(bool, held);
    QFETCH(RootGate::Screen, settled);
    // Written before makeModel, so the model built next finds onboarding already completed.
    if (onboarded)
        QSettings().setValue("hasCompletedOnboarding", true);
    std::unique_ptr<ContentViewModel> model(makeModel());
    // The installation check is under way from the first frame, whatever else holds.
    QCOMPARE(model->screen(), RootGate::Initializing);
    if (held) {
        // The held model must keep Initializing even after its own check is done, until
        // releaseInitializing.
        model->holdInitializing();
        // A twin that is not held settles meanwhile; the held screen stays until released.
        std::unique_ptr<ContentViewModel> twin(makeModel());
        // Waits up to 10 s for the unheld twin to settle, which shows the check itself has had
        // time to finish.
        QTRY_COMPARE_WITH_TIMEOUT(twin->screen(), settled, 10000);
        QCOMPARE(model->screen(), RootGate::Initializing);
        model->releaseInitializing();
    }
    QTRY_COMPARE_WITH_TIMEOUT(model->screen(), settled, 10000);
    // Checked without waiting: completing onboarding moves the screen at once. No user can be
    // restored from the empty store, so every row ends on SignIn.
    model->setHasCompletedOnboarding(true);
    QCOMPARE(model->screen(), RootGate::SignIn);
}

void tst_rootview::tabChangesAreReported()
{
    std::unique_ptr<ContentViewModel> model(makeModel());
    QCOMPARE(model->selectedTab(), 0);
    // Traced: 1, 2 and 3 report Uninstall, Space and Account. The repeated 3 reports nothing. 4
    // reports nothing either, since only four titles exist. The final 0 reports Clean, which gives
    // four lines in all.
    for (int tab : {1, 2, 3, 3, 4, 0})
        model->setSelectedTab(tab);
    const QStringList expected = {
        "📊 Telemetry: screen.viewed - [\"screen\": \"Uninstall\"]",
        "📊 Telemetry: screen.viewed - [\"screen\": \"Space\"]",
        "📊 Telemetry: screen.viewed - [\"screen\": \"Account\"]",
        "📊 Telemetry: screen.viewed - [\"screen\": \"Clean\"]",
    };
    // Waits, because the lines may be logged after the calls return.
    QTRY_COMPARE(telemetryLines(), expected);
}

namespace {

// German tab titles, as the compiled translation has them.
class TabTitlesInGerman : public QTranslator {
public:
    // No file is loaded into this translator, so isEmpty is overridden to report that it holds
    // translations.
    bool isEmpty() const override { return false; }
    QString translate(const char *context, const char *source, const char *, int) const override
    {
        static const QHash<QString, QString> titles = {{"Clean", "Bereinigen"},
                                                       {"Uninstall", "Entfernen"},
                                                       {"Space", "Speicherplatz"},
                                                       {"Account", "Konto"}};
        // Any other context gets an empty string, and Qt then falls back to the source text.
        return QLatin1String(context) == QLatin1String("ContentViewModel")
                   ? titles.value(QString::fromUtf8(source))
                   : QString();
    }
};

} // namespace

// People read the tabs in their language; the usage signals name them the same way everywhere.
void tst_rootview::tabTitlesAreTranslatedButReportedInEnglish()
{
    TabTitlesInGerman german;
    // Installed before the model is built and removed only after the titles are read and the tabs
    // are changed, so all of that happens under German.
    QCoreApplication::installTranslator(&german);
    std::unique_ptr<ContentViewModel> model(makeModel());
    const QStringList titles = model->screenNames();
    model->setSelectedTab(2);
    // Opening Clean selects tab 0, which is why selectedTab is 0 and the second line names Clean.
    model->openClean(QString());
    QCoreApplication::removeTranslator(&german);
    // The titles are German while the logged screen names stay English.
    QCOMPARE(titles, QStringList({"Bereinigen", "Entfernen", "Speicherplatz", "Konto"}));
    QCOMPARE(model->selectedTab(), 0);
    const QStringList expected = {
        "📊 Telemetry: screen.viewed - [\"screen\": \"Space\"]",
        "📊 Telemetry: screen.viewed - [\"screen\": \"Clean\"]",
    };
    QTRY_COMPARE(telemetryLines(), expected);
}

void tst_rootview::versionLabel_data()
{
    QTest::addColumn<QString>("version");
    QTest::addColumn<QString>("label");
    QTest::newRow("with a version") << "1.4.2"
                                    << "v1.4.2";
    QTest::newRow("without one") << ""
                                 << "";
}

void tst_rootview::versionLabel()
{
    QFETCH(QString, version);
    // The application version is process-wide, so it is saved here and put back after the model
    // has read it.
    const QString saved = QCoreApplication::applicationVersion();
    QCoreApplication::setApplicationVersion(version);
    std::unique_ptr<ContentViewModel> model(makeModel());
    // "1.4.2" becomes "v1.4.2", and an empty version gives an empty label rather than a bare "v".
    QTEST(model->versionLabel(), "label");
    QCoreApplication::setApplicationVersion(saved);
}

void tst_rootview::launchComesBeforeActivations()
{
    AppDelegate delegate;
    delegate.applicationDidFinishLaunching();
    // Activations reported right away still come after the launch.
    for (int i = 0; i < 5; ++i) {
        delegate.applicationStateChanged(Qt::ApplicationActive);
        delegate.applicationStateChanged(Qt::ApplicationInactive);
    }
    QStringList expected = {"📊 Telemetry: app.launched "};
    for (int i = 0; i < 5; ++i)
        expected << "📊 Telemetry: app.becameActive ";
    QTRY_COMPARE(telemetryLines(), expected);
    // The configuration line must be logged before the launch signal.
    QVERIFY(m_log->lines().indexOf("✅ TelemetryDeck configured (plain HTTP to this computer)") <
            m_log->lines().indexOf("📊 Telemetry: app.launched "));
}

void tst_rootview::firstRunSendsNothingBeforeTheChoice_data()
{
    QTest::addColumn<bool>("onboarded");
    QTest::addColumn<bool>("share");
    QTest::addColumn<QStringList>("afterTheChoice"); // what the stand-in has at the end

    QTest::newRow("first run, shared: what waited arrives, then the rest")
        << false << true << QStringList{"app.launched", "app.becameActive", "screen.viewed"};
    QTest::newRow("first run, not shared: what waited is dropped, nothing arrives")
        << false << false << QStringList{};
    // Only the first run asks: a later start sends as ever.
    QTest::newRow("later start") << true << true
                                 << QStringList{"app.launched", "app.becameActive",
                                                "screen.viewed"};
}

void tst_rootview::firstRunSendsNothingBeforeTheChoice()
{
    QFETCH(bool, onboarded);
    QFETCH(bool, share);
    if (onboarded)
        QSettings().setValue("hasCompletedOnboarding", true);
    AppDelegate delegate;
    // The delegate's two signals are logged on a first run as well, even though nothing is
    // uploaded yet.
    delegate.applicationDidFinishLaunching();
    delegate.applicationStateChanged(Qt::ApplicationActive);
    QTRY_COMPARE(telemetryLines(),
                 QStringList({"📊 Telemetry: app.launched ", "📊 Telemetry: app.becameActive "}));
    std::unique_ptr<ContentViewModel> model(makeModel());
    if (onboarded) {
        // A later start sends right away: selecting tab 1 adds screen.viewed after the two launch
        // signals.
        model->setSelectedTab(1);
        QTRY_COMPARE_WITH_TIMEOUT(
            receivedTypes(), QStringList({"app.launched", "app.becameActive", "screen.viewed"}),
            10000);
        return;
    }

    // Through the onboarding to its last page, which shows the choice: nothing has left.
    OnboardingViewModel onboarding;
    onboarding.setContentModel(model.get());
    onboarding.setMoleService(model->moleService());
    // Steps forward until the last page, the one that holds the sharing choice.
    while (onboarding.currentPage() < onboarding.totalPages() - 1)
        onboarding.next();
    // Waits up to 10 s for the last page's preview to have a value.
    QTRY_VERIFY_WITH_TIMEOUT(onboarding.previewResults().has_value(), 10000);
    QVERIFY(onboarding.shareUsageData()); // on by default
    // A client that was not waiting would have sent its queue long before now.
    QTest::qWait(300);
    QCOMPARE(receivedTypes(), QStringList());
    // The two waiting signals are app.launched and app.becameActive.
    QCOMPARE(TelemetryClient::shared()->queuedSignals().size(), 2);

    onboarding.setShareUsageData(share);
    onboarding.completeOnboarding();
    // Selected after the choice, so the tab's signal follows whatever the choice let through.
    model->setSelectedTab(1);
    // The tab's signal is handed over from the event loop.
    QCoreApplication::processEvents();
    // Shared: launched, becameActive and screen.viewed make 3 lines. Not shared: the tab's signal
    // is never logged, which leaves the 2 from launch.
    QCOMPARE(telemetryLines().size(), share ? 3 : 2);
    if (!share) {
        // Dropped, not delayed: turned on again, only what comes next leaves.
        QVERIFY(TelemetryClient::shared()->queuedSignals().isEmpty());
        TelemetryService::setSharingAllowed(true);
        TelemetryService::send("probe.afterwards");
        QTRY_VERIFY_WITH_TIMEOUT(receivedTypes().contains("probe.afterwards"), 10000);
        QCOMPARE(receivedTypes(), QStringList{"probe.afterwards"});
        return;
    }
    QFETCH(QStringList, afterTheChoice);
    // The two queued signals arrive first, then the tab's, in that order.
    QTRY_COMPARE_WITH_TIMEOUT(receivedTypes(), afterTheChoice, 10000);
}

void tst_rootview::windowFrameIsRemembered_data()
{
    QTest::addColumn<QRect>("saved"); // empty: a first run
    QTest::addColumn<QRect>("placed");

    // The offscreen platform's one screen is 800 x 800, all of it visible.
    QTest::newRow("first run: 700 wide, centred, 50 clear above and below")
        << QRect() << QRect(50, 50, 700, 700);
    // A saved frame that fits the screen comes back unchanged.
    QTest::newRow("as it was left") << QRect(20, 30, 660, 480) << QRect(20, 30, 660, 480);
    QTest::newRow("left on a screen that is gone: pulled onto this one")
        << QRect(2500, 100, 700, 500) << QRect(100, 100, 700, 500);
    QTest::newRow("larger than the screen: shrunk to it")
        << QRect(-10, -10, 1400, 900) << QRect(0, 0, 800, 800);
}

void tst_rootview::windowFrameIsRemembered()
{
    QFETCH(QRect, saved);
    QWindow window;
    if (!saved.isEmpty()) {
        // Both keys hold the same rectangle. The first-run rows leave both unset.
        QSettings().setValue(WindowPlacement::frameKey, saved);
        QSettings().setValue(WindowPlacement::contentKey, saved);
    }
    // The window is shown at an arbitrary size and exposed before placing, so placement has to
    // move and resize a live window.
    window.resize(300, 200);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // The expected rows assume this exact screen; anything else skips the case instead of failing
    // it.
    if (window.screen()->availableGeometry() != QRect(0, 0, 800, 800))
        QSKIP("the table is for the offscreen platform's screen");

    WindowPlacement::placeMainWindow(&window);
    QFETCH(QRect, placed);
    QTRY_COMPARE(window.frameGeometry(), placed);

    // A move is kept once the window rests; a resize just before closing is kept as it closes.
    window.setFramePosition(QPoint(40, 60));
    // Waits up to 5 s for the moved position to be written once the window has rested.
    QTRY_COMPARE_WITH_TIMEOUT(QSettings().value(WindowPlacement::frameKey).toRect().topLeft(),
                              QPoint(40, 60), 5000);
    window.resize(650, 450);
    // Closes right after the resize with no wait, so the content size can only have been saved on
    // close.
    window.close();
    const QRect frame = QSettings().value(WindowPlacement::frameKey).toRect();
    const QRect content = QSettings().value(WindowPlacement::contentKey).toRect();
    QCOMPARE(frame.topLeft(), QPoint(40, 60));
    QCOMPARE(content.size(), QSize(650, 450));
    // The frame keeps the moved top left, and the content of the new size lies inside it.
    QVERIFY(frame.contains(content));
}

void tst_rootview::menuCommandFollowsTheUpdater_data()
{
    QTest::addColumn<QString>("feed");
    QTest::addColumn<bool>("enabled");
    QTest::newRow("feed on this computer") << "loopback" << true;
    QTest::newRow("plain http across the network is refused")
        << "http://updates.example.com/appcast.xml" << false;
}

void tst_rootview::menuCommandFollowsTheUpdater()
{
    QFETCH(QString, feed);
    QFETCH(bool, enabled);
    UpdaterConfiguration configuration;
    // "loopback" stands for this case's dev server appcast. Any other value is used as the feed
    // URL as it is.
    configuration.feedUrl =
        feed == "loopback" ? m_server->baseUrl().toString() + "/appcast.xml" : feed;
    auto presenter = std::make_shared<RecordingPresenter>();
    configuration.presenter = presenter;
    UpdaterService updater(configuration);

    QQmlEngine engine;
    // The module's QML files are looked up under the qrc path of the statically imported plugin.
    engine.addImportPath("qrc:/qt/qml");
    QQmlComponent component(&engine, QUrl("qrc:/qt/qml/Quenvale/HeaderBar.qml"));
    std::unique_ptr<QObject> header(
        component.createWithInitialProperties({{"updaterService", QVariant::fromValue(&updater)}}));
    // On failure, the component's error text says why the header could not be created.
    QVERIFY2(header, qPrintable(component.errorString()));
    // Found by objectName among the header's children.
    QObject *item = header->findChild<QObject *>("checkForUpdatesItem");
    QVERIFY(item);
    // The menu item's enabled state has to match whether the updater accepted the feed.
    QCOMPARE(item->property("enabled").toBool(), enabled);
    if (!enabled)
        return;
    // Emits the item's triggered signal, as choosing the command would.
    QVERIFY(QMetaObject::invokeMethod(item, "triggered"));
    // The one window expected names the version the build was compiled with.
    QTRY_COMPARE(presenter->windows, QStringList{"up to date " + QString(QUENVALE_VERSION)});
}

QTEST_MAIN(tst_rootview)
#include "tst_rootview.moc"

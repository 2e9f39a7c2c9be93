// The root view's state and the shell around it: gate, tab signals, version label, lifecycle
// signals and the menu command.
#include "appdelegate.h"
#include "contentviewmodel.h"
#include "devserver.h"
#include "memorysessionstore.h"
#include "testsupport.h"
#include "updaterservice.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QSettings>
#include <QSignalSpy>
#include <QTest>
#include <QtQml/QQmlExtensionPlugin>

Q_IMPORT_QML_PLUGIN(QuenvalePlugin)

using namespace TestSupport;

namespace {

// Records the update windows instead of showing them.
class RecordingPresenter : public UpdatePresenter {
public:
    QStringList windows;
    void showUpToDate(const QString &, const QString &version) override
    {
        windows << "up to date " + version;
    }
    QCoro::Task<Choice> offerUpdate(UpdateOffer offer) override
    {
        windows << "offer " + offer.newVersion;
        co_return Choice::RemindMeLater;
    }
    void showError(const QString &reason) override { windows << "error " + reason; }
    void openInBrowser(const QUrl &) override {}
};

} // namespace

class tst_rootview : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void gateFollowsTheServices_data();
    void gateFollowsTheServices();
    void tabChangesAreReported();
    void versionLabel_data();
    void versionLabel();
    void launchComesBeforeActivations();
    void menuCommandFollowsTheUpdater_data();
    void menuCommandFollowsTheUpdater();

private:
    ContentViewModel *makeModel();
    QStringList telemetryLines() const;

    std::unique_ptr<SandboxHome> m_home;
    std::unique_ptr<DevServer> m_server;
    std::unique_ptr<CapturedLog> m_log;
    QTemporaryDir m_resources;
};

void tst_rootview::initTestCase()
{
    // One home for the whole run: QSettings settles on its folder at first use.
    m_home = std::make_unique<SandboxHome>();
    writeScript(m_resources.path() + "/clean.sh", "exit 0\n");
}

void tst_rootview::init()
{
    QSettings().clear();
    m_server = startDevServer();
    QVERIFY(m_server);
    sendAnalyticsTo(*m_server);
    m_log = std::make_unique<CapturedLog>();
}

void tst_rootview::cleanup()
{
    m_log.reset();
    m_server.reset();
}

ContentViewModel *tst_rootview::makeModel()
{
    auto *mole = new MoleService(profileWithResources(m_resources.path()));
    auto *account =
        new SupabaseService(BackendConfig{m_server->baseUrl(), m_server->options().apiKey},
                            std::make_shared<MemorySessionStore>());
    return new ContentViewModel(mole, account, this);
}

QStringList tst_rootview::telemetryLines() const
{
    QStringList lines = m_log->lines();
    lines.removeIf([](const QString &line) { return !line.startsWith("📊 Telemetry: "); });
    return lines;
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
    if (onboarded)
        QSettings().setValue("hasCompletedOnboarding", true);
    std::unique_ptr<ContentViewModel> model(makeModel());
    // The installation check is under way from the first frame, whatever else holds.
    QCOMPARE(model->screen(), RootGate::Initializing);
    if (held) {
        model->holdInitializing();
        // A twin that is not held settles meanwhile; the held screen stays until released.
        std::unique_ptr<ContentViewModel> twin(makeModel());
        QTRY_COMPARE_WITH_TIMEOUT(twin->screen(), settled, 10000);
        QCOMPARE(model->screen(), RootGate::Initializing);
        model->releaseInitializing();
    }
    QTRY_COMPARE_WITH_TIMEOUT(model->screen(), settled, 10000);
    model->setHasCompletedOnboarding(true);
    QCOMPARE(model->screen(), RootGate::SignIn);
}

void tst_rootview::tabChangesAreReported()
{
    std::unique_ptr<ContentViewModel> model(makeModel());
    QCOMPARE(model->selectedTab(), 0);
    for (int tab : {1, 2, 3, 3, 4, 0})
        model->setSelectedTab(tab);
    const QStringList expected = {
        "📊 Telemetry: screen.viewed - [\"screen\": \"Uninstall\"]",
        "📊 Telemetry: screen.viewed - [\"screen\": \"Space\"]",
        "📊 Telemetry: screen.viewed - [\"screen\": \"Account\"]",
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
    const QString saved = QCoreApplication::applicationVersion();
    QCoreApplication::setApplicationVersion(version);
    std::unique_ptr<ContentViewModel> model(makeModel());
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
    QVERIFY(m_log->lines().indexOf("✅ TelemetryDeck configured (plain HTTP to this computer)") <
            m_log->lines().indexOf("📊 Telemetry: app.launched "));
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
    configuration.feedUrl =
        feed == "loopback" ? m_server->baseUrl().toString() + "/appcast.xml" : feed;
    auto presenter = std::make_shared<RecordingPresenter>();
    configuration.presenter = presenter;
    UpdaterService updater(configuration);

    QQmlEngine engine;
    engine.addImportPath("qrc:/qt/qml");
    QQmlComponent component(&engine, QUrl("qrc:/qt/qml/Quenvale/HeaderBar.qml"));
    std::unique_ptr<QObject> header(
        component.createWithInitialProperties({{"updaterService", QVariant::fromValue(&updater)}}));
    QVERIFY2(header, qPrintable(component.errorString()));
    QObject *item = header->findChild<QObject *>("checkForUpdatesItem");
    QVERIFY(item);
    QCOMPARE(item->property("enabled").toBool(), enabled);
    if (!enabled)
        return;
    QVERIFY(QMetaObject::invokeMethod(item, "triggered"));
    QTRY_COMPARE(presenter->windows, QStringList{"up to date " + QString(QUENVALE_VERSION)});
}

QTEST_MAIN(tst_rootview)
#include "tst_rootview.moc"

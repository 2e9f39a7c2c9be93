// The account tab: its card for each kind of user, sign-out, and the support and feedback links
// (recorded, never opened).
#include "accountviewmodel.h"
#include "authroutes.h"
#include "devserver.h"
#include "diagnostics.h"
#include "memorysessionstore.h"
#include "supabaseservice.h"
#include "telemetryroutes.h"
#include "telemetryservice.h"
#include "testsupport.h"
#include "workspace.h"

#include <QColor>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QtQml/QQmlExtensionPlugin>
#include <qcoro/qcorotask.h>

// Links the Quenvale QML module's plugin into the test, so that AccountView.qml and its imports
// resolve from the resource path added in initTestCase.
Q_IMPORT_QML_PLUGIN(QuenvalePlugin)

namespace {

// This temporary folder lives for the whole run and exists before initMain, so HOME can point into
// it before the application object is created.
QTemporaryDir sandbox;

// Sets an environment variable for one case and puts the old value back after it.
class ScopedEnvironment {
public:
    // The constructor records whether the variable was set at all, not only its value. A variable
    // that was unset is therefore unset again, rather than left as an empty string. Only the name
    // pointer is kept, so the name must outlive the object.
    ScopedEnvironment(const char *name, const QByteArray &value)
        : m_name(name), m_saved(qgetenv(name)), m_wasSet(qEnvironmentVariableIsSet(name))
    {
        qputenv(name, value);
    }
    ~ScopedEnvironment() { m_wasSet ? qputenv(m_name, m_saved) : qunsetenv(m_name); }

private:
    const char *m_name;
    QByteArray m_saved;
    bool m_wasSet;
};

} // namespace

class tst_accountview : public QObject {
    Q_OBJECT

public:
    // initMain runs before QTEST_MAIN builds the application, so every home and XDG folder already
    // points into the sandbox when anything reads them. The light appearance fixes the colours
    // that accountCardShowsTheUser expects.
    static void initMain()
    {
        TestSupport::pointHomeAt(sandbox.path());
        qputenv("QUENVALE_APPEARANCE", "light");
    }

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void links_data();
    void links();
    void buttonsOpenTheirLinks_data();
    void buttonsOpenTheirLinks();
    void accountCardShowsTheUser_data();
    void accountCardShowsTheUser();
    void signOutBringsNoSignal();

private:
    std::unique_ptr<SupabaseService> startService();
    std::unique_ptr<QObject> loadView(SupabaseService *service);
    QQuickItem *find(QObject *view, const char *name) const;

    std::unique_ptr<DevServer> m_server;
    QQmlEngine m_engine;
    // What happened, in order: "open <url>" from the opener, "signal <line>" from the log.
    QStringList m_events;
    // Holds the opener that was in place before each case, so that cleanup can put it back.
    Workspace::UrlOpener m_savedOpener;
};

// A failed QVERIFY here stops the whole run, because every case needs the devserver. Analytics are
// pointed at the devserver before any view exists, so the signals a view sends reach its ingest.
void tst_accountview::initTestCase()
{
    QVERIFY(sandbox.isValid());
    QCoreApplication::setOrganizationName("Quenvale");
    QCoreApplication::setApplicationName("Quenvale");
    DevServerOptions options = TestSupport::quietDevServerOptions();
    options.resendIntervalSeconds = 0;
    m_server = TestSupport::startDevServer(options);
    QVERIFY(m_server);
    TestSupport::sendAnalyticsTo(*m_server);
    m_engine.addImportPath("qrc:/qt/qml");
}

// The opener records the fully encoded URL and returns true, so no mail program or browser starts.
// The observer keeps only telemetry lines and strips their prefix. Both write to m_events, so one
// expected list checks the order of signals and openings.
void tst_accountview::init()
{
    m_events.clear();
    m_savedOpener = Workspace::setUrlOpener([this](const QUrl &url) {
        m_events << "open " + url.toString(QUrl::FullyEncoded);
        return true;
    });
    Diagnostics::setObserver([this](const QString &line) {
        if (line.startsWith("📊 Telemetry: "))
            m_events << "signal " + line.mid(QString("📊 Telemetry: ").size());
    });
}

// The observer is removed first, so lines logged after the case ends no longer reach m_events.
void tst_accountview::cleanup()
{
    Diagnostics::setObserver(nullptr);
    Workspace::setUrlOpener(m_savedOpener);
}

// Each case gets a fresh service with an empty in-memory session store, so no session carries
// over. QVERIFY returns from its enclosing function, hence the lambda. A timeout after 20 seconds
// marks the case failed and still returns the service.
std::unique_ptr<SupabaseService> tst_accountview::startService()
{
    auto service = std::make_unique<SupabaseService>(
        BackendConfig{m_server->baseUrl(), m_server->options().apiKey},
        std::make_shared<MemorySessionStore>());
    QSignalSpy checked(service.get(), &SupabaseService::sessionCheckFinished);
    [&] { QVERIFY(checked.wait(20000)); }();
    return service;
}

// Initial properties are set before the view's bindings are first evaluated, so the view sees the
// service and a 600 by 500 size from the start. On failure the pointer is null and the component's
// errors go into the failure message.
std::unique_ptr<QObject> tst_accountview::loadView(SupabaseService *service)
{
    QQmlComponent component(&m_engine, QUrl("qrc:/qt/qml/Quenvale/AccountView.qml"));
    std::unique_ptr<QObject> view(component.createWithInitialProperties(
        {{"supabaseService", QVariant::fromValue(service)}, {"width", 600}, {"height", 500}}));
    [&] { QVERIFY2(view, qPrintable(component.errorString())); }();
    return view;
}

// findChild searches all descendants by objectName and gives null when none matches.
QQuickItem *tst_accountview::find(QObject *view, const char *name) const
{
    return view->findChild<QQuickItem *>(QString::fromLatin1(name));
}

// An empty variable leaves the environment untouched, so the first row sees the compiled-in
// address. "none" stands for no URL. Only an https feedback page is expected to be accepted.
void tst_accountview::links_data()
{
    QTest::addColumn<QByteArray>("variable");
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<QString>("url");
    QTest::newRow("compiled-in support address")
        << QByteArray() << QByteArray()
        << "mailto:" QUENVALE_SUPPORT_EMAIL "?subject=Quenvale%20Support";
    QTest::newRow("another support address")
        << QByteArray("QUENVALE_SUPPORT_EMAIL") << QByteArray("help@quenvale.example")
        << "mailto:help@quenvale.example?subject=Quenvale%20Support";
    // A query in the address would add a recipient or replace the message's text.
    QTest::newRow("address carrying fields")
        << QByteArray("QUENVALE_SUPPORT_EMAIL")
        << QByteArray("help@quenvale.example?cc=someone@else.example&body=hi") << "none";
    QTest::newRow("not an address")
        << QByteArray("QUENVALE_SUPPORT_EMAIL") << QByteArray("quenvale support") << "none";
    QTest::newRow("https feedback page") << QByteArray("QUENVALE_FEEDBACK_URL")
                                         << QByteArray("https://quenvale.example/feedback.html")
                                         << "https://quenvale.example/feedback.html";
    QTest::newRow("feedback page on a local file")
        << QByteArray("QUENVALE_FEEDBACK_URL") << QByteArray("file:///etc/passwd") << "none";
    QTest::newRow("feedback page over plain http elsewhere")
        << QByteArray("QUENVALE_FEEDBACK_URL")
        << QByteArray("http://quenvale.example/feedback.html") << "none";
    QTest::newRow("feedback page as script")
        << QByteArray("QUENVALE_FEEDBACK_URL") << QByteArray("javascript:alert(1)") << "none";
}

// The variable picks the function under test. Rows with no variable check the support mail URL.
// The fully encoded form shows the subject's space as %20.
void tst_accountview::links()
{
    QFETCH(QByteArray, variable);
    QFETCH(QByteArray, value);
    std::optional<ScopedEnvironment> environment;
    if (!variable.isEmpty())
        environment.emplace(variable.constData(), value);
    const std::optional<QUrl> url = variable == "QUENVALE_FEEDBACK_URL"
                                        ? AccountViewModel::feedbackUrl()
                                        : AccountViewModel::supportMailUrl();
    QTEST(url ? url->toString(QUrl::FullyEncoded) : QString("none"), "url");
}

// With a refused feedback page, the rate button is still expected to log its signal, but nothing
// is opened.
void tst_accountview::buttonsOpenTheirLinks_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QByteArray>("feedback");
    QTest::addColumn<QStringList>("events");
    const QString mail = "open mailto:" QUENVALE_SUPPORT_EMAIL "?subject=Quenvale%20Support";
    QTest::newRow("mail button") << "mailButton" << QByteArray() << QStringList{mail};
    QTest::newRow("rate us: the signal, then the page")
        << "rateButton" << QByteArray("https://quenvale.example/feedback.html")
        << QStringList{"signal help.opened ", "open https://quenvale.example/feedback.html"};
    QTest::newRow("rate us without a page still signals")
        << "rateButton" << QByteArray("file:///etc/passwd") << QStringList{"signal help.opened "};
}

// Invoking "clicked" emits the button's signal directly and runs its QML handlers without a mouse
// event. m_events is compared right after, so the signal line and the opening must happen within
// that call. For the rate button, the loop then polls for up to 10 seconds until the devserver has
// received the help.opened signal.
void tst_accountview::buttonsOpenTheirLinks()
{
    QFETCH(QString, button);
    QFETCH(QByteArray, feedback);
    std::optional<ScopedEnvironment> environment;
    if (!feedback.isEmpty())
        environment.emplace("QUENVALE_FEEDBACK_URL", feedback);
    auto service = startService();
    std::unique_ptr<QObject> view = loadView(service.get());
    QVERIFY(view);
    QQuickItem *item = find(view.get(), button.toLatin1().constData());
    QVERIFY(item);

    QVERIFY(QMetaObject::invokeMethod(item, "clicked"));

    QTEST(m_events, "events");
    if (button == "rateButton") {
        QTRY_VERIFY_WITH_TIMEOUT(
            [&] {
                for (const auto &received : m_server->routes<TelemetryRoutes>()->receivedSignals())
                    if (received.signal.value("type").toString() == "help.opened")
                        return true;
                return false;
            }(),
            10000);
    }
}

// The signed-out row's empty line and colour are never compared, because that case returns before
// reading them.
void tst_accountview::accountCardShowsTheUser_data()
{
    QTest::addColumn<QString>("user");
    QTest::addColumn<bool>("cardShown");
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("colour");
    QTest::newRow("signed out") << "none" << false << ""
                                << "";
    // Light appearance: primary text, and the system orange.
    QTest::newRow("with an address") << "jo@example.com" << true << "jo@example.com"
                                     << QColor::fromRgbF(0, 0, 0, 0.85).name(QColor::HexArgb);
    QTest::newRow("without an address") << "anonymous" << true << "No email"
                                        << "#ffff9500";
}

// There are three paths. "none" keeps the fresh service signed out. "anonymous" signs in through
// the client and then loads the user. An address goes through the one-time code, read from the
// devserver's outbox; an empty code makes the verification fail. The user is checked before the
// view loads, so a failure points at sign-in rather than at the view.
void tst_accountview::accountCardShowsTheUser()
{
    QFETCH(QString, user);
    QFETCH(bool, cardShown);
    auto service = startService();
    if (user == "anonymous") {
        QVERIFY(QCoro::waitFor(service->client().signInAnonymously()).has_value());
        QCoro::waitFor(service->loadCurrentUser());
    } else if (user != "none") {
        QVERIFY(QCoro::waitFor(service->sendOTP(user)).has_value());
        const QString code =
            m_server->routes<AuthRoutes>()->outbox().latestCode(user).value_or(QString());
        QVERIFY(QCoro::waitFor(service->verifyOTP(user, code)).has_value());
    }
    QCOMPARE(service->hasCurrentUser(), user != "none");

    std::unique_ptr<QObject> view = loadView(service.get());
    QVERIFY(view);
    QCOMPARE(find(view.get(), "accountCard")->isVisible(), cardShown);
    // Help is there for everyone.
    QVERIFY(find(view.get(), "mailButton")->isVisible());
    if (!cardShown)
        return;
    QQuickItem *email = find(view.get(), "accountEmail");
    QTEST(email->property("text").toString(), "line");
    QTEST(email->property("color").value<QColor>().name(QColor::HexArgb), "colour");
}

// Sign-out finishes asynchronously, so the test polls for up to 10 seconds until the user is gone.
// An empty m_events afterwards means no telemetry line and no opened URL during the whole case,
// sign-in included.
void tst_accountview::signOutBringsNoSignal()
{
    auto service = startService();
    const QString email = "kim@example.com";
    QVERIFY(QCoro::waitFor(service->sendOTP(email)).has_value());
    const QString code =
        m_server->routes<AuthRoutes>()->outbox().latestCode(email).value_or(QString());
    QVERIFY(QCoro::waitFor(service->verifyOTP(email, code)).has_value());
    std::unique_ptr<QObject> view = loadView(service.get());
    QVERIFY(view);
    QQuickItem *card = find(view.get(), "accountCard");
    QVERIFY(card->isVisible());

    QVERIFY(QMetaObject::invokeMethod(find(view.get(), "signOutButton"), "clicked"));

    QTRY_VERIFY_WITH_TIMEOUT(!service->hasCurrentUser(), 10000);
    QVERIFY(!card->isVisible());
    QCOMPARE(m_events, QStringList());
}

// Builds the application after initMain has run, then runs the private slots in order, with init
// and cleanup around each case.
QTEST_MAIN(tst_accountview)
#include "tst_accountview.moc"

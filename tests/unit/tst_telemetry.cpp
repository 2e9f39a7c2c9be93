// Usage signals end to end: the log lines, the ingest request, and what happens when it fails.
#include "accountviewmodel.h"
#include "devserver.h"
#include "diagnostics.h"
#include "telemetryclient.h"
#include "telemetryroutes.h"
#include "telemetryservice.h"
#include "testsupport.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QRegularExpression>
#include <QSettings>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QUuid>
#include <sys/stat.h>

using namespace std::chrono_literals;
using Delivery = TelemetryClient::Delivery;

namespace {

// Settings, cache files and the install identifier live here, never in the real home folder.
QTemporaryDir sandbox;

// One fixed app ID serves every client in this file; the configure log lines and each received
// signal are checked against it.
const QString appID = QStringLiteral("6F1C2D3E-4A5B-4C6D-8E9F-0A1B2C3D4E5F");

// The ingest endpoint of a DevServer on the given loopback port; configure accepts plain HTTP only
// for loopback hosts, so this address is usable.
QString ingestUrl(quint16 port)
{
    return QStringLiteral("http://127.0.0.1:%1/v2/").arg(port);
}

// Keeps each signal's type in order, so received batches compare as plain string lists; a signal
// without a type gives an empty string.
QStringList typesOf(const QList<QJsonObject> &signalList)
{
    QStringList types;
    for (const QJsonObject &signal : signalList)
        types << signal.value("type").toString();
    return types;
}

// The permission bits, as ls shows them.
int modeOf(const QString &path)
{
    // Zero-initialised, so no field is left undefined if stat fails.
    struct stat status {};
    // stat follows symbolic links; a missing path returns -1, which never equals 0600, so the
    // checks below fail instead of reading stale data.
    if (::stat(QFile::encodeName(path).constData(), &status) != 0)
        return -1;
    // Masking with 07777 keeps the permission, setuid, setgid and sticky bits and drops the
    // file-type bits: an owner read-write regular file reads 0600.
    return int(status.st_mode & 07777);
}

} // namespace

class tst_telemetry : public QObject {
    Q_OBJECT

public:
    // initMain runs before QTEST_MAIN creates the application, so the home folder and the standard
    // paths are redirected before any QSettings or path lookup; sandbox is a namespace-scope
    // object, so it already exists at this point.
    static void initMain()
    {
        TestSupport::pointHomeAt(sandbox.path());
        QStandardPaths::setTestModeEnabled(true);
    }

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void serviceLogsEveryCall_data();
    void serviceLogsEveryCall();
    void plainHttpOnlyOnLoopback_data();
    void plainHttpOnlyOnLoopback();
    void signalsArriveWithTheirFields();
    void answersDecideTheBatch_data();
    void answersDecideTheBatch();
    void backOffDoublesUpToItsCap();
    void keepsSignalsWhileOfflineAndDeliversLater();
    void unsentSignalsSurviveARestart();
    void uploadsAtMostOneHundredAtATime();
    void keepsAtMostTenThousand();
    void sharingOffSendsAndKeepsNothing();
    void heldSignalsWaitForTheChoice_data();
    void heldSignalsWaitForTheChoice();
    void filesAreTheOwnersAlone();

private:
    // The routes of the one server started in initTestCase; only valid after that slot has run.
    TelemetryRoutes *routes() const { return m_server->routes<TelemetryRoutes>(); }
    std::unique_ptr<TelemetryClient> makeClient(const QString &name, const QString &endpoint);
    QList<QJsonObject> receivedFrom(const QString &sessionID) const;

    // Started once and shared by every test; init clears what it recorded, so each test sees only
    // its own traffic.
    std::unique_ptr<DevServer> m_server;
    // Diagnostic lines collected by the observer that init installs; tests clear it before the
    // step whose output they check.
    QStringList m_lines;
};

void tst_telemetry::initTestCase()
{
    QVERIFY(sandbox.isValid());
    // A null server means it could not listen; every later test depends on it, so the case stops
    // here.
    m_server = TestSupport::startDevServer();
    QVERIFY(m_server);
    // The shared client (TelemetryService) reads its endpoint from here, as in development.
    qputenv("QUENVALE_ANALYTICS_URL", ingestUrl(m_server->port()).toUtf8());
}

void tst_telemetry::init()
{
    // Every test starts as a new installation would: sharing on.
    QSettings("Quenvale", "Quenvale").setValue(TelemetryClient::sharingKey, true);
    // Forgets the signals received so far and any forced status left by an earlier test, so the
    // next test's assertions on counts and answers start from zero.
    routes()->clear();
    routes()->setForcedStatus(std::nullopt);
    m_lines.clear();
    // The observer captures this, so cleanup must remove it before the test object is gone.
    Diagnostics::setObserver([this](const QString &line) { m_lines << line; });
}

void tst_telemetry::cleanup()
{
    Diagnostics::setObserver(nullptr);
}

std::unique_ptr<TelemetryClient> tst_telemetry::makeClient(const QString &name,
                                                           const QString &endpoint)
{
    // Each name has its own queue file in the sandbox, so tests do not load each other's saved
    // signals, except where a test reuses a name on purpose to act as a restart.
    auto client = std::make_unique<TelemetryClient>(sandbox.filePath(name + ".json"));
    // Short waits instead of 10 s ticks and minutes of back-off.
    client->setTiming(TelemetryClient::Timing{
        .flushInterval = 100ms, .firstRetry = 10ms, .longestRetry = 100ms, .requestTimeout = 10s});
    // configure returns std::expected; callers assume a working client, so a rejected endpoint
    // ends the whole run with the error's description.
    const std::expected<void, Error> configured = client->configure(appID, endpoint);
    if (!configured)
        qFatal("%s", qPrintable(configured.error().description));
    return client;
}

// All clients share one server, so the session ID is what picks out one client's signals; the
// order is the order the server recorded them in.
QList<QJsonObject> tst_telemetry::receivedFrom(const QString &sessionID) const
{
    QList<QJsonObject> found;
    for (const TelemetryRoutes::ReceivedSignal &received : routes()->receivedSignals()) {
        if (received.signal.value("sessionID").toString() == sessionID)
            found << received.signal;
    }
    return found;
}

void tst_telemetry::serviceLogsEveryCall_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<TelemetryService::Parameters>("parameters");
    QTest::addColumn<QString>("line");

    // With no parameters the name is still followed by a space and nothing else.
    QTest::newRow("no parameters: the line ends in a space")
        << "app.launched" << TelemetryService::Parameters() << "📊 Telemetry: app.launched ";
    QTest::newRow("one parameter")
        << "screen.viewed" << TelemetryService::Parameters{{"screen", "Uninstall"}}
        << "📊 Telemetry: screen.viewed - [\"screen\": \"Uninstall\"]";
    // Quotes inside a value are backslash-escaped in the line: the value Bad "code" is logged as
    // "Bad \"code\"".
    QTest::newRow("a quote inside a value stays readable")
        << "auth.signInFailed" << TelemetryService::Parameters{{"error", "Bad \"code\""}}
        << "📊 Telemetry: auth.signInFailed - [\"error\": \"Bad \\\"code\\\"\"]";
}

void tst_telemetry::serviceLogsEveryCall()
{
    QFETCH(QString, name);
    QFETCH(TelemetryService::Parameters, parameters);
    QFETCH(QString, line);

    TelemetryService::configure(appID);
    // The stand-in is plain http on loopback, and the line says so.
    const QStringList configureLines{"✅ TelemetryDeck configured (plain HTTP to this computer)",
                                     "📊 App ID: " + appID,
                                     "🔗 Base URL: " + ingestUrl(m_server->port())};
    // configure runs once per row and each call logs the same three lines again, because init
    // clears m_lines between rows.
    QCOMPARE(m_lines, configureLines);

    m_lines.clear();
    TelemetryService::send(name, parameters);
    // send writes exactly one line, whose format depends on the parameters.
    QCOMPARE(m_lines, QStringList{line});
    // Asked to upload at once: it arrives without waiting for the client's 10 s tick.
    const QString session = TelemetryClient::shared()->sessionID();
    // QTRY_ polls the condition and spins the event loop for up to 8000 ms, so delivery over the
    // socket can complete.
    QTRY_COMPARE_WITH_TIMEOUT(typesOf(receivedFrom(session)), QStringList{name}, 8000);
}

void tst_telemetry::plainHttpOnlyOnLoopback_data()
{
    QTest::addColumn<QString>("endpoint");
    QTest::addColumn<bool>("accepted");

    // https is accepted for any host; only plain http is limited to loopback.
    QTest::newRow("https to the service") << "https://nom.telemetrydeck.com/v2/" << true;
    QTest::newRow("http to 127.0.0.1") << "http://127.0.0.1:54321/v2/" << true;
    // Any 127.x.x.x address counts as loopback, not only 127.0.0.1.
    QTest::newRow("http to another loopback address") << "http://127.8.9.1:54321/v2/" << true;
    QTest::newRow("http to localhost") << "http://localhost:54321/v2/" << true;
    QTest::newRow("http to ::1") << "http://[::1]:54321/v2/" << true;
    QTest::newRow("http to the service") << "http://nom.telemetrydeck.com/v2/" << false;
    QTest::newRow("a host that only starts like loopback")
        << "http://127.0.0.1.nip.example/v2/" << false;
    QTest::newRow("another scheme") << "ftp://127.0.0.1/v2/" << false;
    QTest::newRow("not an address") << "nom telemetrydeck" << false;
}

void tst_telemetry::plainHttpOnlyOnLoopback()
{
    QFETCH(QString, endpoint);
    QFETCH(bool, accepted);
    // Nothing is sent: configuring alone never opens a connection.
    TelemetryClient client(sandbox.filePath("addresses.json"));
    const std::expected<void, Error> configured = client.configure(appID, endpoint);
    QCOMPARE(configured.has_value(), accepted);
    // A refused endpoint also leaves the client unconfigured, not half set up.
    QCOMPARE(client.isConfigured(), accepted);
}

void tst_telemetry::signalsArriveWithTheirFields()
{
    TelemetryService::configure(appID);
    TelemetryService::send("screen.viewed", {{"screen", "Clean"}});
    const QString session = TelemetryClient::shared()->sessionID();
    QTRY_COMPARE_WITH_TIMEOUT(receivedFrom(session).size(), 1, 8000);
    const QJsonObject signal = receivedFrom(session).first();

    QCOMPARE(signal.value("appID").toString(), appID);
    QCOMPARE(signal.value("type").toString(), "screen.viewed");
    // The session ID must parse as a UUID; QUuid::fromString gives a null UUID for anything else.
    QVERIFY(!QUuid::fromString(signal.value("sessionID").toString()).isNull());
#ifdef NDEBUG
    // isTestMode is sent as the string "false" or "true", not a JSON boolean, and follows NDEBUG.
    QCOMPARE(signal.value("isTestMode").toString(), "false");
#else
    QCOMPARE(signal.value("isTestMode").toString(), "true");
#endif

    // Pseudonymous: the hash of the random install identifier, never the identifier itself.
    const QString installId =
        QSettings("Quenvale", "Quenvale").value(TelemetryClient::installIdKey).toString();
    // The install identifier already exists in the settings once the first signal has gone.
    QVERIFY(!installId.isEmpty());
    const QString clientUser = signal.value("clientUser").toString();
    // clientUser is the SHA-256 of the identifier's UTF-8 bytes as lowercase hex; the pattern
    // below pins it to exactly 64 such characters.
    QCOMPARE(clientUser,
             QString::fromLatin1(
                 QCryptographicHash::hash(installId.toUtf8(), QCryptographicHash::Sha256).toHex()));
    QVERIFY(QRegularExpression("^[0-9a-f]{64}$").match(clientUser).hasMatch());

    // The parameters and the service's default keys, nothing else: no room for personal data.
    QJsonObject payload = signal.value("payload").toObject();
    // take() removes the three version keys, whose values depend on the host, so what is left can
    // be compared whole; any extra key would fail that comparison.
    const QString systemVersion = payload.take("TelemetryDeck.Device.systemVersion").toString();
    const QString major = payload.take("TelemetryDeck.Device.systemMajorVersion").toString();
    const QString majorMinor =
        payload.take("TelemetryDeck.Device.systemMajorMinorVersion").toString();
#ifdef NDEBUG
    const QString debug = "false";
#else
    const QString debug = "true";
#endif
#ifdef Q_OS_MACOS
    const QString platform = "macOS";
#else
    const QString platform = "Linux";
#endif
    // QUENVALE_VERSION is a build-time definition; the version, the build number and the SDK
    // version all carry it.
    const QString version = QUENVALE_VERSION;
    const QJsonObject expected{
        {"screen", "Clean"},
        {"TelemetryDeck.AppInfo.version", version},
        {"TelemetryDeck.AppInfo.buildNumber", version},
        {"TelemetryDeck.AppInfo.versionAndBuildNumber", version + " " + version},
        {"TelemetryDeck.Device.operatingSystem", platform},
        {"TelemetryDeck.Device.platform", platform},
        {"TelemetryDeck.Device.architecture", QSysInfo::currentCpuArchitecture()},
        {"TelemetryDeck.RunContext.isDebug", debug},
        {"TelemetryDeck.RunContext.isSimulator", "false"},
        {"TelemetryDeck.RunContext.isAppStore", "false"},
        {"TelemetryDeck.RunContext.isTestFlight", "false"},
        {"TelemetryDeck.RunContext.language", "en"},
        {"TelemetryDeck.SDK.name", "QuenvaleTelemetry"},
        {"TelemetryDeck.SDK.version", version},
        {"TelemetryDeck.SDK.nameAndVersion", "QuenvaleTelemetry " + version},
    };
    QCOMPARE(payload, expected);

    // The platform and the full version, as "macOS 14.5.0", never a bare "12"; the shorter
    // forms are its first parts.
    const QRegularExpressionMatch parts =
        QRegularExpression("^" + platform + R"( ((\d+)\.\d+)\.\d+$)").match(systemVersion);
    // For "Linux 6.1.0" the pattern gives captured(1) = "6.1" for the major-minor key and
    // captured(2) = "6" for the major key; a bare "6" would not match.
    QVERIFY2(parts.hasMatch(), qPrintable(systemVersion));
    QCOMPARE(major, parts.captured(2));
    QCOMPARE(majorMinor, parts.captured(1));
#ifndef Q_OS_MACOS
    // The running kernel's version ("6.1.0-18-amd64" gives "6.1.0").
    QVERIFY2(QSysInfo::kernelVersion().startsWith(major + "."), qPrintable(systemVersion));
#endif

    // The next launch is the same installation in a new session.
    const auto relaunched = makeClient("relaunched", ingestUrl(m_server->port()));
    // The install identifier lives in the shared settings, so a new client keeps the same
    // clientUser but starts its own session.
    QCOMPARE(relaunched->clientUser(), clientUser);
    QVERIFY(relaunched->sessionID() != signal.value("sessionID").toString());

    // Tests read the signals back over HTTP too, and namespaced ingest keeps its namespace.
    const auto namespaced =
        makeClient("namespaced", m_server->baseUrl().toString() + "/v2/namespace/quenvale/");
    namespaced->send("app.launched", {});
    // requestImmediateUpload skips the 100 ms flush interval.
    namespaced->requestImmediateUpload();
    QTRY_COMPARE_WITH_TIMEOUT(receivedFrom(namespaced->sessionID()).size(), 1, 8000);
    QNetworkAccessManager network;
    QNetworkReply *reply =
        network.get(QNetworkRequest(m_server->baseUrl().resolved(QUrl("/v2/received"))));
    QSignalSpy finished(reply, &QNetworkReply::finished);
    // wait() spins the event loop until the reply finishes or 8 s pass.
    QVERIFY(finished.wait(8000));
    const QJsonArray listed = QJsonDocument::fromJson(reply->readAll()).array();
    // Two entries: the shared service's signal from earlier in this test, then the namespaced
    // client's, so index 1 is the namespaced one.
    QCOMPARE(listed.size(), 2);
    QCOMPARE(listed.at(1).toObject().value("namespace").toString(), "quenvale");
    reply->deleteLater();
}

void tst_telemetry::answersDecideTheBatch_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<Delivery>("expected");

    // Client errors and the two 5xx codes for unsupported requests drop the batch, because sending
    // it again cannot succeed.
    for (int status : {400, 401, 403, 404, 413, 422, 501, 505})
        QTest::addRow("%d drops", status) << status << Delivery::Dropped;
    // Timeouts, rate limits and passing server errors keep the batch for a later retry.
    for (int status : {408, 429, 500, 502, 503})
        QTest::addRow("%d keeps", status) << status << Delivery::Kept;
}

void tst_telemetry::answersDecideTheBatch()
{
    QFETCH(int, status);
    QFETCH(Delivery, expected);

    // The forced status answers every ingest request until it is cleared.
    routes()->setForcedStatus(status);
    const auto client = makeClient("answers", ingestUrl(m_server->port()));
    QSignalSpy finished(client.get(), &TelemetryClient::uploadFinished);
    client->send("app.launched", {});
    client->requestImmediateUpload();
    QVERIFY(finished.wait(8000));
    // uploadFinished carries the outcome first and the HTTP status second.
    QCOMPARE(finished.first().at(0).value<Delivery>(), expected);
    QCOMPARE(finished.first().at(1).toInt(), status);

    if (expected == Delivery::Dropped) {
        QVERIFY(client->queuedSignals().isEmpty());
        // A dropped batch leaves no retry pending, so the wait is back to 0.
        QCOMPARE(client->retryWait(), 0ms);
        return;
    }
    // Kept: still queued, tried again later, and delivered once the service is back.
    QCOMPARE(client->queuedSignals().size(), 1);
    QVERIFY(client->retryWait() > 0ms);
    // Clearing the forced status lets the next retry through, which the QTRY below waits for.
    routes()->setForcedStatus(std::nullopt);
    QTRY_COMPARE_WITH_TIMEOUT(receivedFrom(client->sessionID()).size(), 1, 8000);
    QTRY_VERIFY_WITH_TIMEOUT(client->queuedSignals().isEmpty(), 8000);
}

void tst_telemetry::backOffDoublesUpToItsCap()
{
    routes()->setForcedStatus(503);
    auto client = std::make_unique<TelemetryClient>(sandbox.filePath("backoff.json"));
    // A one-hour flush interval leaves the retries as the only thing that starts an upload here.
    client->setTiming(TelemetryClient::Timing{
        .flushInterval = 1h, .firstRetry = 10ms, .longestRetry = 40ms, .requestTimeout = 10s});
    QVERIFY(client->configure(appID, ingestUrl(m_server->port())));
    QList<std::chrono::milliseconds> waits;
    connect(client.get(), &TelemetryClient::uploadFinished, this,
            [&waits, &client] { waits << client->retryWait(); });
    client->send("app.launched", {});
    client->requestImmediateUpload();
    QTRY_VERIFY_WITH_TIMEOUT(waits.size() >= 5, 8000);
    // Each failure doubles the wait: 10, 20, 40 ms, then it stays at longestRetry, 40 ms, instead
    // of going on to 80.
    QCOMPARE(waits.mid(0, 5), (QList<std::chrono::milliseconds>{10ms, 20ms, 40ms, 40ms, 40ms}));

    // Success ends the back-off.
    routes()->setForcedStatus(std::nullopt);
    QTRY_COMPARE_WITH_TIMEOUT(receivedFrom(client->sessionID()).size(), 1, 8000);
    // A successful upload resets the wait to 0.
    QCOMPARE(client->retryWait(), 0ms);
}

void tst_telemetry::keepsSignalsWhileOfflineAndDeliversLater()
{
    // A loopback port nothing listens on, or 0 if none could be found.
    const quint16 port = TestSupport::deadLoopbackPort();
    QVERIFY(port != 0);
    const auto client = makeClient("offline", ingestUrl(port));
    QSignalSpy finished(client.get(), &TelemetryClient::uploadFinished);
    for (const QString &type : {"app.launched", "app.becameActive", "screen.viewed"})
        client->send(type, {});
    client->requestImmediateUpload();
    QVERIFY(finished.wait(8000));
    // A refused connection has no HTTP answer at all, and the batch is kept.
    QCOMPARE(finished.first().at(0).value<Delivery>(), Delivery::Kept);
    QCOMPARE(client->queuedSignals().size(), 3);

    // The network comes back: the same address answers again.
    DevServerOptions options = TestSupport::quietDevServerOptions();
    // The same port means the client's configured endpoint reaches the new server without
    // configuring again; its scheduled retries find it.
    options.port = port;
    DevServer back(options);
    QVERIFY(back.listen());
    TelemetryRoutes *backRoutes = back.routes<TelemetryRoutes>();
    QTRY_COMPARE_WITH_TIMEOUT(backRoutes->receivedSignals().size(), 3, 8000);
    QList<QJsonObject> delivered;
    for (const TelemetryRoutes::ReceivedSignal &received : backRoutes->receivedSignals())
        delivered << received.signal;
    // The kept signals arrive in the order they were sent.
    QCOMPARE(typesOf(delivered),
             QStringList({"app.launched", "app.becameActive", "screen.viewed"}));
    QTRY_VERIFY_WITH_TIMEOUT(client->queuedSignals().isEmpty(), 8000);
}

void tst_telemetry::unsentSignalsSurviveARestart()
{
    const QString cacheFile = sandbox.filePath("restart.json");
    QString firstSession;
    {
        // The first run quits while its upload hangs: the batch under way is saved too.
        TestSupport::SilentServer silent;
        // Declared after the silent server, so the client is destroyed first when the block ends
        // and saves its queue while the upload still hangs.
        auto first = std::make_unique<TelemetryClient>(cacheFile);
        QVERIFY(first->configure(appID, ingestUrl(silent.serverPort())));
        firstSession = first->sessionID();
        first->send("app.launched", {});
        first->send("app.willTerminate", {});
        first->requestImmediateUpload();
        // The silent server records what arrives but never answers, so the batch stays in flight
        // when the client is destroyed.
        QTRY_VERIFY_WITH_TIMEOUT(silent.received.contains("app.willTerminate"), 8000);
    }
    QVERIFY(QFile::exists(cacheFile));

    const auto second = std::make_unique<TelemetryClient>(cacheFile);
    QVERIFY(second->configure(appID, ingestUrl(m_server->port())));
    // Read back into memory; it is written again only if something is left at quit.
    QVERIFY(!QFile::exists(cacheFile));
    second->send("app.launched", {});
    second->requestImmediateUpload();

    QTRY_COMPARE_WITH_TIMEOUT(receivedFrom(second->sessionID()).size(), 1, 8000);
    // Restored signals keep their original session ID, so the first run's two signals are found
    // under firstSession.
    QTRY_COMPARE_WITH_TIMEOUT(typesOf(receivedFrom(firstSession)),
                              QStringList({"app.launched", "app.willTerminate"}), 8000);
}

void tst_telemetry::uploadsAtMostOneHundredAtATime()
{
    const auto client = makeClient("batches", ingestUrl(m_server->port()));
    for (int i = 0; i < 250; ++i)
        client->send(QStringLiteral("bulk.signal%1").arg(i), {});
    client->requestImmediateUpload();
    QTRY_COMPARE_WITH_TIMEOUT(receivedFrom(client->sessionID()).size(), 250, 8000);
    // 250 signals leave as batches of 100, 100 and 50, in order, so the last one received is
    // number 249.
    QCOMPARE(routes()->acceptedBatchSizes(), (QList<int>{100, 100, 50}));
    QCOMPARE(typesOf(receivedFrom(client->sessionID())).last(), "bulk.signal249");
}

void tst_telemetry::keepsAtMostTenThousand()
{
    // Nothing listens on that port, so no signal leaves and the cap is all that limits the queue.
    const auto client = makeClient("full", ingestUrl(TestSupport::deadLoopbackPort()));
    for (int i = 0; i < 10'050; ++i)
        client->send(QStringLiteral("bulk.signal%1").arg(i), {});
    const QList<QJsonObject> queued = client->queuedSignals();
    // 10,050 sent and 10,000 kept: the 50 oldest, numbers 0 to 49, were dropped, so the queue
    // starts at 50.
    QCOMPARE(queued.size(), 10'000);
    // The oldest made room.
    QCOMPARE(queued.first().value("type").toString(), "bulk.signal50");
    QCOMPARE(queued.last().value("type").toString(), "bulk.signal10049");
}

void tst_telemetry::sharingOffSendsAndKeepsNothing()
{
    const QString cacheFile = sandbox.filePath("sharing.json");
    TestSupport::SilentServer silent;
    auto client = std::make_unique<TelemetryClient>(cacheFile);
    // init set sharing on, as for a new installation.
    QVERIFY(client->isSharingAllowed());
    QVERIFY(client->configure(appID, ingestUrl(silent.serverPort())));
    QSignalSpy finished(client.get(), &TelemetryClient::uploadFinished);

    // One batch hangs on its way, one signal waits behind it, and both are on disk.
    client->send("hung.signal", {});
    client->requestImmediateUpload();
    QTRY_VERIFY_WITH_TIMEOUT(silent.received.contains("hung.signal"), 8000);
    client->send("waiting.signal", {});
    // saveQueue writes the waiting signal and the one still in flight.
    client->saveQueue();
    QVERIFY(QFile::exists(cacheFile));

    // Turning sharing off stores the choice in the settings, empties the queue and deletes the
    // file, all at once.
    client->setSharingAllowed(false);
    QVERIFY(!client->isSharingAllowed());
    QCOMPARE(QSettings("Quenvale", "Quenvale").value(TelemetryClient::sharingKey).toBool(), false);
    QVERIFY(client->queuedSignals().isEmpty());
    QVERIFY(!QFile::exists(cacheFile));

    // From now on nothing is queued, saved, sent or logged.
    m_lines.clear();
    client->send("off.signal", {});
    client->requestImmediateUpload();
    QVERIFY(client->queuedSignals().isEmpty());
    client->saveQueue();
    QVERIFY(!QFile::exists(cacheFile));
    QVERIFY(m_lines.isEmpty());
    // The cancelled upload is not put back either.
    QVERIFY(client->queuedSignals().isEmpty());
    // The hung upload is cancelled without an uploadFinished signal.
    QCOMPARE(finished.size(), 0);

    // The choice outlives the run: the next launch starts with sharing off and keeps nothing,
    // not even a file an older run left behind.
    client.reset();
    QVERIFY(!QFile::exists(cacheFile));
    QFile leftover(cacheFile);
    QVERIFY(leftover.open(QIODevice::WriteOnly));
    // A queue file as an older run might have left it behind.
    leftover.write(R"([{"appID":"x","type":"old.signal"}])");
    leftover.close();
    // The same name as the client above, so it reads sharing.json and the stored choice, which is
    // still off.
    const auto relaunched = makeClient("sharing", ingestUrl(m_server->port()));
    QVERIFY(!relaunched->isSharingAllowed());
    QVERIFY(!QFile::exists(cacheFile));
    relaunched->send("off.signal", {});
    QVERIFY(relaunched->queuedSignals().isEmpty());

    // On again: new signals flow as before.
    relaunched->setSharingAllowed(true);
    relaunched->send("back.on", {});
    relaunched->requestImmediateUpload();
    QTRY_COMPARE_WITH_TIMEOUT(typesOf(receivedFrom(relaunched->sessionID())),
                              QStringList{"back.on"}, 8000);
    // Signals sent while sharing was off never reached any server.
    QVERIFY(!silent.received.contains("off.signal"));

    // The account tab's switch drives the application's own client the same way.
    TelemetryService::configure(appID);
    // The account view model's switch reads and writes the shared client's choice.
    AccountViewModel account;
    QSignalSpy changed(&account, &AccountViewModel::shareUsageDataChanged);
    QVERIFY(account.shareUsageData());
    account.setShareUsageData(false);
    // shareUsageDataChanged fires once for each real change, so the count goes 1, then 2.
    QCOMPARE(changed.size(), 1);
    QVERIFY(!TelemetryService::isSharingAllowed());
    m_lines.clear();
    TelemetryService::send("off.signal");
    QVERIFY(m_lines.isEmpty());
    QVERIFY(TelemetryClient::shared()->queuedSignals().isEmpty());
    account.setShareUsageData(true);
    QCOMPARE(changed.size(), 2);
    QVERIFY(TelemetryService::isSharingAllowed());
}

void tst_telemetry::heldSignalsWaitForTheChoice_data()
{
    QTest::addColumn<bool>("quitWhileWaiting"); // the first run ends before the choice
    QTest::addColumn<bool>("share");            // the choice, once made
    QTest::newRow("shared") << false << true;
    QTest::newRow("turned off") << false << false;
    QTest::newRow("quit while waiting, then shared") << true << true;
    QTest::newRow("quit while waiting, then turned off") << true << false;
}

void tst_telemetry::heldSignalsWaitForTheChoice()
{
    QFETCH(bool, quitWhileWaiting);
    QFETCH(bool, share);
    const QString cacheFile = sandbox.filePath("held.json");
    // All four rows use held.json, so a file left by an earlier row is removed first.
    QFile::remove(cacheFile);
    auto client = makeClient("held", ingestUrl(m_server->port()));
    const QString firstSession = client->sessionID();
    // While held, ticks and upload requests leave the queue untouched.
    client->holdUploads();
    client->send("app.launched", {});
    client->send("app.becameActive", {});
    client->requestImmediateUpload();
    // Ticks and requests come and go; the signals stay here.
    QTest::qWait(300);
    QCOMPARE(routes()->receivedSignals().size(), 0);
    QCOMPARE(client->queuedSignals().size(), 2);

    if (quitWhileWaiting) {
        // The next start is a first run still: it waits again, with what the last one kept.
        client.reset();
        // Destroying a held client saves its queue to the file.
        QVERIFY(QFile::exists(cacheFile));
        client = std::make_unique<TelemetryClient>(cacheFile);
        // The new client starts held too, and the two restored signals wait again.
        client->holdUploads();
        QVERIFY(client->configure(appID, ingestUrl(m_server->port())));
        client->requestImmediateUpload();
        QTest::qWait(300);
        QCOMPARE(routes()->receivedSignals().size(), 0);
        QCOMPARE(client->queuedSignals().size(), 2);
    }

    // The choice is made before the release, so a release after a refusal has nothing left to
    // send.
    client->setSharingAllowed(share);
    client->releaseUploads();
    if (share) {
        QTRY_COMPARE_WITH_TIMEOUT(typesOf(receivedFrom(firstSession)),
                                  QStringList({"app.launched", "app.becameActive"}), 8000);
        return;
    }
    // Dropped, not delayed: with sharing on again only what comes next leaves.
    QVERIFY(client->queuedSignals().isEmpty());
    QVERIFY(!QFile::exists(cacheFile));
    client->setSharingAllowed(true);
    client->send("probe.afterwards", {});
    client->requestImmediateUpload();
    // Only the new probe arrives; the signals dropped earlier never do.
    QTRY_COMPARE_WITH_TIMEOUT(routes()->receivedSignals().size(), 1, 8000);
    QCOMPARE(routes()->receivedSignals().first().signal.value("type").toString(),
             "probe.afterwards");
}

void tst_telemetry::filesAreTheOwnersAlone()
{
    // The settings file: narrowed when the client starts, and it stays so when others save.
    const QString settingsFile = QSettings("Quenvale", "Quenvale").fileName();
    QVERIFY(QFile::exists(settingsFile));
    // The file is first widened to 0644, so reading 0600 below proves the client narrowed it.
    QVERIFY(QFile::setPermissions(settingsFile, QFile::ReadOwner | QFile::WriteOwner |
                                                    QFile::ReadGroup | QFile::ReadOther));
    const auto client = makeClient("modes", ingestUrl(TestSupport::deadLoopbackPort()));
    QCOMPARE(modeOf(settingsFile), 0600);
    {
        QSettings settings("Quenvale", "Quenvale");
        // Another QSettings writer saves the file again; the mode must still be 0600 afterwards.
        settings.setValue("someOtherChoice", QUuid::createUuid().toString());
    }
    QCOMPARE(modeOf(settingsFile), 0600);

    // The queue file, created owner-only whatever the process's default mode.
    const QString cacheFile = sandbox.filePath("modes.json");
    client->send("app.launched", {});
    client->saveQueue();
    QVERIFY(QFile::exists(cacheFile));
    // The queue file is created owner-only whatever the process's default mode.
    QCOMPARE(modeOf(cacheFile), 0600);
}

// QTEST_MAIN calls initMain before it creates the application, then runs the slots.
QTEST_MAIN(tst_telemetry)
#include "tst_telemetry.moc"

// The account client: readable errors, safe configuration, and session renewal against the
// devserver.
#include "authclient.h"
#include "autherror.h"
#include "authroutes.h"
#include "devserver.h"
#include "memorysessionstore.h"
#include "testsupport.h"

#include <QTest>
#include <qcoro/qcorotask.h>

// Tests for the account client. Every test gets a fresh devserver, and every client is built from
// a config that points at that server, so no state carries over between tests except the process
// environment.
class tst_authclient : public QObject {
    Q_OBJECT

private slots:
    // Starts a new devserver and builds the shared config from its address and API key. If the
    // server fails to start, QVERIFY stops the test before any client is made.
    void init();
    // Destroys the server after each test, so the next init starts from a clean backend with
    // default options.
    void cleanup();

    void errorDescriptionIsTheServersMessage_data();
    void errorDescriptionIsTheServersMessage();
    void plainHttpIsRefusedBeyondLoopback_data();
    void plainHttpIsRefusedBeyondLoopback();
    void storageKeyNamesTheProject_data();
    void storageKeyNamesTheProject();
    void environmentOverridesCompiledInConfiguration();
    void sessionIsRenewedWhenLessThanAMinuteRemains_data();
    void sessionIsRenewedWhenLessThanAMinuteRemains();
    void concurrentReadersShareOneRenewal();
    void refusedRenewalForgetsTheSessionButNetworkFailureKeepsIt();

private:
    std::unique_ptr<AuthClient> newClient(std::shared_ptr<SessionStore> store);
    void signIn(AuthClient &client, const QString &email);
    QString storedValue(const std::shared_ptr<MemorySessionStore> &store);

    // Replaced on each init, so the server options set by one test never reach another.
    std::unique_ptr<DevServer> m_server;
    // Copied into every client that newClient makes, and its storageKey is where each store keeps
    // the session.
    BackendConfig m_config;
};

void tst_authclient::init()
{
    m_server = TestSupport::startDevServer();
    QVERIFY(m_server);
    m_config = BackendConfig{m_server->baseUrl(), m_server->options().apiKey};
}

void tst_authclient::cleanup()
{
    m_server.reset();
}

// The store is passed in so a test can read or copy what the client persisted.
std::unique_ptr<AuthClient> tst_authclient::newClient(std::shared_ptr<SessionStore> store)
{
    return std::make_unique<AuthClient>(m_config, std::move(store));
}

// Runs the full one-time-code sign-in. It asks for a code, reads it from the server's outbox and
// then verifies it. A failed QVERIFY here returns only from this helper, though QTest still
// records the failure against the test.
void tst_authclient::signIn(AuthClient &client, const QString &email)
{
    QVERIFY(QCoro::waitFor(client.signInWithOTP(email)).has_value());
    // If no code was sent, this falls back to an empty string. verifyOTP then still runs, so the
    // failure shows up in QVERIFY2 with the server's own description.
    const QString code =
        m_server->routes<AuthRoutes>()->outbox().latestCode(email).value_or(QString());
    const auto verified = QCoro::waitFor(client.verifyOTP(email, code));
    // The ternary means error() is only called on a failed result.
    QVERIFY2(verified.has_value(), qPrintable(verified ? QString() : verified.error().description));
    QVERIFY(verified->session.has_value());
}

// A missing entry becomes an empty string. The tests use that empty value to mean "signed out".
QString tst_authclient::storedValue(const std::shared_ptr<MemorySessionStore> &store)
{
    return QCoro::waitFor(store->read(m_config.storageKey())).value_or(QString());
}

// The rows fix the lookup order msg, then message, then error_description, then error, and blank
// values are skipped. A body that is not JSON, or has none of those fields, gets the fixed
// sentence with the HTTP status.
void tst_authclient::errorDescriptionIsTheServersMessage_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("description");
    QTest::newRow("original shape")
        << QByteArray(R"({"code":429,"error_code":"over_email_send_rate_limit","msg":"Wait"})")
        << QStringLiteral("Wait");
    QTest::newRow("newer shape")
        << QByteArray(R"({"code":"otp_expired","message":"Token has expired or is invalid"})")
        << QStringLiteral("Token has expired or is invalid");
    QTest::newRow("OAuth shape")
        << QByteArray(R"({"error":"invalid_grant","error_description":"Refresh token revoked"})")
        << QStringLiteral("Refresh token revoked");
    QTest::newRow("OAuth code only")
        << QByteArray(R"({"error":"invalid_request"})") << QStringLiteral("invalid_request");
    QTest::newRow("msg before message")
        << QByteArray(R"({"message":"second","msg":"first"})") << QStringLiteral("first");
    QTest::newRow("message before error_description")
        << QByteArray(R"({"error_description":"third","message":"second","error":"fourth"})")
        << QStringLiteral("second");
    QTest::newRow("blank msg skipped")
        << QByteArray(R"({"msg":"  ","message":"second"})") << QStringLiteral("second");
    QTest::newRow("not JSON")
        << QByteArray("<html><body>502 Bad Gateway</body></html>")
        << QStringLiteral("The account server could not complete the request (HTTP status 502).");
    QTest::newRow("no message field")
        << QByteArray(R"({"code":502,"detail":{"trace":"x"}})")
        << QStringLiteral("The account server could not complete the request (HTTP status 502).");
}

void tst_authclient::errorDescriptionIsTheServersMessage()
{
    QFETCH(QByteArray, body);
    QFETCH(QString, description);
    // The status is always 502, so both fallback rows expect "502". Every row must land in the
    // backend domain.
    const Error error = AuthError::fromHttp(502, body);
    QCOMPARE(error.description, description);
    QCOMPARE(error.domain, AuthError::backendDomain);
}

void tst_authclient::plainHttpIsRefusedBeyondLoopback_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<bool>("refused");
    QTest::newRow("https anywhere")
        << QStringLiteral("https://abcdefghijklmnopqrst.supabase.co") << false;
    QTest::newRow("http to 127.0.0.1") << QStringLiteral("http://127.0.0.1:54321") << false;
    QTest::newRow("http to localhost") << QStringLiteral("http://localhost:54321") << false;
    QTest::newRow("http to ::1") << QStringLiteral("http://[::1]:54321") << false;
    QTest::newRow("http to a name") << QStringLiteral("http://example.com") << true;
    QTest::newRow("http to a LAN address") << QStringLiteral("http://192.168.1.20:54321") << true;
    QTest::newRow("not a web address") << QStringLiteral("ftp://example.com") << true;
}

void tst_authclient::plainHttpIsRefusedBeyondLoopback()
{
    QFETCH(QString, url);
    QFETCH(bool, refused);
    const BackendConfig config{QUrl(url), QStringLiteral("key")};
    QCOMPARE(config.problem().has_value(), refused);
    // Accepted configs end here, because sending a request would reach real hosts.
    if (!refused)
        return;
    // Refused before any traffic: the call fails with the configuration's own sentence.
    AuthClient client(config, std::make_shared<MemorySessionStore>());
    const auto sent = QCoro::waitFor(client.signInWithOTP(QStringLiteral("a@example.com")));
    QVERIFY(!sent);
    // The failure is the config's own problem value, unchanged, and its text must quote the
    // rejected URL.
    QCOMPARE(sent.error(), *config.problem());
    QVERIFY(sent.error().description.contains(url));
}

void tst_authclient::storageKeyNamesTheProject_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("key");
    QTest::newRow("hosted project") << QStringLiteral("https://abcdefghijklmnopqrst.supabase.co")
                                    << QStringLiteral("sb-abcdefghijklmnopqrst-auth-token");
    QTest::newRow("loopback address")
        << QStringLiteral("http://127.0.0.1:54321") << QStringLiteral("sb-127-auth-token");
    QTest::newRow("localhost") << QStringLiteral("http://localhost:54321/")
                               << QStringLiteral("sb-localhost-auth-token");
}

void tst_authclient::storageKeyNamesTheProject()
{
    QFETCH(QString, url);
    QFETCH(QString, key);
    // An empty API key is enough, because the key depends only on the URL.
    QCOMPARE((BackendConfig{QUrl(url), QString()}.storageKey()), key);
}

// Clears both variables first, so the compiled-in macros are compared without any leftover from
// the environment.
void tst_authclient::environmentOverridesCompiledInConfiguration()
{
    qunsetenv("QUENVALE_BACKEND_URL");
    qunsetenv("QUENVALE_BACKEND_API_KEY");
    QCOMPARE(BackendConfig::compiledIn().baseUrl, QUrl(QStringLiteral(QUENVALE_BACKEND_URL)));
    QCOMPARE(BackendConfig::compiledIn().apiKey, QStringLiteral(QUENVALE_BACKEND_API_KEY));

    qputenv("QUENVALE_BACKEND_URL", "https://override.example.org");
    qputenv("QUENVALE_BACKEND_API_KEY", "override-key");
    // The variables are unset again before the comparisons. A failing QCOMPARE returns at once,
    // and the override would otherwise stay set for later tests.
    const BackendConfig overridden = BackendConfig::compiledIn();
    qunsetenv("QUENVALE_BACKEND_URL");
    qunsetenv("QUENVALE_BACKEND_API_KEY");
    QCOMPARE(overridden.baseUrl, QUrl(QStringLiteral("https://override.example.org")));
    QCOMPARE(overridden.apiKey, QStringLiteral("override-key"));
}

// 0 and 59 seconds fall under the one-minute margin and must renew. 3600 seconds must not.
void tst_authclient::sessionIsRenewedWhenLessThanAMinuteRemains_data()
{
    QTest::addColumn<int>("lifetime");
    QTest::addColumn<bool>("renewed");
    QTest::newRow("expired") << 0 << true;
    QTest::newRow("59 s left") << 59 << true;
    QTest::newRow("an hour left") << 3600 << false;
}

void tst_authclient::sessionIsRenewedWhenLessThanAMinuteRemains()
{
    QFETCH(int, lifetime);
    QFETCH(bool, renewed);
    // Set before sign-in, so the session that gets stored carries this lifetime.
    m_server->options().tokenLifetimeSeconds = lifetime;
    auto store = std::make_shared<MemorySessionStore>();
    auto client = newClient(store);
    signIn(*client, QStringLiteral("ann@example.com"));
    // A snapshot of the stored session, taken before session() has any chance to renew it.
    const AuthSession before = *AuthSession::fromStoredForm(storedValue(store));

    // Renewals from here on get a long lifetime, so the renewed session is usable.
    m_server->options().tokenLifetimeSeconds = 3600;
    const auto session = QCoro::waitFor(client->session());
    QVERIFY2(session.has_value(), qPrintable(session ? QString() : session.error().description));
    // Renewal is detected only through a changed refresh token. For the "an hour left" row the
    // token must stay the same.
    QCOMPARE(session->refreshToken != before.refreshToken, renewed);
    QCOMPARE(session->user.email, QStringLiteral("ann@example.com"));
    // What was handed out is what is stored, and the backend accepts it.
    QCOMPARE(AuthSession::fromStoredForm(storedValue(store))->refreshToken, session->refreshToken);
    // user() asks the backend with the current session. A matching id shows the renewed token
    // still belongs to the same account.
    const auto user = QCoro::waitFor(client->user());
    QVERIFY2(user.has_value(), qPrintable(user ? QString() : user.error().description));
    QCOMPARE(user->id, before.user.id);
}

void tst_authclient::concurrentReadersShareOneRenewal()
{
    // 30 seconds is under the renewal margin, so both reads below find a session that needs
    // renewing.
    m_server->options().tokenLifetimeSeconds = 30;
    auto store = std::make_shared<MemorySessionStore>();
    auto client = newClient(store);
    signIn(*client, QStringLiteral("bob@example.com"));
    m_server->options().tokenLifetimeSeconds = 3600;

    // Two reads at once, as when a screen loads the user while the service checks the session.
    // Renewing twice would replay a used refresh token, and the backend ends the session then.
    auto first = client->session();
    auto second = client->session();
    const auto a = QCoro::waitFor(first);
    const auto b = QCoro::waitFor(second);
    QVERIFY2(a.has_value(), qPrintable(a ? QString() : a.error().description));
    QVERIFY2(b.has_value(), qPrintable(b ? QString() : b.error().description));
    // Equal refresh tokens mean both readers got the result of a single renewal.
    QCOMPARE(a->refreshToken, b->refreshToken);
    // If a used token had been replayed, this call would fail.
    QVERIFY(QCoro::waitFor(client->user()).has_value());
}

void tst_authclient::refusedRenewalForgetsTheSessionButNetworkFailureKeepsIt()
{
    // The short lifetime makes the copy need a renewal when it is read later.
    m_server->options().tokenLifetimeSeconds = 30;
    auto store = std::make_shared<MemorySessionStore>();
    auto client = newClient(store);
    signIn(*client, QStringLiteral("cid@example.com"));

    // A second device holding the same session (same key: both servers are on 127.0.0.1).
    auto copy = std::make_shared<MemorySessionStore>();
    // The copy is keyed by m_config's storageKey. The offline client uses the same key because its
    // host stays 127.0.0.1.
    QVERIFY(QCoro::waitFor(copy->write(m_config.storageKey(), storedValue(store))).has_value());

    // While the backend cannot be reached, the session is kept for a later try.
    const quint16 deadPort = TestSupport::deadLoopbackPort();
    BackendConfig unreachable = m_config;
    unreachable.baseUrl.setPort(deadPort);
    AuthClient offline(unreachable, copy);
    const auto failed = QCoro::waitFor(offline.session());
    QVERIFY(!failed);
    // The description must name the host and the dead port.
    QCOMPARE(failed.error().domain, AuthError::networkDomain);
    QCOMPARE(
        failed.error().description,
        QStringLiteral("Could not connect to the account server 127.0.0.1:%1. Check your internet "
                       "connection and try again.")
            .arg(deadPort));
    // A network failure must leave the stored session in place.
    QVERIFY(!storedValue(copy).isEmpty());

    // Signed out everywhere from the first device: the backend refuses the renewal for good, and
    // the copy is dropped.
    QVERIFY(QCoro::waitFor(client->signOut()).has_value());
    QVERIFY(storedValue(store).isEmpty());
    // Uses the reachable config, so the renewal attempt actually gets the backend's refusal.
    auto other = newClient(copy);
    const auto refused = QCoro::waitFor(other->session());
    QVERIFY(!refused);
    QCOMPARE(refused.error().domain, AuthError::backendDomain);
    // The backend's message is passed through unchanged, as fromHttp does with msg.
    QCOMPARE(refused.error().description,
             QStringLiteral("Invalid Refresh Token: Refresh Token Not Found"));
    // A refusal from the backend, unlike a network failure, deletes the stored session.
    QVERIFY(storedValue(copy).isEmpty());
    // With the store now empty, the next read reports a missing session instead of repeating the
    // backend's error.
    QCOMPARE(QCoro::waitFor(other->session()).error(), AuthError::sessionMissing());
}

// Runs with a core application. Its event loop is what QCoro::waitFor spins while each task
// completes.
QTEST_GUILESS_MAIN(tst_authclient)
#include "tst_authclient.moc"

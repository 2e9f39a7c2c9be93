// The account service end to end against the devserver: sign-in by code, restore, renewal,
// sign-out.
#include "autherror.h"
#include "authroutes.h"
#include "devserver.h"
#include "diagnostics.h"
#include "memorysessionstore.h"
#include "supabaseservice.h"
#include "testsupport.h"

#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>
#include <qcoro/qcorotask.h>

using TestSupport::LockingStore;

class tst_supabaseservice : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void wholeCodeFlowSignsTheUserIn();
    void wrongCodeFailsWithTheBackendsMessage();
    void storedSessionSignsInAgainAtStart();
    void expiredAccessTokenIsRenewedWithoutTheUserNoticing();
    void signOutEndsEverySessionOfTheUser();
    void userWithoutEmailIsUnknown();
    void stoppedServerGivesATransportDescription();
    void secondCodeTooSoonFailsWithTheRateLimitMessage();
    void verificationSucceedsEvenWhenLoadingTheUserFails();

private:
    std::unique_ptr<SupabaseService> startService(std::shared_ptr<SessionStore> store);
    QString latestCode(const QString &email) const;
    void signIn(SupabaseService &service, const QString &email);
    QStringList logSince(qsizetype from) const { return m_log.mid(from); }

    std::unique_ptr<DevServer> m_server;
    BackendConfig m_config;
    QStringList m_log;
};

void tst_supabaseservice::init()
{
    m_server = TestSupport::startDevServer();
    QVERIFY(m_server);
    m_config = BackendConfig{m_server->baseUrl(), m_server->options().apiKey};
    m_log.clear();
    Diagnostics::setObserver([this](const QString &line) { m_log.append(line); });
}

void tst_supabaseservice::cleanup()
{
    Diagnostics::setObserver(nullptr);
    m_server.reset();
}

// A service as the root view makes it, once its check at creation has finished.
std::unique_ptr<SupabaseService>
tst_supabaseservice::startService(std::shared_ptr<SessionStore> store)
{
    auto service = std::make_unique<SupabaseService>(m_config, std::move(store));
    QSignalSpy checked(service.get(), &SupabaseService::sessionCheckFinished);
    [&] { QVERIFY(checked.wait(20000)); }();
    return service;
}

QString tst_supabaseservice::latestCode(const QString &email) const
{
    return m_server->routes<AuthRoutes>()->outbox().latestCode(email).value_or(QString());
}

void tst_supabaseservice::signIn(SupabaseService &service, const QString &email)
{
    QVERIFY(QCoro::waitFor(service.sendOTP(email)).has_value());
    const auto verified = QCoro::waitFor(service.verifyOTP(email, latestCode(email)));
    QVERIFY2(verified.has_value(), qPrintable(verified ? QString() : verified.error().description));
    QVERIFY(service.currentUser().has_value());
}

void tst_supabaseservice::wholeCodeFlowSignsTheUserIn()
{
    auto store = std::make_shared<MemorySessionStore>();
    auto service = startService(store);
    QCOMPARE(m_log, QStringList{QStringLiteral("No active session: Auth session missing!")});
    QVERIFY(!service->currentUser());
    QVERIFY(!service->isLoading());

    QStringList transitions;
    connect(service.get(), &SupabaseService::isLoadingChanged, this, [&] {
        transitions << (service->isLoading() ? QStringLiteral("loading")
                                             : QStringLiteral("loaded"));
    });
    connect(service.get(), &SupabaseService::currentUserChanged, this, [&] {
        transitions << (service->currentUser() ? QStringLiteral("signed in")
                                               : QStringLiteral("signed out"));
    });

    const QString email = QStringLiteral("ann@example.com");
    QVERIFY(QCoro::waitFor(service->sendOTP(email)).has_value());
    QVERIFY(transitions.isEmpty());
    const QString code = latestCode(email);
    QVERIFY(!code.isEmpty());
    QVERIFY(QCoro::waitFor(service->verifyOTP(email, code)).has_value());

    QCOMPARE(transitions, (QStringList{QStringLiteral("loading"), QStringLiteral("signed in"),
                                       QStringLiteral("loaded")}));
    QCOMPARE(logSince(1), QStringList{QStringLiteral("OTP verified! User: a…@example.com")});
    const std::optional<UserInfo> user = service->currentUser();
    QVERIFY(user);
    QCOMPARE(user->email, email);
    QVERIFY(QRegularExpression(
                QStringLiteral("^[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}$"))
                .match(user->userId)
                .hasMatch());
    QVERIFY(!service->error());

    // What QML sees.
    QVERIFY(service->property("hasCurrentUser").toBool());
    QCOMPARE(service->property("currentUser").value<UserInfo>(), *user);

    // The session is in the store, and none of its secrets reached the log.
    const auto stored =
        AuthSession::fromStoredForm(QCoro::waitFor(store->read(m_config.storageKey())).value());
    QVERIFY(stored);
    QCOMPARE(stored->user.id, user->userId);
    for (const QString &secret :
         {code, stored->accessToken, stored->refreshToken, m_config.apiKey}) {
        for (const QString &line : std::as_const(m_log))
            QVERIFY2(!line.contains(secret), qPrintable(line));
    }
}

void tst_supabaseservice::wrongCodeFailsWithTheBackendsMessage()
{
    auto service = startService(std::make_shared<MemorySessionStore>());
    const QString email = QStringLiteral("bob@example.com");
    QVERIFY(QCoro::waitFor(service->sendOTP(email)).has_value());
    const QString wrong = latestCode(email) == QStringLiteral("000000") ? QStringLiteral("111111")
                                                                        : QStringLiteral("000000");
    QSignalSpy loading(service.get(), &SupabaseService::isLoadingChanged);
    const qsizetype logged = m_log.size();

    const auto verified = QCoro::waitFor(service->verifyOTP(email, wrong));
    QVERIFY(!verified);
    QCOMPARE(verified.error().description, QStringLiteral("Token has expired or is invalid"));
    QCOMPARE(verified.error().code, 403);
    QVERIFY(logSince(logged).isEmpty());
    QVERIFY(!service->currentUser());
    QCOMPARE(loading.count(), 0);
}

void tst_supabaseservice::storedSessionSignsInAgainAtStart()
{
    auto store = std::make_shared<MemorySessionStore>();
    std::optional<UserInfo> signedIn;
    {
        auto first = startService(store);
        signIn(*first, QStringLiteral("cid@example.com"));
        signedIn = first->currentUser();
    }
    const qsizetype codesSent =
        m_server->routes<AuthRoutes>()->outbox().messagesFor(QString()).size();
    const qsizetype logged = m_log.size();

    auto second = startService(store);
    QCOMPARE(logSince(logged),
             QStringList{QStringLiteral("Active session found for user: c…@example.com")});
    QCOMPARE(second->currentUser(), signedIn);
    QVERIFY(!second->isLoading());
    QCOMPARE(m_server->routes<AuthRoutes>()->outbox().messagesFor(QString()).size(), codesSent);
}

void tst_supabaseservice::expiredAccessTokenIsRenewedWithoutTheUserNoticing()
{
    m_server->options().tokenLifetimeSeconds = 0;
    auto store = std::make_shared<MemorySessionStore>();
    {
        auto first = startService(store);
        signIn(*first, QStringLiteral("dee@example.com"));
    }
    const DevAuthState &backend = m_server->routes<AuthRoutes>()->state();
    auto storedSession = [&] {
        return *AuthSession::fromStoredForm(
            QCoro::waitFor(store->read(m_config.storageKey())).value());
    };
    const AuthSession expired = storedSession();
    const auto refusedBefore = backend.authenticate(expired.accessToken.toLatin1());
    QVERIFY(!refusedBefore);
    QVERIFY(refusedBefore.error().message.contains(QStringLiteral("token is expired")));

    m_server->options().tokenLifetimeSeconds = 3600;
    const qsizetype logged = m_log.size();
    auto service = startService(store);
    QCOMPARE(logSince(logged),
             QStringList{QStringLiteral("Active session found for user: d…@example.com")});
    QVERIFY(service->currentUser());
    QVERIFY(!service->error());
    const AuthSession renewed = storedSession();
    QVERIFY(renewed.refreshToken != expired.refreshToken);
    QVERIFY(backend.authenticate(renewed.accessToken.toLatin1()).has_value());
}

void tst_supabaseservice::signOutEndsEverySessionOfTheUser()
{
    m_server->options().resendIntervalSeconds = 0;
    const QString email = QStringLiteral("eve@example.com");
    auto laptopStore = std::make_shared<MemorySessionStore>();
    auto desktopStore = std::make_shared<MemorySessionStore>();
    auto laptop = startService(laptopStore);
    auto desktop = startService(desktopStore);
    signIn(*laptop, email);
    signIn(*desktop, email);

    QCoro::waitFor(laptop->signOut());
    QVERIFY(!laptop->currentUser());
    QVERIFY(!m_log.join(QLatin1Char('\n')).contains(QStringLiteral("Error signing out")));

    // Global scope: the other device's session is gone on the backend too.
    const auto elsewhere = QCoro::waitFor(desktop->client().user());
    QVERIFY(!elsewhere);
    QCOMPARE(elsewhere.error().description,
             QStringLiteral("Session from session_id claim in JWT does not exist"));

    const qsizetype logged = m_log.size();
    auto restarted = startService(laptopStore);
    QCOMPARE(logSince(logged),
             QStringList{QStringLiteral("No active session: Auth session missing!")});
    QVERIFY(!restarted->currentUser());
}

void tst_supabaseservice::userWithoutEmailIsUnknown()
{
    auto store = std::make_shared<MemorySessionStore>();
    AuthClient client(m_config, store);
    const auto anonymous = QCoro::waitFor(client.signInAnonymously());
    QVERIFY(anonymous.has_value());
    QVERIFY(anonymous->user.email.isEmpty());

    auto service = startService(store);
    QCOMPARE(m_log, QStringList{QStringLiteral("Active session found for user: unknown")});
    QVERIFY(service->currentUser());
    QCOMPARE(service->currentUser()->userId, anonymous->user.id);
    QCOMPARE(service->currentUser()->email, QString());
}

void tst_supabaseservice::stoppedServerGivesATransportDescription()
{
    auto service = startService(std::make_shared<MemorySessionStore>());
    signIn(*service, QStringLiteral("fay@example.com"));
    const std::optional<UserInfo> signedIn = service->currentUser();
    const QString expected =
        QStringLiteral("Could not connect to the account server 127.0.0.1:%1. Check your "
                       "internet connection and try again.")
            .arg(m_server->port());
    m_server.reset();

    const auto sent = QCoro::waitFor(service->sendOTP(QStringLiteral("fay@example.com")));
    QVERIFY(!sent);
    QCOMPARE(sent.error().description, expected);

    // Signing out needs the backend: the user stays signed in and may try again.
    const qsizetype logged = m_log.size();
    QCoro::waitFor(service->signOut());
    QCOMPARE(logSince(logged), QStringList{QStringLiteral("Error signing out: ") + expected});
    QCOMPARE(service->currentUser(), signedIn);
}

void tst_supabaseservice::secondCodeTooSoonFailsWithTheRateLimitMessage()
{
    m_server->options().resendIntervalSeconds = 60;
    auto service = startService(std::make_shared<MemorySessionStore>());
    const QString email = QStringLiteral("gus@example.com");
    QVERIFY(QCoro::waitFor(service->sendOTP(email)).has_value());
    const auto again = QCoro::waitFor(service->sendOTP(email));
    QVERIFY(!again);
    QCOMPARE(again.error().code, 429);
    QCOMPARE(again.error().description,
             QStringLiteral("For security purposes, you can only request this after 60 seconds."));
}

void tst_supabaseservice::verificationSucceedsEvenWhenLoadingTheUserFails()
{
    auto service = startService(std::make_shared<LockingStore>());
    const QString email = QStringLiteral("hal@example.com");
    QVERIFY(QCoro::waitFor(service->sendOTP(email)).has_value());
    const auto verified = QCoro::waitFor(service->verifyOTP(email, latestCode(email)));
    QVERIFY(verified.has_value());
    QVERIFY(m_log.contains(QStringLiteral("OTP verified! User: h…@example.com")));
    QCOMPARE(service->error(), std::optional<QString>(QStringLiteral("The keychain is locked.")));
    QCOMPARE(service->property("error").toString(), QStringLiteral("The keychain is locked."));
    QVERIFY(!service->currentUser());
    QVERIFY(!service->isLoading());
}

QTEST_GUILESS_MAIN(tst_supabaseservice)
#include "tst_supabaseservice.moc"

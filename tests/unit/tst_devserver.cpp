// The devserver's auth stand-in speaks the hosted service's protocol: keys, codes, tokens, errors.
#include "authroutes.h"
#include "devserver.h"
#include "telemetryroutes.h"
#include "testsupport.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTcpSocket>
#include <QTest>
#include <QUrlQuery>

namespace {

// The value of the API-version header that switches auth errors to the newer body shape; no
// header, or an older date, keeps the older shape.
const QByteArray newApiVersion = "2024-01-01";

// status stays 0 when the reply carries no HTTP status, for example after a timeout; body is an
// empty object when the reply is not a JSON object.
struct Answer {
    int status = 0;
    QJsonObject body;
};

// Decodes the middle part of a JSON Web Token without checking it: what a client can read.
QJsonObject claimsOf(const QString &token)
{
    // value(1) gives an empty array when the token has no second part, and then fromJson fails and
    // object() is empty, so an odd token yields no claims.
    const QByteArray payload = token.toLatin1().split('.').value(1);
    return QJsonDocument::fromJson(QByteArray::fromBase64(payload, QByteArray::Base64UrlEncoding))
        .object();
}

} // namespace

// init gives each test a new server with the key "test-key", and cleanup destroys it, so outbox,
// sessions, and any options a test changes never reach the next test.
class tst_devserver : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void refusesCallsWithoutTheApiKey_data();
    void refusesCallsWithoutTheApiKey();
    void errorBodyShapeFollowsTheApiVersionHeader_data();
    void errorBodyShapeFollowsTheApiVersionHeader();
    void codeSignsInOnceAndIssuesTokensWithTheClaims();
    void rejectsWrongUsedAndExpiredCodes_data();
    void rejectsWrongUsedAndExpiredCodes();
    void secondCodeWithinResendIntervalIsRateLimited();
    void unknownAddressWithoutUserCreationIsRefused();
    void refreshTokensRotateAndReuseEndsTheSession();
    void expiredAccessTokenIsRefused();
    void logoutScopes_data();
    void logoutScopes();
    void listensOnLoopbackOnly();
    void executablePrintsCodesAndServesTheOutbox();
    void telemetryPayloadValuesAreJsonPrimitives_data();
    void telemetryPayloadValuesAreJsonPrimitives();
    void refreshTokenReusedWithinTheIntervalKeepsTheSession();
    void tokensAndUserCarryTheServiceClaims();
    void wrongCodesAreLimitedPerAddress();
    void feedUploadNeedsTheKeyAndXml_data();
    void feedUploadNeedsTheKeyAndXml();
    void idleConnectionsAreClosed();
    void bodiesOverTheCapAreRefused_data();
    void bodiesOverTheCapAreRefused();

private:
    // Defaults send the key "test-key", with no bearer and no version header. Passing an explicit
    // empty apiKey differs from passing none: the missing-key rows rely on it to get the server's
    // no-key answer.
    Answer send(const QByteArray &verb, const QString &path, const QJsonObject &body = {},
                const QByteArray &bearer = {}, const QByteArray &apiVersion = {},
                std::optional<QByteArray> apiKey = std::nullopt);
    // The session JSON on success. The otp answer is ignored, so when that request is refused the
    // code is empty and the verify fails.
    QJsonObject signIn(const QString &email);
    // grant_type goes in the query and refresh_token in the JSON body, with the default key.
    Answer refresh(const QString &refreshToken)
    {
        return send("POST", QStringLiteral("/auth/v1/token?grant_type=refresh_token"),
                    QJsonObject{{QStringLiteral("refresh_token"), refreshToken}});
    }

    // Tests change m_server->options() directly between requests, and the server reads the new
    // values on later requests.
    std::unique_ptr<DevServer> m_server;
    QNetworkAccessManager m_network;
};

void tst_devserver::init()
{
    // The key set here matches the default that send adds, so ordinary calls pass the key check.
    DevServerOptions options = TestSupport::quietDevServerOptions();
    options.apiKey = QStringLiteral("test-key");
    m_server = TestSupport::startDevServer(options);
    // If the server fails to start, init fails and QtTest skips the test function that follows.
    QVERIFY(m_server);
}

void tst_devserver::cleanup()
{
    m_server.reset();
}

Answer tst_devserver::send(const QByteArray &verb, const QString &path, const QJsonObject &body,
                           const QByteArray &bearer, const QByteArray &apiVersion,
                           std::optional<QByteArray> apiKey)
{
    QUrl url = m_server->baseUrl();
    // Example: "/auth/v1/token?grant_type=refresh_token" becomes the path "/auth/v1/token" and the
    // query "grant_type=refresh_token". With no '?', indexOf gives -1 and left(-1) returns the
    // whole string.
    const qsizetype queryAt = path.indexOf(QLatin1Char('?'));
    url.setPath(path.left(queryAt));
    if (queryAt >= 0)
        url.setQuery(path.mid(queryAt + 1));
    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
    // A nullopt key becomes the default key; an explicit value, even an empty one, is sent as
    // given.
    request.setRawHeader("apikey", apiKey.value_or(QByteArrayLiteral("test-key")));
    if (!bearer.isEmpty())
        request.setRawHeader("Authorization", "Bearer " + bearer);
    if (!apiVersion.isEmpty())
        request.setRawHeader("X-Supabase-Api-Version", apiVersion);
    // GET sends no body; every other verb sends the JSON, which is "{}" when no body is given.
    const QByteArray data = verb == "GET" ? QByteArray() : QJsonDocument(body).toJson();
    // sendCustomRequest takes any verb; the unique_ptr deletes the reply when send returns.
    std::unique_ptr<QNetworkReply> reply(m_network.sendCustomRequest(request, verb, data));
    // The spy exists before isFinished is checked, so a finish between the check and the wait is
    // not missed; a reply that is already finished skips the wait.
    QSignalSpy finished(reply.get(), &QNetworkReply::finished);
    if (!reply->isFinished())
        finished.wait(20000);
    return Answer{reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(),
                  QJsonDocument::fromJson(reply->readAll()).object()};
}

// Requests a code, reads it from the outbox and verifies it: the session answer.
QJsonObject tst_devserver::signIn(const QString &email)
{
    send("POST", QStringLiteral("/auth/v1/otp"), QJsonObject{{QStringLiteral("email"), email}});
    const QString code =
        m_server->routes<AuthRoutes>()->outbox().latestCode(email).value_or(QString());
    return send("POST", QStringLiteral("/auth/v1/verify"),
                QJsonObject{{QStringLiteral("type"), QStringLiteral("email")},
                            {QStringLiteral("email"), email},
                            {QStringLiteral("token"), code}})
        .body;
}

void tst_devserver::refusesCallsWithoutTheApiKey_data()
{
    QTest::addColumn<QByteArray>("verb");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QByteArray>("key");
    QTest::addColumn<QString>("message");
    const QList<std::pair<QByteArray, QString>> routes = {
        {"POST", QStringLiteral("/auth/v1/otp")},
        {"POST", QStringLiteral("/auth/v1/verify")},
        {"POST", QStringLiteral("/auth/v1/signup")},
        {"GET", QStringLiteral("/auth/v1/user")},
        {"POST", QStringLiteral("/auth/v1/token?grant_type=refresh_token")},
        {"POST", QStringLiteral("/auth/v1/logout")},
    };
    // Two rows per route, one with no key and one with a wrong key, twelve rows in all; the row
    // name carries the path.
    for (const auto &[verb, path] : routes) {
        QTest::addRow("%s missing", qPrintable(path))
            << verb << path << QByteArray() << QStringLiteral("No API key found in request");
        QTest::addRow("%s wrong", qPrintable(path))
            << verb << path << QByteArray("other-key") << QStringLiteral("Invalid API key");
    }
}

void tst_devserver::refusesCallsWithoutTheApiKey()
{
    QFETCH(QByteArray, verb);
    QFETCH(QString, path);
    QFETCH(QByteArray, key);
    QFETCH(QString, message);
    // The body carries an address, so a route that would send a code would do so if the key check
    // were missing.
    const Answer answer =
        send(verb, path, QJsonObject{{QStringLiteral("email"), QStringLiteral("a@example.com")}},
             {}, {}, key);
    QCOMPARE(answer.status, 401);
    QCOMPARE(answer.body.value(QStringLiteral("message")).toString(), message);
    // Refused before anything happened: no code went out.
    QVERIFY(m_server->routes<AuthRoutes>()->outbox().messagesFor(QString()).isEmpty());
}

void tst_devserver::errorBodyShapeFollowsTheApiVersionHeader_data()
{
    QTest::addColumn<QByteArray>("apiVersion");
    QTest::addColumn<QJsonObject>("expected");
    const QString message = QStringLiteral("Token has expired or is invalid");
    // In the older shape "code" is the HTTP status as a number, with "error_code" and "msg" beside
    // it; from the newer version on, "code" holds the string code and the text moves to "message".
    QTest::newRow("no header") << QByteArray()
                               << QJsonObject{
                                      {QStringLiteral("code"), 403},
                                      {QStringLiteral("error_code"), QStringLiteral("otp_expired")},
                                      {QStringLiteral("msg"), message}};
    QTest::newRow("older version")
        << QByteArray("2023-06-01")
        << QJsonObject{{QStringLiteral("code"), 403},
                       {QStringLiteral("error_code"), QStringLiteral("otp_expired")},
                       {QStringLiteral("msg"), message}};
    QTest::newRow("2024-01-01") << newApiVersion
                                << QJsonObject{
                                       {QStringLiteral("code"), QStringLiteral("otp_expired")},
                                       {QStringLiteral("message"), message}};
}

void tst_devserver::errorBodyShapeFollowsTheApiVersionHeader()
{
    QFETCH(QByteArray, apiVersion);
    QFETCH(QJsonObject, expected);
    // This address never requested a code, so any token is refused.
    const QJsonObject body{{QStringLiteral("type"), QStringLiteral("email")},
                           {QStringLiteral("email"), QStringLiteral("nobody@example.com")},
                           {QStringLiteral("token"), QStringLiteral("123456")}};
    const Answer answer = send("POST", QStringLiteral("/auth/v1/verify"), body, {}, apiVersion);
    QCOMPARE(answer.status, 403);
    QCOMPARE(answer.body, expected);

    // Some token errors keep the OAuth form whatever the version.
    const Answer oauth =
        send("POST", QStringLiteral("/auth/v1/token?grant_type=refresh_token"), {}, {}, apiVersion);
    QCOMPARE(oauth.status, 400);
    QCOMPARE(oauth.body, (QJsonObject{{QStringLiteral("error"), QStringLiteral("invalid_request")},
                                      {QStringLiteral("error_description"),
                                       QStringLiteral("refresh_token required")}}));
}

void tst_devserver::codeSignsInOnceAndIssuesTokensWithTheClaims()
{
    // The mixed-case address comes back lower-case in the outbox lookup and in the user, so the
    // server lowers the case of addresses.
    const Answer requested =
        send("POST", QStringLiteral("/auth/v1/otp"),
             QJsonObject{{QStringLiteral("email"), QStringLiteral("Ann@Example.com")},
                         {QStringLiteral("create_user"), true}});
    QCOMPARE(requested.status, 200);
    QCOMPARE(requested.body, QJsonObject());

    // The outbox endpoint is how a script reads the code; the address is matched case-blind.
    const Answer outbox =
        send("GET", QStringLiteral("/outbox?email=ann@example.com"), {}, {}, {}, QByteArray());
    QCOMPARE(outbox.status, 200);
    const QJsonArray messages = outbox.body.value(QStringLiteral("messages")).toArray();
    QCOMPARE(messages.size(), 1);
    const QString code = messages.first()[QStringLiteral("code")].toString();
    // The code is exactly six digits.
    QVERIFY2(QRegularExpression(QStringLiteral("^\\d{6}$")).match(code).hasMatch(),
             qPrintable(code));

    const QJsonObject verifyBody{{QStringLiteral("type"), QStringLiteral("email")},
                                 {QStringLiteral("email"), QStringLiteral("ann@example.com")},
                                 {QStringLiteral("token"), code}};
    const Answer verified = send("POST", QStringLiteral("/auth/v1/verify"), verifyBody);
    QCOMPARE(verified.status, 200);
    QCOMPARE(verified.body.value(QStringLiteral("token_type")).toString(),
             QStringLiteral("bearer"));
    // The default lifetime of 3600 s shows in three places: expires_in, exp minus iat in the
    // token, and expires_at equal to exp.
    QCOMPARE(verified.body.value(QStringLiteral("expires_in")).toInt(), 3600);
    QVERIFY(!verified.body.value(QStringLiteral("refresh_token")).toString().isEmpty());
    const QJsonObject user = verified.body.value(QStringLiteral("user")).toObject();
    QCOMPARE(user.value(QStringLiteral("email")).toString(), QStringLiteral("ann@example.com"));

    const QString accessToken = verified.body.value(QStringLiteral("access_token")).toString();
    const QJsonObject claims = claimsOf(accessToken);
    QCOMPARE(claims.value(QStringLiteral("sub")).toString(),
             user.value(QStringLiteral("id")).toString());
    QCOMPARE(claims.value(QStringLiteral("email")).toString(), QStringLiteral("ann@example.com"));
    QCOMPARE(claims.value(QStringLiteral("role")).toString(), QStringLiteral("authenticated"));
    QCOMPARE(claims.value(QStringLiteral("aud")).toString(), QStringLiteral("authenticated"));
    QVERIFY(!claims.value(QStringLiteral("session_id")).toString().isEmpty());
    QCOMPARE(claims.value(QStringLiteral("exp")).toInteger() -
                 claims.value(QStringLiteral("iat")).toInteger(),
             3600);
    // expires_at is read as a double, since JSON numbers are doubles, then truncated to whole
    // seconds to match exp.
    QCOMPARE(qint64(verified.body.value(QStringLiteral("expires_at")).toDouble()),
             claims.value(QStringLiteral("exp")).toInteger());
    // The first part of the token is its header; it names HMAC with SHA-256 as the signing
    // algorithm.
    const QJsonObject header =
        QJsonDocument::fromJson(QByteArray::fromBase64(accessToken.toLatin1().split('.').first(),
                                                       QByteArray::Base64UrlEncoding))
            .object();
    QCOMPARE(header.value(QStringLiteral("alg")).toString(), QStringLiteral("HS256"));

    const Answer me = send("GET", QStringLiteral("/auth/v1/user"), {}, accessToken.toLatin1());
    QCOMPARE(me.status, 200);
    QCOMPARE(me.body.value(QStringLiteral("id")), user.value(QStringLiteral("id")));

    // A token whose payload was changed no longer matches its signature.
    QList<QByteArray> parts = accessToken.toLatin1().split('.');
    QJsonObject forged = claims;
    forged.insert(QStringLiteral("email"), QStringLiteral("mallory@example.com"));
    parts[1] = QJsonDocument(forged)
                   .toJson(QJsonDocument::Compact)
                   .toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals);
    const Answer tampered = send("GET", QStringLiteral("/auth/v1/user"), {}, parts.join('.'));
    QCOMPARE(tampered.status, 403);
    QCOMPARE(tampered.body.value(QStringLiteral("error_code")).toString(),
             QStringLiteral("bad_jwt"));
}

void tst_devserver::rejectsWrongUsedAndExpiredCodes_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("wrong") << QStringLiteral("wrong");
    QTest::newRow("used") << QStringLiteral("used");
    QTest::newRow("expired") << QStringLiteral("expired");
}

void tst_devserver::rejectsWrongUsedAndExpiredCodes()
{
    QFETCH(QString, kind);
    const QString email = QStringLiteral("bob@example.com");
    // The lifetime is set to 0 before the code is requested, so the code is already expired when
    // it is checked.
    if (kind == QStringLiteral("expired"))
        m_server->options().codeLifetimeSeconds = 0;
    QCOMPARE(
        send("POST", QStringLiteral("/auth/v1/otp"), QJsonObject{{QStringLiteral("email"), email}})
            .status,
        200);
    // The code is read straight from the server's outbox, which lives in this process.
    const QString code = *m_server->routes<AuthRoutes>()->outbox().latestCode(email);
    auto verify = [&](const QString &token) {
        return send("POST", QStringLiteral("/auth/v1/verify"),
                    QJsonObject{{QStringLiteral("type"), QStringLiteral("email")},
                                {QStringLiteral("email"), email},
                                {QStringLiteral("token"), token}});
    };
    QString attempt = code;
    // Example: a real code of 123456 gives the attempt 000000; a real code of 000000 gives 000001.
    // Either way the guess is six digits and never equal to the real code.
    if (kind == QStringLiteral("wrong"))
        attempt =
            code == QStringLiteral("000000") ? QStringLiteral("000001") : QStringLiteral("000000");
    // The code is used once with success, so the attempt that follows is a second use of the same
    // code.
    if (kind == QStringLiteral("used"))
        QCOMPARE(verify(code).status, 200);

    // All three kinds get the same 403, otp_expired and message, so the answer does not reveal
    // which one it was.
    const Answer refused = verify(attempt);
    QCOMPARE(refused.status, 403);
    QCOMPARE(refused.body.value(QStringLiteral("error_code")).toString(),
             QStringLiteral("otp_expired"));
    QCOMPARE(refused.body.value(QStringLiteral("msg")).toString(),
             QStringLiteral("Token has expired or is invalid"));
}

void tst_devserver::secondCodeWithinResendIntervalIsRateLimited()
{
    // The interval's value appears in the refusal message, here 60.
    m_server->options().resendIntervalSeconds = 60;
    const QJsonObject body{{QStringLiteral("email"), QStringLiteral("carol@example.com")}};
    QCOMPARE(send("POST", QStringLiteral("/auth/v1/otp"), body).status, 200);
    const Answer again = send("POST", QStringLiteral("/auth/v1/otp"), body);
    QCOMPARE(again.status, 429);
    QCOMPARE(again.body.value(QStringLiteral("error_code")).toString(),
             QStringLiteral("over_email_send_rate_limit"));
    QCOMPARE(again.body.value(QStringLiteral("msg")).toString(),
             QStringLiteral("For security purposes, you can only request this after 60 seconds."));
    // The refused request added no second message for this address.
    QCOMPARE(m_server->routes<AuthRoutes>()
                 ->outbox()
                 .messagesFor(QStringLiteral("carol@example.com"))
                 .size(),
             1);

    // Without an interval a new code replaces the old one at once.
    m_server->options().resendIntervalSeconds = 0;
    QCOMPARE(send("POST", QStringLiteral("/auth/v1/otp"), body).status, 200);
}

void tst_devserver::unknownAddressWithoutUserCreationIsRefused()
{
    // An address with no account and create_user false gets 422 otp_disabled rather than a new
    // user.
    const Answer refused =
        send("POST", QStringLiteral("/auth/v1/otp"),
             QJsonObject{{QStringLiteral("email"), QStringLiteral("dan@example.com")},
                         {QStringLiteral("create_user"), false}});
    QCOMPARE(refused.status, 422);
    QCOMPARE(refused.body.value(QStringLiteral("error_code")).toString(),
             QStringLiteral("otp_disabled"));

    // A string the server does not accept as an address is refused with 400 validation_failed
    // before any user check.
    const Answer malformed =
        send("POST", QStringLiteral("/auth/v1/otp"),
             QJsonObject{{QStringLiteral("email"), QStringLiteral("not an address")}});
    QCOMPARE(malformed.status, 400);
    QCOMPARE(malformed.body.value(QStringLiteral("error_code")).toString(),
             QStringLiteral("validation_failed"));
}

void tst_devserver::refreshTokensRotateAndReuseEndsTheSession()
{
    const QJsonObject session = signIn(QStringLiteral("erin@example.com"));
    const QString first = session.value(QStringLiteral("refresh_token")).toString();
    // A refresh returns a new refresh token that differs from the old one, under the same
    // session_id.
    const Answer renewed = refresh(first);
    QCOMPARE(renewed.status, 200);
    const QString second = renewed.body.value(QStringLiteral("refresh_token")).toString();
    QVERIFY(!second.isEmpty());
    QVERIFY(second != first);
    QCOMPARE(claimsOf(renewed.body.value(QStringLiteral("access_token")).toString())
                 .value(QStringLiteral("session_id")),
             claimsOf(session.value(QStringLiteral("access_token")).toString())
                 .value(QStringLiteral("session_id")));

    // Past the reuse interval (here: none at all).
    m_server->options().refreshTokenReuseIntervalSeconds = 0;
    // With the interval at 0, using the first token again counts as reuse: 400
    // refresh_token_already_used.
    const Answer reused = refresh(first);
    QCOMPARE(reused.status, 400);
    QCOMPARE(reused.body.value(QStringLiteral("error_code")).toString(),
             QStringLiteral("refresh_token_already_used"));
    // Reuse means the token leaked: the newer token and the session's access token die with it.
    QCOMPARE(refresh(second).body.value(QStringLiteral("error_code")).toString(),
             QStringLiteral("refresh_token_not_found"));
    const Answer me =
        send("GET", QStringLiteral("/auth/v1/user"), {},
             renewed.body.value(QStringLiteral("access_token")).toString().toLatin1());
    QCOMPARE(me.status, 403);
    QCOMPARE(me.body.value(QStringLiteral("error_code")).toString(),
             QStringLiteral("session_not_found"));

    // An unknown grant gets the OAuth-style "error" field, not "error_code".
    const Answer unknownGrant = send("POST", QStringLiteral("/auth/v1/token?grant_type=password"));
    QCOMPARE(unknownGrant.status, 400);
    QCOMPARE(unknownGrant.body.value(QStringLiteral("error")).toString(),
             QStringLiteral("unsupported_grant_type"));
}

void tst_devserver::expiredAccessTokenIsRefused()
{
    // With a lifetime of 0, expires_in is 0 and the token is already expired on first use.
    m_server->options().tokenLifetimeSeconds = 0;
    const QJsonObject session = signIn(QStringLiteral("fay@example.com"));
    QCOMPARE(session.value(QStringLiteral("expires_in")).toInt(), 0);
    const Answer me = send("GET", QStringLiteral("/auth/v1/user"), {},
                           session.value(QStringLiteral("access_token")).toString().toLatin1());
    QCOMPARE(me.status, 403);
    QCOMPARE(me.body.value(QStringLiteral("error_code")).toString(), QStringLiteral("bad_jwt"));
    QVERIFY(me.body.value(QStringLiteral("msg"))
                .toString()
                .contains(QStringLiteral("token is expired")));

    // No bearer at all gets 401 no_authorization, which differs from the 403 for a bad token.
    const Answer anonymous = send("GET", QStringLiteral("/auth/v1/user"));
    QCOMPARE(anonymous.status, 401);
    QCOMPARE(anonymous.body.value(QStringLiteral("error_code")).toString(),
             QStringLiteral("no_authorization"));
}

void tst_devserver::logoutScopes_data()
{
    QTest::addColumn<QString>("scope");
    QTest::addColumn<int>("status");
    QTest::addColumn<bool>("thisSessionEnds");
    QTest::addColumn<bool>("otherSessionEnds");
    // Five scopes; no scope at all acts as global, and an unknown scope gets 400 and ends no
    // session.
    QTest::newRow("global") << QStringLiteral("global") << 204 << true << true;
    QTest::newRow("default is global") << QString() << 204 << true << true;
    QTest::newRow("local") << QStringLiteral("local") << 204 << true << false;
    QTest::newRow("others") << QStringLiteral("others") << 204 << false << true;
    QTest::newRow("unknown") << QStringLiteral("everywhere") << 400 << false << false;
}

void tst_devserver::logoutScopes()
{
    QFETCH(QString, scope);
    QFETCH(int, status);
    QFETCH(bool, thisSessionEnds);
    QFETCH(bool, otherSessionEnds);
    // Two devices of one user.
    m_server->options().resendIntervalSeconds = 0;
    const QString email = QStringLiteral("gus@example.com");
    const QJsonObject here = signIn(email);
    const QJsonObject there = signIn(email);
    const QByteArray token = here.value(QStringLiteral("access_token")).toString().toLatin1();

    // The null QString of the default row sends no scope parameter at all, not an empty one.
    const QString path = scope.isNull() ? QStringLiteral("/auth/v1/logout")
                                        : QStringLiteral("/auth/v1/logout?scope=") + scope;
    QCOMPARE(send("POST", path, {}, token).status, status);

    // Each session's refresh token has not been used before, so a 400 can only mean that the
    // session has ended, not that a token was reused.
    auto ended = [&](const QJsonObject &session) {
        return refresh(session.value(QStringLiteral("refresh_token")).toString()).status == 400;
    };
    QCOMPARE(ended(here), thisSessionEnds);
    QCOMPARE(ended(there), otherSessionEnds);
}

void tst_devserver::listensOnLoopbackOnly()
{
    DevServerOptions options;
    // Port 0 asks for any free port, so the failure can come only from the address.
    options.port = 0;
    // A non-loopback bind is refused at listen, with an error that mentions loopback.
    options.bindAddress = QHostAddress(QHostAddress::AnyIPv4);
    DevServer exposed(options);
    const auto listening = exposed.listen();
    QVERIFY(!listening);
    QVERIFY(listening.error().contains(QStringLiteral("loopback")));

    // A port in use is reported, not silently replaced.
    options.bindAddress = QHostAddress(QHostAddress::LocalHost);
    // The port of the running test server, on the same address.
    options.port = m_server->port();
    DevServer second(options);
    QVERIFY(!second.listen());
}

void tst_devserver::executablePrintsCodesAndServesTheOutbox()
{
#ifndef QUENVALE_DEVSERVER_PATH
    // Skipped when the build does not define the executable's path.
    QSKIP("the devserver executable is not part of this build");
#else
    QProcess process;
    // Separate channels keep the server's printed lines in standard output alone.
    process.setProcessChannelMode(QProcess::SeparateChannels);
    process.start(QStringLiteral(QUENVALE_DEVSERVER_PATH),
                  {QStringLiteral("--port"), QStringLiteral("0"), QStringLiteral("--api-key"),
                   QStringLiteral("cli-key"), QStringLiteral("--resend-interval"),
                   QStringLiteral("30")});
    QVERIFY(process.waitForStarted());
    QString output;
    const QRegularExpression listening(QStringLiteral("listening on (http://\\S+)"));
    // The comma expression appends any new standard output on every retry, then checks for the
    // announcement; output keeps everything, so the later code search sees the whole log.
    QTRY_VERIFY_WITH_TIMEOUT((output += QString::fromUtf8(process.readAllStandardOutput()),
                              listening.match(output).hasMatch()),
                             20000);
    // With port 0 the server picks its port, so the base URL is taken from its announcement.
    const QUrl base(listening.match(output).captured(1));

    // Returns the HTTP status, or 0 if no answer arrives within 20 s.
    auto post = [&](const QJsonObject &body) {
        QNetworkRequest request(QUrl(base.toString() + QStringLiteral("/auth/v1/otp")));
        request.setHeader(QNetworkRequest::ContentTypeHeader,
                          QByteArrayLiteral("application/json"));
        request.setRawHeader("apikey", "cli-key");
        std::unique_ptr<QNetworkReply> reply(m_network.post(request, QJsonDocument(body).toJson()));
        QSignalSpy finished(reply.get(), &QNetworkReply::finished);
        if (!reply->isFinished())
            finished.wait(20000);
        return reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    };
    const QJsonObject body{{QStringLiteral("email"), QStringLiteral("hal@example.com")}};
    QCOMPARE(post(body), 200);
    // The options reached the server: the second request falls inside the 30 s interval.
    QCOMPARE(post(body), 429);

    // The code printed for the address must equal the outbox's only message; the refused second
    // request added none.
    const QRegularExpression announced(QStringLiteral("📧 Code for hal@example\\.com: (\\d{6})\\n"));
    QTRY_VERIFY_WITH_TIMEOUT((output += QString::fromUtf8(process.readAllStandardOutput()),
                              announced.match(output).hasMatch()),
                             20000);

    std::unique_ptr<QNetworkReply> reply(m_network.get(
        QNetworkRequest(QUrl(base.toString() + QStringLiteral("/outbox?email=hal@example.com")))));
    QSignalSpy finished(reply.get(), &QNetworkReply::finished);
    if (!reply->isFinished())
        QVERIFY(finished.wait(20000));
    const QJsonArray messages =
        QJsonDocument::fromJson(reply->readAll()).object()[QStringLiteral("messages")].toArray();
    QCOMPARE(messages.size(), 1);
    QCOMPARE(messages.first()[QStringLiteral("code")].toString(),
             announced.match(output).captured(1));

    // The child server is stopped and waited for, so it does not outlive the test.
    process.terminate();
    QVERIFY(process.waitForFinished(20000));
#endif
}

void tst_devserver::telemetryPayloadValuesAreJsonPrimitives_data()
{
    // Each row pairs a value for payload.floatValue with the status expected for the batch.
    QTest::addColumn<QJsonValue>("value");
    QTest::addColumn<int>("status");

    // As the hosted ingest: any flat value (the JavaScript SDK sends floatValue as a number).
    QTest::newRow("string") << QJsonValue(QStringLiteral("Clean")) << 200;
    QTest::newRow("number") << QJsonValue(1.5) << 200;
    QTest::newRow("integer") << QJsonValue(42) << 200;
    QTest::newRow("boolean") << QJsonValue(true) << 200;
    QTest::newRow("null") << QJsonValue(QJsonValue::Null) << 200;
    QTest::newRow("object") << QJsonValue(QJsonObject{{QStringLiteral("a"), 1}}) << 400;
    QTest::newRow("array") << QJsonValue(QJsonArray{1, 2}) << 400;
}

void tst_devserver::telemetryPayloadValuesAreJsonPrimitives()
{
    QFETCH(QJsonValue, value);
    QFETCH(int, status);

    // One signal with a fixed app id, user and type; only floatValue varies between rows.
    const QJsonObject signal{
        {QStringLiteral("appID"), QStringLiteral("6F1C2D3E-4A5B-4C6D-8E9F-0A1B2C3D4E5F")},
        {QStringLiteral("clientUser"), QStringLiteral("ab12")},
        {QStringLiteral("type"), QStringLiteral("app.launched")},
        {QStringLiteral("payload"), QJsonObject{{QStringLiteral("screen"), QStringLiteral("Clean")},
                                                {QStringLiteral("floatValue"), value}}},
    };
    QUrl url = m_server->baseUrl();
    url.setPath(QStringLiteral("/v2/"));
    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::ContentTypeHeader,
                      QByteArrayLiteral("application/json; charset=utf-8"));
    // The batch is a JSON array of signals, sent to /v2/ with no key header.
    std::unique_ptr<QNetworkReply> reply(
        m_network.post(request, QJsonDocument(QJsonArray{signal}).toJson()));
    QSignalSpy finished(reply.get(), &QNetworkReply::finished);
    if (!reply->isFinished())
        QVERIFY(finished.wait(20000));
    QCOMPARE(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), status);

    // Kept as sent when accepted; a refused batch keeps nothing.
    const QList<TelemetryRoutes::ReceivedSignal> &received =
        m_server->routes<TelemetryRoutes>()->receivedSignals();
    if (status != 200) {
        QVERIFY(received.isEmpty());
        return;
    }
    QCOMPARE(received.size(), 1);
    // An accepted value is stored and compared as the same JSON value.
    QCOMPARE(received.first()
                 .signal.value(QStringLiteral("payload"))
                 .toObject()
                 .value(QStringLiteral("floatValue")),
             value);
}

void tst_devserver::refreshTokenReusedWithinTheIntervalKeepsTheSession()
{
    // The reuse interval is left as init set it, unlike the earlier test that sets it to 0.
    const QJsonObject session = signIn(QStringLiteral("fay@example.com"));
    const QString first = session.value(QStringLiteral("refresh_token")).toString();
    const Answer renewed = refresh(first);
    QCOMPARE(renewed.status, 200);
    const QString second = renewed.body.value(QStringLiteral("refresh_token")).toString();

    // A retry right after the rotation gets the session as it stands, not its end.
    const Answer retried = refresh(first);
    // The retry returns the current token, the second one, not a third, under the same session.
    QCOMPARE(retried.status, 200);
    QCOMPARE(retried.body.value(QStringLiteral("refresh_token")).toString(), second);
    const QString access = retried.body.value(QStringLiteral("access_token")).toString();
    QCOMPARE(claimsOf(access).value(QStringLiteral("session_id")),
             claimsOf(session.value(QStringLiteral("access_token")).toString())
                 .value(QStringLiteral("session_id")));
    QCOMPARE(send("GET", QStringLiteral("/auth/v1/user"), {}, access.toLatin1()).status, 200);
    // The current token still rotates as usual.
    QCOMPARE(refresh(second).status, 200);
}

void tst_devserver::tokensAndUserCarryTheServiceClaims()
{
    const QJsonObject session = signIn(QStringLiteral("gil@example.com"));
    const QJsonObject claims = claimsOf(session.value(QStringLiteral("access_token")).toString());
    // The issuer is the server's base URL followed by "/auth/v1".
    QCOMPARE(claims.value(QStringLiteral("iss")).toString(),
             m_server->baseUrl().toString() + QStringLiteral("/auth/v1"));
    // The same provider object is expected in the token's app_metadata and in the user's.
    const QJsonObject emailProvider{
        {QStringLiteral("provider"), QStringLiteral("email")},
        {QStringLiteral("providers"), QJsonArray{QStringLiteral("email")}}};
    QCOMPARE(claims.value(QStringLiteral("app_metadata")).toObject(), emailProvider);
    QCOMPARE(claims.value(QStringLiteral("user_metadata")).toObject(), QJsonObject());

    const QJsonObject user = session.value(QStringLiteral("user")).toObject();
    QCOMPARE(user.value(QStringLiteral("app_metadata")).toObject(), emailProvider);
    // A user signed in by email has a single identity, tied to the user's id and holding the
    // address.
    const QJsonArray identities = user.value(QStringLiteral("identities")).toArray();
    QCOMPARE(identities.size(), 1);
    const QJsonObject identity = identities.first().toObject();
    QCOMPARE(identity.value(QStringLiteral("provider")).toString(), QStringLiteral("email"));
    QCOMPARE(identity.value(QStringLiteral("user_id")), user.value(QStringLiteral("id")));
    QCOMPARE(identity.value(QStringLiteral("identity_data"))
                 .toObject()
                 .value(QStringLiteral("email"))
                 .toString(),
             QStringLiteral("gil@example.com"));
}

void tst_devserver::wrongCodesAreLimitedPerAddress()
{
    // An interval of 0 lets requestCode run twice for the same address.
    m_server->options().resendIntervalSeconds = 0;
    const QString email = QStringLiteral("hal@example.com");
    auto requestCode = [&] {
        QCOMPARE(send("POST", QStringLiteral("/auth/v1/otp"),
                      QJsonObject{{QStringLiteral("email"), email}})
                     .status,
                 200);
    };
    auto verify = [&](const QString &address, const QString &code) {
        return send("POST", QStringLiteral("/auth/v1/verify"),
                    QJsonObject{{QStringLiteral("type"), QStringLiteral("email")},
                                {QStringLiteral("email"), address},
                                {QStringLiteral("token"), code}});
    };
    requestCode();
    const QString code = m_server->routes<AuthRoutes>()->outbox().latestCode(email).value();
    // Chosen so it can never equal the real code, as in the earlier wrong-code row.
    const QString wrong =
        code == QStringLiteral("000000") ? QStringLiteral("000001") : QStringLiteral("000000");
    // Five wrong attempts each get 403; the lock shows only on the sixth attempt, below.
    for (int attempt = 0; attempt < 5; ++attempt)
        QCOMPARE(verify(email, wrong).status, 403);
    // Locked: even the right code is refused, with a reason a person can act on.
    const Answer locked = verify(email, code);
    // The lock answers 429 even for the right code, unlike the 403 of a wrong code.
    QCOMPARE(locked.status, 429);
    QVERIFY2(locked.body.value(QStringLiteral("msg")).toString().contains("request a new code"),
             qPrintable(locked.body.value(QStringLiteral("msg")).toString()));
    // Another address is not affected.
    QCOMPARE(verify(QStringLiteral("ivy@example.com"), wrong).status, 403);

    // A new code lifts the lock.
    requestCode();
    const QString fresh = m_server->routes<AuthRoutes>()->outbox().latestCode(email).value();
    // A fresh code clears the count, so the right code then gets 200.
    QCOMPARE(verify(email, fresh).status, 200);
}

void tst_devserver::feedUploadNeedsTheKeyAndXml_data()
{
    QTest::addColumn<QByteArray>("apiKey");
    QTest::addColumn<QByteArray>("contentType");
    QTest::addColumn<int>("status");

    // XML content types, including a feed type with a charset, are accepted with 204; a missing or
    // wrong key gets 401.
    QTest::newRow("key and XML") << QByteArray("test-key") << QByteArray("application/xml") << 204;
    QTest::newRow("feed type with charset")
        << QByteArray("test-key") << QByteArray("application/rss+xml; charset=utf-8") << 204;
    QTest::newRow("no key") << QByteArray() << QByteArray("text/xml") << 401;
    QTest::newRow("wrong key") << QByteArray("guess") << QByteArray("text/xml") << 401;
    // What a web page may send to loopback without the browser asking first.
    QTest::newRow("plain text") << QByteArray("test-key") << QByteArray("text/plain") << 415;
    QTest::newRow("a form") << QByteArray("test-key")
                            << QByteArray("application/x-www-form-urlencoded") << 415;
}

void tst_devserver::feedUploadNeedsTheKeyAndXml()
{
    QFETCH(QByteArray, apiKey);
    QFETCH(QByteArray, contentType);
    QFETCH(int, status);

    // The title marks the upload, so the GET below can tell whether it replaced the served feed.
    const QByteArray feed = "<rss version=\"2.0\"><channel><title>uploaded</title></channel></rss>";
    QUrl url = m_server->baseUrl();
    url.setPath(QStringLiteral("/appcast.xml"));
    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::ContentTypeHeader, contentType);
    if (!apiKey.isEmpty())
        request.setRawHeader("apikey", apiKey);
    std::unique_ptr<QNetworkReply> reply(m_network.post(request, feed));
    QSignalSpy finished(reply.get(), &QNetworkReply::finished);
    if (!reply->isFinished())
        QVERIFY(finished.wait(20000));
    QCOMPARE(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), status);

    // A GET with no key serves the current feed; it holds the marker only when the upload got 204.
    std::unique_ptr<QNetworkReply> served(m_network.get(QNetworkRequest(url)));
    QSignalSpy servedFinished(served.get(), &QNetworkReply::finished);
    if (!served->isFinished())
        QVERIFY(servedFinished.wait(20000));
    QCOMPARE(served->readAll().contains("uploaded"), status == 204);
}

void tst_devserver::idleConnectionsAreClosed()
{
    DevServerOptions options = TestSupport::quietDevServerOptions();
    // This test runs its own server with a 200 ms idle timeout; m_server keeps its own options.
    options.idleTimeoutMilliseconds = 200;
    const std::unique_ptr<DevServer> server = TestSupport::startDevServer(options);
    QVERIFY(server);
    QTcpSocket socket;
    QSignalSpy closed(&socket, &QTcpSocket::disconnected);
    QSignalSpy connected(&socket, &QTcpSocket::connected);
    socket.connectToHost(QHostAddress(QHostAddress::LocalHost), server->port());
    QVERIFY(connected.wait(10000));
    // Half a request, then silence: the server does not hold the connection open for it.
    socket.write("GET /outbox HTTP/1.1\r\nHost: 127.0");
    QVERIFY(closed.wait(20000));
}

void tst_devserver::bodiesOverTheCapAreRefused_data()
{
    // The cap is 1,048,576 bytes; declared goes into Content-Length, and sent is how many body
    // bytes follow it.
    QTest::addColumn<qint64>("declared");
    QTest::addColumn<qint64>("sent");
    QTest::addColumn<QByteArray>("statusLine");

    // Refused on the declared length alone, before any of the body arrives.
    QTest::newRow("one byte over")
        << qint64(1024 * 1024 + 1) << qint64(0) << QByteArray("HTTP/1.1 413");
    QTest::newRow("a hundred megabytes")
        << qint64(100) * 1024 * 1024 << qint64(0) << QByteArray("HTTP/1.1 413");
    QTest::newRow("exactly the cap")
        << qint64(1024 * 1024) << qint64(1024 * 1024) << QByteArray("HTTP/1.1 204");
}

void tst_devserver::bodiesOverTheCapAreRefused()
{
    QFETCH(qint64, declared);
    QFETCH(qint64, sent);
    QFETCH(QByteArray, statusLine);

    QTcpSocket socket;
    QSignalSpy connected(&socket, &QTcpSocket::connected);
    socket.connectToHost(QHostAddress(QHostAddress::LocalHost), m_server->port());
    QVERIFY(connected.wait(10000));
    // A feed padded with spaces, so an accepted one is still a well-formed upload.
    QByteArray body = "<rss version=\"2.0\"><channel/></rss>";
    if (sent > body.size())
        body.append(QByteArray(sent - body.size(), ' '));
    // Written by hand on a raw socket, so the declared length can differ from the bytes actually
    // sent.
    socket.write("POST /appcast.xml HTTP/1.1\r\nHost: 127.0.0.1\r\napikey: test-key\r\n"
                 "Content-Type: application/xml\r\nContent-Length: " +
                 QByteArray::number(declared) + "\r\n\r\n" + (sent > 0 ? body : QByteArray()));
    // The server runs on this thread: wait in the event loop, never blocking it.
    QSignalSpy readable(&socket, &QTcpSocket::readyRead);
    QByteArray answer;
    // Reads until the status line has arrived; the loop stops after 20 s without data, and the
    // check below then fails and shows what came back.
    while (!answer.contains("\r\n") && (socket.bytesAvailable() > 0 || readable.wait(20000)))
        answer += socket.readAll();
    // The message shows at most 200 bytes of the answer.
    QVERIFY2(answer.startsWith(statusLine), answer.left(200).constData());
}

// Runs the tests under a QCoreApplication, with no GUI; the server runs on the same thread as the
// tests.
QTEST_GUILESS_MAIN(tst_devserver)
#include "tst_devserver.moc"

// Our client of the account backend's auth API: requests, session renewal and storage.
#include "authclient.h"

#include "autherror.h"

#include <QDateTime>
#include <QJsonDocument>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <qcoro/qcoronetworkreply.h>
#include <qcoro/qcorosignal.h>

namespace {

// Asking for this version gets the newer error bodies; the client reads either shape.
const QByteArray apiVersion = "2024-01-01";
// The backend's own limits apply first; this only stops a call from hanging for ever.
constexpr int transferTimeoutMs = 30000;

QNetworkRequest makeRequest(const QUrl &url, const QString &apiKey, const QString &bearer)
{
    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
    request.setRawHeader("Accept", "application/json");
    request.setRawHeader("apikey", apiKey.toUtf8());
    request.setRawHeader("Authorization",
                         "Bearer " + (bearer.isEmpty() ? apiKey : bearer).toUtf8());
    request.setRawHeader("X-Client-Info", QByteArrayLiteral("quenvale/" QUENVALE_VERSION));
    request.setRawHeader("X-Supabase-Api-Version", apiVersion);
    return request;
}

qint64 now()
{
    return QDateTime::currentSecsSinceEpoch();
}

// The backend looked at the token and said no: the session cannot be renewed any more.
bool rejectedByBackend(const Error &error)
{
    return error.domain == AuthError::backendDomain && error.code >= 400 && error.code < 500;
}

// Signing out of a session the backend has already ended is no failure.
bool alreadyEnded(const Error &error)
{
    return error.domain == AuthError::backendDomain &&
           (error.code == 401 || error.code == 403 || error.code == 404);
}

// The user of an answer without a session: either the answer itself or its "user" member.
AuthUser bareUser(const QJsonObject &answer)
{
    const QString userKey = QStringLiteral("user");
    return AuthUser::fromJson(answer.contains(userKey) ? answer.value(userKey).toObject() : answer);
}

} // namespace

AuthClient::AuthClient(BackendConfig config, std::shared_ptr<SessionStore> store, QObject *parent)
    : QObject(parent), m_config(std::move(config)), m_store(std::move(store))
{
    m_network.setTransferTimeout(transferTimeoutMs);
}

QCoro::Task<std::expected<QJsonObject, Error>>
AuthClient::call(Verb verb, QString path, QUrlQuery query, QJsonObject body, QString bearer)
{
    if (const std::optional<Error> problem = m_config.problem())
        co_return std::unexpected(*problem);
    QUrl url = m_config.authUrl(path);
    url.setQuery(query);
    const QNetworkRequest request = makeRequest(url, m_config.apiKey, bearer);
    QNetworkReply *sent =
        verb == Verb::Get
            ? m_network.get(request)
            : m_network.post(request, QJsonDocument(body).toJson(QJsonDocument::Compact));
    QPointer<QNetworkReply> reply(sent);
    co_await sent;
    if (!reply)
        co_return std::unexpected(
            AuthError::fromTransport(QNetworkReply::OperationCanceledError, url));
    reply->deleteLater();

    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (!status.isValid())
        co_return std::unexpected(AuthError::fromTransport(reply->error(), url));
    const QByteArray data = reply->readAll();
    if (status.toInt() < 200 || status.toInt() >= 300)
        co_return std::unexpected(AuthError::fromHttp(status.toInt(), data));
    if (data.trimmed().isEmpty())
        co_return QJsonObject();
    const QJsonDocument document = QJsonDocument::fromJson(data);
    if (!document.isObject())
        co_return std::unexpected(AuthError::unreadableAnswer());
    co_return document.object();
}

QCoro::Task<std::expected<std::optional<AuthSession>, Error>> AuthClient::storedSession()
{
    const QString key = m_config.storageKey();
    const std::expected<QString, Error> stored = co_await m_store->read(key);
    if (!stored)
        co_return std::unexpected(stored.error());
    if (stored->isEmpty())
        co_return std::optional<AuthSession>();
    // Something unreadable under our key counts as no session: signing in again replaces it.
    co_return AuthSession::fromStoredForm(*stored);
}

QCoro::Task<std::expected<void, Error>> AuthClient::forgetSession()
{
    const QString key = m_config.storageKey();
    co_return co_await m_store->remove(key);
}

QCoro::Task<std::expected<AuthSession, Error>>
AuthClient::storeAnswer(std::expected<QJsonObject, Error> answer)
{
    if (!answer)
        co_return std::unexpected(answer.error());
    const std::optional<AuthSession> session = AuthSession::fromResponse(*answer, now());
    if (!session)
        co_return std::unexpected(AuthError::unreadableAnswer());
    const QString key = m_config.storageKey();
    const QString stored = session->toStoredForm();
    const std::expected<void, Error> written = co_await m_store->write(key, stored);
    if (!written)
        co_return std::unexpected(written.error());
    co_return *session;
}

QCoro::Task<std::expected<AuthSession, Error>> AuthClient::session()
{
    if (const std::optional<Error> problem = m_config.problem())
        co_return std::unexpected(*problem);
    QPointer<AuthClient> self(this);
    // A refresh token works once (the backend ends the session when one is reused), so callers
    // wait for the renewal under way and then read the session it stored.
    while (m_refreshing) {
        co_await qCoro(this, &AuthClient::refreshFinished);
        if (!self)
            co_return std::unexpected(AuthError::sessionMissing());
    }
    const std::expected<std::optional<AuthSession>, Error> stored = co_await storedSession();
    if (!self)
        co_return std::unexpected(AuthError::sessionMissing());
    if (!stored)
        co_return std::unexpected(stored.error());
    if (!*stored)
        co_return std::unexpected(AuthError::sessionMissing());
    const AuthSession current = **stored;
    if (!current.expiresWithin(refreshMarginSeconds, now()))
        co_return current;

    m_refreshing = true;
    const std::expected<AuthSession, Error> renewed = co_await refresh(current);
    if (self) {
        m_refreshing = false;
        emit refreshFinished();
    }
    co_return renewed;
}

QCoro::Task<std::expected<AuthSession, Error>> AuthClient::refresh(AuthSession current)
{
    QPointer<AuthClient> self(this);
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("grant_type"), QStringLiteral("refresh_token"));
    const QJsonObject body{{QStringLiteral("refresh_token"), current.refreshToken}};
    const QString path = QStringLiteral("token");
    std::expected<QJsonObject, Error> answer =
        co_await call(Verb::Post, path, query, body, QString());
    if (!self)
        co_return std::unexpected(AuthError::sessionMissing());
    if (!answer) {
        // A refused token stays refused; a network failure may pass, so keep the session then.
        if (rejectedByBackend(answer.error()))
            co_await forgetSession();
        co_return std::unexpected(answer.error());
    }
    co_return co_await storeAnswer(std::move(answer));
}

QCoro::Task<std::expected<void, Error>> AuthClient::signInWithOTP(QString email)
{
    const QJsonObject body{{QStringLiteral("email"), email}, {QStringLiteral("create_user"), true}};
    const QString path = QStringLiteral("otp");
    const std::expected<QJsonObject, Error> answer =
        co_await call(Verb::Post, path, QUrlQuery(), body, QString());
    if (!answer)
        co_return std::unexpected(answer.error());
    co_return {};
}

QCoro::Task<std::expected<AuthClient::Verification, Error>> AuthClient::verifyOTP(QString email,
                                                                                  QString code)
{
    QPointer<AuthClient> self(this);
    const QJsonObject body{{QStringLiteral("type"), QStringLiteral("email")},
                           {QStringLiteral("email"), email},
                           {QStringLiteral("token"), code}};
    const QString path = QStringLiteral("verify");
    std::expected<QJsonObject, Error> answer =
        co_await call(Verb::Post, path, QUrlQuery(), body, QString());
    if (!answer)
        co_return std::unexpected(answer.error());
    if (!self)
        co_return std::unexpected(AuthError::sessionMissing());
    if (!answer->contains(QStringLiteral("access_token"))) {
        const AuthUser user = bareUser(*answer);
        if (user.id.isEmpty())
            co_return std::unexpected(AuthError::unreadableAnswer());
        co_return Verification{std::nullopt, user};
    }
    const std::expected<AuthSession, Error> session = co_await storeAnswer(std::move(answer));
    if (!session)
        co_return std::unexpected(session.error());
    co_return Verification{*session, session->user};
}

QCoro::Task<std::expected<AuthSession, Error>> AuthClient::signInAnonymously()
{
    QPointer<AuthClient> self(this);
    const QString path = QStringLiteral("signup");
    std::expected<QJsonObject, Error> answer =
        co_await call(Verb::Post, path, QUrlQuery(), QJsonObject(), QString());
    if (!self)
        co_return std::unexpected(AuthError::sessionMissing());
    co_return co_await storeAnswer(std::move(answer));
}

QCoro::Task<std::expected<AuthUser, Error>> AuthClient::user()
{
    QPointer<AuthClient> self(this);
    const std::expected<AuthSession, Error> current = co_await session();
    if (!current)
        co_return std::unexpected(current.error());
    if (!self)
        co_return std::unexpected(AuthError::sessionMissing());
    const QString path = QStringLiteral("user");
    const std::expected<QJsonObject, Error> answer =
        co_await call(Verb::Get, path, QUrlQuery(), QJsonObject(), current->accessToken);
    if (!answer)
        co_return std::unexpected(answer.error());
    const AuthUser user = AuthUser::fromJson(*answer);
    if (user.id.isEmpty())
        co_return std::unexpected(AuthError::unreadableAnswer());
    co_return user;
}

QCoro::Task<std::expected<void, Error>> AuthClient::signOut()
{
    QPointer<AuthClient> self(this);
    const std::expected<AuthSession, Error> current = co_await session();
    if (!self)
        co_return std::unexpected(AuthError::sessionMissing());
    if (!current) {
        // Unreachable backend or keychain: the session may still be alive, so keep it.
        if (current.error().domain == AuthError::networkDomain ||
            current.error().domain == AuthError::storeDomain)
            co_return std::unexpected(current.error());
        // No session, or one the backend no longer renews: nothing is left to end there.
        co_return co_await forgetSession();
    }
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("scope"), QStringLiteral("global"));
    const QString path = QStringLiteral("logout");
    const std::expected<QJsonObject, Error> answer =
        co_await call(Verb::Post, path, query, QJsonObject(), current->accessToken);
    if (!self)
        co_return std::unexpected(AuthError::sessionMissing());
    if (!answer && !alreadyEnded(answer.error()))
        co_return std::unexpected(answer.error());
    co_return co_await forgetSession();
}

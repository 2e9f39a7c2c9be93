// The devserver's auth model: the rules of the hosted auth service for e-mail codes and sessions.
#include "devauthstate.h"

#include "devserver.h"
#include "jsonwebtoken.h"

#include <QJsonArray>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QUuid>
#include <cmath>

namespace {

const QString authenticated = QStringLiteral("authenticated");

QByteArray randomBytes(int count)
{
    QByteArray bytes(count, Qt::Uninitialized);
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32 *>(bytes.data()), count / 4);
    return bytes;
}

QString newId()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

QString isoTime(const QDateTime &time)
{
    return time.isValid() ? time.toString(Qt::ISODateWithMs) : QString();
}

QJsonValue isoOrNull(const QDateTime &time)
{
    return time.isValid() ? QJsonValue(isoTime(time)) : QJsonValue(QJsonValue::Null);
}

// The service lower-cases addresses, so "Ann@Example.com" and "ann@example.com" are one user.
std::expected<QString, AuthFailure> normalisedEmail(const QString &email)
{
    const QString address = email.trimmed().toLower();
    if (address.isEmpty())
        return std::unexpected(AuthFailure{400, QStringLiteral("validation_failed"),
                                           QStringLiteral("An email address is required")});
    static const QRegularExpression shape(QStringLiteral("^[^@\\s]+@[^@\\s]+\\.[^@\\s]+$"));
    if (!shape.match(address).hasMatch())
        return std::unexpected(
            AuthFailure{400, QStringLiteral("validation_failed"),
                        QStringLiteral("Unable to validate email address: invalid format")});
    return address;
}

template <typename User> QJsonObject appMetadata(const User &user)
{
    const QString provider = user.anonymous ? QStringLiteral("anonymous") : QStringLiteral("email");
    return QJsonObject{{QStringLiteral("provider"), provider},
                       {QStringLiteral("providers"), QJsonArray{provider}}};
}

AuthFailure badJwt(const QString &reason)
{
    return AuthFailure{403, QStringLiteral("bad_jwt"),
                       QStringLiteral("invalid JWT: unable to parse or verify signature, ") +
                           reason};
}

} // namespace

DevAuthState::DevAuthState(const DevServerOptions &options, std::function<QUrl()> baseUrl)
    : m_options(options), m_baseUrl(std::move(baseUrl)), m_jwtSecret(randomBytes(32))
{
}

AuthResult<void> DevAuthState::requestCode(const QString &email, bool createUser)
{
    const auto address = normalisedEmail(email);
    if (!address)
        return std::unexpected(address.error());
    const QDateTime now = QDateTime::currentDateTimeUtc();

    QString userId = m_userIdsByEmail.value(*address);
    if (userId.isEmpty()) {
        if (!createUser)
            return std::unexpected(AuthFailure{422, QStringLiteral("otp_disabled"),
                                               QStringLiteral("Signups not allowed for otp")});
        userId = this->createUser(*address).id;
    }

    const auto pending = m_codes.constFind(userId);
    if (pending != m_codes.cend() && m_options.resendIntervalSeconds > 0) {
        const double waited = pending->sentAt.msecsTo(now) / 1000.0;
        const double left = std::ceil(m_options.resendIntervalSeconds - waited);
        if (left > 0)
            return std::unexpected(AuthFailure{
                429, QStringLiteral("over_email_send_rate_limit"),
                QStringLiteral("For security purposes, you can only request this after %1 seconds.")
                    .arg(qint64(left))});
    }

    const QString code = QStringLiteral("%1").arg(QRandomGenerator::system()->bounded(1000000), 6,
                                                  10, QLatin1Char('0'));
    const QDateTime expiresAt = now.addSecs(m_options.codeLifetimeSeconds);
    m_codes.insert(userId, PendingCode{code, now, expiresAt});
    m_wrongCodes.remove(*address);
    m_outbox.deliver(Outbox::Message{*address, code, now, expiresAt}, m_options.printCodes);
    return {};
}

AuthResult<QJsonObject> DevAuthState::verifyEmailCode(const QString &email, const QString &code)
{
    const auto address = normalisedEmail(email);
    if (!address)
        return std::unexpected(address.error());
    // Wrong, used and expired codes get the same answer, so the answer tells a guesser nothing.
    const AuthFailure invalid{403, QStringLiteral("otp_expired"),
                              QStringLiteral("Token has expired or is invalid")};
    // Six digits are a million guesses: a few wrong ones lock the address until a new code.
    if (m_wrongCodes.value(*address) >= m_options.maximumWrongCodes)
        return std::unexpected(AuthFailure{
            429, QStringLiteral("over_request_rate_limit"),
            QStringLiteral("Too many wrong codes for this address; request a new code.")});
    const QString userId = m_userIdsByEmail.value(*address);
    const auto pending = m_codes.constFind(userId);
    if (userId.isEmpty() || pending == m_codes.cend() || pending->code != code.trimmed()) {
        ++m_wrongCodes[*address];
        return std::unexpected(invalid);
    }
    const QDateTime now = QDateTime::currentDateTimeUtc();
    if (now >= pending->expiresAt)
        return std::unexpected(invalid);

    m_codes.erase(pending);
    User &user = m_users[userId];
    if (!user.confirmedAt.isValid())
        user.confirmedAt = now;
    return startSession(user, QStringLiteral("otp"));
}

AuthResult<QJsonObject> DevAuthState::signUpAnonymously()
{
    User &user = createUser(QString());
    user.anonymous = true;
    return startSession(user, QStringLiteral("anonymous"));
}

AuthResult<QJsonObject> DevAuthState::refresh(const QString &refreshToken)
{
    if (refreshToken.isEmpty())
        return std::unexpected(AuthFailure{400, QStringLiteral("invalid_request"),
                                           QStringLiteral("refresh_token required"), true});
    const auto found = m_refreshTokens.find(refreshToken);
    if (found == m_refreshTokens.end())
        return std::unexpected(
            AuthFailure{400, QStringLiteral("refresh_token_not_found"),
                        QStringLiteral("Invalid Refresh Token: Refresh Token Not Found")});
    const QString sessionId = found->sessionId;
    const QDateTime now = QDateTime::currentDateTimeUtc();
    if (found->used &&
        found->usedAt.msecsTo(now) < m_options.refreshTokenReuseIntervalSeconds * qint64(1000)) {
        // Just rotated: most likely a client that lost the answer and tries again. It gets the
        // session as it stands, with the token that replaced this one.
        const QString current = currentRefreshToken(sessionId);
        if (!current.isEmpty()) {
            const User &user = m_users[m_sessionUsers.value(sessionId)];
            return sessionJson(user, sessionId, current, QStringLiteral("token_refresh"));
        }
    }
    if (found->used) {
        // A used token coming back later means it leaked: the whole session goes.
        endSession(sessionId);
        return std::unexpected(AuthFailure{400, QStringLiteral("refresh_token_already_used"),
                                           QStringLiteral("Invalid Refresh Token: Already Used")});
    }
    found->used = true;
    found->usedAt = now;
    const User &user = m_users[m_sessionUsers.value(sessionId)];
    return sessionJson(user, sessionId, issueRefreshToken(sessionId),
                       QStringLiteral("token_refresh"));
}

AuthResult<DevAuthState::Identity> DevAuthState::authenticate(const QByteArray &accessToken) const
{
    if (accessToken.isEmpty())
        return std::unexpected(
            AuthFailure{401, QStringLiteral("no_authorization"),
                        QStringLiteral("This endpoint requires a Bearer token")});
    const std::optional<QJsonObject> claims = JsonWebToken::verifyHS256(accessToken, m_jwtSecret);
    if (!claims)
        return std::unexpected(badJwt(QStringLiteral("token signature is invalid")));
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    if (qint64(claims->value(QStringLiteral("exp")).toDouble()) <= now)
        return std::unexpected(
            badJwt(QStringLiteral("token has invalid claims: token is expired")));
    const Identity identity{claims->value(QStringLiteral("sub")).toString(),
                            claims->value(QStringLiteral("session_id")).toString()};
    if (!m_sessionUsers.contains(identity.sessionId))
        return std::unexpected(
            AuthFailure{403, QStringLiteral("session_not_found"),
                        QStringLiteral("Session from session_id claim in JWT does not exist")});
    if (!m_users.contains(identity.userId))
        return std::unexpected(
            AuthFailure{404, QStringLiteral("user_not_found"),
                        QStringLiteral("User from sub claim in JWT does not exist")});
    return identity;
}

QJsonObject DevAuthState::userJson(const QString &userId) const
{
    const User user = m_users.value(userId);
    // One identity per way of signing in; an anonymous user has none.
    QJsonArray identities;
    if (!user.anonymous)
        identities.append(QJsonObject{
            {QStringLiteral("identity_id"), user.identityId},
            {QStringLiteral("id"), user.id},
            {QStringLiteral("user_id"), user.id},
            {QStringLiteral("identity_data"),
             QJsonObject{{QStringLiteral("email"), user.email},
                         {QStringLiteral("email_verified"), user.confirmedAt.isValid()},
                         {QStringLiteral("phone_verified"), false},
                         {QStringLiteral("sub"), user.id}}},
            {QStringLiteral("provider"), QStringLiteral("email")},
            {QStringLiteral("last_sign_in_at"), isoOrNull(user.lastSignInAt)},
            {QStringLiteral("created_at"), isoTime(user.createdAt)},
            {QStringLiteral("updated_at"),
             isoTime(user.lastSignInAt.isValid() ? user.lastSignInAt : user.createdAt)},
            {QStringLiteral("email"), user.email},
        });
    return QJsonObject{
        {QStringLiteral("id"), user.id},
        {QStringLiteral("aud"), authenticated},
        {QStringLiteral("role"), authenticated},
        {QStringLiteral("email"), user.email},
        {QStringLiteral("email_confirmed_at"), isoOrNull(user.confirmedAt)},
        {QStringLiteral("phone"), QString()},
        {QStringLiteral("confirmed_at"), isoOrNull(user.confirmedAt)},
        {QStringLiteral("last_sign_in_at"), isoOrNull(user.lastSignInAt)},
        {QStringLiteral("app_metadata"), appMetadata(user)},
        {QStringLiteral("user_metadata"), QJsonObject()},
        {QStringLiteral("identities"), identities},
        {QStringLiteral("created_at"), isoTime(user.createdAt)},
        {QStringLiteral("updated_at"),
         isoTime(user.lastSignInAt.isValid() ? user.lastSignInAt : user.createdAt)},
        {QStringLiteral("is_anonymous"), user.anonymous},
    };
}

AuthResult<void> DevAuthState::logout(const Identity &identity, const QString &scope)
{
    const QString effective = scope.isEmpty() ? QStringLiteral("global") : scope;
    if (effective != QStringLiteral("global") && effective != QStringLiteral("local") &&
        effective != QStringLiteral("others"))
        return std::unexpected(
            AuthFailure{400, QStringLiteral("validation_failed"),
                        QStringLiteral("Unsupported logout scope \"%1\"").arg(scope)});
    if (effective == QStringLiteral("local")) {
        endSession(identity.sessionId);
        return {};
    }
    const QStringList sessions = m_sessionUsers.keys(identity.userId);
    for (const QString &sessionId : sessions) {
        if (effective == QStringLiteral("global") || sessionId != identity.sessionId)
            endSession(sessionId);
    }
    return {};
}

DevAuthState::User &DevAuthState::createUser(const QString &email)
{
    User user;
    user.id = newId();
    user.identityId = newId();
    user.email = email;
    user.createdAt = QDateTime::currentDateTimeUtc();
    if (!email.isEmpty())
        m_userIdsByEmail.insert(email, user.id);
    return m_users.insert(user.id, user).value();
}

QJsonObject DevAuthState::startSession(User &user, const QString &method)
{
    user.lastSignInAt = QDateTime::currentDateTimeUtc();
    const QString sessionId = newId();
    m_sessionUsers.insert(sessionId, user.id);
    return sessionJson(user, sessionId, issueRefreshToken(sessionId), method);
}

QJsonObject DevAuthState::sessionJson(const User &user, const QString &sessionId,
                                      const QString &refreshToken, const QString &method) const
{
    const qint64 issuedAt = QDateTime::currentSecsSinceEpoch();
    const qint64 expiresAt = issuedAt + m_options.tokenLifetimeSeconds;
    const QJsonObject claims{
        {QStringLiteral("iss"), m_baseUrl().toString() + QStringLiteral("/auth/v1")},
        {QStringLiteral("sub"), user.id},
        {QStringLiteral("email"), user.email},
        {QStringLiteral("phone"), QString()},
        {QStringLiteral("exp"), expiresAt},
        {QStringLiteral("iat"), issuedAt},
        {QStringLiteral("role"), authenticated},
        {QStringLiteral("aud"), authenticated},
        {QStringLiteral("session_id"), sessionId},
        {QStringLiteral("app_metadata"), appMetadata(user)},
        {QStringLiteral("user_metadata"), QJsonObject()},
        {QStringLiteral("is_anonymous"), user.anonymous},
        {QStringLiteral("aal"), QStringLiteral("aal1")},
        {QStringLiteral("amr"), QJsonArray{QJsonObject{{QStringLiteral("method"), method},
                                                       {QStringLiteral("timestamp"), issuedAt}}}},
    };
    return QJsonObject{
        {QStringLiteral("access_token"),
         QString::fromLatin1(JsonWebToken::signHS256(claims, m_jwtSecret))},
        {QStringLiteral("token_type"), QStringLiteral("bearer")},
        {QStringLiteral("expires_in"), m_options.tokenLifetimeSeconds},
        {QStringLiteral("expires_at"), expiresAt},
        {QStringLiteral("refresh_token"), refreshToken},
        {QStringLiteral("user"), userJson(user.id)},
    };
}

QString DevAuthState::issueRefreshToken(const QString &sessionId)
{
    const QString token = QString::fromLatin1(
        randomBytes(24).toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
    m_refreshTokens.insert(token, RefreshToken{sessionId, false, {}});
    return token;
}

QString DevAuthState::currentRefreshToken(const QString &sessionId) const
{
    for (auto each = m_refreshTokens.cbegin(); each != m_refreshTokens.cend(); ++each) {
        if (each->sessionId == sessionId && !each->used)
            return each.key();
    }
    return QString();
}

void DevAuthState::endSession(const QString &sessionId)
{
    m_sessionUsers.remove(sessionId);
    m_refreshTokens.removeIf(
        [&](const auto &entry) { return entry.value().sessionId == sessionId; });
}

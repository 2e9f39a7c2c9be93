// A sign-in session of the account backend: reading answers, storing and restoring it.
#include "authsession.h"

#include <QJsonDocument>

namespace {

const QString accessTokenKey = QStringLiteral("access_token");
const QString refreshTokenKey = QStringLiteral("refresh_token");
const QString expiresAtKey = QStringLiteral("expires_at");
const QString userKey = QStringLiteral("user");

std::optional<AuthSession> sessionFrom(const QJsonObject &object, qint64 expiresAt)
{
    AuthSession session;
    session.accessToken = object.value(accessTokenKey).toString();
    session.refreshToken = object.value(refreshTokenKey).toString();
    session.expiresAt = expiresAt;
    session.user = AuthUser::fromJson(object.value(userKey).toObject());
    if (session.accessToken.isEmpty() || session.refreshToken.isEmpty() ||
        session.user.id.isEmpty())
        return std::nullopt;
    return session;
}

} // namespace

AuthUser AuthUser::fromJson(const QJsonObject &user)
{
    return AuthUser{user.value(QStringLiteral("id")).toString(),
                    user.value(QStringLiteral("email")).toString()};
}

std::optional<AuthSession> AuthSession::fromResponse(const QJsonObject &answer, qint64 now)
{
    // expires_at is absolute; older servers give only expires_in, counted from now.
    const qint64 expiresAt =
        answer.contains(expiresAtKey)
            ? qint64(answer.value(expiresAtKey).toDouble())
            : now + qint64(answer.value(QStringLiteral("expires_in")).toDouble());
    return sessionFrom(answer, expiresAt);
}

QString AuthSession::toStoredForm() const
{
    const QJsonObject object{
        {accessTokenKey, accessToken},
        {QStringLiteral("token_type"), QStringLiteral("bearer")},
        {refreshTokenKey, refreshToken},
        {expiresAtKey, expiresAt},
        {userKey,
         QJsonObject{{QStringLiteral("id"), user.id}, {QStringLiteral("email"), user.email}}},
    };
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

std::optional<AuthSession> AuthSession::fromStoredForm(const QString &stored)
{
    const QJsonDocument document = QJsonDocument::fromJson(stored.toUtf8());
    if (!document.isObject())
        return std::nullopt;
    return sessionFrom(document.object(), qint64(document.object().value(expiresAtKey).toDouble()));
}

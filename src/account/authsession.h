// A sign-in session of the account backend, in the form the client stores and hands out.
#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QString>
#include <optional>

struct AuthUser {
    QString id;
    // Empty when the account has no address.
    QString email;

    static AuthUser fromJson(const QJsonObject &user);
};

struct AuthSession {
    QString accessToken;
    QString refreshToken;
    // When the access token stops working, in seconds since the Unix epoch.
    qint64 expiresAt = 0;
    AuthUser user;

    bool expiresWithin(qint64 seconds, qint64 now) const { return expiresAt - now < seconds; }

    // A session answer of the backend (access_token, refresh_token, expires_at or expires_in,
    // user); nothing when it is not one.
    static std::optional<AuthSession> fromResponse(const QJsonObject &answer, qint64 now);

    // What goes into the keychain: the tokens, the expiry and who the session belongs to.
    QString toStoredForm() const;
    static std::optional<AuthSession> fromStoredForm(const QString &stored);
};

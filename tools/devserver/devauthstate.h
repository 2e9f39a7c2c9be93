// The devserver's auth model: users, pending codes, sessions and refresh tokens, all in memory.
#pragma once

#include "outbox.h"

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QJsonObject>
#include <QString>
#include <QUrl>
#include <expected>
#include <functional>

struct DevServerOptions;

// How a refused call is answered: status, machine-readable code and human text. The OAuth form
// ({"error", "error_description"}) is what a few token errors use instead of the usual shapes.
struct AuthFailure {
    int status = 400;
    QString code;
    QString message;
    bool oauthForm = false;
};

template <typename T> using AuthResult = std::expected<T, AuthFailure>;

class DevAuthState {
public:
    // The options are read at every call, so a test can shorten lifetimes while the server runs.
    // baseUrl gives the server's address as clients reach it, for the tokens' issuer.
    DevAuthState(const DevServerOptions &options, std::function<QUrl()> baseUrl);

    AuthResult<void> requestCode(const QString &email, bool createUser);
    // Each of these answers with a session: access token, refresh token, expiry and user.
    AuthResult<QJsonObject> verifyEmailCode(const QString &email, const QString &code);
    AuthResult<QJsonObject> signUpAnonymously();
    AuthResult<QJsonObject> refresh(const QString &refreshToken);

    // Who a bearer token speaks for, once its signature, expiry and session have been checked.
    struct Identity {
        QString userId;
        QString sessionId;
    };
    AuthResult<Identity> authenticate(const QByteArray &accessToken) const;
    QJsonObject userJson(const QString &userId) const;
    // scope: "global" (every session of the user), "local" (this one) or "others".
    AuthResult<void> logout(const Identity &identity, const QString &scope);

    Outbox &outbox() { return m_outbox; }
    const Outbox &outbox() const { return m_outbox; }

private:
    struct User {
        QString id;
        QString identityId;
        QString email;
        QDateTime createdAt;
        QDateTime confirmedAt;
        QDateTime lastSignInAt;
        bool anonymous = false;
    };
    struct PendingCode {
        QString code;
        QDateTime sentAt;
        QDateTime expiresAt;
    };
    struct RefreshToken {
        QString sessionId;
        bool used = false;
        QDateTime usedAt;
    };

    User &createUser(const QString &email);
    QJsonObject startSession(User &user, const QString &method);
    QJsonObject sessionJson(const User &user, const QString &sessionId, const QString &refreshToken,
                            const QString &method) const;
    QString issueRefreshToken(const QString &sessionId);
    void endSession(const QString &sessionId);
    // The session's refresh token not yet used, empty when there is none.
    QString currentRefreshToken(const QString &sessionId) const;

    const DevServerOptions &m_options;
    const std::function<QUrl()> m_baseUrl;
    // A fresh secret per run: tokens of an earlier run are worthless, like its sessions.
    const QByteArray m_jwtSecret;
    QHash<QString, User> m_users;             // by id
    QHash<QString, QString> m_userIdsByEmail; // lower-case address -> id
    QHash<QString, PendingCode> m_codes;      // by user id; a new code replaces the old one
    QHash<QString, QString> m_sessionUsers;   // session id -> user id
    QHash<QString, RefreshToken> m_refreshTokens;
    QHash<QString, int> m_wrongCodes; // lower-case address -> wrong codes since the last sent
    Outbox m_outbox;
};

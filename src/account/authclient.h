// Our client of the account backend's auth API (Supabase Auth): codes, sessions, sign-out.
#pragma once

#include "authsession.h"
#include "backendconfig.h"
#include "error.h"
#include "sessionstore.h"

#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QObject>
#include <QUrlQuery>
#include <expected>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>

class AuthClient : public QObject {
    Q_OBJECT

public:
    // A session with fewer seconds than this left is renewed before it is handed out.
    static constexpr qint64 refreshMarginSeconds = 60;

    // No traffic at creation; a bad configuration shows as the error of every call.
    AuthClient(BackendConfig config, std::shared_ptr<SessionStore> store,
               QObject *parent = nullptr);

    // The stored session, renewed first when it is about to expire.
    QCoro::Task<std::expected<AuthSession, Error>> session();

    // E-mails a one-time code; the backend creates the user when the address is new.
    QCoro::Task<std::expected<void, Error>> signInWithOTP(QString email);

    // The backend answers a verified code with a session (stored at once) or, in some set-ups,
    // with the bare user.
    struct Verification {
        std::optional<AuthSession> session;
        AuthUser user;
    };
    QCoro::Task<std::expected<Verification, Error>> verifyOTP(QString email, QString code);

    // A session for a user without any address (the backend's anonymous sign-in).
    QCoro::Task<std::expected<AuthSession, Error>> signInAnonymously();

    // The user as the backend knows it now, asked with the current session.
    QCoro::Task<std::expected<AuthUser, Error>> user();

    // Ends every session of the user, on all devices, and forgets the stored one.
    QCoro::Task<std::expected<void, Error>> signOut();

signals:
    void refreshFinished();

private:
    enum class Verb { Get, Post };
    // One call of the API: the answer's JSON object on a 2xx, the backend's or transport's error
    // otherwise. bearer is the access token, or empty for the API key.
    QCoro::Task<std::expected<QJsonObject, Error>> call(Verb verb, QString path, QUrlQuery query,
                                                        QJsonObject body, QString bearer);
    QCoro::Task<std::expected<AuthSession, Error>> refresh(AuthSession current);
    QCoro::Task<std::expected<AuthSession, Error>>
    storeAnswer(std::expected<QJsonObject, Error> answer);
    QCoro::Task<std::expected<std::optional<AuthSession>, Error>> storedSession();
    QCoro::Task<std::expected<void, Error>> forgetSession();

    BackendConfig m_config;
    std::shared_ptr<SessionStore> m_store;
    QNetworkAccessManager m_network;
    // Refresh tokens are single use: a second refresh with the same one would end the session,
    // so concurrent readers wait for the one refresh under way.
    bool m_refreshing = false;
};

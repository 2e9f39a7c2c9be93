// The account service: restores the stored session, signs in by e-mailed code, signs out.
#pragma once

#include "authclient.h"
#include "userinfo.h"

#include <QObject>
#include <QVariant>
#include <QtQml/qqmlregistration.h>
#include <memory>
#include <optional>

class SessionStore;

class SupabaseService : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("SupabaseService is created by the root view")
    // A userInfo ({userId, email}) while someone is signed in, undefined otherwise.
    Q_PROPERTY(QVariant currentUser READ currentUserValue NOTIFY currentUserChanged)
    Q_PROPERTY(bool hasCurrentUser READ hasCurrentUser NOTIFY currentUserChanged)
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY isLoadingChanged)
    // The description of the last failed load; empty when there is none.
    Q_PROPERTY(QString error READ errorText NOTIFY errorChanged)

public:
    // The compiled-in backend and the OS keychain.
    explicit SupabaseService(QObject *parent = nullptr);
    // Any backend and store: tests point it at the devserver and keep the session in memory.
    SupabaseService(BackendConfig config, std::shared_ptr<SessionStore> store,
                    QObject *parent = nullptr);

    std::optional<UserInfo> currentUser() const { return m_currentUser; }
    bool hasCurrentUser() const { return m_currentUser.has_value(); }
    bool isLoading() const { return m_isLoading; }
    std::optional<QString> error() const { return m_error; }

    QCoro::Task<> checkSession();
    // The address goes to the backend exactly as typed: neither trimmed nor lower-cased.
    QCoro::Task<std::expected<void, Error>> sendOTP(QString email);
    QCoro::Task<std::expected<void, Error>> verifyOTP(QString email, QString code);
    QCoro::Task<> loadCurrentUser();
    QCoro::Task<> signOut();

    AuthClient &client() { return *m_client; }

signals:
    void currentUserChanged();
    void isLoadingChanged();
    void errorChanged();
    // The check started at creation has finished, whatever it found.
    void sessionCheckFinished();

private:
    QVariant currentUserValue() const;
    QString errorText() const { return m_error.value_or(QString()); }
    void setCurrentUser(const std::optional<UserInfo> &user);
    void setLoading(bool loading);
    void setError(const std::optional<QString> &error);
    QCoro::Task<> runSessionCheck();

    std::optional<UserInfo> m_currentUser;
    bool m_isLoading = false;
    std::optional<QString> m_error;
    AuthClient *m_client = nullptr;
};

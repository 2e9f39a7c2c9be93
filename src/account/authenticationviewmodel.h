// The sign-in screen's state and actions: the e-mail and code steps, their messages, and the
// step and address that survive a restart.
#pragma once

#include "supabaseservice.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <chrono>
#include <optional>
#include <qcoro/qcorotask.h>

class AuthenticationViewModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(SupabaseService *supabaseService READ supabaseService WRITE setSupabaseService NOTIFY
                   supabaseServiceChanged)
    // Persisted as "authEmail" on every edit.
    Q_PROPERTY(QString email READ email WRITE setEmail NOTIFY emailChanged)
    // Persisted as "authStep"; only "enterCode" means the code step.
    Q_PROPERTY(QString authStepRaw READ authStepRaw NOTIFY authStepRawChanged)
    Q_PROPERTY(bool isCodeStep READ isCodeStep NOTIFY authStepRawChanged)
    // Only ever written through editCode(), which keeps numbers alone, six at most.
    Q_PROPERTY(QString code READ code NOTIFY codeChanged)
    Q_PROPERTY(bool hasFullCode READ hasFullCode NOTIFY codeChanged)
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY isLoadingChanged)
    // Empty while there is no message; has... tells an empty description from none.
    Q_PROPERTY(QString errorMessage READ errorMessageText NOTIFY errorMessageChanged)
    Q_PROPERTY(bool hasErrorMessage READ hasErrorMessage NOTIFY errorMessageChanged)
    Q_PROPERTY(QString successMessage READ successMessageText NOTIFY successMessageChanged)
    Q_PROPERTY(bool hasSuccessMessage READ hasSuccessMessage NOTIFY successMessageChanged)

public:
    static inline const QString emailKey = QStringLiteral("authEmail");
    static inline const QString stepKey = QStringLiteral("authStep");
    static inline const QString emailStep = QStringLiteral("enterEmail");
    static inline const QString codeStep = QStringLiteral("enterCode");
    static constexpr qsizetype codeLength = 6;
    static constexpr std::chrono::seconds successMessageLifetime{3};

    // Reads the persisted step and address; the service comes from the view.
    explicit AuthenticationViewModel(QObject *parent = nullptr);
    explicit AuthenticationViewModel(SupabaseService *service, QObject *parent = nullptr);
    ~AuthenticationViewModel() override;

    SupabaseService *supabaseService() const { return m_service; }
    void setSupabaseService(SupabaseService *service);
    QString email() const { return m_email; }
    void setEmail(const QString &email);
    QString authStepRaw() const { return m_authStepRaw; }
    bool isCodeStep() const { return m_authStepRaw == codeStep; }
    QString code() const { return m_code; }
    bool hasFullCode() const { return characterCount(m_code) == codeLength; }
    bool isLoading() const { return m_isLoading; }
    std::optional<QString> errorMessage() const { return m_errorMessage; }
    std::optional<QString> successMessage() const { return m_successMessage; }

    // Send Code, Return in the e-mail field and Resend Code: each starts the send in a task of
    // its own and returns at once. Ignored while a send or verification runs, as the controls
    // that call it are disabled then.
    Q_INVOKABLE void send();
    // Verify Code; the same rules as send().
    Q_INVOKABLE void verify();
    // Every edit of the code field: keeps the numbers, at most six, and verifies at the sixth.
    Q_INVOKABLE void editCode(const QString &text);
    // Back to the e-mail step with the address kept for editing; allowed at any time.
    Q_INVOKABLE void change();

    // The actions themselves, for callers that want to wait for the outcome on screen.
    QCoro::Task<> sendCode();
    QCoro::Task<> verifyCode();

    // The numbers of text in Unicode's sense (a decimal digit of any script, or any other
    // numeric character), the first six of them.
    static QString filteredCode(const QString &text);
    // Characters as a person counts them: code points, so a digit outside the basic plane is one.
    static qsizetype characterCount(const QString &text);

signals:
    void supabaseServiceChanged();
    void emailChanged();
    void authStepRawChanged();
    void codeChanged();
    void isLoadingChanged();
    void errorMessageChanged();
    void successMessageChanged();

private:
    // Where an action's outcome is shown. The root view rebuilds this screen whenever the service
    // loads the user (it shows "Loading..." meanwhile), so a verification can outlive the model
    // that started it; its outcome then belongs on the screen showing now for the same service.
    static AuthenticationViewModel *screenFor(const QPointer<AuthenticationViewModel> &self,
                                              const QPointer<SupabaseService> &service);
    // The persisted keys are shared by every screen, like the platform's user defaults: writing
    // one updates them all, and is done even when the screen that asked is gone.
    static void persistEmail(const QString &email);
    static void persistStep(const QString &step);
    static QCoro::Task<> clearSuccessLater(QPointer<AuthenticationViewModel> self,
                                           QPointer<SupabaseService> service);

    void adoptEmail(const QString &email);
    void adoptStep(const QString &step);
    void setCode(const QString &code);
    void setLoading(bool loading);
    void setErrorMessage(const std::optional<QString> &message);
    void setSuccessMessage(const std::optional<QString> &message);
    QString errorMessageText() const { return m_errorMessage.value_or(QString()); }
    bool hasErrorMessage() const { return m_errorMessage.has_value(); }
    QString successMessageText() const { return m_successMessage.value_or(QString()); }
    bool hasSuccessMessage() const { return m_successMessage.has_value(); }

    QPointer<SupabaseService> m_service;
    QString m_email;
    QString m_authStepRaw;
    QString m_code;
    bool m_isLoading = false;
    std::optional<QString> m_errorMessage;
    std::optional<QString> m_successMessage;
};

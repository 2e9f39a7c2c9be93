// The sign-in screen's actions: send a code, filter and verify it, change the address.
#include "authenticationviewmodel.h"

#include "telemetryservice.h"

#include <QList>
#include <QSettings>
#include <qcoro/qcorotimer.h>

namespace {

// Every sign-in screen alive, oldest first (main thread only).
QList<AuthenticationViewModel *> &liveModels()
{
    static QList<AuthenticationViewModel *> models;
    return models;
}

// The code as the backend compares it. The field accepts the digits of any script, so a person
// typing the mailed code on an Arabic-Indic keyboard is not refused a correct code: decimal
// digits go as their ASCII twins, everything else as it is.
QString backendCode(const QString &code)
{
    QString result;
    for (const char32_t c : QStringView(code).toUcs4()) {
        if (QChar::category(c) == QChar::Number_DecimalDigit && QChar::digitValue(c) >= 0)
            result.append(QLatin1Char(char('0' + QChar::digitValue(c))));
        else
            result.append(QString::fromUcs4(&c, 1));
    }
    return result;
}

} // namespace

AuthenticationViewModel::AuthenticationViewModel(QObject *parent)
    : AuthenticationViewModel(nullptr, parent)
{
}

AuthenticationViewModel::AuthenticationViewModel(SupabaseService *service, QObject *parent)
    : QObject(parent), m_service(service)
{
    const QSettings settings;
    m_email = settings.value(emailKey).toString();
    m_authStepRaw = settings.value(stepKey, emailStep).toString();
    liveModels().append(this);
}

AuthenticationViewModel::~AuthenticationViewModel()
{
    liveModels().removeOne(this);
}

void AuthenticationViewModel::setSupabaseService(SupabaseService *service)
{
    if (m_service == service)
        return;
    m_service = service;
    emit supabaseServiceChanged();
}

void AuthenticationViewModel::setEmail(const QString &email)
{
    if (email == m_email)
        return;
    persistEmail(email);
}

void AuthenticationViewModel::send()
{
    if (m_isLoading || !m_service)
        return;
    sendCode();
}

void AuthenticationViewModel::verify()
{
    if (m_isLoading || !m_service)
        return;
    verifyCode();
}

void AuthenticationViewModel::editCode(const QString &text)
{
    const QString filtered = filteredCode(text);
    setCode(filtered);
    // In a task of its own, after the field has finished handling the keystroke or paste.
    if (hasFullCode())
        QMetaObject::invokeMethod(this, &AuthenticationViewModel::verify, Qt::QueuedConnection);
}

void AuthenticationViewModel::change()
{
    persistStep(emailStep);
    setCode(QString());
    setErrorMessage(std::nullopt);
    setSuccessMessage(std::nullopt);
}

QCoro::Task<> AuthenticationViewModel::sendCode()
{
    const QPointer<AuthenticationViewModel> self(this);
    const QPointer<SupabaseService> service(m_service);
    const QString email = m_email;
    if (email.isEmpty() || !email.contains(QLatin1Char('@'))) {
        setErrorMessage(tr("Please enter a valid email address"));
        co_return;
    }
    if (!service)
        co_return;
    TelemetryService::send(QStringLiteral("auth.signInStarted"));
    setErrorMessage(std::nullopt);
    setSuccessMessage(std::nullopt);
    setLoading(true);

    const std::expected<void, Error> sent = co_await service->sendOTP(email);
    AuthenticationViewModel *screen = screenFor(self, service);
    if (!sent) {
        const QString description = sent.error().description;
        const TelemetryService::Parameters parameters{{QStringLiteral("error"), description}};
        TelemetryService::send(QStringLiteral("auth.signInFailed"), parameters);
        if (screen) {
            screen->setErrorMessage(description);
            screen->setLoading(false);
        }
        co_return;
    }
    if (screen)
        screen->setSuccessMessage(tr("Code sent! Check your email (and spam folder)."));
    persistStep(codeStep);
    if (screen)
        screen->setLoading(false);
    // Its own task: this send is finished, the message goes later, whichever message it is then.
    clearSuccessLater(self, service);
}

QCoro::Task<> AuthenticationViewModel::verifyCode()
{
    if (!m_service)
        co_return;
    if (!hasFullCode()) {
        setErrorMessage(tr("Please enter a 6-digit code"));
        co_return;
    }
    const QPointer<AuthenticationViewModel> self(this);
    const QPointer<SupabaseService> service(m_service);
    const QString email = m_email;
    const QString code = backendCode(m_code);
    setErrorMessage(std::nullopt);
    setSuccessMessage(std::nullopt);
    setLoading(true);

    const std::expected<void, Error> verified = co_await service->verifyOTP(email, code);
    if (!verified) {
        const QString description = verified.error().description;
        const TelemetryService::Parameters parameters{{QStringLiteral("error"), description}};
        TelemetryService::send(QStringLiteral("auth.signInFailed"), parameters);
        if (AuthenticationViewModel *screen = screenFor(self, service)) {
            screen->setErrorMessage(description);
            screen->setLoading(false);
        }
        co_return;
    }
    // By now the root view has usually swapped this screen for the tabs; the rest still runs, so
    // the signal goes out and the next sign-in starts from an empty e-mail step.
    if (service)
        co_await service->loadCurrentUser();
    if (service && service->hasCurrentUser())
        TelemetryService::send(QStringLiteral("auth.signInCompleted"));
    AuthenticationViewModel *screen = screenFor(self, service);
    if (screen) {
        screen->setSuccessMessage(tr("Verified! Logging you in..."));
        screen->setLoading(false);
    }
    persistStep(emailStep);
    persistEmail(QString());
    if (screen)
        screen->setCode(QString());
}

QCoro::Task<> AuthenticationViewModel::clearSuccessLater(QPointer<AuthenticationViewModel> self,
                                                         QPointer<SupabaseService> service)
{
    const std::chrono::milliseconds lifetime = successMessageLifetime;
    co_await QCoro::sleepFor(lifetime);
    if (AuthenticationViewModel *screen = screenFor(self, service))
        screen->setSuccessMessage(std::nullopt);
}

QString AuthenticationViewModel::filteredCode(const QString &text)
{
    QString kept;
    qsizetype count = 0;
    for (const char32_t c : QStringView(text).toUcs4()) {
        if (!QChar::isNumber(c))
            continue;
        kept.append(QString::fromUcs4(&c, 1));
        if (++count == codeLength)
            break;
    }
    return kept;
}

qsizetype AuthenticationViewModel::characterCount(const QString &text)
{
    return QStringView(text).toUcs4().size();
}

AuthenticationViewModel *
AuthenticationViewModel::screenFor(const QPointer<AuthenticationViewModel> &self,
                                   const QPointer<SupabaseService> &service)
{
    if (self)
        return self.data();
    if (!service)
        return nullptr;
    const QList<AuthenticationViewModel *> &models = liveModels();
    for (auto it = models.crbegin(); it != models.crend(); ++it) {
        if ((*it)->m_service == service)
            return *it;
    }
    return nullptr;
}

void AuthenticationViewModel::persistEmail(const QString &email)
{
    QSettings().setValue(emailKey, email);
    for (AuthenticationViewModel *model : liveModels())
        model->adoptEmail(email);
}

void AuthenticationViewModel::persistStep(const QString &step)
{
    QSettings().setValue(stepKey, step);
    for (AuthenticationViewModel *model : liveModels())
        model->adoptStep(step);
}

void AuthenticationViewModel::adoptEmail(const QString &email)
{
    if (m_email == email)
        return;
    m_email = email;
    emit emailChanged();
}

void AuthenticationViewModel::adoptStep(const QString &step)
{
    if (m_authStepRaw == step)
        return;
    m_authStepRaw = step;
    emit authStepRawChanged();
}

void AuthenticationViewModel::setCode(const QString &code)
{
    if (m_code == code)
        return;
    m_code = code;
    emit codeChanged();
}

void AuthenticationViewModel::setLoading(bool loading)
{
    if (m_isLoading == loading)
        return;
    m_isLoading = loading;
    emit isLoadingChanged();
}

void AuthenticationViewModel::setErrorMessage(const std::optional<QString> &message)
{
    if (m_errorMessage == message)
        return;
    m_errorMessage = message;
    emit errorMessageChanged();
}

void AuthenticationViewModel::setSuccessMessage(const std::optional<QString> &message)
{
    if (m_successMessage == message)
        return;
    m_successMessage = message;
    emit successMessageChanged();
}

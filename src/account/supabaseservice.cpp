// The account service: restores the stored session, signs in by e-mailed code, signs out.
#include "supabaseservice.h"

#include "diagnostics.h"
#include "keychainsessionstore.h"

#include <QPointer>

using Diagnostics::log;

namespace {

// The log goes to standard output on every start: enough to tell accounts apart ("n…@example.org"),
// not the address itself.
QString maskedEmailOrUnknown(const AuthUser &user)
{
    if (user.email.isEmpty())
        return QStringLiteral("unknown");
    const qsizetype at = user.email.lastIndexOf(QLatin1Char('@'));
    const QString domain = at >= 0 ? user.email.mid(at) : QString();
    return user.email.left(user.email.at(0).isHighSurrogate() ? 2 : 1) + QStringLiteral("…") +
           domain;
}

} // namespace

SupabaseService::SupabaseService(QObject *parent)
    : SupabaseService(BackendConfig::compiledIn(), KeychainSessionStore::shared(), parent)
{
}

SupabaseService::SupabaseService(BackendConfig config, std::shared_ptr<SessionStore> store,
                                 QObject *parent)
    : QObject(parent), m_client(new AuthClient(std::move(config), std::move(store), this))
{
    // Like a task started at creation, the check begins once the creator is back in the event
    // loop, so whoever made the service sees every change it causes.
    QMetaObject::invokeMethod(
        this, [this] { runSessionCheck(); }, Qt::QueuedConnection);
}

QCoro::Task<> SupabaseService::runSessionCheck()
{
    QPointer<SupabaseService> self(this);
    co_await checkSession();
    if (self)
        emit sessionCheckFinished();
}

QCoro::Task<> SupabaseService::checkSession()
{
    QPointer<SupabaseService> self(this);
    const std::expected<AuthSession, Error> session = co_await m_client->session();
    if (!self)
        co_return;
    if (!session) {
        log(QStringLiteral("No active session: ") + session.error().description);
        setCurrentUser(std::nullopt);
        co_return;
    }
    log(QStringLiteral("Active session found for user: ") + maskedEmailOrUnknown(session->user));
    co_await loadCurrentUser();
}

QCoro::Task<std::expected<void, Error>> SupabaseService::sendOTP(QString email)
{
    co_return co_await m_client->signInWithOTP(email);
}

QCoro::Task<std::expected<void, Error>> SupabaseService::verifyOTP(QString email, QString code)
{
    QPointer<SupabaseService> self(this);
    const std::expected<AuthClient::Verification, Error> verified =
        co_await m_client->verifyOTP(email, code);
    if (!verified)
        co_return std::unexpected(verified.error());
    log(QStringLiteral("OTP verified! User: ") + maskedEmailOrUnknown(verified->user));
    if (!self)
        co_return {};
    // A failed load shows in error and an empty currentUser; the code itself was good.
    co_await loadCurrentUser();
    co_return {};
}

QCoro::Task<> SupabaseService::loadCurrentUser()
{
    QPointer<SupabaseService> self(this);
    setLoading(true);
    setError(std::nullopt);
    const std::expected<AuthSession, Error> session = co_await m_client->session();
    if (!self)
        co_return;
    if (session)
        setCurrentUser(UserInfo{session->user.id, session->user.email});
    else
        setError(session.error().description);
    setLoading(false);
}

QCoro::Task<> SupabaseService::signOut()
{
    QPointer<SupabaseService> self(this);
    const std::expected<void, Error> done = co_await m_client->signOut();
    if (!self)
        co_return;
    if (done)
        setCurrentUser(std::nullopt);
    else
        log(QStringLiteral("Error signing out: ") + done.error().description);
}

QVariant SupabaseService::currentUserValue() const
{
    return m_currentUser ? QVariant::fromValue(*m_currentUser) : QVariant();
}

void SupabaseService::setCurrentUser(const std::optional<UserInfo> &user)
{
    if (m_currentUser == user)
        return;
    m_currentUser = user;
    emit currentUserChanged();
}

void SupabaseService::setLoading(bool loading)
{
    if (m_isLoading == loading)
        return;
    m_isLoading = loading;
    emit isLoadingChanged();
}

void SupabaseService::setError(const std::optional<QString> &error)
{
    if (m_error == error)
        return;
    m_error = error;
    emit errorChanged();
}

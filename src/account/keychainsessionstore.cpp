// The session store of the application: the OS keychain through QtKeychain, memory without one.
#include "keychainsessionstore.h"

#include "autherror.h"
#include "diagnostics.h"

#include <QCoreApplication>
#include <QTimer>
#include <qcoro/qcorosignal.h>
#include <qt6keychain/keychain.h>

namespace {

bool meansNoKeychain(QKeychain::Error error)
{
    // OtherError is what the Secret Service backend reports when no service answers on the bus.
    return error == QKeychain::NoBackendAvailable || error == QKeychain::NotImplemented ||
           error == QKeychain::OtherError;
}

template <typename Job> std::unique_ptr<Job> newJob(const QString &service, const QString &key)
{
    auto job = std::make_unique<Job>(service);
    job->setAutoDelete(false);
    // Never a plain-text file in place of the keychain: without one the session stays in memory.
    job->setInsecureFallback(false);
    job->setKey(key);
    return job;
}

} // namespace

KeychainSessionStore::KeychainSessionStore(QString service) : m_service(std::move(service)) {}

std::shared_ptr<KeychainSessionStore> KeychainSessionStore::shared()
{
    static const std::shared_ptr<KeychainSessionStore> store =
        std::make_shared<KeychainSessionStore>();
    return store;
}

QCoro::Task<bool> KeychainSessionStore::runOrFallBackToMemory(QKeychain::Job *job)
{
    // Started from the event loop, so the wait below is listening before the job can finish.
    QTimer::singleShot(0, job, [job] { job->start(); });
    co_await qCoro(job, &QKeychain::Job::finished);
    if (!meansNoKeychain(job->error()))
        co_return false;
    if (!m_fallback) {
        m_fallback = std::make_unique<MemorySessionStore>();
        Diagnostics::log(QStringLiteral("⚠️ No keychain available (") + job->errorString() +
                         QStringLiteral("): the sign-in session is kept in memory only"));
    }
    co_return true;
}

Error KeychainSessionStore::failure(const QKeychain::Job &job) const
{
    return Error{
        AuthError::storeDomain, int(job.error()),
        QCoreApplication::translate("KeychainSessionStore",
                                    "The keychain refused access to the sign-in session: %1")
            .arg(job.errorString())};
}

QCoro::Task<std::expected<QString, Error>> KeychainSessionStore::read(QString key)
{
    const auto keepAlive = weak_from_this().lock();
    if (m_fallback)
        co_return co_await m_fallback->read(key);
    const auto job = newJob<QKeychain::ReadPasswordJob>(m_service, key);
    if (co_await runOrFallBackToMemory(job.get()))
        co_return co_await m_fallback->read(key);
    if (job->error() == QKeychain::EntryNotFound)
        co_return QString();
    if (job->error() != QKeychain::NoError)
        co_return std::unexpected(failure(*job));
    co_return job->textData();
}

QCoro::Task<std::expected<void, Error>> KeychainSessionStore::write(QString key, QString value)
{
    const auto keepAlive = weak_from_this().lock();
    if (m_fallback)
        co_return co_await m_fallback->write(key, value);
    const auto job = newJob<QKeychain::WritePasswordJob>(m_service, key);
    job->setTextData(value);
    if (co_await runOrFallBackToMemory(job.get()))
        co_return co_await m_fallback->write(key, value);
    if (job->error() != QKeychain::NoError)
        co_return std::unexpected(failure(*job));
    co_return {};
}

QCoro::Task<std::expected<void, Error>> KeychainSessionStore::remove(QString key)
{
    const auto keepAlive = weak_from_this().lock();
    if (m_fallback)
        co_return co_await m_fallback->remove(key);
    const auto job = newJob<QKeychain::DeletePasswordJob>(m_service, key);
    if (co_await runOrFallBackToMemory(job.get()))
        co_return co_await m_fallback->remove(key);
    if (job->error() != QKeychain::NoError && job->error() != QKeychain::EntryNotFound)
        co_return std::unexpected(failure(*job));
    co_return {};
}

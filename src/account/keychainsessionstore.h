// The session store of the application: the OS keychain, or memory when there is no keychain.
#pragma once

#include "memorysessionstore.h"

#include <memory>

namespace QKeychain {
class Job;
}

class KeychainSessionStore : public SessionStore,
                             public std::enable_shared_from_this<KeychainSessionStore> {
public:
    // Entries are filed under this service name in the keychain.
    explicit KeychainSessionStore(QString service = QStringLiteral("Quenvale"));

    // The one store of the process, so a session kept in memory outlives the window's service.
    static std::shared_ptr<KeychainSessionStore> shared();

    QCoro::Task<std::expected<QString, Error>> read(QString key) override;
    QCoro::Task<std::expected<void, Error>> write(QString key, QString value) override;
    QCoro::Task<std::expected<void, Error>> remove(QString key) override;

    // True once the keychain turned out to be missing and memory took its place.
    bool usesMemory() const { return m_fallback != nullptr; }

private:
    // Runs the job to its end; true when it failed because no keychain is there, in which case
    // memory takes over from now on and the caller repeats its call on m_fallback.
    QCoro::Task<bool> runOrFallBackToMemory(QKeychain::Job *job);
    Error failure(const QKeychain::Job &job) const;

    QString m_service;
    std::unique_ptr<MemorySessionStore> m_fallback;
};

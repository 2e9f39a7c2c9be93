// A session store that lives only as long as the process: the keychain's stand-in and the tests'
// store.
#pragma once

#include "sessionstore.h"

#include <QHash>

class MemorySessionStore : public SessionStore {
public:
    QCoro::Task<std::expected<QString, Error>> read(QString key) override;
    QCoro::Task<std::expected<void, Error>> write(QString key, QString value) override;
    QCoro::Task<std::expected<void, Error>> remove(QString key) override;

    bool contains(const QString &key) const { return m_values.contains(key); }

private:
    QHash<QString, QString> m_values;
};

// A session store that lives only as long as the process.
#include "memorysessionstore.h"

QCoro::Task<std::expected<QString, Error>> MemorySessionStore::read(QString key)
{
    const auto found = m_values.constFind(key);
    if (found == m_values.cend())
        co_return QString();
    co_return *found;
}

QCoro::Task<std::expected<void, Error>> MemorySessionStore::write(QString key, QString value)
{
    m_values.insert(key, value);
    co_return {};
}

QCoro::Task<std::expected<void, Error>> MemorySessionStore::remove(QString key)
{
    m_values.remove(key);
    co_return {};
}

// Where the account client keeps the sign-in session between runs.
#pragma once

#include "error.h"

#include <QString>
#include <expected>
#include <optional>
#include <qcoro/qcorotask.h>

class SessionStore {
public:
    virtual ~SessionStore() = default;

    // An empty value when nothing is stored under the key (a stored session is never empty).
    virtual QCoro::Task<std::expected<QString, Error>> read(QString key) = 0;
    virtual QCoro::Task<std::expected<void, Error>> write(QString key, QString value) = 0;
    // Removing what is not there succeeds.
    virtual QCoro::Task<std::expected<void, Error>> remove(QString key) = 0;
};

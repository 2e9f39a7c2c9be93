// Where the account backend lives and the key that identifies the project to it.
#pragma once

#include "error.h"

#include <QString>
#include <QUrl>
#include <optional>

struct BackendConfig {
    QUrl baseUrl;
    QString apiKey;

    // The values compiled in (QUENVALE_BACKEND_URL, QUENVALE_BACKEND_API_KEY); environment
    // variables of the same names override them for development and tests.
    static BackendConfig compiledIn();

    // Why no request may be sent with this configuration, if there is a reason: a malformed
    // address, or plain http to anything but this computer (tokens would cross the network in
    // the clear).
    std::optional<Error> problem() const;

    // "<base>/auth/v1/<path>".
    QUrl authUrl(const QString &path) const;

    // The session's key in the keychain, the one the official clients use:
    // "sb-<first label of the host>-auth-token".
    QString storageKey() const;
};

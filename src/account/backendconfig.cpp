// Where the account backend lives and the key that identifies the project to it.
#include "backendconfig.h"

#include "serviceaddress.h"

#include <QCoreApplication>

namespace {

Error configurationError(const QString &description)
{
    return Error{QStringLiteral("Configuration"), 0, description};
}

} // namespace

BackendConfig BackendConfig::compiledIn()
{
    return BackendConfig{QUrl(ServiceAddress::configured("QUENVALE_BACKEND_URL",
                                                         QStringLiteral(QUENVALE_BACKEND_URL))),
                         ServiceAddress::configured("QUENVALE_BACKEND_API_KEY",
                                                    QStringLiteral(QUENVALE_BACKEND_API_KEY))};
}

std::optional<Error> BackendConfig::problem() const
{
    const QString scheme = baseUrl.scheme().toLower();
    if (!baseUrl.isValid() || baseUrl.host().isEmpty() ||
        (scheme != QStringLiteral("https") && scheme != QStringLiteral("http")))
        return configurationError(
            QCoreApplication::translate(
                "BackendConfig", "The account server address \"%1\" is not a valid web address.")
                .arg(baseUrl.toString()));
    if (scheme == QStringLiteral("http") && !ServiceAddress::isLoopbackHost(baseUrl.host()))
        return configurationError(
            QCoreApplication::translate(
                "BackendConfig",
                "The account server address %1 uses plain http; only https is allowed for a "
                "server on another computer.")
                .arg(baseUrl.toString()));
    return std::nullopt;
}

QUrl BackendConfig::authUrl(const QString &path) const
{
    QUrl url = baseUrl;
    QString base = url.path();
    while (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    url.setPath(base + QStringLiteral("/auth/v1/") + path);
    return url;
}

QString BackendConfig::storageKey() const
{
    return QStringLiteral("sb-%1-auth-token").arg(baseUrl.host().section(QLatin1Char('.'), 0, 0));
}

// Address checks shared by the analytics client and the update checker.
#include "serviceaddress.h"

#include <QHostAddress>

namespace ServiceAddress {

QString configured(const char *environmentVariable, const QString &compiledDefault)
{
    const QString fromEnvironment = qEnvironmentVariable(environmentVariable);
    return fromEnvironment.isEmpty() ? compiledDefault : fromEnvironment;
}

bool isLoopbackHost(const QString &host)
{
    if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0)
        return true;
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}

std::expected<QUrl, Error> checked(const QUrl &url)
{
    const QString shown = url.toDisplayString();
    const QString scheme = url.scheme().toLower();
    if (scheme != QLatin1String("https") && scheme != QLatin1String("http"))
        return std::unexpected(
            Error{QStringLiteral("Configuration"), 3,
                  QStringLiteral("Only https addresses are accepted: ") + shown});
    if (!url.isValid() || url.host().isEmpty())
        return std::unexpected(Error{QStringLiteral("Configuration"), 1,
                                     QStringLiteral("The address is not valid: ") + shown});
    if (scheme == QLatin1String("http") && !isLoopbackHost(url.host()))
        return std::unexpected(
            Error{QStringLiteral("Configuration"), 2,
                  QStringLiteral("Plain http is accepted only for this computer: ") + shown});
    return url;
}

std::expected<QUrl, Error> checked(const QString &text)
{
    return checked(QUrl(text, QUrl::StrictMode));
}

} // namespace ServiceAddress

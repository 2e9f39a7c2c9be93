// Address checks shared by the analytics client and the update checker.
#include "serviceaddress.h"

#include <QCoreApplication>
#include <QHostAddress>

namespace ServiceAddress {

// An unset or empty environment variable falls back to the compiled default.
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
    // The scheme is checked first, so an address with another scheme or none gets this message
    // (code 3) even when it is also malformed.
    if (scheme != QLatin1String("https") && scheme != QLatin1String("http"))
        return std::unexpected(Error{
            QStringLiteral("Configuration"), 3,
            QCoreApplication::translate("ServiceAddress", "Only https addresses are accepted: %1")
                .arg(shown)});
    if (!url.isValid() || url.host().isEmpty())
        return std::unexpected(
            Error{QStringLiteral("Configuration"), 1,
                  QCoreApplication::translate("ServiceAddress", "The address is not valid: %1")
                      .arg(shown)});
    if (scheme == QLatin1String("http") && !isLoopbackHost(url.host()))
        return std::unexpected(
            Error{QStringLiteral("Configuration"), 2,
                  QCoreApplication::translate("ServiceAddress",
                                              "Plain http is accepted only for this computer: %1")
                      .arg(shown)});
    return url;
}

std::expected<QUrl, Error> checked(const QString &text)
{
    // StrictMode turns malformed text into an invalid QUrl, which the checks above refuse.
    return checked(QUrl(text, QUrl::StrictMode));
}

} // namespace ServiceAddress

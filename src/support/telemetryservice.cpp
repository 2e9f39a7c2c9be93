// Class-level operations over the shared analytics client, with their diagnostic lines.
#include "telemetryservice.h"

#include "diagnostics.h"
#include "serviceaddress.h"
#include "telemetryclient.h"

#include <QStringList>

using Diagnostics::log;

namespace {

// Like a printed string literal: quotes and backslashes escaped, so a value holding '"' still
// reads back unambiguously.
QString quoted(QString text)
{
    text.replace(QLatin1Char('\\'), QLatin1String("\\\\"))
        .replace(QLatin1Char('"'), QLatin1String("\\\""))
        .replace(QLatin1Char('\n'), QLatin1String("\\n"))
        .replace(QLatin1Char('\r'), QLatin1String("\\r"))
        .replace(QLatin1Char('\t'), QLatin1String("\\t"));
    return QLatin1Char('"') + text + QLatin1Char('"');
}

} // namespace

QString TelemetryService::applicationIdentifier()
{
    return ServiceAddress::configured("QUENVALE_ANALYTICS_APP_ID",
                                      QStringLiteral(QUENVALE_ANALYTICS_APP_ID));
}

void TelemetryService::configure(const QString &appID)
{
    const QString baseAddress = ServiceAddress::configured("QUENVALE_ANALYTICS_URL",
                                                           QStringLiteral(QUENVALE_ANALYTICS_URL));
    TelemetryClient *client = TelemetryClient::shared();
    const std::expected<void, Error> configured = client->configure(appID, baseAddress);
    if (!configured) {
        log(QStringLiteral("❌ TelemetryDeck not configured: ") + configured.error().description);
        return;
    }
    // Only https or plain http to this computer gets this far.
    if (client->endpoint().scheme() == QLatin1String("https"))
        log(QStringLiteral("✅ TelemetryDeck configured (HTTPS)"));
    else
        log(QStringLiteral("✅ TelemetryDeck configured (plain HTTP to this computer)"));
    log(QStringLiteral("📊 App ID: ") + appID);
    log(QStringLiteral("🔗 Base URL: ") + client->endpoint().toString());
    client->requestImmediateUpload();
}

bool TelemetryService::isSharingAllowed()
{
    return TelemetryClient::shared()->isSharingAllowed();
}

void TelemetryService::setSharingAllowed(bool allowed)
{
    TelemetryClient::shared()->setSharingAllowed(allowed);
}

void TelemetryService::waitForConsent()
{
    TelemetryClient::shared()->holdUploads();
    log(QStringLiteral("📊 Telemetry waits for the usage-data choice"));
}

void TelemetryService::consentGiven()
{
    TelemetryClient *client = TelemetryClient::shared();
    if (!client->isHoldingUploads())
        return;
    client->releaseUploads();
    log(client->isSharingAllowed()
            ? QStringLiteral("📊 Telemetry may send: usage data is shared")
            : QStringLiteral("📊 Telemetry stays off: usage data is not shared"));
}

void TelemetryService::send(const QString &name, const Parameters &parameters)
{
    TelemetryClient *client = TelemetryClient::shared();
    if (!client->isSharingAllowed())
        return;
    client->send(name, parameters);
    const QString suffix =
        parameters.isEmpty() ? QString() : QStringLiteral("- ") + describe(parameters);
    log(QStringLiteral("📊 Telemetry: ") + name + QLatin1Char(' ') + suffix);
    client->requestImmediateUpload();
}

QString TelemetryService::describe(const Parameters &parameters)
{
    QStringList entries;
    for (auto it = parameters.cbegin(); it != parameters.cend(); ++it)
        entries << quoted(it.key()) + QStringLiteral(": ") + quoted(it.value());
    return QLatin1Char('[') + entries.join(QStringLiteral(", ")) + QLatin1Char(']');
}

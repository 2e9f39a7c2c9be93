// The application's only door to the analytics service: configure once, then send named signals.
#pragma once

#include <QMap>
#include <QString>

class TelemetryService {
public:
    using Parameters = QMap<QString, QString>;

    TelemetryService() = delete;

    // The compiled-in application identifier (QUENVALE_ANALYTICS_APP_ID overrides it in
    // development), for the launch sequence to pass to configure().
    static QString applicationIdentifier();

    // Configures and starts the analytics client with the compiled-in endpoint (or
    // QUENVALE_ANALYTICS_URL) and logs where it sends.
    static void configure(const QString &appID);
    // Whether the person lets usage signals go out (the account tab's switch).
    static bool isSharingAllowed();
    // Stores the choice; off stops and forgets everything not yet sent.
    static void setSharingAllowed(bool allowed);

    // A first run: signals are sent (and logged) as ever but stay on this computer until the
    // person has gone past the usage-data choice; turned off before that, they never leave.
    static void waitForConsent();
    // The person went on with the choice in view: what waited leaves now, if sharing is on.
    static void consentGiven();

    // Queues the signal, logs it, and asks for an upload at once. Never blocks, never fails.
    // Nothing at all while sharing is off.
    static void send(const QString &name, const Parameters &parameters = {});

    // The log line's form of the parameters: ["key": "value", ...], or empty for none.
    static QString describe(const Parameters &parameters);
};

// The analytics ingest subset (TelemetryDeck v2): accepts signals and keeps them for tests to read.
#pragma once

#include "devroutegroup.h"

#include <QHttpServerResponse>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <optional>

class DevServer;
class QHttpServerRequest;

class TelemetryRoutes : public DevRouteGroup {
public:
    struct ReceivedSignal {
        // Empty for POST /v2/, the name for POST /v2/namespace/<name>/.
        QString ingestNamespace;
        QJsonObject signal;
    };

    explicit TelemetryRoutes(DevServer &server);

    void registerRoutes(QHttpServer &http) override;

    // Oldest first; also served as JSON from GET /v2/received.
    const QList<ReceivedSignal> &receivedSignals() const { return m_received; }
    // How many signals each accepted request carried, in order.
    const QList<int> &acceptedBatchSizes() const { return m_batchSizes; }
    // Every ingest request, whatever it was answered.
    int requestCount() const { return m_requestCount; }
    void clear();

    // While set, every ingest request gets this status and nothing is kept: tests play an outage
    // (503) or a refusal (400, 413, ...) with it.
    void setForcedStatus(std::optional<int> status) { m_forcedStatus = status; }

private:
    QHttpServerResponse ingest(const QString &ingestNamespace, const QHttpServerRequest &request);
    QHttpServerResponse received() const;

    QList<ReceivedSignal> m_received;
    QList<int> m_batchSizes;
    int m_requestCount = 0;
    std::optional<int> m_forcedStatus;
};

// POST /v2/ and /v2/namespace/<name>/ like the hosted ingest service, plus GET /v2/received.
#include "telemetryroutes.h"

#include "devhttp.h"

#include <QHttpServer>
#include <QHttpServerRequest>
#include <QJsonArray>
#include <QJsonDocument>
#include <QUuid>

namespace {

using Method = QHttpServerRequest::Method;

// What the service insists on: an array of objects, each naming a registered app (a UUID), a
// pseudonymous user and a signal type; payload values are flat: a string, number, true, false or
// null (the SDKs send mostly strings, a number for floatValue).
std::optional<QString> problemWith(const QJsonObject &signal)
{
    const QString appID = signal.value(QStringLiteral("appID")).toString();
    if (QUuid::fromString(appID).isNull())
        return QStringLiteral("appID must be a UUID");
    if (signal.value(QStringLiteral("clientUser")).toString().isEmpty())
        return QStringLiteral("clientUser is required");
    if (signal.value(QStringLiteral("type")).toString().isEmpty())
        return QStringLiteral("type is required");
    const QJsonValue payload = signal.value(QStringLiteral("payload"));
    if (!payload.isUndefined() && !payload.isObject())
        return QStringLiteral("payload must be an object");
    const QJsonObject fields = payload.toObject();
    for (auto it = fields.begin(); it != fields.end(); ++it) {
        if (it.value().isObject() || it.value().isArray())
            return QStringLiteral("payload values must be strings, numbers, booleans or null: ") +
                   it.key();
    }
    return std::nullopt;
}

} // namespace

TelemetryRoutes::TelemetryRoutes(DevServer &) {}

void TelemetryRoutes::registerRoutes(QHttpServer &http)
{
    // The service's paths end in "/"; the bare forms are accepted too, as a courtesy to curl users.
    for (const QString &path : {QStringLiteral("/v2/"), QStringLiteral("/v2")}) {
        http.route(path, Method::Post, [this](const QHttpServerRequest &request) {
            return ingest(QString(), request);
        });
    }
    for (const QString &path :
         {QStringLiteral("/v2/namespace/<arg>/"), QStringLiteral("/v2/namespace/<arg>")}) {
        http.route(path, Method::Post,
                   [this](const QString &name, const QHttpServerRequest &request) {
                       return ingest(name, request);
                   });
    }
    http.route(QStringLiteral("/v2/received"), Method::Get, [this] { return received(); });
}

void TelemetryRoutes::clear()
{
    m_received.clear();
    m_batchSizes.clear();
    m_requestCount = 0;
}

QHttpServerResponse TelemetryRoutes::ingest(const QString &ingestNamespace,
                                            const QHttpServerRequest &request)
{
    ++m_requestCount;
    if (m_forcedStatus)
        return DevHttp::json(QJsonObject(), static_cast<DevHttp::Status>(*m_forcedStatus));

    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(request.body(), &parseError);
    if (parseError.error != QJsonParseError::NoError || !document.isArray())
        return DevHttp::messageError(DevHttp::Status::BadRequest,
                                     QStringLiteral("The body must be a JSON array of signals"));
    QList<ReceivedSignal> batch;
    for (const QJsonValue &value : document.array()) {
        if (!value.isObject())
            return DevHttp::messageError(DevHttp::Status::BadRequest,
                                         QStringLiteral("Every signal must be a JSON object"));
        if (const std::optional<QString> problem = problemWith(value.toObject()))
            return DevHttp::messageError(DevHttp::Status::BadRequest, *problem);
        batch.append(ReceivedSignal{ingestNamespace, value.toObject()});
    }
    // All or nothing, as a refused request keeps none of its signals.
    m_received += batch;
    m_batchSizes.append(int(batch.size()));
    return DevHttp::json(QJsonObject{{QStringLiteral("accepted"), int(batch.size())}});
}

QHttpServerResponse TelemetryRoutes::received() const
{
    QJsonArray list;
    for (const ReceivedSignal &received : m_received) {
        QJsonObject entry = received.signal;
        if (!received.ingestNamespace.isEmpty())
            entry.insert(QStringLiteral("namespace"), received.ingestNamespace);
        list.append(entry);
    }
    return DevHttp::json(list);
}

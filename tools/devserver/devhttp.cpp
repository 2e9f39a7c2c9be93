// Small HTTP helpers every route group of the devserver shares.
#include "devhttp.h"

#include <QHttpServerRequest>
#include <QJsonDocument>

namespace DevHttp {

QHttpServerResponse json(const QJsonObject &body, Status status)
{
    return QHttpServerResponse(body, status);
}

QHttpServerResponse json(const QJsonArray &body, Status status)
{
    return QHttpServerResponse(body, status);
}

QHttpServerResponse messageError(Status status, const QString &message)
{
    return json(QJsonObject{{QStringLiteral("message"), message}}, status);
}

std::optional<QJsonObject> jsonObjectBody(const QHttpServerRequest &request)
{
    const QByteArray body = request.body().trimmed();
    if (body.isEmpty())
        return QJsonObject();
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(body, &parseError);
    if (parseError.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    return document.object();
}

QByteArray bearerToken(const QHttpServerRequest &request)
{
    const QByteArray header = request.value("Authorization").trimmed();
    const QByteArray prefix = "bearer ";
    if (header.size() <= prefix.size() || !header.toLower().startsWith(prefix))
        return QByteArray();
    return header.mid(prefix.size()).trimmed();
}

} // namespace DevHttp

// Small HTTP helpers every route group of the devserver shares: JSON bodies in and out.
#pragma once

#include <QHttpServerResponse>
#include <QJsonArray>
#include <QJsonObject>
#include <QTcpServer>
#include <chrono>
#include <optional>

class QHttpServerRequest;

namespace DevHttp {

using Status = QHttpServerResponse::StatusCode;

QHttpServerResponse json(const QJsonObject &body, Status status = Status::Ok);
QHttpServerResponse json(const QJsonArray &body, Status status = Status::Ok);

// The plain error shape of the gateway in front of the hosted services: {"message": "..."}.
QHttpServerResponse messageError(Status status, const QString &message);

// The request body as a JSON object; an empty body counts as {}, anything else that is not an
// object gives nothing (the caller answers 400).
std::optional<QJsonObject> jsonObjectBody(const QHttpServerRequest &request);

// The bearer token of the Authorization header, empty when there is none.
QByteArray bearerToken(const QHttpServerRequest &request);

// The listening socket handed to QHttpServer::bind(): it guards each connection where the HTTP
// layer has no setting for it. A connection quiet for idleTimeout is closed, and a request whose
// body is larger than maximumBody (by its Content-Length, or by what has arrived) is answered 413
// and the connection closed without the body being kept.
class GuardedTcpServer : public QTcpServer {
public:
    GuardedTcpServer(std::chrono::milliseconds idleTimeout, qint64 maximumBody,
                     QObject *parent = nullptr);

protected:
    void incomingConnection(qintptr descriptor) override;

private:
    std::chrono::milliseconds m_idleTimeout;
    qint64 m_maximumBody;
};

} // namespace DevHttp

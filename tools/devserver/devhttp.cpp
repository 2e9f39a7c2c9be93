// Small HTTP helpers every route group of the devserver shares.
#include "devhttp.h"

#include <QHttpServerRequest>
#include <QJsonDocument>
#include <QPointer>
#include <QTcpSocket>
#include <QTimer>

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

namespace {

// Room for the request line and headers on top of the body.
constexpr qint64 headerAllowance = 64 * 1024;

// The Content-Length of the request whose head starts these bytes, or -1 when it has none (yet).
qint64 declaredLength(const QByteArray &head)
{
    // Up to and with the end of the last header line, so every value ends in CR LF.
    const qsizetype end = head.indexOf("\r\n\r\n");
    const QByteArray headers = (end < 0 ? head : head.left(end + 2)).toLower();
    const qsizetype at = headers.indexOf("\r\ncontent-length:");
    if (at < 0)
        return -1;
    const qsizetype valueAt = at + qsizetype(sizeof("\r\ncontent-length:") - 1);
    const qsizetype lineEnd = headers.indexOf("\r\n", valueAt);
    if (lineEnd < 0)
        return -1;
    bool ok = false;
    const qint64 length = headers.mid(valueAt, lineEnd - valueAt).trimmed().toLongLong(&ok);
    return ok ? length : -1;
}

void refuseTooLarge(QTcpSocket *socket, qint64 maximumBody)
{
    const QByteArray body =
        QJsonDocument(QJsonObject{
                          {QStringLiteral("message"),
                           QStringLiteral("Request body larger than %1 bytes").arg(maximumBody)},
                      })
            .toJson(QJsonDocument::Compact);
    socket->write("HTTP/1.1 413 Payload Too Large\r\nContent-Type: application/json\r\n"
                  "Connection: close\r\nContent-Length: " +
                  QByteArray::number(body.size()) + "\r\n\r\n" + body);
    socket->disconnectFromHost();
}

} // namespace

GuardedTcpServer::GuardedTcpServer(std::chrono::milliseconds idleTimeout, qint64 maximumBody,
                                   QObject *parent)
    : QTcpServer(parent), m_idleTimeout(idleTimeout), m_maximumBody(maximumBody)
{
}

void GuardedTcpServer::incomingConnection(qintptr descriptor)
{
    auto *socket = new QTcpSocket(this);
    if (!socket->setSocketDescriptor(descriptor)) {
        delete socket;
        return;
    }
    auto *idle = new QTimer(socket);
    idle->setSingleShot(true);
    idle->setInterval(m_idleTimeout);
    connect(idle, &QTimer::timeout, socket, [socket] { socket->abort(); });
    idle->start();

    // Bytes of the request under way: since the connection opened or the last answer was sent.
    auto received = std::make_shared<qint64>(0);
    auto refused = std::make_shared<bool>(false);
    const qint64 maximumBody = m_maximumBody;
    // Connected before the HTTP server's own handler, so this sees the bytes before it reads them.
    connect(socket, &QTcpSocket::readyRead, socket, [=] {
        idle->start();
        if (*refused) {
            socket->readAll();
            return;
        }
        const qint64 available = socket->bytesAvailable();
        const bool startsRequest = *received == 0;
        *received += available;
        bool tooLarge = *received > maximumBody + headerAllowance;
        if (!tooLarge && startsRequest)
            tooLarge = declaredLength(socket->peek(headerAllowance)) > maximumBody;
        if (!tooLarge)
            return;
        *refused = true;
        socket->readAll();
        refuseTooLarge(socket, maximumBody);
    });
    connect(socket, &QTcpSocket::bytesWritten, socket, [=] {
        idle->start();
        *received = 0;
    });
    connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    // QTcpServer announces it with newConnection() once this returns.
    addPendingConnection(socket);
}

} // namespace DevHttp

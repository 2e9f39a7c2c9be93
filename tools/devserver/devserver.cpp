// The local stand-in for the hosted services: owns the HTTP server and its route groups.
#include "devserver.h"

#include "appcastroutes.h"
#include "authroutes.h"
#include "devhttp.h"
#include "telemetryroutes.h"

#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QUrlQuery>

QString DevServerOptions::developmentApiKey()
{
    return QStringLiteral(QUENVALE_DEVSERVER_API_KEY);
}

DevServer::DevServer(DevServerOptions options, QObject *parent)
    : QObject(parent), m_options(std::move(options)), m_http(std::make_unique<QHttpServer>())
{
    // One line per route group.
    addRoutes<AuthRoutes>();
    addRoutes<TelemetryRoutes>();
    addRoutes<AppcastRoutes>();

    m_http->setMissingHandler(
        [](const QHttpServerRequest &request, QHttpServerResponder &&responder) {
            const QString message = QStringLiteral("No route for ") + request.url().path();
            DevHttp::messageError(DevHttp::Status::NotFound, message).write(std::move(responder));
        });
}

DevServer::~DevServer() = default;

std::expected<quint16, QString> DevServer::listen()
{
    if (!m_options.bindAddress.isLoopback())
        return std::unexpected(
            QStringLiteral(
                "Refusing to listen on %1: the devserver binds to a loopback address only.")
                .arg(m_options.bindAddress.toString()));
    // Our own listening socket: QHttpServer has no idle timeout or body limit of its own.
    auto tcp = std::make_unique<DevHttp::GuardedTcpServer>(
        std::chrono::milliseconds(m_options.idleTimeoutMilliseconds), m_options.maximumBodyBytes);
    const quint16 port =
        tcp->listen(m_options.bindAddress, m_options.port) ? tcp->serverPort() : quint16(0);
    if (port == 0)
        return std::unexpected(
            QStringLiteral("Cannot listen on %1 port %2 (is another server running there?).")
                .arg(m_options.bindAddress.toString())
                .arg(m_options.port));
    // Owned by the HTTP server from here, so it goes before the routes it feeds.
    tcp->setParent(m_http.get());
    m_http->bind(tcp.release());
    m_port = port;
    return port;
}

QUrl DevServer::baseUrl() const
{
    QUrl url;
    url.setScheme(QStringLiteral("http"));
    url.setHost(m_options.bindAddress.toString());
    url.setPort(m_port);
    return url;
}

std::optional<QHttpServerResponse>
DevServer::refuseWithoutApiKey(const QHttpServerRequest &request) const
{
    // Like the gateway: the header first, then the query item of the same name.
    QString key = QString::fromUtf8(request.value("apikey"));
    if (key.isEmpty())
        key = request.query().queryItemValue(QStringLiteral("apikey"), QUrl::FullyDecoded);
    if (key.isEmpty())
        return DevHttp::messageError(DevHttp::Status::Unauthorized,
                                     QStringLiteral("No API key found in request"));
    if (key != m_options.apiKey)
        return DevHttp::messageError(DevHttp::Status::Unauthorized,
                                     QStringLiteral("Invalid API key"));
    return std::nullopt;
}

// The account client's errors, made readable for people.
#include "autherror.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace AuthError {

Error fromHttp(int status, const QByteArray &body)
{
    const QJsonObject object = QJsonDocument::fromJson(body).object();
    for (const char *field : {"msg", "message", "error_description", "error"}) {
        const QString text = object.value(QLatin1String(field)).toString().trimmed();
        if (!text.isEmpty())
            return Error{backendDomain, status, text};
    }
    return Error{
        backendDomain, status,
        QStringLiteral("The account server could not complete the request (HTTP status %1).")
            .arg(status)};
}

Error fromTransport(QNetworkReply::NetworkError error, const QUrl &url)
{
    const QString server =
        url.port() > 0 ? QStringLiteral("%1:%2").arg(url.host()).arg(url.port()) : url.host();
    QString text;
    switch (error) {
    case QNetworkReply::HostNotFoundError:
        text = QStringLiteral("The account server %1 could not be found. Check your internet "
                              "connection and try again.");
        break;
    case QNetworkReply::ConnectionRefusedError:
    case QNetworkReply::RemoteHostClosedError:
        text = QStringLiteral("Could not connect to the account server %1. Check your internet "
                              "connection and try again.");
        break;
    case QNetworkReply::TimeoutError:
    case QNetworkReply::OperationCanceledError:
        text =
            QStringLiteral("The account server %1 took too long to answer. Try again in a moment.");
        break;
    case QNetworkReply::SslHandshakeFailedError:
    case QNetworkReply::InsecureRedirectError:
        text = QStringLiteral("A secure connection to the account server %1 could not be made.");
        break;
    default:
        text = QStringLiteral("The connection to the account server %1 failed. Check your internet "
                              "connection and try again.");
        break;
    }
    return Error{networkDomain, int(error), text.arg(server)};
}

Error sessionMissing()
{
    return Error{sessionDomain, 0, QStringLiteral("Auth session missing!")};
}

Error unreadableAnswer()
{
    return Error{backendDomain, 0,
                 QStringLiteral("The account server sent an answer that could not be read.")};
}

} // namespace AuthError

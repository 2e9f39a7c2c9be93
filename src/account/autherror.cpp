// The account client's errors, made readable for people.
#include "autherror.h"

#include <QCoreApplication>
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
        QCoreApplication::translate(
            "AuthError", "The account server could not complete the request (HTTP status %1).")
            .arg(status)};
}

Error fromTransport(QNetworkReply::NetworkError error, const QUrl &url)
{
    const QString server =
        url.port() > 0 ? QStringLiteral("%1:%2").arg(url.host()).arg(url.port()) : url.host();
    const char *text = nullptr;
    switch (error) {
    case QNetworkReply::HostNotFoundError:
        text = QT_TRANSLATE_NOOP("AuthError",
                                 "The account server %1 could not be found. Check your internet "
                                 "connection and try again.");
        break;
    case QNetworkReply::ConnectionRefusedError:
    case QNetworkReply::RemoteHostClosedError:
        text = QT_TRANSLATE_NOOP("AuthError",
                                 "Could not connect to the account server %1. Check your internet "
                                 "connection and try again.");
        break;
    case QNetworkReply::TimeoutError:
    case QNetworkReply::OperationCanceledError:
        text = QT_TRANSLATE_NOOP(
            "AuthError", "The account server %1 took too long to answer. Try again in a moment.");
        break;
    case QNetworkReply::SslHandshakeFailedError:
    case QNetworkReply::InsecureRedirectError:
        text = QT_TRANSLATE_NOOP("AuthError",
                                 "A secure connection to the account server %1 could not be made.");
        break;
    default:
        text = QT_TRANSLATE_NOOP(
            "AuthError", "The connection to the account server %1 failed. Check your internet "
                         "connection and try again.");
        break;
    }
    return Error{networkDomain, int(error),
                 QCoreApplication::translate("AuthError", text).arg(server)};
}

Error sessionMissing()
{
    return Error{sessionDomain, 0,
                 QCoreApplication::translate("AuthError", "Auth session missing!")};
}

Error unreadableAnswer()
{
    return Error{backendDomain, 0,
                 QCoreApplication::translate(
                     "AuthError", "The account server sent an answer that could not be read.")};
}

} // namespace AuthError

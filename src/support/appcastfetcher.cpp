// The feed download: one GET, watched for size, time and where redirects lead.
#include "appcastfetcher.h"

#include "serviceaddress.h"

#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QTimer>
#include <memory>
#include <qcoro/qcoronetworkreply.h>

namespace {

// Why a watcher in watch() aborted the reply. outcome() reports this before the reply's own error,
// which after abort() only says the reply was cancelled.
enum class Abort { None, TooLarge, TimedOut, RedirectRefused };

std::unexpected<Error> failure(int code, const QString &description)
{
    return std::unexpected(Error{QStringLiteral("Network"), code, description});
}

// The limit is shown in whole kilobytes: the default 2 * 1024 * 1024 bytes reads as 2048 KB.
std::unexpected<Error> tooLarge(const AppcastFetcher::Limits &limits)
{
    return failure(
        2, QCoreApplication::translate("AppcastFetcher", "The update feed is larger than %1 KB.")
               .arg(limits.maximumBytes / 1024));
}

// Shared through a shared_ptr by the lambdas in watch() and by fetch(), so it lives as long as
// whichever of them still needs it.
struct Watch {
    Abort reason = Abort::None;
    QUrl refusedRedirect;
};

void watch(QNetworkReply *reply, const AppcastFetcher::Limits &limits,
           const std::shared_ptr<Watch> &state)
{
    // Parented to the reply, so the timer goes away with the reply and cannot fire on it
    // afterwards.
    auto *deadline = new QTimer(reply);
    deadline->setSingleShot(true);
    QObject::connect(deadline, &QTimer::timeout, reply, [reply, state] {
        state->reason = Abort::TimedOut;
        reply->abort();
    });
    deadline->start(limits.timeout);

    const qint64 maximum = limits.maximumBytes;
    QObject::connect(reply, &QNetworkReply::downloadProgress, reply,
                     [reply, state, maximum](qint64 received, qint64 total) {
                         // total is -1 while the server has sent no length, and -1 never exceeds
                         // the maximum, so received decides then. A declared length over the limit
                         // aborts before any body arrives.
                         if (received > maximum || total > maximum) {
                             state->reason = Abort::TooLarge;
                             reply->abort();
                         }
                     });
    // A redirect is followed only where the first request could have gone.
    QObject::connect(reply, &QNetworkReply::redirected, reply, [reply, state](const QUrl &target) {
        // With UserVerifiedRedirectPolicy set in fetch(), the reply waits at each redirect until
        // redirectAllowed is emitted. Aborting instead ends the download there, and the refused
        // target is kept for the message.
        if (ServiceAddress::checked(target)) {
            emit reply->redirectAllowed();
            return;
        }
        state->reason = Abort::RedirectRefused;
        state->refusedRedirect = target;
        reply->abort();
    });
}

std::expected<AppcastFetcher::Feed, Error> outcome(QNetworkReply *reply, const Watch &state,
                                                   const AppcastFetcher::Limits &limits)
{
    switch (state.reason) {
    case Abort::TooLarge:
        return tooLarge(limits);
    case Abort::TimedOut:
        return failure(3, QCoreApplication::translate("AppcastFetcher",
                                                      "The update server did not answer in time."));
    case Abort::RedirectRefused:
        return failure(
            4, QCoreApplication::translate(
                   "AppcastFetcher", "The update feed moved to an address that is not allowed: %1")
                   .arg(state.refusedRedirect.toDisplayString()));
    case Abort::None:
        break;
    }
    // A status of 0 means no HTTP status arrived, for example on a connection failure, and falls
    // through to the error check below. Any status outside 200–299 becomes the error code itself,
    // so a 404 gives code 404.
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (status != 0 && (status < 200 || status > 299))
        return failure(status,
                       QCoreApplication::translate("AppcastFetcher",
                                                   "The update feed could not be loaded (HTTP %1).")
                           .arg(status));
    if (reply->error() != QNetworkReply::NoError)
        return failure(1, QCoreApplication::translate("AppcastFetcher",
                                                      "The update feed could not be loaded: %1")
                              .arg(reply->errorString()));
    // Reading one byte past the limit tells a body of exactly maximumBytes from a longer one: with
    // the default, reading 2,097,153 bytes means too large.
    const QByteArray body = reply->read(limits.maximumBytes + 1);
    if (body.size() > limits.maximumBytes)
        return tooLarge(limits);
    return AppcastFetcher::Feed{body};
}

} // namespace

namespace AppcastFetcher {

QCoro::Task<std::expected<Feed, Error>> fetch(QNetworkAccessManager *network, QUrl url,
                                              Limits limits)
{
    // The first address must pass the same check as every redirect. A refusal is returned as is,
    // before any request goes out.
    const std::expected<QUrl, Error> address = ServiceAddress::checked(url);
    if (!address)
        co_return std::unexpected(address.error());

    QNetworkRequest request(*address);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::UserVerifiedRedirectPolicy);
    // Beyond five redirects Qt ends the reply with an error instead of following further.
    request.setMaximumRedirectsAllowed(5);
    request.setHeader(QNetworkRequest::UserAgentHeader,
                      QStringLiteral("Quenvale/") + QStringLiteral(QUENVALE_VERSION));
    request.setRawHeader("Accept", "application/rss+xml, application/xml, text/xml");

    QPointer<QNetworkReply> reply = network->get(request);
    const auto state = std::make_shared<Watch>();
    // The watchers are connected before the first co_await, so none of the reply's signals can
    // arrive before them.
    watch(reply, limits, state);
    co_await reply.get();
    // The QPointer is null when the reply was destroyed during the wait, for instance along with
    // its network manager. Nothing may then be read from it.
    if (!reply)
        co_return failure(
            1, QCoreApplication::translate("AppcastFetcher", "The update check was cancelled."));
    std::expected<Feed, Error> result = outcome(reply, *state, limits);
    // Deleted only after outcome() has read its status, error and body.
    reply->deleteLater();
    co_return result;
}

} // namespace AppcastFetcher

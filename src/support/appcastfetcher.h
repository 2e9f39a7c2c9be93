// Downloads the update feed with limits on size and time, so a hostile server cannot hang us.
#pragma once

#include "error.h"

#include <QByteArray>
#include <QUrl>
#include <chrono>
#include <expected>
#include <qcoro/qcorotask.h>

class QNetworkAccessManager;

namespace AppcastFetcher {

struct Limits {
    // Feeds with years of release notes stay well below this.
    qint64 maximumBytes = 2 * 1024 * 1024;
    // For the whole download, not per read: a server dripping a byte at a time still ends.
    std::chrono::milliseconds timeout{30'000};
};

// The downloaded document. Wrapped rather than a bare QByteArray: QCoro compares its coroutine
// handle with nullptr, and GCC 12 then trips over expected<QByteArray>'s own operator==.
struct Feed {
    QByteArray data;
};

// The feed, or an error whose description says why not. The address must pass
// ServiceAddress::checked, and so must every redirect.
QCoro::Task<std::expected<Feed, Error>> fetch(QNetworkAccessManager *network, QUrl url,
                                              Limits limits);

} // namespace AppcastFetcher

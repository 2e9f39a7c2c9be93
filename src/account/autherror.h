// The account client's errors: what the backend said, or a plain sentence when it could not be
// reached.
#pragma once

#include "error.h"

#include <QByteArray>
#include <QNetworkReply>
#include <QUrl>

namespace AuthError {

// Domains, so callers and tests can tell the kinds apart without reading the text.
inline const QString backendDomain = QStringLiteral("AuthBackend"); // code: the HTTP status
inline const QString networkDomain = QStringLiteral("Network"); // code: QNetworkReply::NetworkError
inline const QString sessionDomain = QStringLiteral("AuthSession");
inline const QString storeDomain = QStringLiteral("SessionStore");

// The backend's own message, taken from "msg", "message", "error_description" or "error" in that
// order; a short sentence with the status when the body has none. Never the raw body.
Error fromHttp(int status, const QByteArray &body);

// A human sentence for a request that got no HTTP answer at all.
Error fromTransport(QNetworkReply::NetworkError error, const QUrl &url);

// No stored session (never signed in, or signed out).
Error sessionMissing();

// A success answer that is not what the call promises.
Error unreadableAnswer();

} // namespace AuthError

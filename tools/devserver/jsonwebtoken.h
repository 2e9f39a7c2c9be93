// HS256 JSON Web Tokens, the kind the hosted auth service signs its access tokens with.
#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <optional>

namespace JsonWebToken {

// header.payload.signature, each part base64url without padding; the signature is
// HMAC-SHA256 over "header.payload" with the secret.
QByteArray signHS256(const QJsonObject &claims, const QByteArray &secret);

// The claims when the token is well formed, says HS256 and carries a valid signature. Expiry is
// the caller's business: it decides which error to give.
std::optional<QJsonObject> verifyHS256(const QByteArray &token, const QByteArray &secret);

} // namespace JsonWebToken

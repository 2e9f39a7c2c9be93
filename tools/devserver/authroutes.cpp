// The auth subset of the hosted backend: HTTP in, the auth model's answers out.
#include "authroutes.h"

#include "devhttp.h"
#include "devserver.h"

#include <QDate>
#include <QHttpServer>
#include <QHttpServerRequest>
#include <QJsonArray>
#include <QUrlQuery>

namespace {

using Method = QHttpServerRequest::Method;

const QByteArray apiVersionHeader = "X-Supabase-Api-Version";
const QDate firstVersionWithNewErrors(2024, 1, 1);

bool wantsNewErrorShape(const QHttpServerRequest &request)
{
    const QDate version =
        QDate::fromString(QString::fromLatin1(request.value(apiVersionHeader)), Qt::ISODate);
    return version.isValid() && version >= firstVersionWithNewErrors;
}

QHttpServerResponse withVersion(QHttpServerResponse response)
{
    response.setHeader(apiVersionHeader,
                       firstVersionWithNewErrors.toString(Qt::ISODate).toLatin1());
    return response;
}

QHttpServerResponse answer(const QJsonObject &body)
{
    return withVersion(DevHttp::json(body));
}

// Three shapes, as the service has them: the OAuth form for some token errors, the newer
// {"code": "...", "message"} for clients that ask for API version 2024-01-01 or later, and the
// original {"code": <status>, "error_code", "msg"} otherwise.
QHttpServerResponse failure(const QHttpServerRequest &request, const AuthFailure &failure)
{
    QJsonObject body;
    if (failure.oauthForm) {
        body = {{QStringLiteral("error"), failure.code},
                {QStringLiteral("error_description"), failure.message}};
    } else if (wantsNewErrorShape(request)) {
        body = {{QStringLiteral("code"), failure.code},
                {QStringLiteral("message"), failure.message}};
    } else {
        body = {{QStringLiteral("code"), failure.status},
                {QStringLiteral("error_code"), failure.code},
                {QStringLiteral("msg"), failure.message}};
    }
    return withVersion(DevHttp::json(body, static_cast<DevHttp::Status>(failure.status)));
}

AuthFailure unreadableBody()
{
    return AuthFailure{400, QStringLiteral("bad_json"),
                       QStringLiteral("Could not parse request body as JSON")};
}

} // namespace

AuthRoutes::AuthRoutes(DevServer &server)
    : m_server(server), m_state(server.options(), [&server] { return server.baseUrl(); })
{
}

void AuthRoutes::registerRoutes(QHttpServer &http)
{
    // Every call needs the project's API key first, as behind the hosted gateway.
    auto guarded = [this](QHttpServerResponse (AuthRoutes::*handler)(const QHttpServerRequest &)) {
        return [this, handler](const QHttpServerRequest &request) {
            if (auto refusal = m_server.refuseWithoutApiKey(request))
                return std::move(*refusal);
            return (this->*handler)(request);
        };
    };
    http.route(QStringLiteral("/auth/v1/otp"), Method::Post, guarded(&AuthRoutes::requestCode));
    http.route(QStringLiteral("/auth/v1/verify"), Method::Post, guarded(&AuthRoutes::verify));
    http.route(QStringLiteral("/auth/v1/signup"), Method::Post, guarded(&AuthRoutes::signUp));
    http.route(QStringLiteral("/auth/v1/token"), Method::Post, guarded(&AuthRoutes::token));
    http.route(QStringLiteral("/auth/v1/user"), Method::Get, guarded(&AuthRoutes::user));
    http.route(QStringLiteral("/auth/v1/logout"), Method::Post, guarded(&AuthRoutes::logout));
    // The mail catcher is a development tool, not part of the service: no key needed.
    http.route(QStringLiteral("/outbox"), Method::Get,
               [this](const QHttpServerRequest &request) { return outboxMessages(request); });
}

QHttpServerResponse AuthRoutes::requestCode(const QHttpServerRequest &request)
{
    const std::optional<QJsonObject> body = DevHttp::jsonObjectBody(request);
    if (!body)
        return failure(request, unreadableBody());
    if (!body->value(QStringLiteral("phone")).toString().isEmpty())
        return failure(
            request,
            AuthFailure{400, QStringLiteral("validation_failed"),
                        QStringLiteral("Only e-mail codes are available on the devserver")});
    const bool createUser = body->value(QStringLiteral("create_user")).toBool(true);
    const AuthResult<void> sent =
        m_state.requestCode(body->value(QStringLiteral("email")).toString(), createUser);
    if (!sent)
        return failure(request, sent.error());
    // The same empty answer whether or not the address was known.
    return answer(QJsonObject());
}

QHttpServerResponse AuthRoutes::verify(const QHttpServerRequest &request)
{
    const std::optional<QJsonObject> body = DevHttp::jsonObjectBody(request);
    if (!body)
        return failure(request, unreadableBody());
    const QString type = body->value(QStringLiteral("type")).toString();
    const QString email = body->value(QStringLiteral("email")).toString();
    const QString code = body->value(QStringLiteral("token")).toString();
    if (type != QStringLiteral("email") && type != QStringLiteral("magiclink"))
        return failure(request, AuthFailure{400, QStringLiteral("validation_failed"),
                                            QStringLiteral("Unsupported verification type")});
    if (code.isEmpty())
        return failure(
            request, AuthFailure{422, QStringLiteral("validation_failed"),
                                 QStringLiteral("Verify requires either a token or a token hash")});
    if (email.isEmpty())
        return failure(request, AuthFailure{422, QStringLiteral("validation_failed"),
                                            QStringLiteral("Verify requires an email address")});
    const AuthResult<QJsonObject> session = m_state.verifyEmailCode(email, code);
    return session ? answer(*session) : failure(request, session.error());
}

QHttpServerResponse AuthRoutes::signUp(const QHttpServerRequest &request)
{
    const std::optional<QJsonObject> body = DevHttp::jsonObjectBody(request);
    if (!body)
        return failure(request, unreadableBody());
    // Quenvale has no passwords: only the anonymous sign-up (no address, no phone) exists here.
    if (!body->value(QStringLiteral("email")).toString().isEmpty() ||
        !body->value(QStringLiteral("phone")).toString().isEmpty())
        return failure(
            request,
            AuthFailure{422, QStringLiteral("validation_failed"),
                        QStringLiteral(
                            "Sign-up with a password is not available; request a code instead")});
    const AuthResult<QJsonObject> session = m_state.signUpAnonymously();
    return session ? answer(*session) : failure(request, session.error());
}

QHttpServerResponse AuthRoutes::token(const QHttpServerRequest &request)
{
    const QString grantType = request.query().queryItemValue(QStringLiteral("grant_type"));
    if (grantType != QStringLiteral("refresh_token"))
        return failure(request, AuthFailure{400, QStringLiteral("unsupported_grant_type"),
                                            QStringLiteral("Unsupported grant type"), true});
    const std::optional<QJsonObject> body = DevHttp::jsonObjectBody(request);
    if (!body)
        return failure(request, unreadableBody());
    const AuthResult<QJsonObject> session =
        m_state.refresh(body->value(QStringLiteral("refresh_token")).toString());
    return session ? answer(*session) : failure(request, session.error());
}

QHttpServerResponse AuthRoutes::user(const QHttpServerRequest &request)
{
    const AuthResult<DevAuthState::Identity> identity =
        m_state.authenticate(DevHttp::bearerToken(request));
    if (!identity)
        return failure(request, identity.error());
    return answer(m_state.userJson(identity->userId));
}

QHttpServerResponse AuthRoutes::logout(const QHttpServerRequest &request)
{
    const AuthResult<DevAuthState::Identity> identity =
        m_state.authenticate(DevHttp::bearerToken(request));
    if (!identity)
        return failure(request, identity.error());
    const AuthResult<void> done =
        m_state.logout(*identity, request.query().queryItemValue(QStringLiteral("scope")));
    if (!done)
        return failure(request, done.error());
    return withVersion(QHttpServerResponse(DevHttp::Status::NoContent));
}

QHttpServerResponse AuthRoutes::outboxMessages(const QHttpServerRequest &request) const
{
    const QString email =
        request.query().queryItemValue(QStringLiteral("email"), QUrl::FullyDecoded);
    QJsonArray messages;
    for (const Outbox::Message &message : m_state.outbox().messagesFor(email))
        messages.append(message.toJson());
    return DevHttp::json(QJsonObject{{QStringLiteral("messages"), messages}});
}

// The auth subset of the hosted backend (/auth/v1/...) and the outbox where its codes land.
#pragma once

#include "devauthstate.h"
#include "devroutegroup.h"

#include <QHttpServerResponse>

class DevServer;
class QHttpServerRequest;

class AuthRoutes : public DevRouteGroup {
public:
    explicit AuthRoutes(DevServer &server);

    void registerRoutes(QHttpServer &http) override;

    DevAuthState &state() { return m_state; }
    Outbox &outbox() { return m_state.outbox(); }

private:
    QHttpServerResponse requestCode(const QHttpServerRequest &request);
    QHttpServerResponse verify(const QHttpServerRequest &request);
    QHttpServerResponse signUp(const QHttpServerRequest &request);
    QHttpServerResponse token(const QHttpServerRequest &request);
    QHttpServerResponse user(const QHttpServerRequest &request);
    QHttpServerResponse logout(const QHttpServerRequest &request);
    QHttpServerResponse outboxMessages(const QHttpServerRequest &request) const;

    DevServer &m_server;
    DevAuthState m_state;
};

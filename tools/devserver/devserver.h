// The local stand-in for the hosted services: one HTTP server on loopback, made of route groups.
//
// Adding a route group:
//   1. Write a class deriving from DevRouteGroup (devroutegroup.h) whose constructor takes
//      `DevServer &` and whose registerRoutes(QHttpServer &) adds its paths, for example
//      `http.route("/v2/", QHttpServerRequest::Method::Post, [this](const QHttpServerRequest &r)
//      { ... return DevHttp::json(...); });`.
//   2. Add one line `addRoutes<YourRoutes>();` to DevServer's constructor (devserver.cpp).
//   3. Put any settings it needs into DevServerOptions and, if a person should set them, into
//      main.cpp's command line.
// Groups read the options live through server.options(), so tests may change them while the
// server runs; server.routes<YourRoutes>() gives tests the in-process group.
#pragma once

#include "devroutegroup.h"

#include <QHostAddress>
#include <QHttpServer>
#include <QObject>
#include <QUrl>
#include <expected>
#include <memory>
#include <optional>
#include <vector>

struct DevServerOptions {
    // Loopback only: the stand-in hands out sign-in codes to whoever asks.
    QHostAddress bindAddress = QHostAddress(QHostAddress::LocalHost);
    // 0 picks a free port; listen() reports the one in use.
    quint16 port = 54321;
    // The one API key accepted in the "apikey" header (or query item).
    QString apiKey = developmentApiKey();
    // Connections quiet this long are closed; bodies larger than this are answered 413. Read
    // when listening starts.
    int idleTimeoutMilliseconds = 5000;
    qint64 maximumBodyBytes = 1024 * 1024;

    // Auth: access token lifetime, the least time between two codes for one address, and how long
    // a code stays valid.
    int tokenLifetimeSeconds = 3600;
    int resendIntervalSeconds = 1;
    int codeLifetimeSeconds = 300;
    // Auth: where each e-mailed code is announced; false keeps a test's output quiet.
    bool printCodes = true;
    // Auth: how long a refresh token that was just rotated may come back (a client retrying after
    // a lost answer) and get the current session instead of ending it.
    int refreshTokenReuseIntervalSeconds = 10;
    // Auth: wrong codes accepted per address before verify answers 429 until a new code is sent.
    int maximumWrongCodes = 5;

    // The key the application is built with (QUENVALE_BACKEND_API_KEY).
    static QString developmentApiKey();
};

class DevServer : public QObject {
    Q_OBJECT

public:
    explicit DevServer(DevServerOptions options = {}, QObject *parent = nullptr);
    ~DevServer() override;

    // Starts listening; gives the port in use, or why it could not (address in use, not loopback).
    std::expected<quint16, QString> listen();
    quint16 port() const { return m_port; }
    // "http://127.0.0.1:<port>": the base URL clients are pointed at.
    QUrl baseUrl() const;

    DevServerOptions &options() { return m_options; }
    const DevServerOptions &options() const { return m_options; }
    QHttpServer &http() { return *m_http; }

    // The registered group of that type (tests reach the outbox or state through it).
    template <typename Group> Group *routes() const
    {
        for (const auto &group : m_groups) {
            if (auto *found = dynamic_cast<Group *>(group.get()))
                return found;
        }
        return nullptr;
    }

    // The hosted services refuse any call without the project's API key; groups that need it
    // return this response when it is set: `if (auto refusal = server.refuseWithoutApiKey(r))
    // return std::move(*refusal);`.
    std::optional<QHttpServerResponse> refuseWithoutApiKey(const QHttpServerRequest &request) const;

private:
    template <typename Group> void addRoutes()
    {
        auto group = std::make_unique<Group>(*this);
        group->registerRoutes(*m_http);
        m_groups.push_back(std::move(group));
    }

    DevServerOptions m_options;
    std::unique_ptr<QHttpServer> m_http;
    std::vector<std::unique_ptr<DevRouteGroup>> m_groups;
    quint16 m_port = 0;
};

// The interface every group of related endpoints (auth, analytics, update feed) implements.
#pragma once

class QHttpServer;

class DevRouteGroup {
public:
    virtual ~DevRouteGroup() = default;
    // Called once, before the server listens; the group adds its routes to the shared server.
    virtual void registerRoutes(QHttpServer &http) = 0;
};

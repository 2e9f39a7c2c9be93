// The update feed: an appcast at /appcast.xml whose items tests (or a developer) set.
#pragma once

#include "devroutegroup.h"

#include <QByteArray>
#include <QHttpServerResponse>
#include <QList>
#include <QString>
#include <optional>

class DevServer;
class QHttpServerRequest;

class AppcastRoutes : public DevRouteGroup {
public:
    // One release, written with the element form of the feed format.
    struct Item {
        QString title;
        QString version;
        QString shortVersionString;
        QString descriptionHtml;
        QString releaseNotesLink;
        QString link;
        QString enclosureUrl;
        QString minimumSystemVersion;
        // Written as <sparkle:criticalUpdate/>.
        bool critical = false;
        // sparkle:os on the enclosure. The system the devserver runs on unless a test says
        // otherwise, since on Linux an item naming no system is not taken; empty writes none.
        QString operatingSystem = hostOperatingSystem();
    };

    static QString hostOperatingSystem()
    {
#if defined(Q_OS_MACOS)
        return QStringLiteral("macos");
#elif defined(Q_OS_WIN)
        return QStringLiteral("windows");
#else
        return QStringLiteral("linux");
#endif
    }

    explicit AppcastRoutes(DevServer &server);

    void registerRoutes(QHttpServer &http) override;

    // The feed served from now on; no items (the start) means nothing newer is ever offered.
    void setItems(const QList<Item> &items);
    // Serves these bytes as they are instead, for broken or hostile feeds; POST /appcast.xml with
    // the API key and an XML body does the same from outside. Cleared by setItems().
    void setRawFeed(const QByteArray &feed)
    {
        m_rawFeed = feed;
    }
    // GET requests for the feed so far.
    int requestCount() const
    {
        return m_requestCount;
    }

    static QByteArray feedFor(const QList<Item> &items);

private:
    QHttpServerResponse feed();
    QHttpServerResponse replaceFeed(const QHttpServerRequest &request);

    DevServer &m_server;
    QList<Item> m_items;
    std::optional<QByteArray> m_rawFeed;
    int m_requestCount = 0;
};

// GET /appcast.xml serves the feed; POST /appcast.xml replaces it (development only).
#include "appcastroutes.h"

#include "devhttp.h"
#include "devserver.h"

#include <QHttpServer>
#include <QHttpServerRequest>
#include <QXmlStreamWriter>

namespace {

using Method = QHttpServerRequest::Method;

const QString sparkle = QStringLiteral("http://www.andymatuschak.org/xml-namespaces/sparkle");

void writeOptional(QXmlStreamWriter &xml, const QString &namespaceUri, const QString &name,
                   const QString &value)
{
    if (value.isEmpty())
        return;
    if (namespaceUri.isEmpty())
        xml.writeTextElement(name, value);
    else
        xml.writeTextElement(namespaceUri, name, value);
}

// The XML types only: a web page may send text/plain (or a form) to loopback without asking
// first, but these, like the key header, need the browser's preflight, which nothing answers.
bool isXmlBody(const QHttpServerRequest &request)
{
    const QByteArray type = request.value("Content-Type").split(';').first().trimmed().toLower();
    return type == "application/xml" || type == "text/xml" || type == "application/rss+xml";
}

} // namespace

AppcastRoutes::AppcastRoutes(DevServer &server) : m_server(server) {}

QHttpServerResponse AppcastRoutes::replaceFeed(const QHttpServerRequest &request)
{
    if (auto refusal = m_server.refuseWithoutApiKey(request))
        return std::move(*refusal);
    if (!isXmlBody(request))
        return DevHttp::messageError(
            DevHttp::Status::UnsupportedMediaType,
            QStringLiteral("The feed must be sent as application/xml, text/xml or "
                           "application/rss+xml"));
    setRawFeed(request.body());
    return QHttpServerResponse(QHttpServerResponse::StatusCode::NoContent);
}

void AppcastRoutes::registerRoutes(QHttpServer &http)
{
    http.route(QStringLiteral("/appcast.xml"), Method::Get, [this] { return feed(); });
    http.route(QStringLiteral("/appcast.xml"), Method::Post,
               [this](const QHttpServerRequest &request) { return replaceFeed(request); });
}

void AppcastRoutes::setItems(const QList<Item> &items)
{
    m_items = items;
    m_rawFeed.reset();
}

QHttpServerResponse AppcastRoutes::feed()
{
    ++m_requestCount;
    return QHttpServerResponse(QByteArrayLiteral("application/rss+xml; charset=utf-8"),
                               m_rawFeed ? *m_rawFeed : feedFor(m_items));
}

QByteArray AppcastRoutes::feedFor(const QList<Item> &items)
{
    QByteArray bytes;
    QXmlStreamWriter xml(&bytes);
    xml.setAutoFormatting(true);
    xml.writeStartDocument();
    xml.writeNamespace(sparkle, QStringLiteral("sparkle"));
    xml.writeStartElement(QStringLiteral("rss"));
    xml.writeAttribute(QStringLiteral("version"), QStringLiteral("2.0"));
    xml.writeStartElement(QStringLiteral("channel"));
    xml.writeTextElement(QStringLiteral("title"), QStringLiteral("Quenvale (devserver)"));
    for (const Item &item : items) {
        xml.writeStartElement(QStringLiteral("item"));
        writeOptional(xml, QString(), QStringLiteral("title"), item.title);
        writeOptional(xml, sparkle, QStringLiteral("version"), item.version);
        writeOptional(xml, sparkle, QStringLiteral("shortVersionString"), item.shortVersionString);
        writeOptional(xml, sparkle, QStringLiteral("minimumSystemVersion"),
                      item.minimumSystemVersion);
        writeOptional(xml, sparkle, QStringLiteral("releaseNotesLink"), item.releaseNotesLink);
        if (item.critical)
            xml.writeEmptyElement(sparkle, QStringLiteral("criticalUpdate"));
        writeOptional(xml, QString(), QStringLiteral("link"), item.link);
        if (!item.descriptionHtml.isEmpty()) {
            xml.writeStartElement(QStringLiteral("description"));
            xml.writeCDATA(item.descriptionHtml);
            xml.writeEndElement();
        }
        if (!item.enclosureUrl.isEmpty()) {
            xml.writeStartElement(QStringLiteral("enclosure"));
            xml.writeAttribute(QStringLiteral("url"), item.enclosureUrl);
            xml.writeAttribute(QStringLiteral("type"), QStringLiteral("application/octet-stream"));
            xml.writeAttribute(QStringLiteral("length"), QStringLiteral("0"));
            if (!item.operatingSystem.isEmpty())
                xml.writeAttribute(sparkle, QStringLiteral("os"), item.operatingSystem);
            xml.writeEndElement();
        }
        xml.writeEndElement();
    }
    xml.writeEndElement();
    xml.writeEndElement();
    xml.writeEndDocument();
    return bytes;
}

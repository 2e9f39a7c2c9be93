// GET /appcast.xml serves the feed; POST /appcast.xml replaces it (development only).
#include "appcastroutes.h"

#include "devhttp.h"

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

} // namespace

AppcastRoutes::AppcastRoutes(DevServer &) {}

void AppcastRoutes::registerRoutes(QHttpServer &http)
{
    http.route(QStringLiteral("/appcast.xml"), Method::Get, [this] { return feed(); });
    http.route(QStringLiteral("/appcast.xml"), Method::Post,
               [this](const QHttpServerRequest &request) {
                   setRawFeed(request.body());
                   return QHttpServerResponse(QHttpServerResponse::StatusCode::NoContent);
               });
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
            xml.writeEndElement();
        }
        xml.writeEndElement();
    }
    xml.writeEndElement();
    xml.writeEndElement();
    xml.writeEndDocument();
    return bytes;
}

// Parsing and selection for the appcast; nothing here touches the network.
#include "appcast.h"

#include "serviceaddress.h"
#include "versioncomparator.h"

#include <QCoreApplication>
#include <QXmlStreamReader>

namespace {

// No real feed comes near these; they keep a hostile one from costing memory or time.
constexpr qsizetype maximumItems = 1000;
constexpr qsizetype maximumTextLength = 256 * 1024;

std::unexpected<Error> invalidFeed(const QString &reason)
{
    return std::unexpected(Error{
        QStringLiteral("Appcast"), 1,
        QCoreApplication::translate("Appcast", "The update feed is not valid: %1").arg(reason)});
}

QString readText(QXmlStreamReader &xml)
{
    return xml.readElementText(QXmlStreamReader::IncludeChildElements)
        .left(maximumTextLength)
        .trimmed();
}

bool isSparkle(const QXmlStreamReader &xml)
{
    return xml.namespaceUri() == Appcast::sparkleNamespace;
}

void readEnclosure(QXmlStreamReader &xml, AppcastItem &item)
{
    const QXmlStreamAttributes attributes = xml.attributes();
    const auto sparkleAttribute = [&](const char *name) {
        return attributes.value(Appcast::sparkleNamespace, QLatin1String(name))
            .toString()
            .trimmed();
    };
    item.enclosureUrl = QUrl(attributes.value(QLatin1String("url")).toString().trimmed());
    item.version = sparkleAttribute("version");
    item.shortVersionString = sparkleAttribute("shortVersionString");
    item.operatingSystem = sparkleAttribute("os");
    xml.skipCurrentElement();
}

void readSparkleElement(QXmlStreamReader &xml, AppcastItem &item)
{
    const QStringView name = xml.name();
    if (name == QLatin1String("version"))
        item.version = readText(xml);
    else if (name == QLatin1String("shortVersionString"))
        item.shortVersionString = readText(xml);
    else if (name == QLatin1String("releaseNotesLink") && item.releaseNotesLink.isEmpty())
        item.releaseNotesLink = QUrl(readText(xml));
    else if (name == QLatin1String("minimumSystemVersion"))
        item.minimumSystemVersion = readText(xml);
    else if (name == QLatin1String("maximumSystemVersion"))
        item.maximumSystemVersion = readText(xml);
    else if (name == QLatin1String("channel"))
        item.channel = readText(xml);
    else if (name == QLatin1String("tags")) {
        // The older way to mark an update critical: a bare <sparkle:criticalUpdate/> among the
        // item's tags, with no version on it.
        while (xml.readNextStartElement()) {
            if (isSparkle(xml) && xml.name() == QLatin1String("criticalUpdate"))
                item.critical = true;
            xml.skipCurrentElement();
        }
    } else if (name == QLatin1String("criticalUpdate")) {
        item.critical = true;
        item.criticalBelowVersion = xml.attributes()
                                        .value(Appcast::sparkleNamespace, QLatin1String("version"))
                                        .toString()
                                        .trimmed();
        xml.skipCurrentElement();
    } else {
        // Deltas among them: we never install, so patches against older builds mean nothing.
        xml.skipCurrentElement();
    }
}

AppcastItem readItem(QXmlStreamReader &xml)
{
    AppcastItem item;
    // The enclosure is kept aside: its versions win over the elements, wherever they stand.
    AppcastItem fromEnclosure;
    while (xml.readNextStartElement()) {
        const QStringView name = xml.name();
        if (isSparkle(xml))
            readSparkleElement(xml, item);
        else if (!xml.namespaceUri().isEmpty())
            xml.skipCurrentElement();
        else if (name == QLatin1String("title"))
            item.title = readText(xml);
        else if (name == QLatin1String("description"))
            item.releaseNotesHtml = readText(xml);
        else if (name == QLatin1String("link"))
            item.productPage = QUrl(readText(xml));
        else if (name == QLatin1String("enclosure") && fromEnclosure.enclosureUrl.isEmpty())
            readEnclosure(xml, fromEnclosure);
        else
            xml.skipCurrentElement();
    }
    item.enclosureUrl = fromEnclosure.enclosureUrl;
    item.operatingSystem = fromEnclosure.operatingSystem;
    if (!fromEnclosure.version.isEmpty())
        item.version = fromEnclosure.version;
    if (!fromEnclosure.shortVersionString.isEmpty())
        item.shortVersionString = fromEnclosure.shortVersionString;
    return item;
}

// "macOS" is seen in feeds too, and Windows items name their architecture ("windows-x64").
bool namesOperatingSystem(const AppcastItem &item, const QString &operatingSystem)
{
    const QString named = item.operatingSystem;
    return named.compare(operatingSystem, Qt::CaseInsensitive) == 0 ||
           (named.startsWith(operatingSystem, Qt::CaseInsensitive) &&
            named.at(operatingSystem.size()) == QLatin1Char('-'));
}

// An item without sparkle:os is for every system the framework itself runs on, and such feeds carry
// macOS disk images and archives; Linux takes only what is named for it.
bool isForOperatingSystem(const AppcastItem &item, const QString &operatingSystem)
{
    if (item.operatingSystem.isEmpty())
        return operatingSystem.compare(QLatin1String("linux"), Qt::CaseInsensitive) != 0;
    return namesOperatingSystem(item, operatingSystem);
}

// Everything but the address: the item is one this installation could take.
bool isApplicableApartFromAddress(const AppcastItem &item, const QString &systemVersion,
                                  const QString &operatingSystem)
{
    if (item.version.isEmpty() || !item.channel.isEmpty())
        return false;
    if (!isForOperatingSystem(item, operatingSystem))
        return false;
    if (systemVersion.isEmpty())
        return true;
    using VersionComparator::compare;
    if (!item.minimumSystemVersion.isEmpty() &&
        compare(systemVersion, item.minimumSystemVersion) < 0)
        return false;
    if (!item.maximumSystemVersion.isEmpty() &&
        compare(systemVersion, item.maximumSystemVersion) > 0)
        return false;
    return true;
}

bool isApplicable(const AppcastItem &item, const QString &systemVersion,
                  const QString &operatingSystem)
{
    return item.downloadPage() &&
           isApplicableApartFromAddress(item, systemVersion, operatingSystem);
}

// Refused only because its addresses go out as plain http, where anyone on the way could swap the
// file; an address refused for another reason (a file: or javascript: link) says nothing of that.
bool isRefusedAsInsecure(const AppcastItem &item)
{
    if (item.downloadPage())
        return false;
    for (const QUrl &candidate : {item.enclosureUrl, item.productPage}) {
        if (candidate.scheme().compare(QLatin1String("http"), Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

} // namespace

std::optional<QUrl> AppcastItem::downloadPage() const
{
    for (const QUrl &candidate : {enclosureUrl, productPage}) {
        if (!candidate.isEmpty() && ServiceAddress::checked(candidate))
            return candidate;
    }
    return std::nullopt;
}

bool AppcastItem::isCriticalFor(const QString &currentVersion) const
{
    if (!critical)
        return false;
    return criticalBelowVersion.isEmpty() ||
           VersionComparator::compare(currentVersion, criticalBelowVersion) < 0;
}

namespace Appcast {

QString currentOperatingSystem()
{
#if defined(Q_OS_MACOS)
    return QStringLiteral("macos");
#elif defined(Q_OS_WIN)
    return QStringLiteral("windows");
#else
    return QStringLiteral("linux");
#endif
}

std::expected<QList<AppcastItem>, Error> parse(const QByteArray &feed)
{
    QXmlStreamReader xml(feed);
    QList<AppcastItem> items;
    bool sawChannel = false;
    while (!xml.atEnd()) {
        const QXmlStreamReader::TokenType token = xml.readNext();
        // Entities declared in a document type are the classic way to blow a parser up; a feed
        // never needs them.
        if (token == QXmlStreamReader::DTD)
            return invalidFeed(QCoreApplication::translate(
                "Appcast", "document type declarations are not accepted."));
        if (token != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() != QLatin1String("rss") || !xml.namespaceUri().isEmpty())
            return invalidFeed(
                QCoreApplication::translate("Appcast", "it is not an RSS document."));
        while (xml.readNextStartElement()) {
            if (xml.name() != QLatin1String("channel") || sawChannel) {
                xml.skipCurrentElement();
                continue;
            }
            sawChannel = true;
            while (xml.readNextStartElement()) {
                if (xml.name() == QLatin1String("item") && xml.namespaceUri().isEmpty() &&
                    items.size() < maximumItems)
                    items.append(readItem(xml));
                else
                    xml.skipCurrentElement();
            }
        }
    }
    if (xml.hasError())
        //: %1 is what the XML reader found wrong, %2 the line it found it in
        return invalidFeed(
            QCoreApplication::translate("Appcast", "%1 (line %2).")
                .arg(xml.errorString().chopped(xml.errorString().endsWith(QLatin1Char('.'))))
                .arg(xml.lineNumber()));
    if (!sawChannel)
        return invalidFeed(QCoreApplication::translate("Appcast", "it has no channel."));
    return items;
}

std::optional<AppcastItem> bestUpdate(const QList<AppcastItem> &items,
                                      const QString &currentVersion, const QString &systemVersion,
                                      const QString &operatingSystem)
{
    std::optional<AppcastItem> best;
    for (const AppcastItem &item : items) {
        if (!isApplicable(item, systemVersion, operatingSystem))
            continue;
        if (!best || VersionComparator::compare(item.version, best->version) > 0)
            best = item;
    }
    if (best && VersionComparator::compare(best->version, currentVersion) > 0)
        return best;
    return std::nullopt;
}

std::optional<AppcastItem> insecureUpdate(const QList<AppcastItem> &items,
                                          const QString &currentVersion,
                                          const QString &systemVersion,
                                          const QString &operatingSystem)
{
    if (bestUpdate(items, currentVersion, systemVersion, operatingSystem))
        return std::nullopt;
    std::optional<AppcastItem> newest;
    for (const AppcastItem &item : items) {
        if (!isRefusedAsInsecure(item) ||
            !isApplicableApartFromAddress(item, systemVersion, operatingSystem))
            continue;
        if (!newest || VersionComparator::compare(item.version, newest->version) > 0)
            newest = item;
    }
    if (newest && VersionComparator::compare(newest->version, currentVersion) > 0)
        return newest;
    return std::nullopt;
}

} // namespace Appcast

// The update feed: a Sparkle-style RSS appcast, read defensively, and the pick of its best item.
#pragma once

#include "error.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QUrl>
#include <expected>
#include <optional>

struct AppcastItem {
    QString title;
    // The build version the order is decided on, and the version shown to people.
    QString version;
    QString shortVersionString;
    // HTML from <description>; the link when the notes live on a page of their own.
    QString releaseNotesHtml;
    QUrl releaseNotesLink;
    // The product page (<link>) and the enclosure's file; either may be missing.
    QUrl productPage;
    QUrl enclosureUrl;
    QString minimumSystemVersion;
    QString maximumSystemVersion;
    // Items on a named channel are for people who opted into it; we opt into none.
    QString channel;
    // The enclosure's operating system (sparkle:os); none means every system but Linux.
    QString operatingSystem;
    // <sparkle:criticalUpdate/>, or the older form inside <sparkle:tags>: offered without "Skip
    // This Version". With a version on it, only installations older than that version are in
    // danger.
    bool critical = false;
    QString criticalBelowVersion;

    // Whether this item is critical for an installation at currentVersion.
    bool isCriticalFor(const QString &currentVersion) const;

    QString displayVersion() const
    {
        return shortVersionString.isEmpty() ? version : shortVersionString;
    }
    // Where "Download" takes the user: the file, else the product page; nothing when neither
    // address may be opened (see ServiceAddress), so a hostile feed cannot start other programs.
    std::optional<QUrl> downloadPage() const;
};

namespace Appcast {

inline const QString sparkleNamespace =
    QStringLiteral("http://www.andymatuschak.org/xml-namespaces/sparkle");

// The sparkle:os value of the system this build runs on: "macos", "windows" or "linux".
QString currentOperatingSystem();

// Reads every <item> of the feed's channel. Both the element form (<sparkle:version>) and the
// older enclosure-attribute form are understood; as in the update framework, the enclosure's
// attributes win when both are present. A feed that is not well-formed XML, carries a document
// type declaration or has no RSS channel is an error.
std::expected<QList<AppcastItem>, Error> parse(const QByteArray &feed);

// The newest item this installation could run, when it is newer than currentVersion. Items for
// another operating system and on a channel are skipped; on Linux, so are items that name no
// system, as they are the framework's own macOS downloads. An empty systemVersion skips the
// system-version limits (they name macOS releases).
std::optional<AppcastItem> bestUpdate(const QList<AppcastItem> &items,
                                      const QString &currentVersion, const QString &systemVersion,
                                      const QString &operatingSystem = currentOperatingSystem());

// When bestUpdate finds nothing: the newest item newer than currentVersion that would have been
// taken but for its plain-http addresses, so the user hears of it instead of "up to date".
std::optional<AppcastItem>
insecureUpdate(const QList<AppcastItem> &items, const QString &currentVersion,
               const QString &systemVersion,
               const QString &operatingSystem = currentOperatingSystem());

} // namespace Appcast

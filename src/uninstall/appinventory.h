// The installed apps of every kind, with their sizes and leftovers, sorted by name.
#pragma once

#include "appinfo.h"
#include "platformprofile.h"

#include <QString>
#include <QStringList>
#include <optional>

// One listing: the apps, and what could not be asked.
struct AppListing {
    AppInfoList apps;
    // The one line saying why packaged apps cannot be listed; empty when they could be, or were
    // not looked for.
    QString packagesUnavailable;
    // PackageKit's backend ("apt"), when it was reached.
    QString packageBackend;
};

class AppInventory {
public:
    // Lists the apps of every source as listInstalledApps() does, with what PackageKit said.
    static AppListing list(const PlatformProfile &profile);

    // Lists the apps of every source the profile has (bundles, AppImages, Flatpaks, snaps,
    // packages), each measured, with its leftovers and a new identifier, sorted by name in plain
    // character codes. Blocking (measures on both cores): call it from a pool thread. Never fails:
    // an unreadable folder lists nothing.
    static AppInfoList listInstalledApps(const PlatformProfile &profile);

    // Where the listing looks, as a person would read it ("~/Applications", "Flatpak", "Snap"):
    // what the empty list names.
    static QStringList placesLookedIn(const PlatformProfile &profile);

    // The size of one bundle as text: what "du -sk" counts, else the size of the entry itself,
    // else "Unknown". Blocking; never fails.
    static QString appSize(const QString &path, const QString &duTool);

private:
    static QString attributeSize(const QString &path);
};

// One installed application as the inventory lists it, with what it left in the user's folders:
// a plain value, new identifier per listing.
#pragma once

#include "fileidentity.h"

#include <QHashFunctions>
#include <QList>
#include <QString>
#include <QUuid>

// Where an app came from; decides how it is removed.
enum class AppKind {
    Bundle,   // a macOS .app folder: moved to the Trash
    AppImage, // one file: moved to the Trash
    Flatpak,  // removed by the flatpak tool (the system installation through the privileged path)
    Snap,     // removed by the snap tool, through the privileged path
    Package,  // a package of the system's package manager: removed through PackageKit
};

// "Bundle", "AppImage", "Flatpak", "Snap", "Package": the word rows and the command line use.
QString appKindName(AppKind kind);

// Something an app left in the user's folders: its settings, caches, data, a desktop entry.
struct Leftover {
    // Absolute path, inside one of the leftover roots.
    QString path;
    // Disk usage as du counts it (allocated blocks, a hard-linked file once).
    qint64 bytes = 0;
    FileIdentity identity;

    bool operator==(const Leftover &) const = default;
};

struct AppInfo {
    // Made fresh for every listing, so the same app listed twice is two different rows.
    QUuid id;
    // The name people know the app by ("Krita", "Safari").
    QString name;
    // Where the app lives: the bundle, the AppImage file, the Flatpak's deployed folder
    // (…/flatpak/app/<id>), the snap's folder (/snap/<name>), a package's desktop entry.
    QString path;
    // The size as the file style writes it ("345 KB", "1.2 GB"), or "Unknown".
    QString size;

    AppKind kind = AppKind::Bundle;
    // Stable on one machine across listings: the path for bundles and AppImages, the app id for a
    // per-user Flatpak ("org.kde.krita"), "system/" + the app id for a system one, the snap name,
    // "package/" + the package name.
    QString key;
    // The bundle identifier, the Flatpak app id, the snap name, a package's desktop entry id
    // ("org.gnome.Calculator"); empty for most AppImages.
    QString identifier;
    // A package's PackageKit id ("name;version;arch;data"); empty for other kinds.
    QString packageId;
    // False for what must stay: a package that is part of the system, or whose removal would take
    // parts of the system with it; notRemovableReason says which, in the person's language.
    bool removable = true;
    QString notRemovableReason;
    QString version;
    // The second line of a row: the kind and where it lives ("AppImage · ~/Applications",
    // "Flatpak · user", "Snap", "Debian package · 123 MB").
    QString location;
    // An icon file to draw, or an icon theme name; empty for the generic one.
    QString icon;
    // The size in bytes; -1 when it could not be measured.
    qint64 bytes = -1;
    // Installed for every user (a system Flatpak, a snap): removed with administrator rights.
    bool systemWide = false;
    // The path's file when listed.
    FileIdentity identity;
    // What the app left behind, each to be chosen for removal (all are, unless the person says
    // otherwise).
    QList<Leftover> leftovers;

    qint64 leftoverBytes() const
    {
        qint64 total = 0;
        for (const Leftover &leftover : leftovers)
            total += leftover.bytes;
        return total;
    }

    bool operator==(const AppInfo &) const = default;
};

inline size_t qHash(const AppInfo &app, size_t seed = 0)
{
    return qHashMulti(seed, app.id, app.name, app.path, app.size);
}

using AppInfoList = QList<AppInfo>;

// Where installed apps come from, one source per kind: macOS bundles, AppImages, Flatpaks and
// snaps. Each reads its roots from the platform profile and fills in what it knows of an app
// (name, path, kind, key, identifier, version, location line, icon, identity); sizes the source
// cannot know are left at -1 for the inventory to measure, and leftovers are the finder's.
// Blocking, never failing: an unreadable root lists nothing.
#pragma once

#include "appinfo.h"
#include "desktopentry.h"
#include "platformprofile.h"

#include <QString>
#include <QStringList>

namespace AppSources {

// .app folders at the top of each bundle root and one folder down (/Applications/Utilities);
// name from the bundle (CFBundleDisplayName, CFBundleName, else the folder name without .app),
// identifier and version from Contents/Info.plist (XML; a binary plist gives the folder name).
AppInfoList bundles(const PlatformProfile &profile);

// Files whose name ends in ".appimage" in any letter case, in each AppImage root and two levels
// of subfolders; links are not followed. The name comes from a desktop entry among userEntries
// that starts the file, else from the file name (nameFromAppImageFile).
AppInfoList appImages(const PlatformProfile &profile, const QList<DesktopEntry> &userEntries);

// The apps of the per-user and the system Flatpak installations (app/<id>/current), named and
// iconed by their exported desktop entries; path is the app's folder (app/<id>).
AppInfoList flatpaks(const PlatformProfile &profile);

// The snaps under the snap root that have a desktop entry (so not bases and command-line tools);
// size from the downloaded package of the current revision.
AppInfoList snaps(const PlatformProfile &profile);

// "Krita-5.2.2-x86_64.AppImage" -> "Krita", "nvim.appimage" -> "nvim": the file name without
// the suffix, and without a version and architecture after the name.
QString nameFromAppImageFile(const QString &fileName);

// "~/Applications/Tools" for a folder inside home, the path itself elsewhere.
QString shortFolder(const QString &folder, const QString &home);

// The icon a desktop entry names, as a file when one can be found in the given icon folders
// (…/icons/hicolor/<size>/apps/<name>.png|svg, …/pixmaps/<name>.png), largest bitmap or
// scalable first; an absolute path that exists as it is; else the theme name itself.
QString resolveIcon(const QString &iconValue, const QStringList &iconFolders);

} // namespace AppSources

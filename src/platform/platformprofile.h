// Everything that differs between macOS and Linux, as one value chosen at compile time.
#pragma once

#include "trash.h"

#include <QString>
#include <QStringList>
#include <optional>

struct PlatformProfile {
    enum class PrivilegedDeletion { AppleScript, PolicyKit };

    // Where installed applications live, and what marks one ("Safari.app", "Tool.AppImage").
    QString applicationsFolder;
    QString bundleSuffix;
    bool bundlesAreDirectories = false;

    // Where the Uninstall tool looks for apps, per kind. Empty lists and folders mean the kind
    // does not exist on this platform. Tests point every one of them into a fixture.
    // macOS bundles: these folders, top level and one folder down.
    QStringList bundleRoots;
    // AppImages: these folders and two levels of subfolders, the suffix in any letter case.
    QStringList appImageRoots;
    // Desktop entries the user's desktop shows ($XDG_DATA_HOME/applications); AppImage tools
    // write theirs here.
    QString desktopEntriesDir;
    // Flatpak installations: the per-user one ($XDG_DATA_HOME/flatpak) and the system one.
    QString userFlatpakDir;
    QString systemFlatpakDir;
    // Snap: the mounted snaps (/snap), their desktop entries, the downloaded packages.
    QString snapRoot;
    QString snapDesktopDir;
    QString snapPackagesDir;
    // The tools that remove what cannot be moved to the Trash; looked up on PATH when not
    // absolute.
    QString flatpakTool = QStringLiteral("flatpak");
    QString snapTool = QStringLiteral("snap");
    // Packages of the system's package manager, through PackageKit: whether to look for them,
    // the system root the applications folder is read under (empty: the real one), that folder
    // as the package manager names it, and the D-Bus address PackageKit is on (empty: the system
    // bus).
    bool listsPackages = false;
    QString systemRoot;
    QString packageApplicationsDir = QStringLiteral("/usr/share/applications");
    QString packageKitBus;

    // Where apps leave files behind. The home folder, the macOS ~/Library, and the XDG base
    // folders (the variables' values, else their defaults under home).
    enum class LeftoverStyle { MacLibrary, Xdg };
    LeftoverStyle leftoverStyle = LeftoverStyle::Xdg;
    // Texts name the Mac, macOS, Finder and Safari, not the computer, the system, the file
    // manager and the browsers (see PlatformWords).
    bool appleWords = false;
    QString homeDir;
    QString libraryDir;
    QString configHome;
    QString dataHome;
    QString cacheHome;
    QString stateHome;

    // The bundle this process runs from; empty when there is none (no move offer then).
    QString runningBundle;
    // A bundle is in a temporary place when its path starts with one of these folders (a plain
    // text prefix, so "~/DownloadsArchive" counts too) or contains one of the markers.
    QStringList temporaryFolders;
    QStringList temporaryMarkers;

    PrivilegedDeletion privilegedDeletion = PrivilegedDeletion::PolicyKit;
    QString privilegedTool;
    QString relaunchTool;

    // Listing this folder fails without Full Disk Access; empty means the permission does not
    // exist on this platform and counts as granted.
    QString fullDiskAccessProbe;
    QString settingsDeepLink;

    // Folder holding the bundled resources (the cleaner script under mole/bin); empty when none.
    QString resourcesDir;

    QString duTool = QStringLiteral("/usr/bin/du");
    QString whichTool = QStringLiteral("/usr/bin/which");

    // The Trash removals go to: the macOS Trash for the Mac's own folders, else the freedesktop
    // Trash under dataHome.
    Trash::Location trashLocation() const;

    static PlatformProfile forMacOS();
    static PlatformProfile forLinux();
    // The profile of the platform this was built for, with the resource folder located.
    static PlatformProfile native();
    // The profile services use unless given one: the test override, else native().
    static PlatformProfile current();
    // current().appleWords without building the whole profile (no environment or disk reads):
    // the window asks it for every text it shows.
    static bool currentUsesAppleWords();
    static void setOverride(std::optional<PlatformProfile> profile);
};

// Everything that differs between macOS and Linux, as one value chosen at compile time.
#pragma once

#include <QString>
#include <QStringList>
#include <optional>

struct PlatformProfile {
    enum class PrivilegedDeletion { AppleScript, PolicyKit };

    // Where installed applications live, and what marks one ("Safari.app", "Tool.AppImage").
    QString applicationsFolder;
    QString bundleSuffix;
    bool bundlesAreDirectories = false;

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

    static PlatformProfile forMacOS();
    static PlatformProfile forLinux();
    // The profile of the platform this was built for, with the resource folder located.
    static PlatformProfile native();
    // The profile services use unless given one: the test override, else native().
    static PlatformProfile current();
    static void setOverride(std::optional<PlatformProfile> profile);
};

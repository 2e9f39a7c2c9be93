// The macOS and Linux profiles, and the one this build runs with.
#include "platformprofile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace {

// Function-local static, so current(), currentUsesAppleWords() and setOverride() share one slot,
// created on first use. It stays empty until setOverride() puts a profile in it.
std::optional<PlatformProfile> &overrideSlot()
{
    static std::optional<PlatformProfile> slot;
    return slot;
}

// Returns the cleaned path only when it is non-empty and names an existing folder, else an empty
// string, so callers test isEmpty() to fall through to their next choice. For example, an existing
// "a/b/../c" comes back as "a/c".
QString existingDir(const QString &path)
{
    return !path.isEmpty() && QFileInfo(path).isDir() ? QDir::cleanPath(path) : QString();
}

// Development and tests may point at any folder; an installed program looks beside itself; a
// program run from the build tree uses the source tree's resources.
QString locateResources(const QString &installedRelative)
{
    // The variable wins without an existence check: only cleanPath is applied, so a wrong folder
    // here is used as it stands.
    const QString fromEnvironment = qEnvironmentVariable("QUENVALE_RESOURCES_DIR");
    if (!fromEnvironment.isEmpty())
        return QDir::cleanPath(fromEnvironment);
    // applicationDirPath() needs an application object; before one exists this step is skipped and
    // only the build-time folder is tried.
    if (QCoreApplication::instance()) {
        const QString beside =
            existingDir(QCoreApplication::applicationDirPath() + '/' + installedRelative);
        if (!beside.isEmpty())
            return beside;
    }
#ifdef QUENVALE_SOURCE_RESOURCES_DIR
    // The build-time folder still has to exist; otherwise the result is empty, meaning no
    // resources.
    return existingDir(QStringLiteral(QUENVALE_SOURCE_RESOURCES_DIR));
#else
    return {};
#endif
}

QString home()
{
    return QDir::homePath();
}

// An XDG base folder: the variable when it holds an absolute path (the standard ignores any
// other), else its default under home.
QString xdgFolder(const char *variable, const QString &fallback)
{
    // For example, XDG_CONFIG_HOME="conf" (relative), empty or unset all give home() + "/.config".
    const QString value = qEnvironmentVariable(variable);
    if (!value.isEmpty() && QDir::isAbsolutePath(value))
        return QDir::cleanPath(value);
    return home() + fallback;
}

} // namespace

// forMacOS() never sets dataHome, so on macOS the folder part is empty. The flag is true only for
// the MacLibrary style.
Trash::Location PlatformProfile::trashLocation() const
{
    return {dataHome, leftoverStyle == LeftoverStyle::MacLibrary};
}

PlatformProfile PlatformProfile::forMacOS()
{
    // Only the fields listed here are set; the XDG folders, the flatpak and snap paths and
    // appImageRoots keep their empty defaults, so those kinds do not exist on macOS.
    PlatformProfile p;
    p.applicationsFolder = QStringLiteral("/Applications");
    p.bundleSuffix = QStringLiteral(".app");
    p.bundlesAreDirectories = true;
    p.temporaryFolders = {home() + "/Downloads", home() + "/Desktop"};
    p.temporaryMarkers = {QStringLiteral("/Volumes/")};
    p.privilegedDeletion = PrivilegedDeletion::AppleScript;
    p.privilegedTool = QStringLiteral("/usr/bin/osascript");
    p.relaunchTool = QStringLiteral("/usr/bin/open");
    p.fullDiskAccessProbe = QStringLiteral("/Library/Application Support");
    p.settingsDeepLink =
        QStringLiteral("x-apple.systempreferences:com.apple.preference.security?Privacy_AllFiles");
    p.bundleRoots = {QStringLiteral("/Applications"), home() + "/Applications"};
    p.leftoverStyle = LeftoverStyle::MacLibrary;
    p.appleWords = true;
    p.homeDir = home();
    p.libraryDir = home() + "/Library";
    return p;
}

PlatformProfile PlatformProfile::forLinux()
{
    PlatformProfile p;
    p.applicationsFolder = home() + "/Applications";
    p.bundleSuffix = QStringLiteral(".AppImage");
    p.bundlesAreDirectories = false;
    // APPIMAGE names the running AppImage; when it is unset, runningBundle stays empty and no move
    // is offered.
    p.runningBundle = qEnvironmentVariable("APPIMAGE");
    p.temporaryFolders = {home() + "/Downloads", home() + "/Desktop"};
    p.temporaryMarkers = {QStringLiteral("/media/"), QStringLiteral("/run/media/")};
    p.privilegedDeletion = PrivilegedDeletion::PolicyKit;
    p.privilegedTool = QStringLiteral("/usr/bin/pkexec");
    p.homeDir = home();
    p.configHome = xdgFolder("XDG_CONFIG_HOME", QStringLiteral("/.config"));
    p.dataHome = xdgFolder("XDG_DATA_HOME", QStringLiteral("/.local/share"));
    p.cacheHome = xdgFolder("XDG_CACHE_HOME", QStringLiteral("/.cache"));
    p.stateHome = xdgFolder("XDG_STATE_HOME", QStringLiteral("/.local/state"));
    p.appImageRoots = {home() + "/Applications", home() + "/AppImages", home() + "/.local/bin"};
    // These are derived from dataHome, so they must come after its assignment above.
    p.desktopEntriesDir = p.dataHome + "/applications";
    p.userFlatpakDir = p.dataHome + "/flatpak";
    // Development and tests may point the system's own folders into a fixture tree.
    const QString system = QDir::cleanPath(qEnvironmentVariable("QUENVALE_SYSTEM_ROOT"));
    // A root that cleans to "." counts as none, so with no root the paths stay at the real root,
    // e.g. "/var/lib/flatpak". With a root of "/tmp/fx/" they become "/tmp/fx/var/lib/flatpak".
    const QString systemRoot = system == QLatin1String(".") ? QString() : system;
    p.systemFlatpakDir = systemRoot + "/var/lib/flatpak";
    p.snapRoot = systemRoot + "/snap";
    p.snapDesktopDir = systemRoot + "/var/lib/snapd/desktop/applications";
    p.snapPackagesDir = systemRoot + "/var/lib/snapd/snaps";
    p.listsPackages = true;
    p.systemRoot = systemRoot;
    // Empty when unset, which selects the system bus.
    p.packageKitBus = qEnvironmentVariable("QUENVALE_PACKAGEKIT_BUS");
    p.leftoverStyle = LeftoverStyle::Xdg;
    p.appleWords = false;
    return p;
}

PlatformProfile PlatformProfile::native()
{
#ifdef Q_OS_MACOS
    PlatformProfile p = forMacOS();
    if (QCoreApplication::instance()) {
        // The executable sits in Contents/MacOS of the bundle.
        QDir contents(QCoreApplication::applicationDirPath());
        // Two cdUp() calls from the executable's folder reach the bundle. For example,
        // /Applications/X.app/Contents/MacOS gives Contents and then X.app. runningBundle is set
        // only when that name ends with ".app".
        contents.cdUp();
        QDir bundle = contents;
        bundle.cdUp();
        if (bundle.dirName().endsWith(p.bundleSuffix))
            p.runningBundle = bundle.absolutePath();
    }
    // Relative to Contents/MacOS, so this is the bundle's Contents/Resources.
    p.resourcesDir = locateResources(QStringLiteral("../Resources"));
#else
    PlatformProfile p = forLinux();
    p.resourcesDir = locateResources(QStringLiteral("../share/quenvale"));
#endif
    return p;
}

PlatformProfile PlatformProfile::current()
{
    // The override is returned as a copy. Without one, native() rebuilds the profile on every
    // call, reading the environment and the disk again.
    if (const auto &slot = overrideSlot())
        return *slot;
    return native();
}

bool PlatformProfile::currentUsesAppleWords()
{
    // Reads only the override's flag or the compile-time platform, so no profile is built.
    if (const auto &slot = overrideSlot())
        return slot->appleWords;
#ifdef Q_OS_MACOS
    return true;
#else
    return false;
#endif
}

void PlatformProfile::setOverride(std::optional<PlatformProfile> profile)
{
    // Passing std::nullopt clears the override, and current() goes back to native().
    overrideSlot() = std::move(profile);
}

// Finding what an app left behind: whole-name matches in the XDG folders and ~/Library, the
// desktop entries, icons and autostart entries that start it, and the many look-alikes, shared
// folders, links and user documents that must never be taken for it.
#include "leftoverfinder.h"
#include "testsupport.h"

#include <QTest>
#include <sys/stat.h>
#include <unistd.h>

using namespace TestSupport;

namespace {

void makeFolder(const QString &path)
{
    if (!QDir().mkpath(path))
        qFatal("cannot create %s", qPrintable(path));
}

AppInfo app(AppKind kind, const QString &name, const QString &identifier, const QString &path)
{
    AppInfo info;
    info.kind = kind;
    info.name = name;
    info.identifier = identifier;
    info.path = path;
    return info;
}

// A Linux profile whose home and XDG folders are all in the sandbox.
PlatformProfile sandboxProfile(const QString &home)
{
    PlatformProfile profile = fixtureProfile(home + "/root");
    profile.leftoverStyle = PlatformProfile::LeftoverStyle::Xdg;
    profile.homeDir = home;
    profile.configHome = home + "/.config";
    profile.dataHome = home + "/.local/share";
    profile.cacheHome = home + "/.cache";
    profile.stateHome = home + "/.local/state";
    profile.desktopEntriesDir = profile.dataHome + "/applications";
    profile.applicationsFolder = home + "/Applications";
    for (const QString &folder :
         {profile.configHome, profile.dataHome, profile.cacheHome, profile.stateHome})
        makeFolder(folder);
    return profile;
}

// The leftovers' paths relative to home, in the order found.
QStringList relativePaths(const QList<Leftover> &leftovers, const QString &home)
{
    QStringList paths;
    for (const Leftover &leftover : leftovers)
        paths << QDir(home).relativeFilePath(leftover.path);
    return paths;
}

QList<Leftover> findFor(const AppInfo &info, const PlatformProfile &profile)
{
    return LeftoverFinder::find(info, profile, DesktopEntry::readFolder(profile.desktopEntriesDir));
}

} // namespace

class tst_leftovers : public QObject {
    Q_OBJECT

private slots:
    void candidateNames_data();
    void candidateNames();
    void roots_data();
    void roots();
    void findsInXdgFolders_data();
    void findsInXdgFolders();
    void keepsOutOfOddPlaces_data();
    void keepsOutOfOddPlaces();
    void findsInLibrary_data();
    void findsInLibrary();
};

void tst_leftovers::candidateNames_data()
{
    QTest::addColumn<AppInfo>("app");
    QTest::addColumn<QStringList>("names");
    QTest::newRow("name with spaces")
        << app(AppKind::AppImage, "Visual Studio Code", {}, "/a/Code.AppImage")
        << QStringList{"Visual Studio Code", "VisualStudioCode", "Visual-Studio-Code"};
    QTest::newRow("an AppImage's identifier is not used")
        << app(AppKind::AppImage, "Krita", "org.kde.krita", "/a/Krita.AppImage")
        << QStringList{"Krita"};
    QTest::newRow("Flatpak name and id")
        << app(AppKind::Flatpak, "Krita", "org.kde.krita", "/f/app/org.kde.krita")
        << QStringList{"Krita", "org.kde.krita"};
    QTest::newRow("the same name in another case once")
        << app(AppKind::Snap, "Spotify", "spotify", "/snap/spotify") << QStringList{"Spotify"};
    QTest::newRow("too short") << app(AppKind::Snap, "go", "go", "/snap/go") << QStringList{};
    QTest::newRow("shared folders")
        << app(AppKind::Bundle, "Fonts", "applications", "/A/Fonts.app") << QStringList{};
    QTest::newRow("shared folders in any case")
        << app(AppKind::Bundle, "application support", "CACHES", "/A/x.app") << QStringList{};
    QTest::newRow("user folders") << app(AppKind::AppImage, "Documents", {},
                                         "/a/Documents.AppImage")
                                  << QStringList{};
    QTest::newRow("XDG folders") << app(AppKind::Flatpak, ".config", "share", "/f/x")
                                 << QStringList{};
    QTest::newRow("not a single name")
        << app(AppKind::Flatpak, "a/b/c", "..", "/f/x") << QStringList{};
}

void tst_leftovers::candidateNames()
{
    QFETCH(AppInfo, app);
    QTEST(LeftoverFinder::candidateNames(app), "names");
}

void tst_leftovers::roots_data()
{
    QTest::addColumn<QString>("odd");
    QTest::addColumn<QStringList>("expected"); // relative to home
    const QStringList all = {".config", ".local/share", ".cache", ".local/state"};
    QTest::newRow("all four") << QString() << all;
    QTest::newRow("a folder that is home")
        << "cache is home" << QStringList{".config", ".local/share", ".local/state"};
    QTest::newRow("a link to home")
        << "cache links to home" << QStringList{".config", ".local/share", ".local/state"};
    QTest::newRow("a folder holding home")
        << "config is home's parent" << QStringList{".local/share", ".cache", ".local/state"};
    QTest::newRow("missing") << "state missing" << QStringList{".config", ".local/share", ".cache"};
    QTest::newRow("relative") << "state relative"
                              << QStringList{".config", ".local/share", ".cache"};
    QTest::newRow("the same folder twice")
        << "state is data" << QStringList{".config", ".local/share", ".cache"};
}

void tst_leftovers::roots()
{
    QFETCH(QString, odd);
    QFETCH(QStringList, expected);
    SandboxHome sandbox;
    const QString home = sandbox.path() + "/home";
    PlatformProfile profile = sandboxProfile(home);
    if (odd == "cache is home") {
        profile.cacheHome = home + "/";
    } else if (odd == "cache links to home") {
        makeLink(home, sandbox.path() + "/home-link");
        profile.cacheHome = sandbox.path() + "/home-link";
    } else if (odd == "config is home's parent") {
        profile.configHome = sandbox.path();
    } else if (odd == "state missing") {
        profile.stateHome = home + "/.local/nothing";
    } else if (odd == "state relative") {
        profile.stateHome = ".local/state";
    } else if (odd == "state is data") {
        profile.stateHome = home + "/.local/./share/";
    }
    QStringList relative;
    for (const QString &root : LeftoverFinder::roots(profile))
        relative << QDir(home).relativeFilePath(root);
    QCOMPARE(relative, expected);

    PlatformProfile mac = profile;
    mac.leftoverStyle = PlatformProfile::LeftoverStyle::MacLibrary;
    mac.libraryDir = home + "/Library";
    makeFolder(mac.libraryDir + "/Preferences/ByHost");
    makeFolder(mac.libraryDir + "/Caches");
    QCOMPARE(LeftoverFinder::roots(mac),
             QStringList({mac.libraryDir + "/Caches", mac.libraryDir + "/Preferences",
                          mac.libraryDir + "/Preferences/ByHost"}));
}

void tst_leftovers::findsInXdgFolders_data()
{
    QTest::addColumn<AppInfo>("app");
    QTest::addColumn<QStringList>("expected"); // relative to home, sorted
    // Paths below are relative to the sandbox home; "~/Applications" holds the AppImages.
    QTest::newRow("AppImage") << app(AppKind::AppImage, "Krita", {}, "Applications/Krita.AppImage")
                              << QStringList{
                                     ".cache/krita",
                                     ".config/autostart/krita-tray.desktop",
                                     ".config/krita",
                                     ".local/share/Krita",
                                     ".local/share/applications/krita-wrapped.desktop",
                                     ".local/share/applications/krita.desktop",
                                     ".local/share/icons/hicolor/256x256/apps/krita-own.png",
                                     ".local/share/icons/hicolor/scalable/apps/krita-own.svg",
                                     ".local/state/krita"};
    QTest::newRow("the same name elsewhere: no entries start it")
        << app(AppKind::AppImage, "Krita", {}, "Applications/Old/Krita.AppImage")
        << QStringList{".cache/krita", ".config/krita", ".local/share/Krita", ".local/state/krita"};
    QTest::newRow("Flatpak") << app(AppKind::Flatpak, "Krita", "org.kde.krita",
                                    "flatpak/app/org.kde.krita")
                             << QStringList{".cache/krita",
                                            ".config/autostart/org.kde.krita.desktop",
                                            ".config/krita",
                                            ".local/share/Krita",
                                            ".local/share/applications/org.kde.krita.desktop",
                                            ".local/state/krita",
                                            ".var/app/org.kde.krita"};
    QTest::newRow("snap") << app(AppKind::Snap, "Spotify", "spotify", "/snap/spotify")
                          << QStringList{".config/spotify",
                                         ".local/share/applications/spotify_spotify.desktop"};
    QTest::newRow("name with spaces")
        << app(AppKind::AppImage, "Visual Studio Code", {}, "Applications/Code.AppImage")
        << QStringList{".config/VisualStudioCode", ".local/share/Visual-Studio-Code"};
    QTest::newRow("short name") << app(AppKind::AppImage, "go", {}, "Applications/go.AppImage")
                                << QStringList{};
}

void tst_leftovers::findsInXdgFolders()
{
    QFETCH(AppInfo, app);
    QFETCH(QStringList, expected);
    SandboxHome sandbox;
    const QString home = sandbox.path() + "/home";
    const PlatformProfile profile = sandboxProfile(home);
    if (!app.path.startsWith('/'))
        app.path = home + '/' + app.path;
    const QByteArray krita = QFile::encodeName(home + "/Applications/Krita.AppImage");

    // Krita's own, by name, in every XDG folder; the cache is a link to a big folder elsewhere.
    makeFile(home + "/.config/krita/kritadisplayrc", 65536);
    makeFile(home + "/.local/share/Krita/brushes/soft.png", 65536);
    makeFile(home + "/.local/state/krita/log");
    makeFile(home + "/elsewhere/krita-cache/big", 1 << 20);
    makeLink(home + "/elsewhere/krita-cache", home + "/.cache/krita");
    // Look-alikes, and Krita's name where no leftover is looked for.
    makeFile(home + "/.config/kritaplugin-unrelated/x");
    makeFile(home + "/.config/krita-backup/x");
    makeFile(home + "/.config/kritarc");
    makeFile(home + "/Documents/krita/drawing.kra");
    makeFile(home + "/.local/share/applications/krita/x");
    makeFile(home + "/.config/go/x");
    makeFile(home + "/.config/Code/x");
    makeFile(home + "/.config/VisualStudioCode/x");
    makeFile(home + "/.local/share/Visual-Studio-Code/x");
    makeFile(home + "/.config/spotify/x");

    // Desktop entries: two start the AppImage (one through env), one is another app's and
    // shows the same icon as the wrapped one, one is the Flatpak's, one the snap's.
    const QString entries = profile.desktopEntriesDir;
    writeEntry(entries + "/krita.desktop", "Exec=" + krita + " %U\nIcon=krita-own\n");
    writeEntry(entries + "/krita-wrapped.desktop",
               "Exec=env QT_SCALE_FACTOR=2 " + krita + "\nIcon=shared-icon\n");
    writeEntry(entries + "/gimp.desktop", "Exec=/usr/bin/gimp %U\nIcon=shared-icon\n");
    writeEntry(entries + "/org.kde.krita.desktop",
               "Exec=/usr/bin/flatpak run org.kde.krita\nX-Flatpak=org.kde.krita\n");
    writeEntry(entries + "/spotify_spotify.desktop",
               "Exec=/snap/bin/spotify\nX-SnapInstanceName=spotify\n");
    const QString hicolor = profile.dataHome + "/icons/hicolor";
    makeFile(hicolor + "/256x256/apps/krita-own.png");
    makeFile(hicolor + "/scalable/apps/krita-own.svg");
    makeFile(hicolor + "/256x256/apps/shared-icon.png");
    makeFile(hicolor + "/256x256/apps/krita-own.ico");

    // Flatpak data, exact id only.
    makeFile(home + "/.var/app/org.kde.krita/config/kritarc");
    makeFile(home + "/.var/app/org.kde.kritaX/x");

    // Autostart entries: the AppImage's, the Flatpak's (through flatpak run), another app's, and
    // another Flatpak's given Krita's id as an argument.
    const QString autostart = profile.configHome + "/autostart";
    writeEntry(autostart + "/krita-tray.desktop", "Exec=" + krita + " --tray\n");
    writeEntry(autostart + "/org.kde.krita.desktop",
               "Exec=/usr/bin/flatpak run --branch=stable --command=krita org.kde.krita\n");
    writeEntry(autostart + "/gimp.desktop", "Exec=/usr/bin/gimp\n");
    writeEntry(autostart + "/gimp-flatpak.desktop",
               "Exec=flatpak run --branch=stable org.gimp.GIMP org.kde.krita\n");

    const QList<Leftover> found = findFor(app, profile);
    QCOMPARE(relativePaths(found, home), expected);

    for (const Leftover &leftover : found) {
        // Each is the entry itself, links not followed: a link is listed and measured as a link.
        struct stat info;
        QCOMPARE(::lstat(QFile::encodeName(leftover.path).constData(), &info), 0);
        QCOMPARE(leftover.identity, (FileIdentity{quint64(info.st_dev), quint64(info.st_ino)}));
        if (S_ISLNK(info.st_mode))
            QVERIFY2(leftover.bytes < (1 << 20), qPrintable(leftover.path));
        if (leftover.path.endsWith("/.local/share/Krita"))
            QVERIFY(leftover.bytes >= 65536);
    }
}

void tst_leftovers::keepsOutOfOddPlaces_data()
{
    QTest::addColumn<QString>("setup");
    QTest::addColumn<QStringList>("expected"); // relative to home
    QTest::newRow("a root inside Documents") << "cache in Documents" << QStringList{};
    QTest::newRow("a root linked into Documents") << "cache links to Documents" << QStringList{};
    QTest::newRow("Documents under another name")
        << "cache in the configured documents folder" << QStringList{};
    QTest::newRow("a desktop folder that is home keeps nothing from being found")
        << "desktop is home" << QStringList{".config/krita"};
    QTest::newRow("desktop entries behind a link") << "applications is a link" << QStringList{};
    QTest::newRow("icons behind a link")
        << "icons is a link" << QStringList{".local/share/applications/krita.desktop"};
    QTest::newRow("autostart behind a link") << "autostart is a link" << QStringList{};
    QTest::newRow("the same folder as two roots")
        << "state links to data" << QStringList{".local/share/krita"};
    QTest::newRow("a match holding another root") << "state inside a match" << QStringList{};
    QTest::newRow("an absolute icon outside the icons folder")
        << "icon outside" << QStringList{".local/share/applications/krita.desktop"};
}

void tst_leftovers::keepsOutOfOddPlaces()
{
    QFETCH(QString, setup);
    QFETCH(QStringList, expected);
    SandboxHome sandbox;
    const QString home = sandbox.path() + "/home";
    PlatformProfile profile = sandboxProfile(home);
    const AppInfo krita =
        app(AppKind::AppImage, "Krita", {}, home + "/Applications/Krita.AppImage");
    const QByteArray entry = "Exec=" + QFile::encodeName(krita.path) + "\nIcon=krita-own\n";

    if (setup == "cache in Documents") {
        makeFile(home + "/Documents/krita/drawing.kra");
        profile.cacheHome = home + "/Documents";
    } else if (setup == "cache links to Documents") {
        makeFile(home + "/Documents/krita/drawing.kra");
        makeLink(home + "/Documents", home + "/.cache-link");
        profile.cacheHome = home + "/.cache-link";
    } else if (setup == "cache in the configured documents folder") {
        writeText(profile.configHome + "/user-dirs.dirs",
                  "# written by xdg-user-dirs-update\nXDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"\n");
        makeFile(home + "/Dokumente/krita/drawing.kra");
        profile.cacheHome = home + "/Dokumente";
    } else if (setup == "desktop is home") {
        writeText(profile.configHome + "/user-dirs.dirs", "XDG_DESKTOP_DIR=\"$HOME/\"\n");
        makeFile(home + "/.config/krita/kritarc");
    } else if (setup == "applications is a link") {
        writeEntry(home + "/elsewhere/applications/krita.desktop", entry);
        makeLink(home + "/elsewhere/applications", profile.desktopEntriesDir);
    } else if (setup == "icons is a link") {
        writeEntry(profile.desktopEntriesDir + "/krita.desktop", entry);
        makeFile(home + "/elsewhere/icons/hicolor/48x48/apps/krita-own.png");
        makeLink(home + "/elsewhere/icons", profile.dataHome + "/icons");
    } else if (setup == "autostart is a link") {
        writeEntry(home + "/elsewhere/autostart/krita.desktop", entry);
        makeLink(home + "/elsewhere/autostart", profile.configHome + "/autostart");
    } else if (setup == "state links to data") {
        makeFile(profile.dataHome + "/krita/x");
        QVERIFY(QDir(profile.stateHome).removeRecursively());
        makeLink(profile.dataHome, profile.stateHome);
    } else if (setup == "state inside a match") {
        profile.stateHome = profile.dataHome + "/krita/state";
        makeFile(profile.stateHome + "/x");
    } else if (setup == "icon outside") {
        makeFile(profile.dataHome + "/pixmaps/krita.png");
        writeEntry(profile.desktopEntriesDir + "/krita.desktop",
                   "Exec=" + QFile::encodeName(krita.path) + "\nIcon=" +
                       QFile::encodeName(profile.dataHome) + "/icons/../pixmaps/krita.png\n");
    } else {
        QFAIL("unknown setup");
    }
    QCOMPARE(relativePaths(findFor(krita, profile), home), expected);
}

void tst_leftovers::findsInLibrary_data()
{
    QTest::addColumn<AppInfo>("app");
    QTest::addColumn<QStringList>("expected"); // relative to ~/Library, sorted
    QTest::newRow("by name and identifier")
        << app(AppKind::Bundle, "Foo Bar", "com.foo.bar", "/Applications/Foo Bar.app")
        << QStringList{
               "Application Support/Foo Bar",
               "Application Support/com.foo.bar",
               "Caches/com.foo.bar",
               "Containers/com.foo.bar",
               "Cookies/com.foo.bar.binarycookies",
               "Group Containers/TEAM123.com.foo.bar",
               "Group Containers/group.com.foo.bar",
               "HTTPStorages/com.foo.bar",
               "LaunchAgents/com.foo.bar.helper.plist",
               "LaunchAgents/com.foo.bar.plist",
               "LaunchAgents/com.foo.bar.sync.agent.plist",
               "Logs/FooBar",
               "Preferences/ByHost/com.foo.bar.0123ABCD-4567-89EF-0123-456789ABCDEF.plist",
               "Preferences/com.foo.bar.plist",
               "Saved Application State/com.foo.bar.savedState",
               "WebKit/com.foo.bar",
           };
    // An identifier that begins another's: none of the other's files may be taken for its own.
    QTest::newRow("an identifier that begins another's")
        << app(AppKind::Bundle, "Fooz", "com.foo", "/Applications/Fooz.app")
        << QStringList{"Preferences/com.foo.plist"};
    QTest::newRow("no identifier: by name only")
        << app(AppKind::Bundle, "Foo Bar", {}, "/Applications/Foo Bar.app")
        << QStringList{"Application Support/Foo Bar", "Logs/FooBar"};
}

void tst_leftovers::findsInLibrary()
{
    QFETCH(AppInfo, app);
    QFETCH(QStringList, expected);
    SandboxHome sandbox;
    const QString home = sandbox.path() + "/home";
    PlatformProfile profile = sandboxProfile(home);
    profile.leftoverStyle = PlatformProfile::LeftoverStyle::MacLibrary;
    profile.libraryDir = home + "/Library";
    const QString library = profile.libraryDir;

    for (const char *path : {
             // Foo Bar's (com.foo.bar)
             "Application Support/Foo Bar/data",
             "Application Support/com.foo.bar/data",
             "Caches/com.foo.bar/Cache.db",
             "Containers/com.foo.bar/Data/x",
             "Cookies/com.foo.bar.binarycookies",
             "Group Containers/TEAM123.com.foo.bar/x",
             "Group Containers/group.com.foo.bar/x",
             "HTTPStorages/com.foo.bar/x",
             "LaunchAgents/com.foo.bar.plist",
             "Logs/FooBar/today.log",
             "Preferences/ByHost/com.foo.bar.0123ABCD-4567-89EF-0123-456789ABCDEF.plist",
             "Preferences/com.foo.bar.plist",
             "Saved Application State/com.foo.bar.savedState/windows.plist",
             "WebKit/com.foo.bar/x",
             // Fooz's (com.foo)
             "Preferences/com.foo.plist",
             // Look-alikes of both
             "Application Support/Foo Bar Helper/data",
             "Caches/com.foo.bar-old/x",
             "Caches/com.foo.barista/x",
             "Preferences/com.foo.bar.other.plist",
             "Preferences/com.foo.barista.plist",
             "Preferences/ByHost/com.foo.bar.extra.0123ABCD.plist",
             "Containers/com.foo.bar.extension/x",
             "Group Containers/com.foo.bar.extra/x",
             "Group Containers/TEAM.group.com.foo.bar/x",
             "LaunchAgents/com.foo.barista.plist",
             "Saved Application State/com.foo.barista.savedState/x",
             "Cookies/com.foo.barista.binarycookies",
             "Mail/com.foo.bar/x",
         })
        makeFile(library + '/' + QLatin1String(path));
    // Agents named after the identifier and a word more: Foo Bar's when they start something in
    // it. For com.foo, "com.foo.bar.plist" is not its own: it starts nothing inside Fooz.
    const QByteArray agent = "<?xml version=\"1.0\"?>\n<plist version=\"1.0\"><dict>"
                             "<key>ProgramArguments</key><array><string>%1</string></array>"
                             "</dict></plist>\n";
    writeText(library + "/LaunchAgents/com.foo.bar.helper.plist",
              QString(agent).arg("/Applications/Foo Bar.app/Contents/MacOS/Helper").toUtf8());
    writeText(library + "/LaunchAgents/com.foo.bar.sync.agent.plist",
              QString(agent).arg("/Applications/Foo Bar.app/Contents/Library/Sync").toUtf8());
    writeText(library + "/LaunchAgents/com.foo.bar.updater.plist",
              QString(agent).arg("/Applications/Foo Bar Updater.app/Contents/MacOS/up").toUtf8());
    writeText(library + "/LaunchAgents/com.foo.barista.helper.plist",
              QString(agent).arg("/Applications/Foo Bar.app/Contents/MacOS/Helper").toUtf8());

    QStringList relative;
    for (const Leftover &leftover : findFor(app, profile))
        relative << QDir(library).relativeFilePath(leftover.path);
    QCOMPARE(relative, expected);
}

QTEST_GUILESS_MAIN(tst_leftovers)
#include "tst_leftovers.moc"

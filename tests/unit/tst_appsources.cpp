// The app sources against fixture trees shaped like real installations: AppImage folders, macOS
// bundle folders, Flatpak installations and the snap folders, plus the name and icon rules.
#include "appsources.h"
#include "testsupport.h"

#include <QTest>
#include <sys/stat.h>
#include <unistd.h>

using namespace TestSupport;

namespace {

// Writes a minimal desktop entry with four keys; values go in as given, unescaped, so name, exec
// and icon must contain no line break.
void writeDesktopEntry(const QString &path, const QString &name, const QString &exec,
                       const QString &icon)
{
    writeText(path, "[Desktop Entry]\nType=Application\nName=" + name.toUtf8() +
                        "\nExec=" + exec.toUtf8() + "\nIcon=" + icon.toUtf8() + "\n");
}

// A profile whose every root is inside root, which is also the home folder.
PlatformProfile profileIn(const QString &root)
{
    // Starts from fixtureProfile and moves the home, data, desktop-entry and user Flatpak folders
    // under root, so each test's whole tree lives in one temporary folder.
    PlatformProfile profile = fixtureProfile(root);
    profile.homeDir = root;
    profile.dataHome = root + "/.local/share";
    profile.desktopEntriesDir = profile.dataHome + "/applications";
    profile.userFlatpakDir = profile.dataHome + "/flatpak";
    // Each root list includes a folder that is never created, so every source also meets a missing
    // root.
    profile.bundleRoots = {root + "/Bundles", root + "/MissingBundles"};
    // Applications/Tools is both a root and a folder inside Applications, yet the appImages test
    // expects its file listed only once.
    profile.appImageRoots = {root + "/Applications", root + "/Applications/Tools",
                             root + "/AppImages",    root + "/.local/bin",
                             root + "/LinkedRoot",   root + "/Missing"};
    return profile;
}

// One line per app with every field a source fills, paths written relative to root ("@").
QStringList describe(const AppInfoList &apps, const QString &root)
{
    QStringList lines;
    for (const AppInfo &app : apps) {
        // When the key equals the path, "key=path" is written so expected lines need not repeat
        // the path.
        QStringList fields = {app.name,
                              app.path,
                              appKindName(app.kind),
                              app.key == app.path ? QStringLiteral("key=path") : app.key,
                              app.identifier,
                              app.version,
                              app.location,
                              app.icon,
                              QString::number(app.bytes),
                              app.systemWide ? QStringLiteral("system") : QStringLiteral("user")};
        // The replace runs on the whole joined line, so root becomes "@" in every field and the
        // expected lines do not depend on the temporary folder.
        lines << fields.join(QStringLiteral(" | ")).replace(root, QStringLiteral("@"));
    }
    return lines;
}

// What no source decides: left for the inventory and the leftover finder. The identity is the
// listed path's own entry.
void verifyCommonFields(const AppInfoList &apps)
{
    // id, size and leftovers must stay unset by every source.
    for (const AppInfo &app : apps) {
        QVERIFY2(app.id.isNull() && app.size.isEmpty() && app.leftovers.isEmpty(),
                 qPrintable(app.path));
        // Requiring cleanPath to return the path unchanged rules out trailing or doubled slashes
        // and "." or ".." parts.
        QVERIFY2(QDir::isAbsolutePath(app.path) && QDir::cleanPath(app.path) == app.path,
                 qPrintable(app.path));
        struct stat info;
        // lstat is used, not stat, so the identity of a listed path that is a link belongs to the
        // link itself, not to its target.
        QCOMPARE(::lstat(QFile::encodeName(app.path).constData(), &info), 0);
        QCOMPARE(app.identity, (FileIdentity{quint64(info.st_dev), quint64(info.st_ino)}));
    }
}

qint64 allocatedBytes(const QString &path)
{
    struct stat info;
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0)
        qFatal("cannot look at %s", qPrintable(path));
    // On Linux st_blocks counts 512-byte units, so this is the space the file takes on disk, which
    // can differ from its length.
    return qint64(info.st_blocks) * 512;
}

// A deployed Flatpak app (see makeFlatpakDeployment), its commit all one hex digit.
QString deployFlatpak(const QString &installation, const QString &id, char digit = 'a')
{
    // The commit is 64 copies of one character, so 'f' gives a run of 64 f's. The returned folder
    // is where tests add files, metadata and export paths.
    return makeFlatpakDeployment(installation, id, QStringLiteral("stable"),
                                 QString(64, QLatin1Char(digit)));
}

} // namespace

class tst_appsources : public QObject {
    Q_OBJECT

private slots:
    void nameFromAppImageFile_data();
    void nameFromAppImageFile();
    void shortFolder_data();
    void shortFolder();
    void resolveIcon_data();
    void resolveIcon();
    void appImages();
    void bundles();
    void flatpaks();
    void snaps();
    void missingRootsListNothing();

private:
    // One sandbox home for the whole test object, alive across every test function.
    SandboxHome m_home;
};

void tst_appsources::nameFromAppImageFile_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("name");
    // Each pair is a file name and the name expected from it: "App--Name__1.AppImage" gives
    // "App--Name", while "1.0.AppImage" stays "1.0" and "Linux-x64.AppImage" stays whole; the
    // extension is matched in any case.
    const std::pair<const char *, const char *> cases[] = {
        {"Krita-5.2.2-x86_64.AppImage", "Krita"},
        {"nvim.appimage", "nvim"},
        {"Cursor-0.42.3-x86_64.AppImage", "Cursor"},
        {"LocalSend-1.15.4-linux-x86-64.AppImage", "LocalSend"},
        {"balenaEtcher-1.18.11-x64.AppImage", "balenaEtcher"},
        {"Obsidian-1.5.3.AppImage", "Obsidian"},
        {"Visual-Studio-Code-1.2.AppImage", "Visual-Studio-Code"},
        {"MyApp_1.0_amd64.APPIMAGE", "MyApp"},
        {"1.0.AppImage", "1.0"},
        {"kdenlive-24.02.1-x86_64.AppImage", "kdenlive"},
        {"Tool-v2.1-aarch64.AppImage", "Tool"},
        {"Photo Editor x86_64.AppImage", "Photo Editor"},
        {"App--Name__1.AppImage", "App--Name"},
        {"Linux-x64.AppImage", "Linux-x64"},
        {"voice2text-0.1.AppImage", "voice2text"},
    };
    // The file name doubles as the row name, so a failure names its case.
    for (const auto &[file, name] : cases)
        QTest::newRow(file) << QString::fromUtf8(file) << QString::fromUtf8(name);
}

void tst_appsources::nameFromAppImageFile()
{
    QFETCH(QString, file);
    QTEST(AppSources::nameFromAppImageFile(file), "name");
}

void tst_appsources::shortFolder_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("home");
    QTest::addColumn<QString>("expected");
    // Home shows as "~", a trailing slash on either path is ignored, and a folder that only shares
    // home's text prefix, like /home/meow against /home/me, is left as it is.
    QTest::newRow("home itself") << "/home/me"
                                 << "/home/me"
                                 << "~";
    QTest::newRow("inside") << "/home/me/Applications/Tools"
                            << "/home/me"
                            << "~/Applications/Tools";
    QTest::newRow("home written with a slash") << "/home/me/bin/"
                                               << "/home/me/"
                                               << "~/bin";
    QTest::newRow("a sibling that shares the prefix") << "/home/meow/x"
                                                      << "/home/me"
                                                      << "/home/meow/x";
    QTest::newRow("outside") << "/opt/apps"
                             << "/home/me"
                             << "/opt/apps";
}

void tst_appsources::shortFolder()
{
    QFETCH(QString, folder);
    QFETCH(QString, home);
    QTEST(AppSources::shortFolder(folder, home), "expected");
}

void tst_appsources::resolveIcon_data()
{
    // Paths below are relative to the fixture; "@" stands for it.
    QTest::addColumn<QString>("value");
    QTest::addColumn<QStringList>("folders");
    QTest::addColumn<QString>("expected");
    // "both" has a scalable SVG and a 512 PNG, and the SVG wins. "sizes" has 48, 256 and 32 PNGs
    // plus a folder named sizes.svg, so the 256 PNG is chosen.
    const QStringList a = {"@/a"};
    QTest::newRow("empty") << "" << a << "";
    QTest::newRow("scalable before any bitmap")
        << "both" << a << "@/a/hicolor/scalable/apps/both.svg";
    QTest::newRow("largest bitmap") << "sizes" << a << "@/a/hicolor/256x256/apps/sizes.png";
    QTest::newRow("pixmaps-style folder")
        << "flat" << QStringList{"@/a", "@/pixmaps"} << "@/pixmaps/flat.png";
    // Folders are searched in order and the first with a match wins, so the 32x32 in a beats the
    // 512x512 in b.
    QTest::newRow("first folder wins over a larger icon later")
        << "order" << QStringList{"@/a", "@/b"} << "@/a/hicolor/32x32/apps/order.png";
    QTest::newRow("a missing folder is passed over")
        << "order" << QStringList{"@/none", "@/b"} << "@/b/hicolor/512x512/apps/order.png";
    QTest::newRow("file name given") << "named.png" << a << "@/a/hicolor/64x64/apps/named.png";
    QTest::newRow("absolute file") << "@/pixmaps/flat.png" << a << "@/pixmaps/flat.png";
    QTest::newRow("absolute path to nothing") << "@/pixmaps/gone.png" << a << "";
    QTest::newRow("absolute path to a folder") << "@/pixmaps" << a << "";
    // A relative path with a folder part, or one climbing out with "..", resolves to nothing even
    // where such a file exists.
    QTest::newRow("relative path") << "pixmaps/flat.png" << QStringList{"@"} << "";
    QTest::newRow("climbing out") << "../pixmaps/flat" << a << "";
    // A bare name found nowhere is returned unchanged, left for the icon theme to look up.
    QTest::newRow("not found: the theme's") << "quenvale-nowhere" << a << "quenvale-nowhere";
}

void tst_appsources::resolveIcon()
{
    QFETCH(QString, value);
    QFETCH(QStringList, folders);
    QFETCH(QString, expected);
    // Each row builds its own tree, which is removed when dir leaves scope.
    QTemporaryDir dir;
    const QString root = dir.path();
    // "a/hicolor/48x48/apps/flat" has no extension, and the "flat" row expects pixmaps/flat.png
    // instead.
    for (const char *file : {"a/hicolor/scalable/apps/both.svg", "a/hicolor/512x512/apps/both.png",
                             "a/hicolor/48x48/apps/sizes.png", "a/hicolor/256x256/apps/sizes.png",
                             "a/hicolor/32x32/apps/sizes.png", "a/hicolor/32x32/apps/order.png",
                             "b/hicolor/512x512/apps/order.png", "a/hicolor/64x64/apps/named.png",
                             "pixmaps/flat.png", "a/hicolor/48x48/apps/flat"})
        makeFile(root + '/' + QLatin1String(file));
    QDir().mkpath(root + "/a/hicolor/scalable/apps/sizes.svg"); // a folder, not an icon

    // '@' is replaced in place in the fetched copies; none of the values holds any other '@'.
    for (QString &folder : folders)
        folder.replace('@', root);
    QCOMPARE(AppSources::resolveIcon(value.replace('@', root), folders),
             expected.replace('@', root));
}

// Builds AppImage roots holding listable files next to ones that must be skipped, lists them with
// the desktop entries read from the data folder, and compares every field.
void tst_appsources::appImages()
{
    QTemporaryDir dir;
    const QString root = dir.path();
    const PlatformProfile profile = profileIn(root);
    const QString apps = root + "/Applications";
    const QString entries = profile.desktopEntriesDir;
    const QString icons = profile.dataHome + "/icons/hicolor";

    makeFile(apps + "/Krita-5.2.2-x86_64.AppImage");
    makeFile(apps + "/Tools/nvim.appimage");
    writeDesktopEntry(entries + "/nvim.desktop", "Neovim", apps + "/Tools/nvim.appimage %F",
                      "quenvale-test-nvim");
    makeFile(icons + "/48x48/apps/quenvale-test-nvim.png");
    makeFile(icons + "/128x128/apps/quenvale-test-nvim.png");
    // Deep sits two folders below the Applications root and is listed; TooDeep, one level further
    // down, is not.
    makeFile(apps + "/a/b/Deep-1.0.APPIMAGE");
    makeFile(apps + "/a/b/c/TooDeep.AppImage");
    const QString spaced = apps + "/My Apps/Spaced App-2.0-x86_64.AppImage";
    makeFile(spaced);
    writeDesktopEntry(entries + "/spaced.desktop", "Spaced Out",
                      "\"" + spaced + "\" --no-sandbox %U", "quenvale-test-spaced");
    makeFile(icons + "/256x256/apps/quenvale-test-spaced.png");
    makeFile(icons + "/scalable/apps/quenvale-test-spaced.svg");
    // Not AppImages, or not to be looked at.
    makeFile(apps + "/readme.txt");
    makeFile(apps + "/notes.AppImage.txt");
    makeFile(apps + "/Folder.AppImage/inner.AppImage.txt");
    // Link.AppImage links to a listed file and Linked to a folder outside; neither link is
    // followed, and the hidden folder is skipped too.
    makeLink(apps + "/Krita-5.2.2-x86_64.AppImage", apps + "/Link.AppImage");
    makeFile(root + "/Outside/Outside.AppImage");
    makeLink(root + "/Outside", apps + "/Linked");
    makeFile(apps + "/.hidden/Hidden.AppImage");
    // An entry without a name does not name the app (nor give it an icon).
    const QString localSend = root + "/AppImages/LocalSend-1.15.4-linux-x86-64.AppImage";
    makeFile(localSend);
    writeDesktopEntry(entries + "/localsend.desktop", "", localSend, "quenvale-test-spaced");
    // An entry that starts the file through env, with the icon as a file.
    makeFile(root + "/.local/bin/tool.appimage");
    makeFile(root + "/pictures/tool.png");
    writeDesktopEntry(entries + "/tool.desktop", "Tool",
                      "env LANG=C " + root + "/.local/bin/tool.appimage",
                      root + "/pictures/tool.png");
    // A root may be a link itself.
    makeFile(root + "/Elsewhere/Else.AppImage");
    // LinkedRoot is itself a link, and Else is expected under the link's path rather than its
    // target.
    makeLink(root + "/Elsewhere", root + "/LinkedRoot");

    // The entries read here name, and give icons to, the AppImages their Exec lines point at,
    // whether quoted, followed by arguments or run through env.
    const AppInfoList listed =
        AppSources::appImages(profile, DesktopEntry::readFolder(profile.desktopEntriesDir));
    // Every AppImage row ends with bytes -1 and user scope.
    const QString no = QStringLiteral("-1 | user");
    // Rows come in path order, byte by byte ('.' before capitals before small letters), not in
    // root order; the Tools entry takes the 128 PNG over the 48, and the spaced one the scalable
    // SVG over the 256 PNG.
    QCOMPARE(describe(listed, root),
             QStringList({
                 "Tool | @/.local/bin/tool.appimage | AppImage | key=path |  |  | "
                 "AppImage · ~/.local/bin | @/pictures/tool.png | " +
                     no,
                 "LocalSend | @/AppImages/LocalSend-1.15.4-linux-x86-64.AppImage | AppImage | "
                 "key=path |  |  | AppImage · ~/AppImages |  | " +
                     no,
                 "Krita | @/Applications/Krita-5.2.2-x86_64.AppImage | AppImage | key=path |  "
                 "|  | AppImage · ~/Applications |  | " +
                     no,
                 "Spaced Out | @/Applications/My Apps/Spaced App-2.0-x86_64.AppImage | AppImage "
                 "| key=path |  |  | AppImage · ~/Applications/My Apps | "
                 "@/.local/share/icons/hicolor/scalable/apps/quenvale-test-spaced.svg | " +
                     no,
                 "Neovim | @/Applications/Tools/nvim.appimage | AppImage | key=path |  |  | "
                 "AppImage · ~/Applications/Tools | "
                 "@/.local/share/icons/hicolor/128x128/apps/quenvale-test-nvim.png | " +
                     no,
                 "Deep | @/Applications/a/b/Deep-1.0.APPIMAGE | AppImage | key=path |  |  | "
                 "AppImage · ~/Applications/a/b |  | " +
                     no,
                 "Else | @/LinkedRoot/Else.AppImage | AppImage | key=path |  |  | "
                 "AppImage · ~/LinkedRoot |  | " +
                     no,
             }));
    verifyCommonFields(listed);
}

// Builds bundle folders with an XML plist, a display-name plist, a raw-byte plist, no plist at
// all, nested and deep bundles, a plain file and links, then compares what bundles lists.
void tst_appsources::bundles()
{
    QTemporaryDir dir;
    const QString root = dir.path();
    const PlatformProfile profile = profileIn(root);
    const QString bundles = root + "/Bundles";

    // Names of nested dictionaries must not be taken for the bundle's.
    writeText(bundles + "/Safari.app/Contents/Info.plist", R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN"
    "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0">
<dict>
    <key>CFBundleURLTypes</key>
    <array><dict><key>CFBundleName</key><string>Wrong</string></dict></array>
    <key>CFBundleDocumentTypes</key>
    <dict><key>CFBundleIdentifier</key><string>wrong.too</string></dict>
    <key>LSRequiresNativeExecution</key><true/>
    <key>CFBundleName</key>
    <string>Safari</string>
    <key>CFBundleIdentifier</key>
    <string>com.apple.Safari</string>
    <key>CFBundleShortVersionString</key>
    <string>17.4</string>
    <key>CFBundleIconFile</key>
    <string>AppIcon</string>
</dict>
</plist>
)");
    // The icon file is found under Resources from a CFBundleIconFile value given without its
    // extension.
    makeFile(bundles + "/Safari.app/Contents/Resources/AppIcon.icns");
    // CFBundleDisplayName wins over CFBundleName, and &amp; is decoded; the named icon does not
    // exist, so the icon stays empty.
    writeText(bundles + "/Display.app/Contents/Info.plist", R"(<?xml version="1.0"?>
<plist version="1.0"><dict>
<key>CFBundleName</key><string>Display</string>
<key>CFBundleDisplayName</key><string>Pretty &amp; Display</string>
<key>CFBundleIconFile</key><string>Missing.icns</string>
</dict></plist>
)");
    // A plist made of raw bytes; the bundle is still expected, named from its folder, with no
    // identifier or version.
    writeText(bundles + "/Utilities/Terminal.app/Contents/Info.plist",
              QByteArray::fromHex("62706c6973743030d101025f1012") + "CFBundleIdentifier");
    // Foo.app has no Info.plist and is named from its folder; the Something.app inside it is not
    // listed on its own.
    QDir().mkpath(bundles + "/Foo.app/Contents/Something.app/Contents");
    // Nested.app lies two folders below Utilities and is not listed.
    QDir().mkpath(bundles + "/Utilities/Deeper/Nested.app/Contents");
    makeFile(bundles + "/notes.txt");
    // Plain.app is a file, Link.app a link to a bundle and LinkedFolder a link to a folder; none
    // of them is listed.
    makeFile(bundles + "/Plain.app");
    makeLink(bundles + "/Safari.app", bundles + "/Link.app");
    makeLink(bundles + "/Utilities", bundles + "/LinkedFolder");

    const AppInfoList listed = AppSources::bundles(profile);
    // The location is the short folder without ".app", and bytes is -1 with user scope for each
    // bundle; rows come in path order.
    QCOMPARE(describe(listed, root),
             QStringList({
                 "Pretty & Display | @/Bundles/Display.app | Bundle | key=path |  |  | "
                 "~/Bundles/Display |  | -1 | user",
                 "Foo | @/Bundles/Foo.app | Bundle | key=path |  |  | ~/Bundles/Foo |  | -1 | user",
                 "Safari | @/Bundles/Safari.app | Bundle | key=path | com.apple.Safari | 17.4 | "
                 "~/Bundles/Safari | @/Bundles/Safari.app/Contents/Resources/AppIcon.icns | -1 | "
                 "user",
                 "Terminal | @/Bundles/Utilities/Terminal.app | Bundle | key=path |  |  | "
                 "~/Bundles/Utilities/Terminal |  | -1 | user",
             }));
    verifyCommonFields(listed);
}

// Builds user and system Flatpak installations, with proper deployments next to broken, hand-made,
// linked and badly named ones, and checks that only the proper ones are listed.
void tst_appsources::flatpaks()
{
    QTemporaryDir dir;
    const QString root = dir.path();
    const PlatformProfile profile = profileIn(root);
    const QString user = profile.userFlatpakDir;
    const QString system = profile.systemFlatpakDir;

    // The exported entry and icon name this app, and the first release in its metainfo, 5.2.2,
    // becomes its version.
    const QString krita = deployFlatpak(user, "org.kde.krita");
    writeDesktopEntry(user + "/exports/share/applications/org.kde.krita.desktop", "Krita",
                      "/usr/bin/flatpak run org.kde.krita", "org.kde.krita");
    makeFile(user + "/exports/share/icons/hicolor/scalable/apps/org.kde.krita.svg");
    writeText(krita + "/files/share/metainfo/org.kde.krita.metainfo.xml",
              R"(<?xml version="1.0" encoding="UTF-8"?>
<component type="desktop-application"><id>org.kde.krita</id>
<releases><release version="5.2.2" date="2024-01-01"/><release version="5.2.1"/></releases>
</component>
)");
    // Named and iconed from inside the deployed app when nothing was exported.
    const QString fallback = deployFlatpak(user, "com.example.Fallback", 'f');
    writeDesktopEntry(fallback + "/export/share/applications/com.example.Fallback.desktop",
                      "Fallback App", "fallback", "com.example.Fallback");
    makeFile(fallback + "/export/share/icons/hicolor/128x128/apps/com.example.Fallback.png");
    // Bare has nothing exported or inside, so its name is taken from the last part of its id.
    deployFlatpak(user, "org.example.Bare");
    // Not deployed, deployed halfway, or leading out of the app's folder.
    QDir().mkpath(user + "/app/org.example.NoCurrent/x86_64/stable/abc123");
    // The links in place but no deployment flatpak would count: the deploy record missing, the
    // metadata naming another app, a commit folder that is no commit.
    QFile::remove(deployFlatpak(user, "org.example.NoDeployRecord") + "/deploy");
    writeText(deployFlatpak(user, "org.example.OtherMetadata") + "/metadata",
              "[Application]\nname=org.kde.krita\n");
    // HandMade has a deploy record, matching metadata and both links, yet abc123 is not a commit,
    // so it must not be listed.
    QDir().mkpath(user + "/app/org.example.HandMade/x86_64/stable/abc123/files");
    makeFile(user + "/app/org.example.HandMade/x86_64/stable/abc123/deploy");
    writeText(user + "/app/org.example.HandMade/x86_64/stable/abc123/metadata",
              "[Application]\nname=org.example.HandMade\n");
    makeLink("x86_64/stable", user + "/app/org.example.HandMade/current");
    makeLink("abc123", user + "/app/org.example.HandMade/x86_64/stable/active");
    QDir().mkpath(user + "/app/org.example.Dangling/x86_64/stable");
    makeLink("x86_64/stable", user + "/app/org.example.Dangling/current");
    // Dangling's active link names a folder that does not exist.
    makeLink("gone", user + "/app/org.example.Dangling/x86_64/stable/active");
    // Escape climbs into another app's folder, Absolute points there by full path, and LinkedArch
    // and LinkedApp link to that app's folders; none is listed.
    makeLink("../org.kde.krita/x86_64/stable", user + "/app/org.example.Escape/current");
    makeLink(user + "/app/org.kde.krita/x86_64/stable", user + "/app/org.example.Absolute/current");
    makeLink(user + "/app/org.kde.krita/x86_64", user + "/app/org.example.LinkedArch/x86_64");
    makeLink("x86_64/stable", user + "/app/org.example.LinkedArch/current");
    makeLink(user + "/app/org.kde.krita", user + "/app/org.example.LinkedApp");
    // Ids the flatpak tool must never be handed.
    deployFlatpak(user, "org.onedot");
    deployFlatpak(user, "bad id.example.App");
    deployFlatpak(user, "-org.example.Option");
    deployFlatpak(user, ".org.example.Dot");

    // The system installation's app gets a key with a "system/" prefix and system scope; with no
    // icon file found, its icon stays the theme name.
    const QString clock = deployFlatpak(system, "org.example.Clock");
    writeDesktopEntry(system + "/exports/share/applications/org.example.Clock.desktop", "Clock",
                      "clock", "org.example.Clock");

    const AppInfoList listed = AppSources::flatpaks(profile);
    // User apps come before the system one, in path order within the user installation; the user
    // apps' key and identifier are both the app id.
    QCOMPARE(
        describe(listed, root),
        QStringList({
            "Fallback App | @/.local/share/flatpak/app/com.example.Fallback | Flatpak | "
            "com.example.Fallback | com.example.Fallback |  | Flatpak · user | "
            "@/.local/share/flatpak/app/com.example.Fallback/x86_64/stable/" +
                QString(64, 'f') +
                "/export/share/icons/hicolor/128x128/apps/com.example.Fallback.png | -1 | user",
            "Bare | @/.local/share/flatpak/app/org.example.Bare | Flatpak | org.example.Bare "
            "| org.example.Bare |  | Flatpak · user |  | -1 | user",
            "Krita | @/.local/share/flatpak/app/org.kde.krita | Flatpak | org.kde.krita | "
            "org.kde.krita | 5.2.2 | Flatpak · user | "
            "@/.local/share/flatpak/exports/share/icons/hicolor/scalable/apps/"
            "org.kde.krita.svg | -1 | user",
            "Clock | @/var/lib/flatpak/app/org.example.Clock | Flatpak | "
            "system/org.example.Clock | org.example.Clock |  | Flatpak · system | "
            "org.example.Clock | -1 | system",
        }));
    verifyCommonFields(listed);
}

// Builds snap folders with revision links, desktop entries and package files, including a base,
// malformed names and links, then compares what snaps lists.
void tst_appsources::snaps()
{
    QTemporaryDir dir;
    const QString root = dir.path();
    const PlatformProfile profile = profileIn(root);
    const QString snap = profile.snapRoot;
    const QString entries = profile.snapDesktopDir;

    // The current link names revision 4242, whose default256.png is the icon the main entry points
    // at.
    makeFile(snap + "/firefox/4242/default256.png");
    makeLink("4242", snap + "/firefox/current");
    // The entry named after the snap is its main app, whatever sorts first.
    writeDesktopEntry(entries + "/firefox_aaa.desktop", "Firefox Helper", "aaa", "aaa");
    writeDesktopEntry(entries + "/firefox_firefox.desktop", "Firefox", "/snap/bin/firefox %u",
                      snap + "/firefox/4242/default256.png");
    // bytes must be the disk space of the current revision's package (4242), not the older 4100's.
    makeFile(profile.snapPackagesDir + "/firefox_4242.snap", 300000);
    makeFile(profile.snapPackagesDir + "/firefox_4100.snap", 50000);

    QDir().mkpath(snap + "/thunderbird/500");
    makeLink("500", snap + "/thunderbird/current");
    // This snap has no package file, so bytes stays -1, and its icon name is kept as given.
    writeDesktopEntry(entries + "/thunderbird_thunderbird.desktop", "Thunderbird", "tb",
                      "quenvale-test-thunderbird");

    // A base: no desktop entry. Then no current revision, a name snapd cannot have, and links.
    QDir().mkpath(snap + "/core22/1380");
    makeLink("1380", snap + "/core22/current");
    QDir().mkpath(snap + "/nocurrent/1");
    writeDesktopEntry(entries + "/nocurrent_nocurrent.desktop", "No Current", "x", "x");
    // UPPER has a revision link and an entry, but its name has capitals, so it is not listed.
    QDir().mkpath(snap + "/UPPER/1");
    makeLink("1", snap + "/UPPER/current");
    writeDesktopEntry(entries + "/UPPER_UPPER.desktop", "Upper", "x", "x");
    // A snap folder that is a link, a current link climbing into another snap, and a plain file at
    // the top are all expected to be absent.
    makeLink(snap + "/firefox", snap + "/linked");
    writeDesktopEntry(entries + "/linked_linked.desktop", "Linked", "x", "x");
    QDir().mkpath(snap + "/escape");
    makeLink("../firefox/4242", snap + "/escape/current");
    writeDesktopEntry(entries + "/escape_escape.desktop", "Escape", "x", "x");
    makeFile(snap + "/README");

    const AppInfoList listed = AppSources::snaps(profile);
    // Snaps are system-wide, with the snap name as key and identifier and "Snap" as location.
    QCOMPARE(
        describe(listed, root),
        QStringList({
            "Firefox | @/snap/firefox | Snap | firefox | firefox |  | Snap | "
            "@/snap/firefox/4242/default256.png | " +
                QString::number(allocatedBytes(profile.snapPackagesDir + "/firefox_4242.snap")) +
                " | system",
            "Thunderbird | @/snap/thunderbird | Snap | thunderbird | thunderbird |  | Snap | "
            "quenvale-test-thunderbird | -1 | system",
        }));
    verifyCommonFields(listed);
}

void tst_appsources::missingRootsListNothing()
{
    QTemporaryDir dir;
    // Roots that do not exist, and a default profile with empty paths, both give empty lists from
    // every source.
    PlatformProfile profile = profileIn(dir.path() + "/nothing");
    QVERIFY(AppSources::bundles(profile).isEmpty());
    QVERIFY(AppSources::appImages(profile, {}).isEmpty());
    QVERIFY(AppSources::flatpaks(profile).isEmpty());
    QVERIFY(AppSources::snaps(profile).isEmpty());

    profile = PlatformProfile();
    QVERIFY(AppSources::bundles(profile).isEmpty());
    QVERIFY(AppSources::appImages(profile, {}).isEmpty());
    QVERIFY(AppSources::flatpaks(profile).isEmpty());
    QVERIFY(AppSources::snaps(profile).isEmpty());
}

QTEST_GUILESS_MAIN(tst_appsources)
#include "tst_appsources.moc"

// The application inventory: what it lists, how it names and sorts, and how it measures sizes.
#include "appinventory.h"
#include "bytecountformatter.h"
#include "moleservice.h"
#include "testsupport.h"

#include <QProcess>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <sys/stat.h>
#include <unistd.h>

using namespace TestSupport;

namespace {

// A directory bundle with a few files inside, as on the Mac.
void makeBundle(const QString &path, int files = 3)
{
    for (int i = 0; i < files; ++i)
        makeFile(path + QString("/Contents/Resources/file%1").arg(i), 3000 * (i + 1));
}

// What one "du -sk" says of path, in the file style; the yardstick for every measured size.
QString duAlone(const QString &path)
{
    QProcess du;
    du.start("/usr/bin/du", {"-sk", path});
    du.waitForFinished(-1);
    const qint64 kilobytes =
        QString::fromUtf8(du.readAllStandardOutput()).section('\t', 0, 0).toLongLong();
    return ByteCountFormatter::fileStyle(kilobytes * 1024);
}

// The cleaner script a service checks for when it is created.
const QTemporaryDir &resources()
{
    static QTemporaryDir dir;
    if (!QFile::exists(dir.path() + "/clean.sh"))
        writeScript(dir.path() + "/clean.sh", "exit 0\n");
    return dir;
}

// Bytes "du -sk" gives for path, the yardstick for every measured size.
qint64 duBytes(const QString &path)
{
    QProcess du;
    du.start("/usr/bin/du", {"-sk", path});
    du.waitForFinished(-1);
    return QString::fromUtf8(du.readAllStandardOutput()).section('\t', 0, 0).toLongLong() * 1024;
}

// A profile that looks only inside root: AppImages in root/Applications, a per-user Flatpak
// installation, snaps and their entries, the XDG folders of a home in root.
PlatformProfile profileIn(const QString &root)
{
    PlatformProfile profile = fixtureProfile(root);
    profile.resourcesDir = resources().path();
    profile.fullDiskAccessProbe.clear();
    profile.appImageRoots = {root + "/Applications", root + "/.local/bin"};
    return profile;
}

} // namespace

class tst_inventory : public QObject {
    Q_OBJECT

private slots:
    void listsEveryKindWithLeftovers();
    void namesAndOrder();
    void appSizeFallsBackToTheEntry();
    void everyListingHasNewIdentifiers();
    void emptyPlacesListNothing();
};

void tst_inventory::listsEveryKindWithLeftovers()
{
    // One home with an AppImage in a subfolder (named by its desktop entry), one named by its
    // file, a per-user Flatpak and a snap: each listed once, measured as du measures it, with the
    // leftovers that carry its name and nothing that merely starts with it.
    QTemporaryDir dir;
    const QString root = dir.path();
    const PlatformProfile profile = profileIn(root);
    makeFile(root + "/Applications/Tools/Krita-5.2.2-x86_64.AppImage", 250'000);
    writeEntry(profile.desktopEntriesDir + "/appimagekit-krita.desktop",
               "Name=Krita\nExec=\"" + root.toUtf8() +
                   "/Applications/Tools/Krita-5.2.2-x86_64.AppImage\" %F\n");
    makeFile(root + "/.local/bin/nvim.appimage", 90'000);
    makeFile(root + "/.config/krita/kritarc", 5'000);
    makeFile(root + "/.cache/krita/thumbs/a.png", 70'000);
    makeFile(root + "/.config/kritaplugin-unrelated/keep", 10);
    makeFile(root + "/.local/share/nvim/site/x.lua", 3'000);

    const QString flatpak = profile.userFlatpakDir + "/app/org.localsend.LocalSend";
    makeFile(makeFlatpakDeployment(profile.userFlatpakDir, "org.localsend.LocalSend") +
                 "/files/bin/localsend",
             400'000);
    writeEntry(profile.userFlatpakDir +
                   "/exports/share/applications/org.localsend.LocalSend.desktop",
               "Name=LocalSend\nExec=flatpak run "
               "org.localsend.LocalSend\nX-Flatpak=org.localsend.LocalSend\n");
    makeFile(root + "/.var/app/org.localsend.LocalSend/config/settings.json", 2'000);

    QDir().mkpath(profile.snapRoot + "/firefox/4242");
    QVERIFY(QFile::link("4242", profile.snapRoot + "/firefox/current"));
    writeEntry(profile.snapDesktopDir + "/firefox_firefox.desktop",
               "Name=Firefox\nExec=/snap/bin/firefox\n");
    makeFile(profile.snapPackagesDir + "/firefox_4242.snap", 800'000);

    const AppInfoList apps = AppInventory::listInstalledApps(profile);
    QCOMPARE(namesOf(apps), QStringList({"Firefox", "Krita", "LocalSend", "nvim"}));
    const auto find = [&](const QString &name) {
        return *std::find_if(apps.begin(), apps.end(),
                             [&](const AppInfo &a) { return a.name == name; });
    };
    const AppInfo krita = find("Krita");
    QCOMPARE(krita.kind, AppKind::AppImage);
    QCOMPARE(krita.key, krita.path);
    QCOMPARE(krita.location, "AppImage · ~/Applications/Tools");
    QCOMPARE(krita.bytes, duBytes(krita.path));
    QCOMPARE(krita.size, ByteCountFormatter::fileStyle(krita.bytes));
    QStringList kritaLeftovers;
    for (const Leftover &leftover : krita.leftovers) {
        kritaLeftovers << leftover.path;
        QCOMPARE(leftover.bytes, duBytes(leftover.path));
    }
    QVERIFY2(kritaLeftovers.contains(root + "/.config/krita"),
             qPrintable(kritaLeftovers.join(' ')));
    QVERIFY(kritaLeftovers.contains(root + "/.cache/krita"));
    QVERIFY(kritaLeftovers.contains(profile.desktopEntriesDir + "/appimagekit-krita.desktop"));
    QVERIFY(!kritaLeftovers.contains(root + "/.config/kritaplugin-unrelated"));

    const AppInfo localsend = find("LocalSend");
    QCOMPARE(localsend.kind, AppKind::Flatpak);
    QCOMPARE(localsend.key, "org.localsend.LocalSend");
    QCOMPARE(localsend.location, "Flatpak · user");
    QCOMPARE(localsend.bytes, duBytes(flatpak));
    QCOMPARE(localsend.leftovers.size(), 1);
    QCOMPARE(localsend.leftovers.first().path, root + "/.var/app/org.localsend.LocalSend");

    const AppInfo firefox = find("Firefox");
    QCOMPARE(firefox.kind, AppKind::Snap);
    QVERIFY(firefox.systemWide);
    QCOMPARE(firefox.bytes, duBytes(profile.snapPackagesDir + "/firefox_4242.snap"));

    const AppInfo nvim = find("nvim");
    QCOMPARE(nvim.location, "AppImage · ~/.local/bin");
    QCOMPARE(nvim.leftovers.size(), 1);
    QCOMPARE(nvim.leftovers.first().path, root + "/.local/share/nvim");
}

void tst_inventory::namesAndOrder()
{
    QTemporaryDir dir;
    const PlatformProfile profile = profileIn(dir.path());
    for (const QString &name : {"iTerm", "Zoom", "Safari", "app", "Émail"})
        makeFile(dir.path() + "/Applications/" + name + ".AppImage", 1000);

    // Plain character codes: capitals first, then lower case, then letters beyond ASCII.
    QCOMPARE(namesOf(AppInventory::listInstalledApps(profile)),
             QStringList({"Safari", "Zoom", "app", "iTerm", "Émail"}));
}

void tst_inventory::appSizeFallsBackToTheEntry()
{
    QTemporaryDir dir;
    const QString bundle = dir.path() + "/Slack.app";
    makeBundle(bundle);
    struct stat info;
    ::lstat(QFile::encodeName(bundle).constData(), &info);
    QCOMPARE(AppInventory::appSize(bundle, "/usr/bin/du"), duAlone(bundle));
    QCOMPARE(AppInventory::appSize(bundle, dir.path() + "/no-du"),
             ByteCountFormatter::fileStyle(info.st_size));
    QCOMPARE(AppInventory::appSize(dir.path() + "/Gone.app", "/usr/bin/du"), "Unknown");
}

void tst_inventory::everyListingHasNewIdentifiers()
{
    QTemporaryDir dir;
    makeFile(dir.path() + "/Applications/Safari.AppImage", 3000);
    makeFile(dir.path() + "/Applications/Notes.AppImage", 5000);
    MoleService service(profileIn(dir.path()));

    const AppInfoList first = QCoro::waitFor(service.listInstalledApps());
    const AppInfoList second = QCoro::waitFor(service.listInstalledApps());
    QCOMPARE(first.size(), 2);
    QCOMPARE(second.size(), 2);
    for (qsizetype i = 0; i < first.size(); ++i) {
        QVERIFY(second.at(i).id != first.at(i).id);
        QVERIFY(second.at(i) != first.at(i));
        AppInfo same = second.at(i);
        same.id = first.at(i).id;
        QCOMPARE(same, first.at(i));
        QCOMPARE(qHash(same), qHash(first.at(i)));
    }
    QVERIFY(first.at(0).id != first.at(1).id);
}

void tst_inventory::emptyPlacesListNothing()
{
    QTemporaryDir dir;
    CapturedLog log;
    const PlatformProfile profile = profileIn(dir.path() + "/nowhere");
    QVERIFY(AppInventory::listInstalledApps(profile).isEmpty());
    QVERIFY(log.lines().isEmpty());
    QCOMPARE(AppInventory::placesLookedIn(profile),
             QStringList({"~/Applications", "~/.local/bin", "Flatpak", "Snap", "PackageKit"}));
}

QTEST_GUILESS_MAIN(tst_inventory)
#include "tst_inventory.moc"

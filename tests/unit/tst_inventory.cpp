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

qint64 entrySize(const QString &path)
{
    struct stat info;
    ::lstat(QFile::encodeName(path).constData(), &info);
    return info.st_size;
}

// The cleaner script a service checks for when it is created.
const QTemporaryDir &resources()
{
    static QTemporaryDir dir;
    if (!QFile::exists(dir.path() + "/clean.sh"))
        writeScript(dir.path() + "/clean.sh", "exit 0\n");
    return dir;
}

PlatformProfile profileFor(const QString &folder, const QString &suffix)
{
    PlatformProfile profile =
        suffix == ".app" ? PlatformProfile::forMacOS() : PlatformProfile::forLinux();
    profile.applicationsFolder = folder;
    profile.resourcesDir = resources().path();
    profile.fullDiskAccessProbe.clear();
    return profile;
}

} // namespace

class tst_inventory : public QObject {
    Q_OBJECT

private slots:
    void fileStyle_data();
    void fileStyle();
    void listsOnlyTopLevelBundles_data();
    void listsOnlyTopLevelBundles();
    void namesAndOrder();
    void sizeFallbacks_data();
    void sizeFallbacks();
    void sharedRunsMeasureLikeLoneRuns();
    void hardLinkedBundlesAreMeasuredApart();
    void everyListingHasNewIdentifiers();
    void missingFolderListsNothing();
    void listingLeavesTheMainThreadFree();
};

void tst_inventory::fileStyle_data()
{
    QTest::addColumn<qint64>("bytes");
    QTest::addColumn<QString>("text");
    QTest::newRow("nothing") << qint64(0) << "Zero KB";
    QTest::newRow("one byte") << qint64(1) << "1 byte";
    QTest::newRow("below a kilobyte") << qint64(999) << "999 bytes";
    QTest::newRow("one kilobyte") << qint64(1000) << "1 KB";
    QTest::newRow("kilobytes round") << qint64(345'600) << "346 KB";
    QTest::newRow("du's smallest block") << qint64(4096) << "4 KB";
    QTest::newRow("just under a megabyte stays in kilobytes") << qint64(999'499) << "999 KB";
    QTest::newRow("rounding up carries into megabytes") << qint64(999'500) << "1 MB";
    QTest::newRow("megabytes, one decimal") << qint64(1'234'567) << "1.2 MB";
    QTest::newRow("whole megabytes drop the decimal") << qint64(5'000'000) << "5 MB";
    QTest::newRow("gigabytes, two decimals") << qint64(1'234'567'890) << "1.23 GB";
    QTest::newRow("trailing zero dropped") << qint64(1'500'000'000) << "1.5 GB";
    QTest::newRow("terabytes") << qint64(2'345'000'000'000) << "2.35 TB";
}

void tst_inventory::fileStyle()
{
    QFETCH(qint64, bytes);
    QTEST(ByteCountFormatter::fileStyle(bytes), "text");
}

void tst_inventory::listsOnlyTopLevelBundles_data()
{
    QTest::addColumn<QString>("suffix");
    QTest::addColumn<bool>("directories");
    QTest::newRow("Mac: .app folders") << ".app" << true;
    QTest::newRow("Linux: .AppImage files") << ".AppImage" << false;
}

void tst_inventory::listsOnlyTopLevelBundles()
{
    QFETCH(QString, suffix);
    QFETCH(bool, directories);
    QTemporaryDir dir;
    const QString folder = dir.path() + "/Applications";
    auto bundle = [&](const QString &path) {
        directories ? makeBundle(path) : makeFile(path, 12'345);
    };
    bundle(folder + "/Safari" + suffix);
    bundle(folder + "/Utilities/Terminal" + suffix); // below the top: not listed
    makeFile(folder + "/notes.txt", 10);
    makeFile(folder + "/Safari" + suffix.toLower() + ".bak", 10); // suffix not at the end
    if (suffix != suffix.toLower())
        makeFile(folder + "/Lower" + suffix.toLower(), 10); // the suffix is case-sensitive

    const AppInfoList apps = AppInventory::listInstalledApps(profileFor(folder, suffix));
    QCOMPARE(apps.size(), 1);
    QCOMPARE(apps.first().name, "Safari");
    QCOMPARE(apps.first().path, folder + "/Safari" + suffix);
    QCOMPARE(apps.first().size, duAlone(folder + "/Safari" + suffix));
    QVERIFY(!apps.first().id.isNull());
}

void tst_inventory::namesAndOrder()
{
    QTemporaryDir dir;
    const QStringList entries = {"iTerm.app",          "Zoom.app",  "Safari.app", "Foo.app.app",
                                 "My.application.app", "Émail.app", "app.app"};
    for (const QString &entry : entries)
        makeBundle(dir.path() + "/" + entry, 1);

    const AppInfoList apps = AppInventory::listInstalledApps(profileFor(dir.path(), ".app"));
    // Plain character codes: capitals first, then lower case, then letters beyond ASCII. Only
    // the final suffix goes, so every name leads back to its own bundle.
    QCOMPARE(namesOf(apps),
             QStringList({"Foo.app", "My.application", "Safari", "Zoom", "app", "iTerm", "Émail"}));
    for (const AppInfo &app : apps)
        QCOMPARE(app.path, dir.path() + "/" + app.name + ".app");
}

void tst_inventory::sizeFallbacks_data()
{
    QTest::addColumn<QByteArray>("duBody"); // empty: no du at all
    QTest::addColumn<bool>("bundleExists");
    QTest::addColumn<QString>("expected"); // "entry": the bundle's own entry size

    QTest::newRow("du fails: the entry's own size") << QByteArray("exit 1\n") << true << "entry";
    QTest::newRow("du says nothing useful")
        << QByteArray("echo 'total: lots'\n") << true << "entry";
    QTest::newRow("du killed") << QByteArray("kill -9 $$\n") << true << "entry";
    QTest::newRow("du cannot start") << QByteArray() << true << "entry";
    QTest::newRow("du's kilobytes, spaces trimmed")
        << QByteArray("printf '  2048\\t%s\\n' \"$2\"\n") << true << "2.1 MB";
    QTest::newRow("du without a tab") << QByteArray("echo 7\n") << true << "7 KB";
    QTest::newRow("nothing to measure") << QByteArray("exit 1\n") << false << "Unknown";
}

void tst_inventory::sizeFallbacks()
{
    QFETCH(QByteArray, duBody);
    QFETCH(bool, bundleExists);
    QFETCH(QString, expected);
    QTemporaryDir dir;
    const QString folder = dir.path() + "/Applications";
    const QString bundle = folder + "/Slack.app";
    makeBundle(bundle);
    if (expected == "entry")
        expected = ByteCountFormatter::fileStyle(entrySize(bundle));
    PlatformProfile profile = profileFor(folder, ".app");
    profile.duTool = dir.path() + "/du";
    if (!duBody.isEmpty())
        writeScript(profile.duTool, duBody);

    if (bundleExists) {
        const AppInfoList apps = AppInventory::listInstalledApps(profile);
        QCOMPARE(apps.size(), 1);
        QCOMPARE(apps.first().size, expected);
    } else {
        QCOMPARE(AppInventory::appSize(folder + "/Gone.app", profile.duTool), expected);
    }
}

void tst_inventory::sharedRunsMeasureLikeLoneRuns()
{
    // More bundles than one du run takes, awkward names among them, and one bundle du cannot
    // measure: each size must be exactly what a lone measurement of that bundle gives.
    QTemporaryDir dir;
    const QString folder = dir.path() + "/Applications";
    QStringList entries;
    for (int i = 0; i < AppInventory::bundlesPerRun + 9; ++i)
        entries << QString("App %1.app").arg(i, 2, 10, QChar('0'));
    entries << "New\nLine.app"
            << "Tab\tName.app"
            << "It's \"Quoted\".app"
            << "Broken.app"
            << "-dash.app";
    for (int i = 0; i < entries.size(); ++i)
        makeBundle(folder + "/" + entries.at(i), i % 4 + 1);
    const QString du = writeScript(dir.path() + "/du", "for a; do case \"$a\" in *Broken*) exit "
                                                       "1;; esac; done\nexec /usr/bin/du \"$@\"\n");
    PlatformProfile profile = profileFor(folder, ".app");
    profile.duTool = du;

    const AppInfoList apps = AppInventory::listInstalledApps(profile);
    QCOMPARE(apps.size(), entries.size());
    for (const AppInfo &app : apps) {
        const QString expected = app.name == "Broken"
                                     ? ByteCountFormatter::fileStyle(entrySize(app.path))
                                     : duAlone(app.path);
        QCOMPARE(app.size, expected);
        QCOMPARE(AppInventory::appSize(app.path, du), expected);
    }
}

void tst_inventory::hardLinkedBundlesAreMeasuredApart()
{
    // One du run counts a file with two names once; two bundles that are the same file must
    // still each show its full size, as they would measured one by one.
    QTemporaryDir dir;
    const QString folder = dir.path() + "/Applications";
    makeFile(folder + "/Editor.AppImage", 300'000);
    QVERIFY(::link(QFile::encodeName(folder + "/Editor.AppImage").constData(),
                   QFile::encodeName(folder + "/Editor Copy.AppImage").constData()) == 0);

    const AppInfoList apps = AppInventory::listInstalledApps(profileFor(folder, ".AppImage"));
    QCOMPARE(namesOf(apps), QStringList({"Editor", "Editor Copy"}));
    const QString alone = duAlone(folder + "/Editor.AppImage");
    QCOMPARE(apps.at(0).size, alone);
    QCOMPARE(apps.at(1).size, alone);
}

void tst_inventory::everyListingHasNewIdentifiers()
{
    QTemporaryDir dir;
    makeBundle(dir.path() + "/Safari.app");
    makeBundle(dir.path() + "/Notes.app");
    MoleService service(profileFor(dir.path(), ".app"));

    const AppInfoList first = QCoro::waitFor(service.listInstalledApps());
    const AppInfoList second = QCoro::waitFor(service.listInstalledApps());
    QCOMPARE(first.size(), 2);
    QCOMPARE(second.size(), 2);
    for (qsizetype i = 0; i < first.size(); ++i) {
        QCOMPARE(second.at(i).name, first.at(i).name);
        QCOMPARE(second.at(i).path, first.at(i).path);
        QCOMPARE(second.at(i).size, first.at(i).size);
        QVERIFY(second.at(i).id != first.at(i).id);
        // A record equals another only when all four fields do.
        QVERIFY(second.at(i) != first.at(i));
        AppInfo same = second.at(i);
        same.id = first.at(i).id;
        QCOMPARE(same, first.at(i));
        QCOMPARE(qHash(same), qHash(first.at(i)));
    }
    QVERIFY(first.at(0).id != first.at(1).id);
}

void tst_inventory::missingFolderListsNothing()
{
    QTemporaryDir dir;
    CapturedLog log;
    QVERIFY(AppInventory::listInstalledApps(profileFor(dir.path() + "/nowhere", ".app")).isEmpty());
    QVERIFY(log.lines().isEmpty());
}

void tst_inventory::listingLeavesTheMainThreadFree()
{
    // du waits for a file that only the main thread's event loop creates: measured on the main
    // thread, the listing could never see it and would fall back to the entry's size.
    QTemporaryDir dir;
    makeBundle(dir.path() + "/Applications/Safari.app");
    const QString flag = dir.path() + "/main-thread-ran";
    PlatformProfile profile = profileFor(dir.path() + "/Applications", ".app");
    profile.duTool = writeScript(dir.path() + "/du",
                                 QString("i=0\nwhile [ ! -e '%1' ] && [ $i -lt 600 ]; do sleep "
                                         "0.05; i=$((i+1)); done\n[ -e '%1' ] || exit 1\n"
                                         "for p; do :; done\nprintf '4321\\t%s\\n' \"$p\"\n")
                                     .arg(flag)
                                     .toUtf8());
    MoleService service(profile);
    QTimer::singleShot(0, [flag] { QFile(flag).open(QIODevice::WriteOnly); });
    const AppInfoList apps = QCoro::waitFor(service.listInstalledApps());
    QCOMPARE(apps.size(), 1);
    QCOMPARE(apps.first().size, ByteCountFormatter::fileStyle(4321 * 1024));
}

QTEST_GUILESS_MAIN(tst_inventory)
#include "tst_inventory.moc"

// Removing a tree in place: every name the file system allows, links that lead out, a folder
// swapped for a link halfway, and mounts inside the tree (bind mounts included) left alone.
#include "mounttable.h"
#include "testsupport.h"
#include "trash.h"
#include "treeremover.h"
#include "uninstaller.h"

#include <QCoreApplication>
#include <QProcess>
#include <QTest>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

#if defined(Q_OS_LINUX)
#include <dirent.h>
#include <poll.h>
#include <sys/inotify.h>
#include <sys/mount.h>
#endif

using namespace TestSupport;

namespace {

// Set in the copy of this test that runs in a mount namespace of its own.
constexpr const char *privateMountsMarker = "QUENVALE_TEST_PRIVATE_MOUNTS";

// Names are bytes: these are read without passing through text.
bool entryExists(const QByteArray &path)
{
    struct stat info;
    return ::lstat(path.constData(), &info) == 0;
}

QByteArrayList namesIn(const QByteArray &folder)
{
    QByteArrayList names;
    for (const QString &name :
         QDir(QFile::decodeName(folder))
             .entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot))
        names << QFile::encodeName(name);
    std::sort(names.begin(), names.end());
    return names;
}

// Names a careless remover gets wrong: taken for options, split at line breaks or spaces,
// mangled on the way through text, or mistaken for an escape.
const QByteArrayList oddNames = {
    "with  spaces",      "line\nbreak",    "-rf", "--", "\xff\xfe not UTF-8",
    "looks\\040escaped", " leading space", "*"};

} // namespace

class tst_treeremover : public QObject {
    Q_OBJECT

private slots:
    void mountInfoEscapes_data();
    void mountInfoEscapes();
    void mountTableLookups();
    void removesEveryName_data();
    void removesEveryName();
    void leavesAFolderSwappedForALink();
    void stopsAtMounts_data();
    void stopsAtMounts();
    void stopsAtAMountMadeDuringTheRemoval_data();
    void stopsAtAMountMadeDuringTheRemoval();
    void uninstallReportsAMountLeftInside();

private:
    // Mounting needs root and a mount namespace of the test's own, so the system's mounts stay as
    // they are: the case runs again, alone, in a child under unshare. Call it when
    // qEnvironmentVariableIsSet(privateMountsMarker) is false, then return.
    void rerunWithPrivateMounts();
};

void tst_treeremover::mountInfoEscapes_data()
{
    QTest::addColumn<QByteArray>("field");
    QTest::addColumn<QByteArray>("decoded");
    QTest::newRow("plain") << QByteArray("/home/me/Applications")
                           << QByteArray("/home/me/Applications");
    QTest::newRow("space, tab, line break, backslash")
        << QByteArray("/a\\040b\\011c\\012d\\134e") << QByteArray("/a b\tc\nd\\e");
    QTest::newRow("escaped backslash before digits")
        << QByteArray("/x\\134040") << QByteArray("/x\\040");
    QTest::newRow("not an escape") << QByteArray("/x\\09y\\") << QByteArray("/x\\09y\\");
    QTest::newRow("bytes beyond ASCII")
        << QByteArray("/caf\xc3\xa9/\xff") << QByteArray("/caf\xc3\xa9/\xff");
    QTest::newRow("octal beyond a byte") << QByteArray("/x\\400y") << QByteArray("/x\\400y");
}

void tst_treeremover::mountInfoEscapes()
{
    QFETCH(QByteArray, field);
    QTEST(MountTable::decodeField(field), "decoded");
}

void tst_treeremover::mountTableLookups()
{
    const MountTable table = MountTable::fromMountInfo(
        "22 1 254:0 / / rw,relatime shared:1 - ext4 /dev/vda rw\n"
        "66 22 254:0 /srv/shared /home/me/Applications/Big\\040App.app/Contents/Data rw - ext4 "
        "/dev/vda rw\n"
        "67 22 0:40 / /home/me/Applications2 rw - tmpfs tmpfs rw\n"
        "68 22 254:0 /x /home/me/odd\\012name\\134 rw - ext4 /dev/vda rw\n");
    const QByteArray data = "/home/me/Applications/Big App.app/Contents/Data";

    QVERIFY(table.isMountPoint(data));
    QVERIFY(table.isMountPoint(data + "/"));
    QVERIFY(table.isMountPoint("/home/me/odd\nname\\"));
    QVERIFY(table.isMountPoint("/"));
    QVERIFY(!table.isMountPoint("/home/me/Applications/Big\\040App.app/Contents/Data"));
    QVERIFY(!table.isMountPoint("/home/me/Applications"));

    QCOMPARE(table.mountPointsAtOrBelow("/home/me/Applications"), QByteArrayList{data});
    QCOMPARE(table.mountPointsAtOrBelow(data), QByteArrayList{data});
    QCOMPARE(table.mountPointsAtOrBelow("/home/me/Applications/Big App.app/Contents/Dat"),
             QByteArrayList());
    QCOMPARE(table.mountPointsAtOrBelow("/").size(), 4);
}

void tst_treeremover::removesEveryName_data()
{
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<bool>("byPath"); // through the path string, else by name in its folder
    for (const QByteArray &name : oddNames) {
        const bool text = QFile::encodeName(QFile::decodeName(name)) == name;
        QTest::addRow("by name: %s", name.toPercentEncoding(" ").constData()) << name << false;
        if (text)
            QTest::addRow("by path: %s", name.toPercentEncoding(" ").constData()) << name << true;
    }
}

void tst_treeremover::removesEveryName()
{
    QFETCH(QByteArray, name);
    QFETCH(bool, byPath);
    QTemporaryDir dir;
    const QByteArray root = QFile::encodeName(dir.path());
    const QByteArray outside = root + "/Outside";
    makeRawFolder(outside);
    makeRawFile(outside + "/keep.txt");
    const QByteArray top = root + "/" + name;
    makeRawFolder(top);
    for (const QByteArray &odd : oddNames) {
        makeRawFile(top + "/" + odd, QByteArray(4000, 'x'));
        makeRawFolder(top + "/folder " + odd);
        makeRawFile(top + "/folder " + odd + "/" + odd);
    }
    // Links out of the tree, to a folder, a file and nothing, and a pipe nobody reads.
    QCOMPARE(::symlink(outside.constData(), (top + "/folder link").constData()), 0);
    QCOMPARE(::symlink((outside + "/keep.txt").constData(), (top + "/file link").constData()), 0);
    QCOMPARE(::symlink("/nonexistent", (top + "/dangling").constData()), 0);
    QCOMPARE(::mkfifo((top + "/pipe").constData(), 0600), 0);

    int error = -1;
    if (byPath) {
        error = TreeRemover::remove(QFile::decodeName(top));
    } else {
        const auto folder = TreeRemover::Folder::open(dir.path());
        QVERIFY(folder);
        error = TreeRemover::remove(*folder, name);
    }
    QCOMPARE(error, 0);
    QCOMPARE(namesIn(root), QByteArrayList{"Outside"});
    QCOMPARE(namesIn(outside), QByteArrayList{"keep.txt"});
}

void tst_treeremover::leavesAFolderSwappedForALink()
{
#if !defined(Q_OS_LINUX)
    QSKIP("the swap is timed by inotify, which only Linux has");
#else
    // Two folders of many files, and outside them files of the same names: a remover that
    // named its files by path would delete these once a folder's path led to them.
    QTemporaryDir dir;
    const QByteArray root = QFile::encodeName(dir.path());
    const QByteArray app = root + "/App";
    const QByteArrayList folders = {"A", "B"};
    makeRawFolder(app);
    makeRawFolder(root + "/Outside");
    for (const QByteArray &folder : folders)
        makeRawFolder(app + "/" + folder);
    constexpr int files = 3000;
    for (int i = 0; i < files; ++i) {
        const QByteArray name = "/f" + QByteArray::number(i);
        makeRawFile(root + "/Outside" + name);
        for (const QByteArray &folder : folders)
            makeRawFile(app + "/" + folder + name);
    }
    QCOMPARE(::symlink((root + "/Outside").constData(), (root + "/Swap").constData()), 0);

    // The moment the removal deletes its first file in a folder, that folder's name and the
    // link trade places: the folder is now "Swap", its old name leads outside.
    const int watch = ::inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
    QVERIFY(watch >= 0);
    QHash<int, QByteArray> watched;
    for (const QByteArray &folder : folders)
        watched.insert(::inotify_add_watch(watch, (app + "/" + folder).constData(), IN_DELETE),
                       folder);
    std::atomic<bool> finished = false;
    QByteArray swapped;
    std::thread swapper([&] {
        alignas(inotify_event) char buffer[4096];
        while (!finished) {
            pollfd ready{watch, POLLIN, 0};
            if (::poll(&ready, 1, 50) <= 0)
                continue;
            if (::read(watch, buffer, sizeof buffer) <= 0)
                continue;
            const auto *event = reinterpret_cast<const inotify_event *>(buffer);
            const QByteArray folder = watched.value(event->wd);
            if (::renameat2(AT_FDCWD, (app + "/" + folder).constData(), AT_FDCWD,
                            (root + "/Swap").constData(), RENAME_EXCHANGE) == 0)
                swapped = folder;
            return;
        }
    });
    const int error = TreeRemover::remove(QFile::decodeName(app));
    finished = true;
    swapper.join();
    ::close(watch);

    QVERIFY2(!swapped.isEmpty(), "the swap came after the removal had finished");
    QCOMPARE(namesIn(root + "/Outside").size(), files);
    // The removal went on in the folder it had opened and emptied it, under its new name...
    QVERIFY(namesIn(root + "/Swap").isEmpty());
    // ...then found a link where that folder had been, left it, and says it is not done.
    QVERIFY(error != 0);
    QCOMPARE(namesIn(app), QByteArrayList{swapped});
    struct stat info;
    QCOMPARE(::lstat((app + "/" + swapped).constData(), &info), 0);
    QVERIFY(S_ISLNK(info.st_mode));
#endif
}

void tst_treeremover::rerunWithPrivateMounts()
{
    if (::geteuid() != 0)
        QSKIP("mounting needs root");
    const QString unshare = QStringLiteral("/usr/bin/unshare");
    if (!QFile::exists(unshare))
        QSKIP("unshare is not installed");
    const QStringList privateMounts = {"-m", "--propagation", "private"};
    QProcess probe;
    probe.start(unshare, privateMounts + QStringList{"/bin/true"});
    if (!probe.waitForFinished(-1) || probe.exitStatus() != QProcess::NormalExit ||
        probe.exitCode() != 0)
        QSKIP(qPrintable("no mount namespace of our own here: " +
                         QString::fromLocal8Bit(probe.readAllStandardError()).trimmed()));

    QString testCase = QTest::currentTestFunction();
    if (QTest::currentDataTag())
        testCase += QLatin1Char(':') + QString::fromUtf8(QTest::currentDataTag());
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(privateMountsMarker, "1");
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(unshare,
                privateMounts + QStringList{QCoreApplication::applicationFilePath(), testCase});
    QVERIFY(child.waitForFinished(-1));
    const QString output = QString::fromUtf8(child.readAll());
    QVERIFY2(child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0,
             qPrintable(output));
    for (const QString &line : output.split('\n')) {
        if (line.startsWith("SKIP"))
            QSKIP(qPrintable(line));
    }
    QVERIFY2(output.contains("PASS   : tst_treeremover::" + testCase.section(':', 0, 0)),
             qPrintable(output));
}

#if defined(Q_OS_LINUX)
namespace {

// The mounts a case made, undone before its temporary folder is cleaned away, or the clean-up
// would reach into them.
class Mounts {
public:
    ~Mounts()
    {
        for (auto point = m_points.crbegin(); point != m_points.crend(); ++point)
            ::umount2(point->constData(), MNT_DETACH);
    }
    bool bind(const QByteArray &source, const QByteArray &target)
    {
        return add(target,
                   ::mount(source.constData(), target.constData(), nullptr, MS_BIND, nullptr));
    }
    bool tmpfs(const QByteArray &target)
    {
        return add(target, ::mount("quenvale-test", target.constData(), "tmpfs", 0, "size=1m"));
    }

private:
    bool add(const QByteArray &point, int result)
    {
        if (result != 0) {
            qWarning("cannot mount at %s: %s", point.constData(), strerror(errno));
            return false;
        }
        m_points << point;
        return true;
    }
    QByteArrayList m_points;
};

// A folder-shaped app with a mount at mountPoint (relative to the app, empty: the app itself)
// of the given kind, and outside files that must survive the app's removal.
struct MountedApp {
    QTemporaryDir dir;
    QByteArray root = QFile::encodeName(dir.path());
    QByteArray folder = root + "/Applications";
    QByteArray app = folder + "/Big App.app";
    QByteArray outside = root + "/Outside";
    Mounts mounts;
    QByteArrayList canaries;

    bool make(const QByteArray &mountPoint, const QString &kind)
    {
        for (const QByteArray &path :
             {folder, app, app + "/Contents", app + "/Contents/MacOS", outside, outside + "/data"})
            makeRawFolder(path);
        makeRawFile(app + "/Contents/MacOS/Big App", QByteArray(5000, 'x'));
        makeRawFile(app + "/Contents/Info.plist");
        canaries = {outside + "/keep.txt", outside + "/data/inner.txt"};
        for (const QByteArray &canary : canaries)
            makeRawFile(canary, "keep");

        const QByteArray target = mountPoint.isEmpty() ? app : app + "/" + mountPoint;
        if (kind == "file") {
            makeRawFile(target);
            return mounts.bind(outside + "/keep.txt", target);
        }
        if (!entryExists(target))
            makeRawFolder(target);
        if (kind == "folder")
            return mounts.bind(outside, target);
        if (!mounts.tmpfs(target))
            return false;
        // What lives on the other file system is as much not the app's as a bound folder.
        makeRawFile(target + "/cached", "keep");
        canaries << target + "/cached";
        return true;
    }
};

} // namespace
#endif

void tst_treeremover::stopsAtMounts_data()
{
    QTest::addColumn<QByteArray>("mountPoint"); // inside the app; empty: the app itself
    QTest::addColumn<QString>("kind");          // "folder", "file" (bind mounts), "tmpfs"
    QTest::newRow("folder bound inside") << QByteArray("Contents/Shared") << "folder";
    QTest::newRow("file bound inside") << QByteArray("Contents/settings.json") << "file";
    QTest::newRow("bound where the table escapes the name")
        << QByteArray("Contents/odd \\ name\nwith\ttab") << "folder";
    QTest::newRow("a file system of its own inside") << QByteArray("Contents/Cache") << "tmpfs";
    QTest::newRow("the app itself bound") << QByteArray() << "folder";
}

void tst_treeremover::stopsAtMounts()
{
#if !defined(Q_OS_LINUX)
    QSKIP("the mounts are made with Linux's mount namespaces");
#else
    if (!qEnvironmentVariableIsSet(privateMountsMarker))
        return rerunWithPrivateMounts();
    QFETCH(QByteArray, mountPoint);
    QFETCH(QString, kind);
    MountedApp fixture;
    QVERIFY(fixture.make(mountPoint, kind));
    const QByteArray mounted = mountPoint.isEmpty() ? fixture.app : fixture.app + "/" + mountPoint;
    // The table is read as the kernel writes it, escapes and all.
    const auto table = MountTable::current();
    QVERIFY(table);
    QVERIFY(table->isMountPoint(mounted));

    // Not complete, and saying why: a mount in the way, or another device.
    const int error = TreeRemover::remove(QFile::decodeName(fixture.app));
    QVERIFY2(error == EBUSY || error == EXDEV, qPrintable(qt_error_string(error)));
    for (const QByteArray &canary : fixture.canaries)
        QVERIFY2(entryExists(canary), canary.constData());
    QVERIFY(entryExists(mounted));
    // Everything else of the app is gone.
    if (!mountPoint.isEmpty()) {
        QVERIFY(!entryExists(fixture.app + "/Contents/MacOS"));
        QVERIFY(!entryExists(fixture.app + "/Contents/Info.plist"));
    }
#endif
}

void tst_treeremover::stopsAtAMountMadeDuringTheRemoval_data()
{
    QTest::addColumn<QString>("kind"); // "folder", "file": what is bound over the later entry
    QTest::newRow("folder bound") << "folder";
    QTest::newRow("file bound") << "file";
}

void tst_treeremover::stopsAtAMountMadeDuringTheRemoval()
{
#if !defined(Q_OS_LINUX)
    QSKIP("the mounts are made with Linux's mount namespaces");
#else
    if (!qEnvironmentVariableIsSet(privateMountsMarker))
        return rerunWithPrivateMounts();
    QFETCH(QString, kind);
    // An app of two entries: the removal empties the one listed first while the other is bound
    // over with a folder outside. The mount table it read before it began knows nothing of that
    // mount, and the bound entry has the device of everything around it.
    QTemporaryDir dir;
    const QByteArray root = QFile::encodeName(dir.path());
    const QByteArray app = root + "/App";
    const QByteArray outside = root + "/Outside";
    makeRawFolder(app);
    makeRawFolder(outside);
    makeRawFile(outside + "/keep.txt", "keep");
    // The removal takes the names in the order the folder lists them: the folder to empty must
    // come first. File systems order names by hash or by when they were made, so a few pairs are
    // tried, made in either order.
    const auto listed = [&] {
        QByteArrayList names;
        DIR *listing = ::opendir(app.constData());
        while (const dirent *entry = listing ? ::readdir(listing) : nullptr) {
            if (entry->d_name[0] != '.')
                names << entry->d_name;
        }
        if (listing)
            ::closedir(listing);
        return names;
    };
    QByteArray busy, later;
    for (int attempt = 0; attempt < 16 && busy.isEmpty(); ++attempt) {
        const QByteArray first = "first" + QByteArray::number(attempt);
        const QByteArray second = "second" + QByteArray::number(attempt);
        const auto makeLater = [&] {
            if (kind == "folder")
                makeRawFolder(app + "/" + second);
            else
                makeRawFile(app + "/" + second);
        };
        if (attempt % 2 == 0) {
            makeRawFolder(app + "/" + first);
            makeLater();
        } else {
            makeLater();
            makeRawFolder(app + "/" + first);
        }
        if (listed() == QByteArrayList{first, second}) {
            busy = first;
            later = second;
        } else {
            QCOMPARE(::rmdir((app + "/" + first).constData()), 0);
            QCOMPARE(::remove((app + "/" + second).constData()), 0);
        }
    }
    if (busy.isEmpty())
        QSKIP("no pair of names this file system lists in the order wanted");
    constexpr int files = 2000;
    for (int i = 0; i < files; ++i)
        makeRawFile(app + "/" + busy + "/f" + QByteArray::number(i));

    const int watch = ::inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
    QVERIFY(watch >= 0);
    QVERIFY(::inotify_add_watch(watch, (app + "/" + busy).constData(), IN_DELETE) >= 0);
    Mounts mounts;
    std::atomic<bool> finished = false;
    std::atomic<bool> mounted = false;
    std::thread mounter([&] {
        alignas(inotify_event) char buffer[4096];
        while (!finished) {
            pollfd ready{watch, POLLIN, 0};
            if (::poll(&ready, 1, 50) <= 0 || ::read(watch, buffer, sizeof buffer) <= 0)
                continue;
            mounted = mounts.bind(kind == "folder" ? outside : outside + "/keep.txt",
                                  app + "/" + later);
            return;
        }
    });
    const int error = TreeRemover::remove(QFile::decodeName(app));
    finished = true;
    mounter.join();
    ::close(watch);

    QVERIFY2(mounted, "the mount came after the removal had finished");
    QVERIFY2(error == EBUSY, qPrintable(qt_error_string(error)));
    // Everything before the mount went; the mount point stays, and what it shows.
    QCOMPARE(namesIn(app), QByteArrayList{later});
    QCOMPARE(namesIn(outside), QByteArrayList{"keep.txt"});
    QFile keep(QFile::decodeName(outside + "/keep.txt"));
    QVERIFY(keep.open(QIODevice::ReadOnly));
    QCOMPARE(keep.readAll(), QByteArray("keep"));
#endif
}

void tst_treeremover::uninstallReportsAMountLeftInside()
{
#if !defined(Q_OS_LINUX)
    QSKIP("the mounts are made with Linux's mount namespaces");
#else
    if (!qEnvironmentVariableIsSet(privateMountsMarker))
        return rerunWithPrivateMounts();
    MountedApp fixture;
    QVERIFY(fixture.make("Contents/Shared", "folder"));
    const QString root = QFile::decodeName(fixture.root);
    PlatformProfile profile = fixtureProfile(root);
    profile.bundleRoots = {root + "/Applications"};
    profile.dataHome = root + "/share";
    AppInfo app;
    app.kind = AppKind::Bundle;
    app.name = "Big App";
    app.path = QFile::decodeName(fixture.app);
    app.identity = Trash::identityOf(app.path);

    CapturedLog log;
    const auto result = QCoro::waitFor(Uninstaller::uninstall(profile, app, {}));
    QVERIFY(!result);
    QVERIFY2(result.error().description.startsWith(
                 "Command failed: Failed to delete app: “Big App.app” couldn't be moved to the "
                 "Trash"),
             qPrintable(result.error().description));
    QVERIFY(!QDir(root + "/share/Trash/files").exists() ||
            QDir(root + "/share/Trash/files").isEmpty());
    for (const QByteArray &canary : fixture.canaries)
        QVERIFY2(entryExists(canary), canary.constData());
    // Not a refusal that rights would overcome: no password prompt for it.
    QVERIFY(!log.lines().join('\n').contains("administrator"));
#endif
}

QTEST_GUILESS_MAIN(tst_treeremover)
#include "tst_treeremover.moc"

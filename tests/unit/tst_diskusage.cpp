// Disk usage against du itself: hard links, sparse files, links out of the tree, names that are
// not text, deep trees, unreadable folders, and mounts inside the tree (bind mounts included).
#include "diskusage.h"
#include "testsupport.h"

#include <QDir>
#include <QProcess>
#include <QTest>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#if defined(Q_OS_LINUX)
#include <sched.h>
#include <sys/mount.h>
#endif

using namespace TestSupport;

namespace {

// Set when the process got a mount namespace of its own, where a test may mount freely.
bool privateMounts = false;

// What du -sk says, in bytes.
std::optional<qint64> duBytes(const QString &path)
{
    QProcess du;
    du.start(QStringLiteral("/usr/bin/du"), {QStringLiteral("-sk"), QStringLiteral("--"), path});
    if (!du.waitForFinished(-1) || du.exitStatus() != QProcess::NormalExit)
        return std::nullopt;
    // An unreadable folder makes du complain and fail, yet it still prints the total.
    bool ok = false;
    const qint64 kilobytes = du.readAllStandardOutput().split('\t').value(0).toLongLong(&ok);
    return ok ? std::optional<qint64>(kilobytes * 1024) : std::nullopt;
}

int openDescriptors()
{
    return int(QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::System | QDir::Files).size());
}

// Builds the named fixture in root (outside the measured tree where it needs to) and gives what
// to measure.
QByteArray buildFixture(const QString &kind, const QByteArray &root)
{
    const QByteArray tree = root + "/tree";
    if (kind == "one file") {
        makeRawFile(root + "/file", 10000);
        return root + "/file";
    }
    if (kind == "link at the top") {
        makeRawFile(root + "/big", 1 << 20);
        makeRawLink(root + "/big", root + "/link");
        return root + "/link";
    }
    makeRawFolder(tree);
    if (kind == "empty folder")
        return tree;
    if (kind == "files and folders") {
        makeRawFile(tree + "/a", 100);
        makeRawFile(tree + "/b", 5000);
        makeRawFolder(tree + "/sub");
        makeRawFile(tree + "/sub/c", 70000);
        makeRawFolder(tree + "/sub/empty");
        makeRawFile(tree + "/.hidden", 4097);
    } else if (kind == "hard links counted once") {
        makeRawFile(tree + "/original", 200000);
        makeRawFolder(tree + "/elsewhere");
        ::link((tree + "/original").constData(), (tree + "/elsewhere/second").constData());
        ::link((tree + "/original").constData(), (tree + "/third").constData());
        // A link from outside: the file is still counted, once.
        makeRawFile(tree + "/shared", 30000);
        ::link((tree + "/shared").constData(), (root + "/outside").constData());
    } else if (kind == "sparse file") {
        const int file = ::open((tree + "/sparse").constData(), O_WRONLY | O_CREAT, 0644);
        if (file < 0 || ::ftruncate(file, qint64(100) << 20) != 0 ||
            ::pwrite(file, "data", 4, qint64(50) << 20) != 4)
            qFatal("cannot make a sparse file");
        ::close(file);
    } else if (kind == "link to a big file outside") {
        makeRawFile(root + "/big", 2 << 20);
        makeRawFolder(root + "/bigfolder");
        makeRawFile(root + "/bigfolder/inside", 1 << 20);
        makeRawLink(root + "/big", tree + "/to-file");
        makeRawLink(root + "/bigfolder", tree + "/to-folder");
        makeRawLink("nowhere", tree + "/dangling");
        makeRawFile(tree + "/small", 10);
    } else if (kind == "names that are not text") {
        for (const QByteArray &name : {QByteArray("line\nbreak"), QByteArray("\xff\xfe bytes"),
                                       QByteArray("-rf"), QByteArray("with  spaces")}) {
            makeRawFolder(tree + '/' + name);
            makeRawFile(tree + '/' + name + '/' + name, 9000);
        }
    } else if (kind == "deeper than the descriptors kept") {
        // Two long chains from one folder, files at every level: the walk has to come back up
        // through folders whose descriptors it gave back.
        QByteArray folder = tree;
        for (int level = 0; level < 150; ++level) {
            folder += "/d";
            makeRawFolder(folder);
            makeRawFile(folder + "/f", 5000);
            if (level == 100 || level == 20) {
                QByteArray branch = folder;
                for (int inner = 0; inner < 90; ++inner) {
                    branch += "/b";
                    makeRawFolder(branch);
                    makeRawFile(branch + "/g", 9000);
                }
            }
        }
    } else {
        qFatal("no fixture %s", qPrintable(kind));
    }
    return tree;
}

#if defined(Q_OS_LINUX)
// The mounts a case made, undone before its temporary folder is cleaned away.
class Mounts {
public:
    ~Mounts()
    {
        for (auto point = m_points.crbegin(); point != m_points.crend(); ++point)
            ::umount2(point->constData(), MNT_DETACH);
    }
    bool add(const QByteArray &point, int result)
    {
        if (result != 0) {
            qWarning("cannot mount at %s: %s", point.constData(), strerror(errno));
            return false;
        }
        m_points << point;
        return true;
    }

private:
    QByteArrayList m_points;
};
#endif

} // namespace

class tst_diskusage : public QObject {
    Q_OBJECT

public:
    // Mounting needs a mount namespace of the test's own, so the system's mounts stay as they
    // are; it must be made before any thread starts.
    static void initMain() { privateMounts = TestSupport::enterPrivateMountNamespace(); }

private slots:
    void matchesDu_data();
    void matchesDu();
    void nothingForAMissingEntry();
    void unreadableFolder();
    void mountsInsideAreNotEntered_data();
    void mountsInsideAreNotEntered();

private:
    SandboxHome m_home;
};

void tst_diskusage::matchesDu_data()
{
    QTest::addColumn<QString>("fixture");
    for (const char *kind : {"one file", "link at the top", "empty folder", "files and folders",
                             "hard links counted once", "sparse file", "link to a big file outside",
                             "names that are not text", "deeper than the descriptors kept"})
        QTest::newRow(kind) << QString::fromLatin1(kind);
}

void tst_diskusage::matchesDu()
{
    QFETCH(QString, fixture);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // QTemporaryDir cannot remove names that are not text.
    const auto removeAll = qScopeGuard([&] {
        QProcess::execute(QStringLiteral("/bin/rm"), {"-rf", "--", dir.path()});
    });
    const QByteArray target = buildFixture(fixture, QFile::encodeName(dir.path()));
    const QString path = QFile::decodeName(target);

    const std::optional<qint64> expected = duBytes(path);
    QVERIFY(expected);
    // Fewer descriptors than the deep tree has levels: the walk must give some back.
    const int descriptors = openDescriptors();
    struct rlimit saved;
    QCOMPARE(::getrlimit(RLIMIT_NOFILE, &saved), 0);
    struct rlimit lowered = saved;
    lowered.rlim_cur = rlim_t(descriptors + 100);
    QCOMPARE(::setrlimit(RLIMIT_NOFILE, &lowered), 0);
    const std::optional<qint64> measured = DiskUsage::measure(path);
    ::setrlimit(RLIMIT_NOFILE, &saved);
    QCOMPARE(openDescriptors(), descriptors);
    QVERIFY(measured);
    QCOMPARE(*measured, *expected);
}

void tst_diskusage::nothingForAMissingEntry()
{
    QTemporaryDir dir;
    QCOMPARE(DiskUsage::measure(dir.path() + "/missing"), std::nullopt);
    QCOMPARE(DiskUsage::measure(QString()), std::nullopt);
    // A link that leads nowhere is still an entry of its own.
    makeRawLink("nowhere", QFile::encodeName(dir.path() + "/dangling"));
    QVERIFY(DiskUsage::measure(dir.path() + "/dangling"));
}

void tst_diskusage::unreadableFolder()
{
    if (::geteuid() == 0)
        QSKIP("every folder is readable to root");
    QTemporaryDir dir;
    const QByteArray tree = QFile::encodeName(dir.path()) + "/tree";
    makeRawFolder(tree);
    makeRawFile(tree + "/readable", 20000);
    makeRawFolder(tree + "/locked");
    makeRawFile(tree + "/locked/hidden", 500000);
    makeRawFolder(tree + "/locked/inner");
    ::chmod((tree + "/locked").constData(), 0);
    const auto restore = qScopeGuard([&] { ::chmod((tree + "/locked").constData(), 0755); });

    const std::optional<qint64> expected = duBytes(QFile::decodeName(tree));
    QVERIFY(expected);
    QCOMPARE(DiskUsage::measure(QFile::decodeName(tree)), expected);
    // The locked folder on its own: its entry, nothing below.
    const std::optional<qint64> lockedOnly = duBytes(QFile::decodeName(tree + "/locked"));
    QCOMPARE(DiskUsage::measure(QFile::decodeName(tree + "/locked")), lockedOnly);
}

void tst_diskusage::mountsInsideAreNotEntered_data()
{
    QTest::addColumn<bool>("bind");
    QTest::newRow("bind mount on the same file system") << true;
    QTest::newRow("another file system") << false;
}

void tst_diskusage::mountsInsideAreNotEntered()
{
#if defined(Q_OS_LINUX)
    QFETCH(bool, bind);
    if (!privateMounts)
        QSKIP("mounting needs root and a mount namespace of the test's own");
    QTemporaryDir dir;
    const QByteArray root = QFile::encodeName(dir.path());
    const QByteArray tree = root + "/tree";
    const QByteArray point = tree + "/mounted";
    makeRawFolder(tree);
    makeRawFile(tree + "/file", 8000);
    makeRawFolder(point);
    makeRawFolder(root + "/source");
    makeRawFile(root + "/source/big", 1 << 20);

    const std::optional<qint64> before = DiskUsage::measure(QFile::decodeName(tree));
    QVERIFY(before);
    struct stat pointInfo;
    QCOMPARE(::lstat(point.constData(), &pointInfo), 0);

    Mounts mounts;
    if (bind) {
        QVERIFY(mounts.add(point, ::mount((root + "/source").constData(), point.constData(),
                                          nullptr, MS_BIND, nullptr)));
    } else {
        QVERIFY(
            mounts.add(point, ::mount("quenvale-test", point.constData(), "tmpfs", 0, "size=4m")));
        makeRawFile(point + "/big", 1 << 20);
    }

    // The mount point is left out, entry and all; the rest is as it was.
    QCOMPARE(DiskUsage::measure(QFile::decodeName(tree)),
             *before - qint64(pointInfo.st_blocks) * 512);
    // Measured itself, the mounted folder counts what it holds.
    const std::optional<qint64> mounted = DiskUsage::measure(QFile::decodeName(point));
    QVERIFY(mounted);
    QVERIFY(*mounted >= 1 << 20);
#else
    QSKIP("the mounts are made with Linux's mount namespaces");
#endif
}

QTEST_GUILESS_MAIN(tst_diskusage)
#include "tst_diskusage.moc"

// The Space scan against du itself (hard links, sparse files, links out, odd names, deep and
// wide trees, unreadable folders, mounts inside), and the tree it builds: kept files, removal,
// moving an entry within the tree, cancelling, progress and the window's asynchronous scan.
#include "spacescanner.h"
#include "testsupport.h"

#include <QDir>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryFile>
#include <QTest>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

#if defined(Q_OS_LINUX)
#include <linux/capability.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/syscall.h>
#endif

using namespace TestSupport;
using Kind = SpaceTree::Kind;
using Index = SpaceTree::Index;

namespace {

// Set once in initMain, before any case runs. The mount cases skip when entering a private mount
// namespace failed.
bool privateMounts = false;

// Any failure ends the whole run, since every later comparison would rest on the link.
void makeHardLink(const QByteArray &target, const QByteArray &path)
{
    if (::link(target.constData(), path.constData()) != 0)
        qFatal("cannot link %s", path.constData());
}

// What lstat reports as allocated (blocks times 512), for the entry itself and never for a link's
// target.
qint64 allocated(const QByteArray &path)
{
    struct stat info;
    if (::lstat(path.constData(), &info) != 0)
        qFatal("cannot stat %s", path.constData());
    return qint64(info.st_blocks) * 512;
}

// What du -sB1 says.
qint64 duBytes(const QByteArray &path)
{
    // The path goes to du through a file as it is: names that are not text would not survive
    // the trip through a command line built from QStrings.
    QTemporaryFile list;
    // --files0-from expects NUL-terminated names, so the path is written raw followed by one NUL.
    if (!list.open() || list.write(path + '\0') != path.size() + 1 || !list.flush())
        return -1;
    QProcess du;
    du.start(QStringLiteral("/usr/bin/du"), {"-sB1", "--files0-from=" + list.fileName()});
    if (!du.waitForFinished(-1) || du.exitStatus() != QProcess::NormalExit)
        return -1;
    bool ok = false;
    const qint64 bytes = du.readAllStandardOutput().split('\t').value(0).toLongLong(&ok);
    // -1 on any failure, so a failed du can never equal a real scan total.
    return ok ? bytes : -1;
}

// Counts this process's open descriptors by listing /proc/self/fd. The listing's own descriptor is
// counted in both compared calls alike.
int openDescriptors()
{
    return int(QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::System | QDir::Files).size());
}

// A scan that is never cancelled and reports no progress.
std::expected<SpaceTree, Error> scanOf(const QByteArray &root,
                                       const SpaceScanner::Options &options = {})
{
    std::atomic<bool> cancel{false};
    return SpaceScanner::scan(QFile::decodeName(root), cancel, {}, options);
}

// Walks the folder's child list through firstChild and nextSibling and compares raw byte names, so
// names that are not text still match.
std::optional<Index> childNamed(const SpaceTree &tree, Index folder, const QByteArray &name)
{
    for (Index child = tree.node(folder).firstChild; child != SpaceTree::none;
         child = tree.node(child).nextSibling) {
        if (tree.node(child).name == name)
            return child;
    }
    return std::nullopt;
}

// Follows a slash-separated path from the root one name at a time and gives nullopt as soon as a
// part is missing.
std::optional<Index> nodeAt(const SpaceTree &tree, const QByteArray &relative)
{
    Index at = tree.root();
    for (const QByteArray &part : relative.split('/')) {
        const std::optional<Index> next = childNamed(tree, at, part);
        if (!next)
            return std::nullopt;
        at = *next;
    }
    return at;
}

// Builds the named fixture: the tree is root/tree, what lies beside it is outside the scan.
void buildFixture(const QString &kind, const QByteArray &root)
{
    const QByteArray tree = root + "/tree";
    makeRawFolder(tree);
    if (kind == "files and folders") {
        makeRawFile(tree + "/top", 10000);
        for (const char *folder : {"/a", "/a/b", "/a/b/c", "/d"})
            makeRawFolder(tree + folder);
        makeRawFile(tree + "/a/one", 70000);
        makeRawFile(tree + "/a/b/c/two", 5000);
        makeRawFile(tree + "/d/empty", 0);
    } else if (kind == "hard links inside and from outside") {
        makeRawFolder(tree + "/x");
        makeRawFile(tree + "/x/shared", 300000);
        // Three names for one file inside the tree: the scan must count its blocks once, as du
        // does.
        makeHardLink(tree + "/x/shared", tree + "/again");
        makeHardLink(tree + "/x/shared", tree + "/x/third");
        makeRawFile(root + "/outside", 200000);
        // The link's other name lies outside the scan, yet the tree still holds this name.
        makeHardLink(root + "/outside", tree + "/x/fromOutside");
    } else if (kind == "sparse file") {
        const int file = ::open((tree + "/sparse").constData(), O_WRONLY | O_CREAT, 0644);
        QVERIFY(file >= 0);
        // The file is 1 GiB long, but only the 4 bytes written at 1 MiB take blocks, so the
        // allocated size is what counts, not the length.
        QCOMPARE(::ftruncate(file, qint64(1) << 30), 0);
        QCOMPARE(::pwrite(file, "data", 4, 1 << 20), 4);
        ::close(file);
    } else if (kind == "links never followed") {
        makeRawFolder(root + "/far");
        makeRawFile(root + "/far/big", 1 << 20);
        makeRawLink(root + "/far", tree + "/toFolder");
        makeRawLink(root + "/far/big", tree + "/toFile");
        // A relative target that does not exist: the link itself is measured and never followed.
        makeRawLink("nowhere", tree + "/dangling");
    } else if (kind == "names with a line break and not text") {
        makeRawFolder(tree + "/line\nbreak");
        makeRawFile(tree + "/line\nbreak/f\xff\xfe", 9000);
        makeRawFolder(tree + "/\xc3\x28");
        makeRawFile(tree + "/\xc3\x28/x", 3000);
    } else if (kind == "deeper than 200 levels") {
        QByteArray path = tree;
        for (int level = 0; level < 240; ++level) {
            path += "/d";
            makeRawFolder(path);
            // A file at levels 0, 40, 80, 120, 160 and 200: six files in all along a 240-deep
            // chain.
            if (level % 40 == 0)
                makeRawFile(path + "/f", 5000);
        }
    } else if (kind == "a wide folder") {
        makeRawFolder(tree + "/wide");
        for (int i = 0; i < 20000; ++i)
            makeRawFile(tree + "/wide/f" + QByteArray::number(i), i % 7 == 0 ? 5000 : 100);
    } else {
        // QFAIL returns from this function, and the caller's case is then marked failed.
        QFAIL("unknown fixture");
    }
}

#if defined(Q_OS_LINUX)
// Root reads every folder whatever its mode. Dropping the two capabilities that allow that from
// this thread (scanning threads start from it and inherit them) makes mode 000 bite again.
class WithoutReadOverride {
public:
    // Reads both 32-bit capability words, clears the two read-override bits in the effective set
    // and applies that to this thread. Both capability numbers are below 32, so word 0 holds them.
    WithoutReadOverride()
    {
        m_header.version = _LINUX_CAPABILITY_VERSION_3;
        if (::syscall(SYS_capget, &m_header, m_saved) != 0)
            return;
        __user_cap_data_struct lowered[2];
        std::memcpy(lowered, m_saved, sizeof lowered);
        lowered[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH));
        // Marked active only when lowering worked; otherwise the destructor leaves the
        // capabilities alone.
        m_active = ::syscall(SYS_capset, &m_header, lowered) == 0;
    }
    ~WithoutReadOverride()
    {
        // Puts back the capability sets exactly as they were read.
        if (m_active)
            ::syscall(SYS_capset, &m_header, m_saved);
    }
    bool active() const { return m_active; }

private:
    __user_cap_header_struct m_header{};
    __user_cap_data_struct m_saved[2]{};
    bool m_active = false;
};
#endif

} // namespace

class tst_spacescanner : public QObject {
    Q_OBJECT

public:
    // initMain runs before the application object and the first case, so the whole process uses
    // the mount namespace entered here.
    static void initMain() { privateMounts = TestSupport::enterPrivateMountNamespace(); }

private slots:
    void matchesDu_data();
    void matchesDu();
    void keepsTheLargestFiles_data();
    void keepsTheLargestFiles();
    void removeLeavesEveryFolderAbove();
    void moveToKeepsTheRootsTotals_data();
    void moveToKeepsTheRootsTotals();
    void unreadableFolderIsKeptAndSkipped();
    void mountsInsideAreNotEntered_data();
    void mountsInsideAreNotEntered();
    void rootThatCannotBeScanned_data();
    void rootThatCannotBeScanned();
    void cancel_data();
    void cancel();
    void progressEndsAtTheTotals();
    void asynchronousScanSignalsOnce_data();
    void asynchronousScanSignalsOnce();

private:
    SandboxHome m_home;
};

void tst_spacescanner::matchesDu_data()
{
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<int>("workers");
    // Each fixture runs twice, with one worker and with four, so both runs must agree with du.
    for (const char *kind :
         {"files and folders", "hard links inside and from outside", "sparse file",
          "links never followed", "names with a line break and not text", "deeper than 200 levels",
          "a wide folder"}) {
        QTest::addRow("%s, one thread", kind) << QString::fromLatin1(kind) << 1;
        QTest::addRow("%s, four threads", kind) << QString::fromLatin1(kind) << 4;
    }
}

void tst_spacescanner::matchesDu()
{
    QFETCH(QString, fixture);
    QFETCH(int, workers);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // Removes the tree with rm -rf whenever the case ends, however it ends.
    const auto removeAll = qScopeGuard([&] {
        QProcess::execute(QStringLiteral("/bin/rm"), {"-rf", "--", dir.path()});
    });
    const QByteArray root = QFile::encodeName(dir.path());
    buildFixture(fixture, root);
    const QByteArray tree = root + "/tree";

    const int descriptors = openDescriptors();
    SpaceScanner::Options options;
    options.workers = workers;
    // A low per-folder keep count, so the wide folder's small files fold into an "other files"
    // node.
    options.keepFilesPerFolder = 3;
    const auto scanned = scanOf(tree, options);
    QVERIFY2(scanned, qPrintable(scanned ? QString() : scanned.error().description));
    // Every descriptor the scan opened must be closed by the time it returns.
    QCOMPARE(openDescriptors(), descriptors);
    const SpaceTree &result = *scanned;

    // The root's total must equal du's byte total for the same tree.
    QCOMPARE(result.node(result.root()).bytes, duBytes(tree));
    // Every node but the "other files" sums names an entry that is there, as it was scanned.
    quint64 files = 0;
    quint64 folders = 0;
    for (Index index = 0; index < Index(result.size()); ++index) {
        const SpaceTree::Node &entry = result.node(index);
        // An "other files" node has no path of its own, so only its file count is added.
        if (entry.kind == Kind::OtherFiles) {
            files += entry.files;
            continue;
        }
        struct stat info;
        const QByteArray path = result.nativePathOf(index);
        QVERIFY2(::lstat(path.constData(), &info) == 0, path.constData());
        // Each node's device and inode must match lstat on its path, which shows the node names
        // the entry it was scanned from.
        QCOMPARE(entry.identity, (FileIdentity{quint64(info.st_dev), quint64(info.st_ino)}));
        QCOMPARE(entry.kind == Kind::Folder, S_ISDIR(info.st_mode));
        files += entry.kind == Kind::File ? 1 : 0;
        // The root itself is not counted among the root's folders.
        folders += entry.kind == Kind::Folder && index != result.root() ? 1 : 0;
    }
    QCOMPARE(result.node(result.root()).files, files);
    QCOMPARE(result.node(result.root()).folders, folders);
    // A folder of its own measures as du measures it alone (no links cross in these).
    if (fixture == "files and folders" || fixture == "names with a line break and not text") {
        for (Index child : result.childrenBySize(result.root())) {
            if (result.node(child).kind == Kind::Folder)
                QCOMPARE(result.node(child).bytes, duBytes(result.nativePathOf(child)));
        }
    }
}

void tst_spacescanner::keepsTheLargestFiles_data()
{
    QTest::addColumn<int>("keep");
    QTest::addColumn<int>("fromKilobytes");
    QTest::addColumn<QList<int>>("kilobytes");
    QTest::addColumn<QList<int>>("kept");

    QTest::newRow("fewer files than kept") << 3 << 20 << QList<int>{4, 8} << QList<int>{0, 1};
    // Traced: the three largest of 4, 40, 8, 400, 12 and 16 KiB are 400, 40 and 16, at indices 3,
    // 1 and 5. The other three make one "other files" entry.
    QTest::newRow("largest three of six")
        << 3 << 30 << QList<int>{4, 40, 8, 400, 12, 16} << QList<int>{1, 3, 5};
    // Keep count 1, yet 200, 300 and 150 KiB are all at least 10 KiB, so every one of them is
    // kept.
    QTest::newRow("big ones kept beyond the count")
        << 1 << 10 << QList<int>{200, 4, 300, 8, 150} << QList<int>{0, 2, 4};
    // A count of 0 with both files below 40 KiB keeps none, and both fold into "other files".
    QTest::newRow("none kept by count") << 0 << 40 << QList<int>{4, 8} << QList<int>{};
}

void tst_spacescanner::keepsTheLargestFiles()
{
    QFETCH(int, keep);
    QFETCH(int, fromKilobytes);
    QFETCH(QList<int>, kilobytes);
    QFETCH(QList<int>, kept);
    QTemporaryDir dir;
    const QByteArray root = QFile::encodeName(dir.path());
    makeRawFolder(root + "/sub");
    std::set<QByteArray> expectedKept;
    qint64 otherBytes = 0;
    for (int i = 0; i < kilobytes.size(); ++i) {
        const QByteArray name = "f" + QByteArray::number(i);
        makeRawFile(root + "/sub/" + name, qint64(kilobytes[i]) * 1024);
        if (kept.contains(i))
            expectedKept.insert(name);
        else
            otherBytes += allocated(root + "/sub/" + name);
    }
    SpaceScanner::Options options;
    options.keepFilesPerFolder = keep;
    options.keepFilesFrom = qint64(fromKilobytes) * 1024;
    const auto scanned = scanOf(root, options);
    QVERIFY(scanned);
    const std::optional<Index> sub = nodeAt(*scanned, "sub");
    QVERIFY(sub);

    std::set<QByteArray> names;
    int others = 0;
    for (Index child : scanned->childrenBySize(*sub)) {
        const SpaceTree::Node &entry = scanned->node(child);
        if (entry.kind == Kind::OtherFiles) {
            ++others;
            QCOMPARE(entry.bytes, otherBytes);
            QCOMPARE(entry.files, quint64(kilobytes.size() - kept.size()));
            // One file gets the singular name, and more get "N other files".
            QCOMPARE(scanned->displayNameOf(child),
                     entry.files == 1 ? QStringLiteral("1 other file")
                                      : QStringLiteral("%1 other files").arg(entry.files));
        } else {
            names.insert(entry.name);
        }
    }
    QCOMPARE(names, expectedKept);
    // There is exactly one "other files" node when at least one file was not kept, and none
    // otherwise.
    QCOMPARE(others, kept.size() < kilobytes.size() ? 1 : 0);
    // The folder's file count includes kept and folded files alike.
    QCOMPARE(scanned->node(*sub).files, quint64(kilobytes.size()));
}

void tst_spacescanner::removeLeavesEveryFolderAbove()
{
    QTemporaryDir dir;
    const QByteArray root = QFile::encodeName(dir.path());
    for (const char *folder : {"/a", "/a/b", "/a/b/c", "/a/b/c/d"})
        makeRawFolder(root + folder);
    makeRawFile(root + "/a/b/c/d/deep", 40000);
    makeRawFile(root + "/a/b/c/big", 90000);
    makeRawFile(root + "/a/b/near", 20000);
    const auto scanned = scanOf(root);
    QVERIFY(scanned);
    SpaceTree tree = *scanned;
    const Index a = *nodeAt(tree, "a");
    const Index b = *nodeAt(tree, "a/b");
    const Index c = *nodeAt(tree, "a/b/c");
    const Index big = *nodeAt(tree, "a/b/c/big");
    QCOMPARE(tree.largestFiles(tree.root(), 1), std::vector<Index>{big});
    // chainTo lists every node from the root down to the entry, the entry included.
    QCOMPARE(tree.chainTo(big), (std::vector<Index>{tree.root(), a, b, c, big}));
    QVERIFY(tree.isWithin(big, a));
    QVERIFY(!tree.isWithin(a, big));

    const auto totals = [&](Index index) {
        const SpaceTree::Node &entry = tree.node(index);
        return std::tuple(entry.bytes, entry.files, entry.folders);
    };
    std::map<Index, std::tuple<qint64, quint64, quint64>> before;
    for (Index index : {tree.root(), a, b})
        before[index] = totals(index);
    // c's bytes include d and its file deep, which are removed with it.
    const qint64 cBytes = tree.node(c).bytes;

    tree.remove(c);
    QVERIFY(tree.isRemoved(c));
    for (Index index : {tree.root(), a, b}) {
        const auto [bytes, files, folders] = before[index];
        // Root, a and b each lose c's bytes, two files (big and deep) and two folders (c and d).
        QCOMPARE(totals(index), std::tuple(bytes - cBytes, files - 2, folders - 2));
    }
    const std::vector<Index> left = tree.childrenBySize(b);
    QCOMPARE(left.size(), size_t(1));
    QCOMPARE(tree.node(left.front()).name, QByteArray("near"));
    // near is now the only file left anywhere, so it is also the largest under the root.
    QCOMPARE(tree.largestFiles(tree.root(), 5), std::vector<Index>{left.front()});

    // A file and the root: the file leaves, the root stays.
    tree.remove(left.front());
    // Every file has now been removed, so the root counts none.
    QCOMPARE(tree.node(tree.root()).files, quint64(0));
    // With nothing left inside, b's size is the space its own folder entry takes.
    QCOMPARE(tree.node(b).bytes, allocated(root + "/a/b"));
    // Removing the root is refused, and the root stays in place.
    tree.remove(tree.root());
    QVERIFY(!tree.isRemoved(tree.root()));
}

void tst_spacescanner::moveToKeepsTheRootsTotals_data()
{
    QTest::addColumn<QByteArray>("entry");
    // Where it goes: the folders from the root, then its new name.
    QTest::addColumn<QByteArray>("destination");
    QTest::addColumn<bool>("moves");
    // Folders made on the way, and an entry of the name that was there and goes.
    QTest::addColumn<int>("made");
    QTest::addColumn<QByteArray>("replaced");

    QTest::newRow("file into a folder the scan saw")
        << QByteArray("a/b/c/big") << QByteArray("Trash/files/big") << true << 0 << QByteArray();
    // .Trash-1000 and files are not in the scanned tree, so the move makes 2 folders.
    QTest::newRow("folders the scan did not see")
        << QByteArray("a/b/c/big") << QByteArray(".Trash-1000/files/big.2") << true << 2
        << QByteArray();
    // Trash/info exists, and only more is made, which gives 1.
    QTest::newRow("half the way known")
        << QByteArray("a/near") << QByteArray("Trash/info/more/near") << true << 1 << QByteArray();
    QTest::newRow("folder with all it holds")
        << QByteArray("a/b") << QByteArray("Trash/files/b") << true << 0 << QByteArray();
    QTest::newRow("over an entry of the name gone since the scan")
        << QByteArray("a/near") << QByteArray("Trash/files/stale") << true << 0
        << QByteArray("Trash/files/stale");
    // loose is a file, so it cannot hold anything, and the move is refused.
    QTest::newRow("through a file")
        << QByteArray("a/near") << QByteArray("loose/files/near") << false << 0 << QByteArray();
    // Moving a into its own subtree is refused.
    QTest::newRow("into itself") << QByteArray("a") << QByteArray("a/b/a") << false << 0
                                 << QByteArray();
}

// After a move to a Trash inside the scanned folder: the entry and its totals change folders,
// the folders it needs are made, and the root's size stays what the disk holds.
void tst_spacescanner::moveToKeepsTheRootsTotals()
{
    QFETCH(QByteArray, entry);
    QFETCH(QByteArray, destination);
    QFETCH(bool, moves);
    QFETCH(int, made);
    QFETCH(QByteArray, replaced);

    QTemporaryDir dir;
    const QByteArray root = QFile::encodeName(dir.path());
    for (const char *folder : {"/a", "/a/b", "/a/b/c", "/Trash", "/Trash/files", "/Trash/info"})
        makeRawFolder(root + folder);
    makeRawFile(root + "/a/b/c/big", 90000);
    makeRawFile(root + "/a/near", 20000);
    makeRawFile(root + "/Trash/files/stale", 30000);
    makeRawFile(root + "/loose", 5000);
    const auto scanned = scanOf(root);
    QVERIFY(scanned);
    SpaceTree tree = *scanned;
    const Index moved = *nodeAt(tree, entry);
    const Index oldParent = tree.node(moved).parent;
    const SpaceTree::Node before = tree.node(tree.root());
    const SpaceTree::Node entryBefore = tree.node(moved);
    const qint64 oldParentBytes = tree.node(oldParent).bytes;
    // Only the replaced entry's size leaves the root. The moved entry's own size stays inside.
    const qint64 replacedBytes = replaced.isEmpty() ? 0 : tree.node(*nodeAt(tree, replaced)).bytes;
    const QString pathBefore = tree.pathOf(moved);

    QList<QByteArray> folders = destination.split('/');
    // The last part is the new name, and the parts before it are folders from the root.
    const QByteArray name = folders.takeLast();
    QCOMPARE(tree.moveTo(moved, folders, name), moves);

    const SpaceTree::Node &after = tree.node(tree.root());
    if (!moves) {
        QCOMPARE(tree.pathOf(moved), pathBefore);
        // A refused move changes no totals, at the root or at the old parent.
        QCOMPARE(std::tuple(after.bytes, after.files, after.folders),
                 std::tuple(before.bytes, before.files, before.folders));
        QCOMPARE(tree.node(oldParent).bytes, oldParentBytes);
        return;
    }
    QCOMPARE(tree.pathOf(moved), dir.path() + "/" + QString::fromUtf8(destination));
    QCOMPARE(nodeAt(tree, destination), std::optional<Index>(moved));
    QVERIFY(!nodeAt(tree, entry));
    // Only an entry that was no longer there takes its size along.
    QCOMPARE(after.bytes, before.bytes - replacedBytes);
    QCOMPARE(after.files, before.files - (replaced.isEmpty() ? 0 : 1));
    // The root gains one folder for each folder made on the way.
    QCOMPARE(after.folders, before.folders + quint64(made));
    // The old parent loses exactly the moved entry's bytes.
    QCOMPARE(tree.node(oldParent).bytes, oldParentBytes - entryBefore.bytes);
    // Every folder on the new way holds it, and what it held came along.
    for (Index at = tree.node(moved).parent; at != tree.root(); at = tree.node(at).parent)
        QVERIFY(tree.node(at).bytes >= entryBefore.bytes);
    QCOMPARE(tree.node(moved).files, entryBefore.files);
    QCOMPARE(tree.node(moved).folders, entryBefore.folders);
    // A file in the Trash still takes its room: it stays among the largest.
    if (tree.node(moved).kind == Kind::File) {
        const std::vector<Index> largest = tree.largestFiles(tree.root(), 10);
        QVERIFY(std::find(largest.begin(), largest.end(), moved) != largest.end());
    }
}

void tst_spacescanner::unreadableFolderIsKeptAndSkipped()
{
    QTemporaryDir dir;
    const QByteArray tree = QFile::encodeName(dir.path()) + "/tree";
    makeRawFolder(tree);
    makeRawFile(tree + "/readable", 20000);
    makeRawFolder(tree + "/locked");
    makeRawFile(tree + "/locked/hidden", 500000);
    makeRawFolder(tree + "/locked/inner");
    makeRawFolder(tree + "/after");
    makeRawFile(tree + "/after/seen", 30000);
    // What du gives once the folder cannot be listed: its own entry, nothing below.
    const qint64 expected = duBytes(tree) - duBytes(tree + "/locked") + allocated(tree + "/locked");
    ::chmod((tree + "/locked").constData(), 0);
    // Restores the mode when the case ends, so the temporary folder can be removed.
    const auto restore = qScopeGuard([&] { ::chmod((tree + "/locked").constData(), 0755); });

    std::optional<std::expected<SpaceTree, Error>> scanned;
#if defined(Q_OS_LINUX)
    {
        // Capabilities are lowered only when running as root and only for the length of the scan.
        // The destructor restores them when the block ends.
        std::optional<WithoutReadOverride> lowered;
        if (::geteuid() == 0) {
            lowered.emplace();
            if (!lowered->active())
                QSKIP("every folder is readable to root, and its capabilities cannot be lowered");
        }
        scanned = scanOf(tree);
    }
#else
    scanned = scanOf(tree);
#endif
    QVERIFY(*scanned);
    const SpaceTree &result = **scanned;
    QCOMPARE(result.node(result.root()).bytes, expected);
    const std::optional<Index> locked = nodeAt(result, "locked");
    QVERIFY(locked);
    // The locked folder stays in the tree as an Unreadable node with no children.
    QCOMPARE(result.node(*locked).kind, Kind::Unreadable);
    QCOMPARE(result.node(*locked).firstChild, SpaceTree::none);
    QCOMPARE(result.unreadable(), QStringList{QFile::decodeName(tree + "/locked")});
    // The scan carries on past the locked folder.
    QVERIFY(nodeAt(result, "after/seen"));
}

void tst_spacescanner::mountsInsideAreNotEntered_data()
{
    QTest::addColumn<QString>("mount");
    QTest::newRow("bind mount of a folder outside") << "bind outside";
    QTest::newRow("bind mount of a folder inside") << "bind inside";
    QTest::newRow("another file system") << "tmpfs";
}

void tst_spacescanner::mountsInsideAreNotEntered()
{
#if defined(Q_OS_LINUX)
    QFETCH(QString, mount);
    if (!privateMounts)
        QSKIP("mounting needs root and a mount namespace of the test's own");
    QTemporaryDir dir;
    const QByteArray root = QFile::encodeName(dir.path());
    const QByteArray tree = root + "/tree";
    const QByteArray point = tree + "/mounted";
    makeRawFolder(tree);
    makeRawFile(tree + "/file", 8000);
    makeRawFolder(tree + "/inner");
    makeRawFile(tree + "/inner/big", 1 << 20);
    makeRawFolder(point);
    makeRawFolder(root + "/source");
    makeRawFile(root + "/source/big", 1 << 20);
    // Measured before mounting, while point is still an ordinary empty folder.
    const qint64 before = duBytes(tree);
    // The empty folder's own blocks, taken before a mount covers it.
    const qint64 pointBlocks = allocated(point);

    int mounted = -1;
    if (mount == "bind outside")
        mounted =
            ::mount((root + "/source").constData(), point.constData(), nullptr, MS_BIND, nullptr);
    else if (mount == "bind inside")
        mounted =
            ::mount((tree + "/inner").constData(), point.constData(), nullptr, MS_BIND, nullptr);
    else
        mounted = ::mount("quenvale-test", point.constData(), "tmpfs", 0, "size=4m");
    // A failed mount fails the case, since nothing below it would mean anything.
    QCOMPARE(mounted, 0);
    // Detaches the mount when the case ends, however it ends.
    const auto unmount = qScopeGuard([&] { ::umount2(point.constData(), MNT_DETACH); });
    if (mount == "tmpfs")
        makeRawFile(point + "/big", 1 << 20);

    const auto scanned = scanOf(tree);
    QVERIFY(scanned);
    const std::optional<Index> node = nodeAt(*scanned, "mounted");
    QVERIFY(node);
    QCOMPARE(scanned->node(*node).kind, Kind::MountPoint);
    QCOMPARE(scanned->node(*node).firstChild, SpaceTree::none);
    // The total before mounting, less the empty folder's own blocks: nothing at or below the mount
    // point is counted.
    QCOMPARE(scanned->node(scanned->root()).bytes, before - pointBlocks);
    // The folder a bind mount shows again is still an ordinary folder where it really is.
    QCOMPARE(scanned->node(*nodeAt(*scanned, "inner")).kind, Kind::Folder);
    QVERIFY(nodeAt(*scanned, "inner/big"));
#else
    QSKIP("the mounts are made with Linux's mount namespaces");
#endif
}

void tst_spacescanner::rootThatCannotBeScanned_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("reason");
    QTest::newRow("missing") << "missing"
                             << "No such file or directory";
    QTest::newRow("a file") << "file"
                            << "Not a directory";
}

void tst_spacescanner::rootThatCannotBeScanned()
{
    QFETCH(QString, entry);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    makeFile(dir.path() + "/file");
    const QString path = dir.path() + '/' + entry;
    const auto scanned = scanOf(QFile::encodeName(path));
    QVERIFY(!scanned);
    QCOMPARE(scanned.error().domain, QStringLiteral("SpaceScanner"));
    // Code 2 is the root-cannot-be-scanned case. Code 1 is the stopped scan in cancel.
    QCOMPARE(scanned.error().code, 2);
    QCOMPARE(scanned.error().description,
             QStringLiteral("“%1” couldn't be scanned: %2").arg(path, reason));
}

void tst_spacescanner::cancel_data()
{
    QTest::addColumn<bool>("beforeStart");
    QTest::newRow("set before the scan") << true;
    QTest::newRow("set from the first progress report") << false;
}

void tst_spacescanner::cancel()
{
    QFETCH(bool, beforeStart);
    QTemporaryDir dir;
    const QByteArray root = QFile::encodeName(dir.path());
    // 300 folders of 10 files each, enough that the scan is still running when the first report
    // asks it to stop.
    for (int i = 0; i < 300; ++i) {
        const QByteArray folder = root + "/d" + QByteArray::number(i);
        makeRawFolder(folder);
        for (int j = 0; j < 10; ++j)
            makeRawFile(folder + "/f" + QByteArray::number(j), 10);
    }
    std::atomic<bool> cancel{beforeStart};
    int reports = 0;
    SpaceScanner::Options options;
    // The smallest interval, so a report comes as early as possible.
    options.progressInterval = 1;
    const auto scanned = SpaceScanner::scan(
        dir.path(), cancel,
        [&](const SpaceProgress &) {
            ++reports;
            // The first report sets the same flag the scan checks, stopping it from inside.
            cancel = true;
        },
        options);
    QVERIFY(!scanned);
    QCOMPARE(scanned.error(),
             (Error{QStringLiteral("SpaceScanner"), 1, QStringLiteral("The scan was stopped.")}));
    // With the flag set from the start, the scan stops before it ever reports.
    QCOMPARE(reports > 0, !beforeStart);
}

void tst_spacescanner::progressEndsAtTheTotals()
{
    QTemporaryDir dir;
    const QByteArray root = QFile::encodeName(dir.path());
    buildFixture(QStringLiteral("files and folders"), root);
    std::atomic<bool> cancel{false};
    QList<SpaceProgress> reports;
    const auto scanned =
        SpaceScanner::scan(dir.path(), cancel, [&](const SpaceProgress &now) { reports << now; });
    QVERIFY(scanned);
    QVERIFY(!reports.isEmpty());
    const SpaceTree::Node &top = scanned->node(scanned->root());
    QCOMPARE(reports.last().files, top.files);
    QCOMPARE(reports.last().folders, top.folders);
    QCOMPARE(reports.last().bytes, top.bytes);
    // Traced: the files are top, one, two and empty. The folders are tree, a, b, c and d: the scan
    // starts one level up, so tree counts too.
    QCOMPARE(top.files, quint64(4));
    QCOMPARE(top.folders, quint64(5));
}

void tst_spacescanner::asynchronousScanSignalsOnce_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("expected");
    QTest::newRow("finishes") << "scan"
                              << "finished";
    QTest::newRow("fails on a missing folder") << "missing"
                                               << "failed";
    QTest::newRow("cancelled right after the start") << "cancel"
                                                     << "cancelled";
    QTest::newRow("started again while running") << "restart"
                                                 << "cancelled,finished";
}

void tst_spacescanner::asynchronousScanSignalsOnce()
{
    QFETCH(QString, how);
    QFETCH(QString, expected);
    QTemporaryDir dir;
    buildFixture(QStringLiteral("files and folders"), QFile::encodeName(dir.path()));
    SpaceScan scan;
    QStringList signalled;
    std::shared_ptr<SpaceTree> tree;
    // Keeps the tree handed over by finished, so its total can be checked after the signals.
    connect(&scan, &SpaceScan::finished, this, [&](std::shared_ptr<SpaceTree> result) {
        signalled << QStringLiteral("finished");
        tree = std::move(result);
    });
    connect(&scan, &SpaceScan::failed, this, [&](const Error &error) {
        signalled << QStringLiteral("failed");
        QCOMPARE(error.code, 2);
    });
    connect(&scan, &SpaceScan::cancelled, this, [&] { signalled << QStringLiteral("cancelled"); });

    // The missing folder makes the background scan fail with code 2, which the failed handler
    // checks.
    scan.start(how == "missing" ? dir.path() + "/missing" : dir.path());
    // Running as soon as start returns, which is before any signal has been handled.
    QVERIFY(scan.isRunning());
    if (how == "cancel")
        scan.cancel();
    if (how == "restart")
        scan.start(dir.path());
    // One more than the number of commas: "cancelled,finished" means 2 signals.
    const int count = int(expected.count(QLatin1Char(',')) + 1);
    QTRY_COMPARE(signalled.size(), count);
    QVERIFY(!scan.isRunning());
    // Lets any late, extra signal arrive before the list is compared, so a second emission would
    // show up.
    QCoreApplication::processEvents();
    QCOMPARE(signalled.join(QLatin1Char(',')), expected);
    if (expected.endsWith("finished")) {
        QVERIFY(tree);
        // The tree handed over must measure the same as du for the scanned folder.
        QCOMPARE(tree->node(tree->root()).bytes, duBytes(QFile::encodeName(dir.path())));
    }
}

QTEST_GUILESS_MAIN(tst_spacescanner)
#include "tst_spacescanner.moc"

// The folder walk on its own: what a listing holds and what a visitor may enter, a tree changed
// under the walk (a folder swapped for a link or for another folder, a parent swapped for a
// link), mounts made after the walk opened its root, and stopping.
#include "folderwalk.h"
#include "testsupport.h"

#include <QProcess>
#include <QTest>
#include <cstring>
#include <map>
#include <set>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

#if defined(Q_OS_LINUX)
#include <fcntl.h>
#include <sys/mount.h>
#endif

using namespace TestSupport;
using Kind = FolderWalk::Kind;

namespace {

// initMain sets this once before any test runs; when it is false, the mount test skips.
bool privateMounts = false;

// Holds what lstat reports for a path, so the walk's entries can be checked against it.
struct Look {
    qint64 bytes;
    FileIdentity identity;
};

// Uses lstat, so a symbolic link is described as itself, not as what it points to. Any failure
// aborts the whole run.
Look lookAt(const QByteArray &path)
{
    struct stat info;
    if (::lstat(path.constData(), &info) != 0)
        qFatal("cannot stat %s", path.constData());
    // st_blocks counts 512-byte units, so the bytes here are what is allocated, not the file's
    // length. For example, 24 blocks give 24 × 512 = 12,288 bytes.
    return {qint64(info.st_blocks) * 512, {quint64(info.st_dev), quint64(info.st_ino)}};
}

struct Listed {
    // Stays false until a listing of that folder arrives.
    bool readable = false;
    // Keyed by the entry's name; std::map keeps the entries in name order.
    std::map<QByteArray, FolderWalk::Entry> entries;
};

// Walks the tree at root, offering every entry of every folder to enter, and keeps each listing
// by its path below root ("" for root). during runs in the visit of each folder, after it was
// listed and before anything below it is opened.
struct Recorder {
    // Keyed by the path below root, such as "sub" or "a/b", with "" for root itself.
    std::map<QByteArray, Listed> listings;
    // Holds what run returned: true when the walk reached its end, false when it stopped on
    // cancel, as stopsWhenCancelled expects.
    bool finished = false;

    // Leaves opening the walk to the caller, who then passes it to run.
    Recorder() = default;
    Recorder(const QByteArray &root, int workers,
             const std::function<void(const QByteArray &)> &during = {},
             const std::atomic<bool> *cancel = nullptr)
    {
        FolderWalk walk;
        // Any nonzero result from open counts as a failure to open root.
        if (walk.open(root, false) != 0)
            qFatal("cannot open %s", root.constData());
        run(walk, workers, during, cancel);
    }

    void run(FolderWalk &walk, int workers,
             const std::function<void(const QByteArray &)> &during = {},
             const std::atomic<bool> *cancel = nullptr)
    {
        // The visitor may run on several worker threads at once, and all of them touch paths and
        // listings.
        std::mutex mutex;
        // Each entry's tag is its index in paths. Index 0 is root with an empty path, which
        // matches the tag 0 passed to run.
        std::vector<QByteArray> paths{QByteArray()};
        FolderWalkOptions options;
        options.workers = workers;
        options.cancel = cancel;
        finished = walk.run(
            0,
            [&](FolderWalk::Listing &listing) {
                std::lock_guard lock(mutex);
                // The path is copied, not referenced, because push_back below can reallocate paths
                // and leave a reference dangling.
                const QByteArray path = paths[listing.tag()];
                Listed &listed = listings[path];
                listed.readable = listing.isReadable();
                // Every entry is offered for entering whatever its kind; the walk decides which
                // ones it opens.
                for (const FolderWalk::Entry &entry : listing.entries()) {
                    const QByteArray name = listing.nameOf(entry).toByteArray();
                    listed.entries[name] = entry;
                    // Paths are joined with '/' except directly below root, so first-level paths
                    // have no leading slash.
                    paths.push_back(path.isEmpty() ? name : path + '/' + name);
                    listing.enter(entry, paths.size() - 1);
                }
                // during runs while the lock is still held, so with several workers no other
                // folder's listing is recorded while it runs.
                if (during)
                    during(path);
            },
            options);
    }

    // Returns true when any folder listed so far holds an entry of that name. The tests pass names
    // that exist only outside the walked tree.
    bool sawName(const QByteArray &name) const
    {
        for (const auto &[path, listed] : listings) {
            if (listed.entries.contains(name))
                return true;
        }
        return false;
    }
};

} // namespace

class tst_folderwalk : public QObject {
    Q_OBJECT

public:
    // QTest calls initMain once before it creates the application, so the mount namespace is
    // entered before any slot runs.
    static void initMain() { privateMounts = TestSupport::enterPrivateMountNamespace(); }

private slots:
    void listsAndEntersOnlyFolders_data();
    void listsAndEntersOnlyFolders();
    void listsAFolderLargerThanOneRead();
    void treeChangedUnderTheWalk_data();
    void treeChangedUnderTheWalk();
    void mountMadeAfterTheRootWasOpened_data();
    void mountMadeAfterTheRootWasOpened();
    void stopsWhenCancelled_data();
    void stopsWhenCancelled();
};

void tst_folderwalk::listsAndEntersOnlyFolders_data()
{
    QTest::addColumn<int>("workers");
    QTest::newRow("on the calling thread") << 1;
    QTest::newRow("four threads") << 4;
}

void tst_folderwalk::listsAndEntersOnlyFolders()
{
    QFETCH(int, workers);
    QTemporaryDir dir;
    const QByteArray root = QFile::encodeName(dir.path());
    const QByteArray tree = root + "/tree";
    makeRawFolder(tree);
    makeRawFile(tree + "/file", 10000);
    makeRawFolder(tree + "/sub");
    makeRawFile(tree + "/sub/inner", 70000);
    makeRawFile(tree + "/linked", 30000);
    if (::link((tree + "/linked").constData(), (tree + "/sub/linked again").constData()) != 0)
        QFAIL("cannot make a hard link");
    makeRawFolder(root + "/far");
    makeRawFile(root + "/far/canary", 100);
    // The tree holds two files, a subfolder with one file, a second hard-linked name for "linked"
    // inside sub, and a symbolic link to a folder outside the tree.
    makeRawLink(root + "/far", tree + "/to far");

    // The visitor asks to enter everything: only the real folder is.
    const Recorder walked(tree, workers);
    QVERIFY(walked.finished);
    // There are exactly two listings, root ("") and sub: the link to far is offered for entering
    // but never opened.
    QCOMPARE(walked.listings.size(), size_t(2));
    QVERIFY(walked.listings.contains("sub"));
    QVERIFY(!walked.sawName("canary"));

    // A symbolic link is expected as Kind::File, like any other entry that is not a real folder.
    const std::map<QByteArray, Kind> kinds{
        {"file", Kind::File},   {"sub", Kind::Folder},     {"linked", Kind::File},
        {"to far", Kind::File}, {"sub/inner", Kind::File}, {"sub/linked again", Kind::File}};
    qint64 linkedBytes = 0;
    for (const auto &[path, kind] : kinds) {
        const qsizetype slash = path.lastIndexOf('/');
        // A path without '/' belongs to root's listing (for example "file"), and "sub/inner"
        // belongs to "sub".
        const Listed &folder = walked.listings.at(slash < 0 ? QByteArray() : path.left(slash));
        QVERIFY(folder.readable);
        const FolderWalk::Entry &entry = folder.entries.at(path.mid(slash + 1));
        const Look look = lookAt(tree + '/' + path);
        QCOMPARE(entry.kind, kind);
        // The identity is the device and inode from lstat, so both names of the hard link carry
        // the same identity.
        QCOMPARE(entry.identity, look.identity);
        // The test does not fix which of the two names carries the bytes, so only their sum is
        // compared below.
        if (path.endsWith("linked") || path.endsWith("linked again"))
            linkedBytes += entry.bytes;
        else
            QCOMPARE(entry.bytes, look.bytes);
    }
    // Two names of one inode: counted at one of them only.
    QCOMPARE(linkedBytes, lookAt(tree + "/linked").bytes);
}

void tst_folderwalk::listsAFolderLargerThanOneRead()
{
    // Long names, so the folder takes several reads of the system's listing: every name of
    // every read is there.
    QTemporaryDir dir;
    const QByteArray root = QFile::encodeName(dir.path());
    std::set<QByteArray> made;
    for (int i = 0; i < 3000; ++i) {
        // Each name is its number, a dash and 150 letters, 152 to 155 bytes each, which comes to
        // roughly 460 KB of names in all.
        const QByteArray name = QByteArray::number(i) + '-' + QByteArray(150, 'n');
        makeRawFile(root + '/' + name);
        made.insert(name);
    }
    const Recorder walked(root, 1);
    QVERIFY(walked.finished);
    const Listed &listed = walked.listings.at("");
    QVERIFY(listed.readable);
    std::set<QByteArray> seen;
    for (const auto &[name, entry] : listed.entries)
        seen.insert(name);
    // The sets being equal also shows that no entries for "." or ".." are listed.
    QVERIFY(seen == made);
}

void tst_folderwalk::treeChangedUnderTheWalk_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<bool>("listed");
    QTest::newRow("the folder swapped for a link to a folder outside") << "folder to link" << false;
    QTest::newRow("the folder swapped for another folder") << "folder to folder" << false;
    QTest::newRow("its parent swapped for a link to a folder outside") << "parent to link" << true;
}

void tst_folderwalk::treeChangedUnderTheWalk()
{
    QFETCH(QString, change);
    QFETCH(bool, listed);
    QTemporaryDir dir;
    const QByteArray root = QFile::encodeName(dir.path());
    const QByteArray tree = root + "/tree";
    for (const char *folder : {"/tree", "/tree/a", "/tree/a/b", "/far", "/far/b"})
        makeRawFolder(root + folder);
    makeRawFile(tree + "/a/b/inside", 5000);
    makeRawFile(root + "/far/b/canary", 5000);

    // Once a has been listed, before b is opened.
    const auto swap = [&](const QByteArray &path) {
        // With one worker, b is opened only after a's visit has returned, so the change lands
        // between the listing of a and the opening of b.
        if (path != "a")
            return;
        bool done = false;
        // In the first case b is moved out and replaced by a symbolic link to far/b. In the
        // second, the real folder far/b is moved into b's place. In the third, a itself is moved
        // out and replaced by a link to far.
        if (change == "folder to link")
            done = ::rename((tree + "/a/b").constData(), (root + "/b moved").constData()) == 0 &&
                   ::symlink((root + "/far/b").constData(), (tree + "/a/b").constData()) == 0;
        else if (change == "folder to folder")
            done = ::rename((tree + "/a/b").constData(), (root + "/b moved").constData()) == 0 &&
                   ::rename((root + "/far/b").constData(), (tree + "/a/b").constData()) == 0;
        else
            done = ::rename((tree + "/a").constData(), (root + "/a moved").constData()) == 0 &&
                   ::symlink((root + "/far").constData(), (tree + "/a").constData()) == 0;
        // A change that failed halfway would leave the tree matching none of the cases, so the run
        // aborts.
        if (!done)
            qFatal("cannot change the tree: %s", strerror(errno));
    };
    const Recorder walked(tree, 1, swap);
    QVERIFY(walked.finished);
    // In every case the walk still hands over a listing for a/b; what differs is whether that
    // listing is readable.
    QVERIFY(walked.listings.contains("a/b"));
    const Listed &b = walked.listings.at("a/b");
    // Swapping b itself gives an unreadable, empty listing. Swapping only a leaves b reached
    // through the a that was listed, so its own "inside" is found.
    QCOMPARE(b.readable, listed);
    QCOMPARE(b.entries.contains("inside"), listed);
    // far/b's canary is never listed in any of the cases.
    QVERIFY(!walked.sawName("canary"));
}

void tst_folderwalk::mountMadeAfterTheRootWasOpened_data()
{
    QTest::addColumn<bool>("sourceInside");
    QTest::newRow("bind mount of a folder outside") << false;
    QTest::newRow("bind mount of a folder inside") << true;
}

void tst_folderwalk::mountMadeAfterTheRootWasOpened()
{
#if defined(Q_OS_LINUX) && defined(STATX_MNT_ID)
    QFETCH(bool, sourceInside);
    if (!privateMounts)
        QSKIP("mounting needs root and a mount namespace of the test's own");
    struct statx probe;
    // Asking for STATX_MNT_ID is not enough: the returned mask shows whether the kernel actually
    // filled it in.
    if (::statx(AT_FDCWD, "/", 0, STATX_MNT_ID, &probe) != 0 || !(probe.stx_mask & STATX_MNT_ID))
        QSKIP("this kernel does not give mount ids");
    QTemporaryDir dir;
    const QByteArray root = QFile::encodeName(dir.path());
    const QByteArray tree = root + "/tree";
    const QByteArray point = tree + "/point";
    for (const char *folder : {"/tree", "/tree/point", "/tree/inner", "/source"})
        makeRawFolder(root + folder);
    makeRawFile(tree + "/inner/real", 5000);
    makeRawFile(root + "/source/shown", 5000);

    // The mount table the walk read when it opened the root knows nothing of the mount; the
    // same file system gives the mount's root the same device as everything around it.
    FolderWalk walk;
    // The walk opens the root before the mount exists.
    QCOMPARE(walk.open(tree, false), 0);
    const QByteArray source = sourceInside ? tree + "/inner" : root + "/source";
    // MS_BIND shows source again at point; on the same file system this gives point no different
    // device.
    QCOMPARE(::mount(source.constData(), point.constData(), nullptr, MS_BIND, nullptr), 0);
    // MNT_DETACH unmounts lazily, and the guard runs on every return from the function, failed
    // checks included.
    const auto unmount = qScopeGuard([&] { ::umount2(point.constData(), MNT_DETACH); });

    // Default-constructed so that run can use the walk that was opened before the mount.
    Recorder walked;
    walked.run(walk, 1);
    QVERIFY(walked.finished);
    // point is still reported as a mount point with no bytes, and it is not entered.
    QCOMPARE(walked.listings.at("").entries.at("point").kind, Kind::MountPoint);
    QCOMPARE(walked.listings.at("").entries.at("point").bytes, 0);
    QVERIFY(!walked.listings.contains("point"));
    // None of source's files show through point; with an inside source, "real" is listed only
    // under "inner".
    QVERIFY(!walked.sawName("shown"));
    // The folder a bind mount shows again is an ordinary folder where it really is.
    QCOMPARE(walked.listings.at("").entries.at("inner").kind, Kind::Folder);
    QVERIFY(walked.listings.at("inner").entries.contains("real"));
#else
    // Without Linux and statx mount ids, this test is always skipped.
    QSKIP("mount ids are Linux's");
#endif
}

void tst_folderwalk::stopsWhenCancelled_data()
{
    QTest::addColumn<int>("workers");
    QTest::newRow("on the calling thread") << 1;
    QTest::newRow("four threads") << 4;
}

void tst_folderwalk::stopsWhenCancelled()
{
    QFETCH(int, workers);
    QTemporaryDir dir;
    const QByteArray root = QFile::encodeName(dir.path());
    // Makes fifty folders below root, so plenty remains to visit when cancel is set.
    for (int i = 0; i < 50; ++i)
        makeRawFolder(root + "/d" + QByteArray::number(i));
    // The walk receives this through options.cancel and reads it, while the visitor sets it.
    std::atomic<bool> cancel{false};
    // Set while the root is visited: nothing below it is visited.
    const Recorder walked(
        root, workers, [&](const QByteArray &) { cancel = true; }, &cancel);
    // A cancelled walk returns false from run.
    QVERIFY(!walked.finished);
    // Only root's listing exists: none of the fifty folders were visited, with either one worker
    // or four.
    QCOMPARE(walked.listings.size(), size_t(1));
}

QTEST_GUILESS_MAIN(tst_folderwalk)
#include "tst_folderwalk.moc"

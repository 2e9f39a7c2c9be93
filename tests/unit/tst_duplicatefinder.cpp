// The duplicate finder on small fixture trees: which files it puts together, and which it must
// not (same size or same edges but other bytes, names of one file, links, files too small or
// unreadable, other mounts), in the order of what they waste; and that a cancel stops it.
#include "duplicatefinder.h"
#include "testsupport.h"

#include <QScopeGuard>
#include <QTest>
#include <linux/capability.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

// Bytes that differ everywhere from another seed's (so only the seed decides what is alike).
QByteArray patterned(char seed, qint64 bytes)
{
    // Uninitialized storage is enough because the loop below writes every byte; a size of zero
    // gives an empty array.
    QByteArray data(bytes, Qt::Uninitialized);
    // The seed goes through uchar first, so a seed such as '\xff' mixes in as 255 rather than a
    // sign-extended value, and each seed starts its own sequence.
    quint32 state = 2166136261u ^ quint32(uchar(seed));
    for (qint64 i = 0; i < bytes; ++i) {
        // One step of a linear congruential sequence; quint32 arithmetic wraps modulo 2^32, so the
        // overflow is defined.
        state = state * 1664525u + 1013904223u;
        // Only the top eight bits of the state become the byte.
        data[i] = char(state >> 24);
    }
    return data;
}

// Builds one entry of a fixture under root. spec is "path=SEED:BYTES" (patterned content),
// "path=SEED:BYTES@OFFSET" (the same with the byte at OFFSET changed), "path=" (empty),
// "path->target" (a symbolic link) or "path=>existing" (another name of an existing file).
// Folders on the way are made.
void build(const QByteArray &root, const QString &spec)
{
    // Makes every folder on the way and ignores mkdir's result, so a folder made by an earlier
    // entry is fine; "b/c/z" makes root/b and root/b/c and gives root/b/c/z.
    const auto makeParents = [&](const QByteArray &relative) {
        const QList<QByteArray> parts = relative.split('/');
        QByteArray path = root;
        for (qsizetype i = 0; i + 1 < parts.size(); ++i) {
            path += '/' + parts[i];
            ::mkdir(path.constData(), 0755);
        }
        return root + '/' + relative;
    };
    const QByteArray text = spec.toUtf8();
    // "=>" has to be tried before the plain '=' form, which it also contains; arrow > 0 demands a
    // non-empty name before it.
    if (const qsizetype arrow = text.indexOf("=>"); arrow > 0) {
        const QByteArray path = makeParents(text.left(arrow));
        // The existing name is relative to root, so the file it names must come earlier in the
        // fixture list.
        QCOMPARE(::link((root + '/' + text.mid(arrow + 2)).constData(), path.constData()), 0);
        return;
    }
    if (const qsizetype arrow = text.indexOf("->"); arrow > 0) {
        // The link text is stored as given, so "to-a->a" holds "a" and resolves against the link's
        // own folder.
        TestSupport::makeRawLink(text.mid(arrow + 2), makeParents(text.left(arrow)));
        return;
    }
    const qsizetype equals = text.indexOf('=');
    // A failure here returns from build only; the caller checks QTest::currentTestFailed after
    // each entry.
    QVERIFY(equals > 0);
    const QByteArray path = makeParents(text.left(equals));
    const QByteArray content = text.mid(equals + 1);
    if (content.isEmpty()) {
        TestSupport::makeRawFile(path, QByteArray());
        return;
    }
    const qsizetype colon = content.indexOf(':');
    const qsizetype at = content.indexOf('@');
    // The size lies between ':' and '@', or runs to the end; for "A:50000@25000", colon is 1 and
    // at is 7, so mid(2, 5) gives "50000".
    const qint64 bytes = content.mid(colon + 1, at < 0 ? -1 : at - colon - 1).toLongLong();
    // The seed is the first character of the content, before the colon.
    QByteArray data = patterned(content[0], bytes);
    if (at >= 0) {
        const qint64 offset = content.mid(at + 1).toLongLong();
        // Flipping every bit makes sure the byte differs from the pattern, whatever it was.
        data[offset] = char(~data[offset]);
    }
    TestSupport::makeRawFile(path, data);
}

// The groups as "a|b|c", paths relative to root, in the finder's order.
QStringList describe(const DuplicateFinder &finder, const QByteArray &root)
{
    QStringList groups;
    for (const DuplicateFinder::Group &group : finder.groups()) {
        QStringList paths;
        for (const DuplicateFinder::File &file : group.files) {
            // A path outside root turns the whole answer into one marker entry, so the comparison
            // fails with a readable message.
            if (!file.path.startsWith(root + '/'))
                return {QStringLiteral("outside the root: ") + QString::fromUtf8(file.path)};
            paths << QString::fromUtf8(file.path.mid(root.size() + 1));
        }
        groups << paths.join(u'|');
    }
    return groups;
}

// Takes the power to read any file away from the calling thread (and the threads it starts)
// while it lives, so a file without read permission stays unreadable when the tests run as root.
class WithoutReadOverride {
public:
    WithoutReadOverride()
    {
        if (::geteuid() != 0)
            return;
        // Version 3 with pid 0 addresses the calling thread and uses two data words, hence the
        // arrays of two.
        __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
        // If capget fails nothing changes, m_lowered stays false and works() reports false for
        // root.
        if (::syscall(SYS_capget, &header, m_saved) != 0)
            return;
        __user_cap_data_struct lowered[2] = {m_saved[0], m_saved[1]};
        // Both capabilities are numbered below 32, so they sit in the first word; only the
        // effective set is cleared, which keeps them permitted so the destructor can raise them
        // again.
        lowered[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH));
        m_lowered = ::syscall(SYS_capset, &header, lowered) == 0;
    }
    ~WithoutReadOverride()
    {
        // Nothing was lowered, so there is nothing to put back.
        if (!m_lowered)
            return;
        __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
        ::syscall(SYS_capset, &header, m_saved);
    }
    // A process that is not root never had the override, so the class is not needed.
    bool works() const { return ::geteuid() != 0 || m_lowered; }

private:
    // Zeroed, and left so when capget fails.
    __user_cap_data_struct m_saved[2]{};
    bool m_lowered = false;
};

} // namespace

class TestDuplicateFinder : public QObject {
    Q_OBJECT

    static inline bool privateMounts = false;

public:
    // QTEST_GUILESS_MAIN calls initMain before the application object exists, while the process
    // still has one thread.
    static void initMain() { privateMounts = TestSupport::enterPrivateMountNamespace(); }

private slots:
    void groups_data();
    void groups();
    void reportsEachFileAsItIs();
    void skipsUnreadableFiles();
    void entersMountPointsOnlyWhenAsked();
    void cancelStops_data();
    void cancelStops();
    void missingRoot();
};

void TestDuplicateFinder::groups_data()
{
    QTest::addColumn<QStringList>("fixture");
    QTest::addColumn<qint64>("minimumBytes");
    QTest::addColumn<QStringList>("expected");

    // Within a group the paths come sorted, here a/x, then b/c/z, then b/y; b/lone has the same
    // size but another seed.
    QTest::newRow("equal content in several folders")
        << QStringList{"a/x=A:10000", "b/y=A:10000", "b/c/z=A:10000", "b/lone=B:10000"}
        << qint64(1024) << QStringList{"a/x|b/c/z|b/y"};
    QTest::newRow("same size, other content")
        << QStringList{"one=A:9000", "two=B:9000", "three=C:9000"} << qint64(1024) << QStringList{};
    // b's changed byte sits far from both ends, so only a read of the middle tells it apart from a
    // and c.
    QTest::newRow("same first and last blocks, other middle")
        << QStringList{"a=A:50000", "b=A:50000@25000", "c=A:50000"} << qint64(1024)
        << QStringList{"a|c"};
    QTest::newRow("only the first byte differs")
        << QStringList{"a=A:50000", "b=A:50000@0"} << qint64(1024) << QStringList{};
    QTest::newRow("only the last byte differs")
        << QStringList{"a=A:50000", "b=A:50000@49999"} << qint64(1024) << QStringList{};
    // Two sizes, each pair differing at its midpoint (4000 of 8000, 2500 of 5000), so neither size
    // gives a group.
    QTest::newRow("small files differ in the middle")
        << QStringList{"a=A:8000", "b=A:8000@4000", "c=A:5000", "d=A:5000@2500"} << qint64(1024)
        << QStringList{};
    // Three names of one inode are one file, so no group results.
    QTest::newRow("names of one file are not duplicates")
        << QStringList{"a=A:6000", "b=>a", "sub/c=>a"} << qint64(1024) << QStringList{};
    // The shared inode appears once, under b rather than x/a, next to the real copy c.
    QTest::newRow("names of one file count once among copies")
        << QStringList{"x/a=A:6000", "b=>x/a", "c=A:6000"} << qint64(1024) << QStringList{"b|c"};
    // Neither link is followed: a stays alone, and d's file is counted only under d/real.
    QTest::newRow("links not followed")
        << QStringList{"a=A:6000", "to-a->a", "d/real=B:6000", "e/copy=B:6000", "to-d->d"}
        << qint64(1024) << QStringList{"d/real|e/copy"};
    // The threshold includes its own value: the 1024-byte pair stays, the 100-byte pair and the
    // empty files go.
    QTest::newRow("empty and small files left out")
        << QStringList{"e1=", "e2=", "s1=A:100", "s2=A:100", "k1=B:1024", "k2=B:1024"}
        << qint64(1024) << QStringList{"k1|k2"};
    QTest::newRow("empty files left out at any threshold")
        << QStringList{"e1=", "e2=", "s1=A:1", "s2=A:1"} << qint64(0) << QStringList{"s1|s2"};
    QTest::newRow("a name with a newline") << QStringList{"new\nline=A:5000", "plain=A:5000"}
                                           << qint64(1024) << QStringList{"new\nline|plain"};
    // Order is by wasted bytes, size times copies minus one: d 12000×2=24000, b 20000×1=20000, a
    // 5000×2=10000, c 2000×1=2000.
    QTest::newRow("most wasted first")
        << QStringList{"a1=A:5000", "a2=A:5000", "a3=A:5000",  "b1=B:20000", "b2=B:20000",
                       "c1=C:2000", "c2=C:2000", "d1=D:12000", "d2=D:12000", "d3=D:12000"}
        << qint64(1024) << QStringList{"d1|d2|d3", "b1|b2", "a1|a2|a3", "c1|c2"};
    // Five files of one size split into two groups by content; c has no partner.
    QTest::newRow("groups of one size apart by content")
        << QStringList{"a1=A:70000", "b1=B:70000", "a2=A:70000", "b2=B:70000", "c=C:70000"}
        << qint64(1024) << QStringList{"a1|a2", "b1|b2"};
}

void TestDuplicateFinder::groups()
{
    QFETCH(QStringList, fixture);
    QFETCH(qint64, minimumBytes);
    QFETCH(QStringList, expected);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QByteArray root = QFile::encodeName(dir.path());
    for (const QString &entry : fixture) {
        build(root, entry);
        // build's own checks only leave build, so a failed entry has to stop the test here.
        if (QTest::currentTestFailed())
            return;
    }

    // One worker and four must give the same groups in the same order.
    for (const int workers : {1, 4}) {
        DuplicateFinder finder;
        DuplicateFinder::Options options;
        options.minimumBytes = minimumBytes;
        options.workers = workers;
        QVERIFY(finder.run(root, options));
        QCOMPARE(describe(finder, root), expected);
        QCOMPARE(finder.filesSkipped(), 0);
    }
}

void TestDuplicateFinder::reportsEachFileAsItIs()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QByteArray root = QFile::encodeName(dir.path());
    build(root, "a=A:12345");
    build(root, "b/c=A:12345");
    build(root, "b/d=B:3000");

    DuplicateFinder finder;
    QVERIFY(finder.run(root));
    QCOMPARE(finder.groups().size(), size_t(1));
    const DuplicateFinder::Group &group = finder.groups().front();
    // One group of two 12345-byte copies wastes 12345 × (2 − 1) = 12345.
    QCOMPARE(group.bytesPerFile, 12345);
    QCOMPARE(group.wastedBytes(), 12345);
    for (const DuplicateFinder::File &file : group.files) {
        struct stat st {};
        // Every reported field is checked against lstat of the file after the run.
        QCOMPARE(::lstat(file.path.constData(), &st), 0);
        QCOMPARE(file.bytes, qint64(st.st_size));
        QCOMPARE(file.inode, quint64(st.st_ino));
        QCOMPARE(file.device, quint64(st.st_dev));
        QCOMPARE(file.modified.seconds, int64_t(st.st_mtim.tv_sec));
        QCOMPARE(file.modified.nanoseconds, uint32_t(st.st_mtim.tv_nsec));
        QCOMPARE(file.changed.seconds, int64_t(st.st_ctim.tv_sec));
        QCOMPARE(file.changed.nanoseconds, uint32_t(st.st_ctim.tv_nsec));
    }
    // All three files count as seen, b/d included though it has no partner.
    QCOMPARE(finder.filesSeen(), 3);
    // Both copies at their edges and then whole; the odd one out of its size is never read.
    QVERIFY(finder.bytesHashed() >= 2 * 12345);
    // The upper bound leaves room for two 4096-byte edge reads per copy on top of the whole reads.
    QVERIFY(finder.bytesHashed() <= 2 * 12345 + 2 * 2 * 4096);
}

void TestDuplicateFinder::skipsUnreadableFiles()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QByteArray root = QFile::encodeName(dir.path());
    for (const char *entry :
         {"a=A:20000", "b=A:20000", "locked=A:20000", "other=B:20000", "other-locked=B:20000"})
        build(root, QString::fromUtf8(entry));
    // Mode 0 takes away read permission from everyone but a process that can override it.
    QCOMPARE(::chmod((root + "/locked").constData(), 0), 0);
    QCOMPARE(::chmod((root + "/other-locked").constData(), 0), 0);

    DuplicateFinder finder;
    {
        // The capabilities are dropped only for the run; leaving the block restores them, and a
        // QSKIP inside still runs the destructor.
        const WithoutReadOverride unprivileged;
        if (!unprivileged.works())
            QSKIP("cannot drop the power to read any file");
        QVERIFY(finder.run(root));
    }
    QCOMPARE(describe(finder, root), QStringList{"a|b"});
    // Both locked files are seen yet skipped, so "other" has no readable partner and stays out.
    QCOMPARE(finder.filesSkipped(), 2);
    QCOMPARE(finder.filesSeen(), 5);
}

void TestDuplicateFinder::entersMountPointsOnlyWhenAsked()
{
    if (!privateMounts)
        QSKIP("needs root to mount in a private namespace");
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QByteArray root = QFile::encodeName(dir.path());
    build(root, "here=A:7000");
    TestSupport::makeRawFolder(root + "/mnt");
    // The tmpfs lives only in the test's own mount namespace; the guard detaches it before the
    // temporary folder is removed.
    QCOMPARE(::mount("tmpfs", (root + "/mnt").constData(), "tmpfs", 0, nullptr), 0);
    const auto unmount = qScopeGuard([&] { ::umount2((root + "/mnt").constData(), MNT_DETACH); });
    build(root, "mnt/there=A:7000");
    build(root, "mnt/deeper/again=A:7000");

    for (const bool enter : {false, true}) {
        DuplicateFinder finder;
        DuplicateFinder::Options options;
        options.enterMountPoints = enter;
        QVERIFY(finder.run(root, options));
        // When the mount is not entered, "here" has no partner at all.
        QCOMPARE(describe(finder, root),
                 enter ? QStringList{"here|mnt/deeper/again|mnt/there"} : QStringList{});
    }
}

void TestDuplicateFinder::cancelStops_data()
{
    QTest::addColumn<bool>("beforeStart");
    QTest::newRow("before it starts") << true;
    QTest::newRow("while it reads") << false;
}

void TestDuplicateFinder::cancelStops()
{
    QFETCH(bool, beforeStart);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QByteArray root = QFile::encodeName(dir.path());
    // Pairs of large files alike at the edges, so every byte would have to be read.
    constexpr int pairs = 24;
    constexpr qint64 bytes = 1 << 20;
    const QByteArray content = patterned('A', bytes);
    for (int i = 0; i < pairs; ++i) {
        QByteArray data = content;
        // Only the middle byte tells one pair from another, and the two files of each pair are
        // equal.
        data[bytes / 2] = char(i);
        TestSupport::makeRawFile(root + "/one-" + QByteArray::number(i), data);
        TestSupport::makeRawFile(root + "/two-" + QByteArray::number(i), data);
    }

    DuplicateFinder finder;
    std::atomic<bool> cancel = beforeStart;
    DuplicateFinder::Options options;
    options.cancel = &cancel;
    options.workers = 2;
    // The heartbeat cancels as soon as any bytes have been hashed, so the run stops in the middle
    // of its reading.
    options.heartbeatInterval = 1;
    options.heartbeat = [&] {
        if (finder.bytesHashed() > 0)
            cancel = true;
    };
    const bool finished = finder.run(root, options);
    // On a busy machine the reading may end before the first heartbeat: nothing was left to stop.
    if (finished && !beforeStart)
        QSKIP("every file was read before the first heartbeat");
    QVERIFY(!finished);
    // A cancelled run reports no groups, not even partial ones.
    QVERIFY(finder.groups().empty());
    if (beforeStart)
        QCOMPARE(finder.bytesHashed(), 0);
    else
        QVERIFY2(finder.bytesHashed() < 2 * pairs * bytes,
                 qPrintable(QString::number(finder.bytesHashed())));
    // Files it did not get to are not counted as unreadable.
    QCOMPARE(finder.filesSkipped(), 0);
}

void TestDuplicateFinder::missingRoot()
{
    DuplicateFinder finder;
    QVERIFY(!finder.run("/nonexistent-quenvale-folder"));
    // The failure keeps the errno of the missing root.
    QCOMPARE(finder.error(), ENOENT);
    QVERIFY(finder.groups().empty());
}

QTEST_GUILESS_MAIN(TestDuplicateFinder)
#include "tst_duplicatefinder.moc"

// Moving to the Trash: what lands in files/ and info/ for every kind of entry and name, unique
// names, entries changed after they were listed, a Trash that is a link, mounts left in place,
// and the Trash at the top of another file system.
#include "mounttable.h"
#include "testsupport.h"
#include "trash.h"

#include <QDateTime>
#include <QTest>
#include <cctype>
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#if defined(Q_OS_LINUX)
#include <sched.h>
#include <sys/mount.h>
#endif

using namespace TestSupport;

namespace {

// Names are bytes: these are read without passing through text.
std::optional<struct stat> lstatOf(const QByteArray &path)
{
    // lstat describes a link itself rather than what it leads to, so a trashed link shows up as a
    // link here. A path that does not exist gives nullopt, which the cases use to check that an
    // entry is gone.
    struct stat info;
    if (::lstat(path.constData(), &info) != 0)
        return std::nullopt;
    return info;
}

// Device and inode together identify an entry. A rename within one file system keeps both, so an
// equal identity after the move shows that the listed entry itself was moved and not copied.
FileIdentity identityOf(const struct stat &info)
{
    return {quint64(info.st_dev), quint64(info.st_ino)};
}

QByteArray readRaw(const QByteArray &path)
{
    // An unreadable or missing file gives an empty array. A comparison against the expected
    // content then fails instead of the case stopping.
    QFile file(QFile::decodeName(path));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QByteArrayList namesIn(const QByteArray &folder)
{
    QByteArrayList names;
    // A folder that cannot be opened, such as a Trash never created, gives an empty list.
    // trashIsEmpty relies on this.
    DIR *dir = ::opendir(folder.constData());
    if (!dir)
        return names;
    while (const dirent *entry = ::readdir(dir)) {
        const QByteArray name(entry->d_name);
        if (name != "." && name != "..")
            names << name;
    }
    ::closedir(dir);
    // Sorted so that comparisons with literal lists do not depend on the order readdir returns.
    std::sort(names.begin(), names.end());
    return names;
}

// What a .trashinfo file says, read the way a file manager restoring it would.
struct TrashInfo {
    // This is the Path= value with its percent escapes undone, so it can be compared byte for byte
    // with the path that was moved.
    QByteArray path; // percent-decoded
    QDateTime deleted;
    // This stays false unless every check in readTrashInfo passes, including the length check on
    // the date.
    bool wellFormed = false;
};

TrashInfo readTrashInfo(const QByteArray &file)
{
    TrashInfo info;
    // A record that ends in a line break splits into four parts with an empty fourth: the header,
    // Path=, DeletionDate= and "". An extra line, or a missing final line break, leaves wellFormed
    // false.
    const QByteArrayList lines = readRaw(file).split('\n');
    if (lines.size() != 4 || lines.at(0) != "[Trash Info]" || !lines.at(1).startsWith("Path=") ||
        !lines.at(2).startsWith("DeletionDate=") || !lines.at(3).isEmpty())
        return info;
    // mid(5) drops "Path=".
    const QByteArray encoded = lines.at(1).mid(5);
    // Only the unreserved characters and '/' may stand as they are.
    for (const char c : encoded) {
        // Any raw space, line break or byte beyond ASCII makes the record ill formed. For example,
        // "100% done %41" must be written as "100%25%20done%20%2541", which decodes back to the
        // exact name.
        if (!(std::isalnum(uchar(c)) || QByteArray("-._~/%").contains(c)))
            return info;
    }
    info.path = QByteArray::fromPercentEncoding(encoded);
    // mid(13) drops "DeletionDate=".
    info.deleted = QDateTime::fromString(QString::fromLatin1(lines.at(2).mid(13)), Qt::ISODate);
    // The value must be exactly 19 characters, the length of a date and time to the second.
    // Qt::ISODate alone would also accept forms with a time zone or fractions of a second.
    info.wellFormed = info.deleted.isValid() && lines.at(2).size() == 13 + 19;
    return info;
}

// A sandboxed home whose Trash is inside it, and a work folder for the entries.
struct Sandbox {
    SandboxHome home;
    PlatformProfile profile = PlatformProfile::forLinux();
    // Members are initialised in declaration order. work and trash are built from home and
    // profile, so those two must stay declared above them.
    QByteArray work = QFile::encodeName(home.path()) + "/work";
    QByteArray trash = QFile::encodeName(profile.dataHome) + "/Trash";

    Sandbox()
    {
        profile.leftoverStyle = PlatformProfile::LeftoverStyle::Xdg;
        // The work folder is made here, so every case can place its entries in it at once.
        makeRawFolder(work);
    }
    Trash::Location trashLocation() const { return profile.trashLocation(); }
    // Nothing was moved: the Trash holds nothing (or does not exist).
    bool trashIsEmpty() const
    {
        // Both folders must be empty. A Trash that does not exist counts as empty because namesIn
        // gives an empty list for it.
        return namesIn(trash + "/files").isEmpty() && namesIn(trash + "/info").isEmpty();
    }
};

#if defined(Q_OS_LINUX)
// This process in a mount namespace of its own, its mounts private: what the tests mount stays
// out of sight of the system. An empty text when that worked, else why not.
QString enterPrivateMounts()
{
    // The function-local static runs the lambda once per process. After the first call the process
    // is already in its own namespace, and later cases reuse the stored answer.
    static const QString reason = [] {
        if (::geteuid() != 0)
            return QStringLiteral("mounting needs root");
        // CLONE_NEWNS gives this process its own copy of the mount table.
        if (::unshare(CLONE_NEWNS) != 0)
            return QStringLiteral("no mount namespace of our own: ") + qt_error_string(errno);
        // MS_REC | MS_PRIVATE on "/" stops mount events from spreading between this namespace and
        // the one it came from. Without it, the cases' mounts could still appear in the system's
        // namespace.
        if (::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
            return QStringLiteral("the mounts could not be made private: ") +
                   qt_error_string(errno);
        // An empty string means success, and callers skip only on a non-empty reason.
        return QString();
    }();
    return reason;
}

// The mounts a case made below root, undone before its temporary folders are cleaned away,
// wherever they are by then (a faulty move takes a mount along).
class Mounts {
public:
    explicit Mounts(const QByteArray &root) : m_root(root) {}
    ~Mounts()
    {
        // Mounts are undone in reverse order, because a later mount may sit on top of, or inside,
        // an earlier one. MNT_DETACH detaches even a busy mount.
        for (auto point = m_points.crbegin(); point != m_points.crend(); ++point)
            ::umount2(point->constData(), MNT_DETACH);
        // This second pass reads the mount table for anything still at or below the root. It
        // catches mounts whose path changed after they were made, which a pass over m_points alone
        // would miss.
        if (const auto table = MountTable::current()) {
            const QByteArrayList left = table->mountPointsAtOrBelow(m_root);
            for (auto point = left.crbegin(); point != left.crend(); ++point)
                ::umount2(point->constData(), MNT_DETACH);
        }
    }
    bool bind(const QByteArray &source, const QByteArray &target)
    {
        // MS_BIND makes the target show the source's tree. No file system type is needed for this.
        return add(::mount(source.constData(), target.constData(), nullptr, MS_BIND, nullptr),
                   target);
    }
    bool tmpfs(const QByteArray &target)
    {
        // tmpfs gives the target a file system, and so a device, of its own.
        return add(::mount("none", target.constData(), "tmpfs", 0, "mode=0755"), target);
    }

private:
    bool add(int result, const QByteArray &target)
    {
        // Only successful mounts are recorded. errno is left as mount set it, for the caller's
        // qt_error_string message.
        if (result != 0)
            return false;
        m_points << target;
        return true;
    }
    QByteArray m_root;
    QByteArrayList m_points;
};
#endif

} // namespace

class tst_trash : public QObject {
    Q_OBJECT

private slots:
    void movesEntries_data();
    void movesEntries();
    void givesEveryItemItsOwnName();
    void refusesAChangedEntry_data();
    void refusesAChangedEntry();
    void refusesATrashThatIsALink_data();
    void refusesATrashThatIsALink();
    void leavesMountsInPlace_data();
    void leavesMountsInPlace();
    void usesTheTrashOfAnotherFileSystem_data();
    void usesTheTrashOfAnotherFileSystem();
};

// Each row gives a raw byte name and the kind of entry to make: "file", "folder" or "link".
void tst_trash::movesEntries_data()
{
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<QString>("kind");
    QTest::newRow("file") << QByteArray("Krita.AppImage") << "file";
    QTest::newRow("folder") << QByteArray("krita") << "folder";
    QTest::newRow("link") << QByteArray("krita-cache") << "link";
    QTest::newRow("line break") << QByteArray("line\nbreak") << "file";
    // The percent signs must be escaped in the record, or "%41" would be read back as a different
    // byte.
    QTest::newRow("percent sign") << QByteArray("100% done %41") << "folder";
    QTest::newRow("not ASCII") << QByteArray("caf\xc3\xa9 \xe2\x9c\x93") << "file";
    QTest::newRow("not UTF-8") << QByteArray("\xff\xfe not UTF-8") << "file";
    // A name starting with "-" checks that the name is never taken for an option.
    QTest::newRow("looks like an option") << QByteArray("-rf") << "link";
}

void tst_trash::movesEntries()
{
    QFETCH(QByteArray, name);
    QFETCH(QString, kind);
    // moveToTrash takes a QString. A name that does not survive decodeName followed by encodeName
    // cannot be passed to it, so that row is skipped rather than failed. Whether "not UTF-8"
    // survives depends on the local 8-bit encoding.
    if (QFile::encodeName(QFile::decodeName(name)) != name)
        QSKIP("this name cannot be written as text, and paths come as text");
    Sandbox sandbox;
    // The link row points here. After the move, this folder and its file must still be exactly as
    // they were.
    const QByteArray outside = sandbox.work + "/outside";
    makeRawFolder(outside);
    makeRawFile(outside + "/keep.txt", "kept");
    const QByteArray path = sandbox.work + "/" + name;
    if (kind == "file") {
        makeRawFile(path, "the app");
    } else if (kind == "folder") {
        makeRawFolder(path);
        makeRawFile(path + "/settings.ini", "[General]");
    } else {
        makeRawLink(outside, path);
    }
    // The identity is taken before the move. moveToTrash compares it with what it finds, as
    // refusesAChangedEntry shows.
    const FileIdentity identity = Trash::identityOf(QFile::decodeName(path));
    QVERIFY(identity.isValid());

    const std::expected<QString, Error> moved =
        Trash::moveToTrash(QFile::decodeName(path), identity, sandbox.trashLocation());
    // error() is read only when there is no value, hence the conditional.
    QVERIFY2(moved, moved ? "" : qPrintable(moved.error().description));
    const QByteArray inTrash = sandbox.trash + "/files/" + name;
    // The Trash starts empty, so the entry keeps its own name in files/.
    QCOMPARE(QFile::encodeName(*moved), inTrash);
    QVERIFY(!lstatOf(path));
    const std::optional<struct stat> info = lstatOf(inTrash);
    QVERIFY(info);
    QCOMPARE(identityOf(*info), identity);
    if (kind == "folder")
        QCOMPARE(readRaw(inTrash + "/settings.ini"), QByteArray("[General]"));
    if (kind == "link") {
        // The link was moved as a link and was not followed. Its target folder keeps exactly one
        // file, with the same content.
        QVERIFY(S_ISLNK(info->st_mode));
        QCOMPARE(namesIn(outside), QByteArrayList{"keep.txt"});
        QCOMPARE(readRaw(outside + "/keep.txt"), QByteArray("kept"));
    }

    // The record a file manager restores from: the original path, byte for byte.
    const QByteArray infoFile = sandbox.trash + "/info/" + name + ".trashinfo";
    const TrashInfo record = readTrashInfo(infoFile);
    QVERIFY2(record.wellFormed, readRaw(infoFile).constData());
    QCOMPARE(record.path, path);
    // Masking with 07777 drops the file type bits. The record must be readable by its owner only.
    QCOMPARE(lstatOf(infoFile)->st_mode & 07777, mode_t(0600));
    for (const char *folder : {"", "/files", "/info"})
        QCOMPARE(lstatOf(sandbox.trash + folder)->st_mode & 07777, mode_t(0700));
}

void tst_trash::givesEveryItemItsOwnName()
{
    Sandbox sandbox;
    // A file left in files/ without its record still holds its name.
    makeRawFolder(sandbox.trash, 0700);
    makeRawFolder(sandbox.trash + "/files", 0700);
    makeRawFile(sandbox.trash + "/files/notes.txt.2", "orphan");

    QByteArrayList sources;
    // Three folders, a, b and c, each hold a notes.txt whose content is the folder's letter. This
    // lets each trashed copy be traced to its source.
    for (const char *folder : {"a", "b", "c"}) {
        makeRawFolder(sandbox.work + "/" + folder);
        sources << sandbox.work + "/" + folder + "/notes.txt";
        makeRawFile(sources.last(), QByteArray(folder));
    }
    // The first move takes the plain name. Numbering starts at .2, which is taken by the orphan,
    // so the second move gets .3 and the third .4.
    const QByteArrayList expected = {"notes.txt", "notes.txt.3", "notes.txt.4"};
    for (qsizetype i = 0; i < sources.size(); ++i) {
        const QString source = QFile::decodeName(sources.at(i));
        const auto moved =
            Trash::moveToTrash(source, Trash::identityOf(source), sandbox.trashLocation());
        QVERIFY2(moved, moved ? "" : qPrintable(moved.error().description));
        QCOMPARE(QFile::encodeName(*moved), sandbox.trash + "/files/" + expected.at(i));
        // mid(i, 1) picks the letter of source i. For example, i = 1 expects "b" at notes.txt.3.
        QCOMPARE(readRaw(QFile::encodeName(*moved)), QByteArray("abc").mid(i, 1));
        QCOMPARE(readTrashInfo(sandbox.trash + "/info/" + expected.at(i) + ".trashinfo").path,
                 sources.at(i));
    }
    // The orphan keeps its content, and no record is invented for it.
    QCOMPARE(readRaw(sandbox.trash + "/files/notes.txt.2"), QByteArray("orphan"));
    QVERIFY(!lstatOf(sandbox.trash + "/info/notes.txt.2.trashinfo"));
}

void tst_trash::refusesAChangedEntry_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("reason");
    const QString changed =
        QStringLiteral("it was changed since the list was made and was left as it is");
    // Every replacement row expects ESTALE. Only the "gone" row expects ENOENT, with its own
    // reason.
    QTest::newRow("replaced by another file") << "file" << ESTALE << changed;
    QTest::newRow("replaced by a link") << "link" << ESTALE << changed;
    QTest::newRow("its folder swapped for a link") << "folder" << ESTALE << changed;
    QTest::newRow("gone") << "gone" << ENOENT << QStringLiteral("it no longer exists");
}

void tst_trash::refusesAChangedEntry()
{
    QFETCH(QString, change);
    QFETCH(int, code);
    QFETCH(QString, reason);
    Sandbox sandbox;
    const QByteArray folder = sandbox.work + "/Applications";
    const QByteArray other = sandbox.work + "/Other";
    makeRawFolder(folder);
    makeRawFolder(other);
    makeRawFile(other + "/Krita.AppImage", "someone else's");
    const QByteArray path = folder + "/Krita.AppImage";
    makeRawFile(path, "listed");
    const FileIdentity listed = Trash::identityOf(QFile::decodeName(path));

    // A replacement is made before the listed file goes, or it could get the freed inode number.
    QByteArray stays; // what must still be at path afterwards
    const QByteArray replacement = sandbox.work + "/replacement";
    if (change == "file") {
        makeRawFile(replacement, "new");
        // rename swaps the new file in over path in one step. The path now leads to a different
        // inode from the one that was listed.
        QCOMPARE(::rename(replacement.constData(), path.constData()), 0);
        stays = "new";
    } else if (change == "link") {
        // The link leads to the other folder's file. Since readRaw follows links, the "stays"
        // value is that file's content.
        makeRawLink(other + "/Krita.AppImage", replacement);
        QCOMPARE(::rename(replacement.constData(), path.constData()), 0);
        stays = "someone else's";
    } else if (change == "folder") {
        // This time the parent folder is moved aside and a link to Other takes its name. path now
        // resolves to Other/Krita.AppImage, while the listed file sits on in Applications.old.
        QCOMPARE(::rename(folder.constData(), (folder + ".old").constData()), 0);
        makeRawLink(other, folder);
        stays = "someone else's";
    } else {
        QCOMPARE(::unlink(path.constData()), 0);
    }

    // listed is now stale in every row, so the move must refuse without touching anything.
    const auto moved = Trash::moveToTrash(QFile::decodeName(path), listed, sandbox.trashLocation());
    QVERIFY(!moved);
    QCOMPARE(moved.error().domain, QStringLiteral("Trash"));
    QCOMPARE(moved.error().code, code);
    QCOMPARE(moved.error().description,
             QStringLiteral("“Krita.AppImage” couldn't be moved to the Trash: ") + reason);
    QVERIFY(sandbox.trashIsEmpty());
    // For the "gone" row, stays is empty, and readRaw of a missing file is empty too.
    QCOMPARE(readRaw(path), stays);
    QCOMPARE(readRaw(other + "/Krita.AppImage"), QByteArray("someone else's"));
    if (change == "folder")
        QCOMPARE(readRaw(folder + ".old/Krita.AppImage"), QByteArray("listed"));
}

void tst_trash::refusesATrashThatIsALink_data()
{
    // The path is relative to dataHome, the folder that holds the Trash.
    QTest::addColumn<QByteArray>("link"); // below the home Trash's parent
    QTest::addColumn<QString>("reason");
    QTest::newRow("the Trash") << QByteArray("Trash") << "the Trash folder is a symbolic link";
    QTest::newRow("its files folder")
        << QByteArray("Trash/files") << "the Trash's files folder is a symbolic link";
    QTest::newRow("its info folder")
        << QByteArray("Trash/info") << "the Trash's info folder is a symbolic link";
}

void tst_trash::refusesATrashThatIsALink()
{
    QFETCH(QByteArray, link);
    QFETCH(QString, reason);
    Sandbox sandbox;
    const QByteArray elsewhere = sandbox.work + "/elsewhere";
    makeRawFolder(elsewhere);
    // For the files/ and info/ rows, a real 0700 Trash is made first, so that only the inner
    // folder is a link.
    if (link != "Trash")
        makeRawFolder(sandbox.trash, 0700);
    // The link leads to elsewhere, which must stay empty. Anything written through the link would
    // appear there.
    makeRawLink(elsewhere, QFile::encodeName(sandbox.profile.dataHome) + "/" + link);
    const QByteArray path = sandbox.work + "/Krita.AppImage";
    makeRawFile(path);

    const auto moved =
        Trash::moveToTrash(QFile::decodeName(path), Trash::identityOf(QFile::decodeName(path)),
                           sandbox.trashLocation());
    QVERIFY(!moved);
    QCOMPARE(moved.error().description,
             QStringLiteral("“Krita.AppImage” couldn't be moved to the Trash: ") + reason);
    // The refusal leaves the source in place.
    QVERIFY(lstatOf(path));
    QCOMPARE(namesIn(elsewhere), QByteArrayList());
}

void tst_trash::leavesMountsInPlace_data()
{
    QTest::addColumn<QByteArray>("moved"); // below the app folder; empty for the folder itself
    QTest::addColumn<QString>("reason");
    QTest::newRow("a folder holding a mount")
        << QByteArray() << "it holds a mounted folder and was left as it is";
    QTest::newRow("the mount point")
        << QByteArray("/Data") << "it is a mounted folder and was left as it is";
}

void tst_trash::leavesMountsInPlace()
{
#if !defined(Q_OS_LINUX)
    QSKIP("the mounts are made in a Linux mount namespace");
#else
    QFETCH(QByteArray, moved);
    QFETCH(QString, reason);
    if (const QString why = enterPrivateMounts(); !why.isEmpty())
        QSKIP(qPrintable(why));
    Sandbox sandbox;
    const QByteArray shared = sandbox.work + "/Shared";
    const QByteArray app = sandbox.work + "/App";
    makeRawFolder(shared);
    makeRawFile(shared + "/canary", "shared data");
    makeRawFolder(app);
    makeRawFolder(app + "/Data");
    makeRawFile(app + "/settings");
    // The root is the sandbox home, so the destructor's table sweep reaches any mount below it,
    // wherever a faulty move took it.
    Mounts mounts(QFile::encodeName(sandbox.home.path()));
    // Binding Shared onto App/Data turns Data into a mount point inside App.
    if (!mounts.bind(shared, app + "/Data"))
        QSKIP(qPrintable("bind mounts cannot be made here: " + qt_error_string(errno)));

    const QString path = QFile::decodeName(app + moved);
    const auto result = Trash::moveToTrash(path, Trash::identityOf(path), sandbox.trashLocation());
    QVERIFY(!result);
    // Both rows refuse with EBUSY, and only the reason text differs.
    QCOMPARE(result.error().code, EBUSY);
    QCOMPARE(result.error().description,
             "“" + QFileInfo(path).fileName() + "” couldn't be moved to the Trash: " + reason);
    QVERIFY(sandbox.trashIsEmpty());
    // The bind is still in place, because the canary is still seen through App/Data.
    QCOMPARE(readRaw(app + "/Data/canary"), QByteArray("shared data"));
    QCOMPARE(readRaw(shared + "/canary"), QByteArray("shared data"));
    // The refusal comes before anything of the app is moved.
    QVERIFY(lstatOf(app + "/settings"));
#endif
}

void tst_trash::usesTheTrashOfAnotherFileSystem_data()
{
    QTest::addColumn<QString>("setup");
    // This path is relative to the mount. An empty value means the move must be refused.
    QTest::addColumn<QByteArray>("trash"); // below the mount; empty when refused
    const QByteArray user = QByteArray::number(::getuid());
    // With no shared .Trash at the top, a per-user .Trash-<uid> is used.
    QTest::newRow("the user's own") << "none"
                                    << ".Trash-" + user;
    QTest::newRow("the shared one, sticky") << "sticky"
                                            << ".Trash/" + user;
    // A shared .Trash that is not sticky is passed over for the per-user folder.
    QTest::newRow("a shared one that is not sticky") << "not sticky"
                                                     << ".Trash-" + user;
    QTest::newRow("a shared one that is a link") << "shared link"
                                                 << ".Trash-" + user;
    // A per-user folder that is a link is not passed over. The move is refused instead.
    QTest::newRow("the user's own is a link") << "own link" << QByteArray();
}

void tst_trash::usesTheTrashOfAnotherFileSystem()
{
#if !defined(Q_OS_LINUX)
    QSKIP("the mounts are made in a Linux mount namespace");
#else
    QFETCH(QString, setup);
    QFETCH(QByteArray, trash);
    if (const QString why = enterPrivateMounts(); !why.isEmpty())
        QSKIP(qPrintable(why));
    Sandbox sandbox;
    const QByteArray disk = sandbox.work + "/Disk";
    const QByteArray elsewhere = sandbox.work + "/elsewhere";
    makeRawFolder(disk);
    makeRawFolder(elsewhere);
    Mounts mounts(QFile::encodeName(sandbox.home.path()));
    // tmpfs gives Disk a device different from the home's, so the entry cannot go to the home
    // Trash.
    if (!mounts.tmpfs(disk))
        QSKIP(qPrintable("a file system cannot be mounted here: " + qt_error_string(errno)));
    const QByteArray user = QByteArray::number(::getuid());
    if (setup == "sticky") {
        makeRawFolder(disk + "/.Trash", 01777);
        // chmod sets exactly 01777, whatever the umask took away when the folder was made.
        QCOMPARE(::chmod((disk + "/.Trash").constData(), 01777), 0);
    } else if (setup == "not sticky") {
        makeRawFolder(disk + "/.Trash", 0777);
    } else if (setup == "shared link") {
        // The link's target is sticky and world-writable. Being a link is the only way it differs
        // from the sticky row.
        QCOMPARE(::chmod(elsewhere.constData(), 01777), 0);
        makeRawLink(elsewhere, disk + "/.Trash");
    } else if (setup == "own link") {
        // The per-user Trash name is a link leading to elsewhere.
        makeRawLink(elsewhere, disk + "/.Trash-" + user);
    }
    makeRawFolder(disk + "/Apps");
    const QByteArray path = disk + "/Apps/Tool.AppImage";
    makeRawFile(path, "tool");

    const QString text = QFile::decodeName(path);
    const auto moved = Trash::moveToTrash(text, Trash::identityOf(text), sandbox.trashLocation());
    // In every row, the home Trash stays empty and nothing is written through a link into
    // elsewhere.
    QVERIFY(sandbox.trashIsEmpty());
    QCOMPARE(namesIn(elsewhere), QByteArrayList());
    if (trash.isEmpty()) {
        QVERIFY(!moved);
        QCOMPARE(moved.error().description,
                 QStringLiteral("“Tool.AppImage” couldn't be moved to the Trash: the Trash folder "
                                "on its disk is a symbolic link"));
        QCOMPARE(readRaw(path), QByteArray("tool"));
        return;
    }
    QVERIFY2(moved, moved ? "" : qPrintable(moved.error().description));
    // top is the Trash chosen on the mounted disk.
    const QByteArray top = disk + "/" + trash;
    QCOMPARE(QFile::encodeName(*moved), top + "/files/Tool.AppImage");
    QCOMPARE(readRaw(QFile::encodeName(*moved)), QByteArray("tool"));
    // On another file system the record's path is relative to its top.
    QCOMPARE(readTrashInfo(top + "/info/Tool.AppImage.trashinfo").path,
             QByteArray("Apps/Tool.AppImage"));
    // A Trash made, or used, on the disk must be private to its owner.
    QCOMPARE(lstatOf(top)->st_mode & 07777, mode_t(0700));
#endif
}

QTEST_GUILESS_MAIN(tst_trash)
#include "tst_trash.moc"

// Tests for the Space tab's view-model on a fixture home: scanning, walking the map, the largest
// files, what Clean would free and in which category, choosing the folder in the dialog, and
// moving entries to the sandbox's Trash without a rescan, the map following them there.
#include "spaceviewmodel.h"

#include "bytecountformatter.h"
#include "spacecleantargets.h"
#include "testsupport.h"
#include "trashplacement.h"
#include "workspace.h"

#include <QClipboard>
#include <QDir>
#include <QFileDialog>
#include <QGuiApplication>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <QWindow>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

using TestSupport::makeFile;

namespace {

// Set once in initMain, before any test runs; each test that mounts a tmpfs or makes a bind mount
// skips itself when this is false.
bool privateMounts = false;

// Collects one key from each row's map as a string, in row order; a row without the key gives an
// empty string, so the list always has as many entries as there are rows.
QStringList valuesOf(const QVariantList &rows, const char *key)
{
    QStringList values;
    for (const QVariant &row : rows)
        values << row.toMap().value(QLatin1String(key)).toString();
    return values;
}

// Returns the first row whose "name" matches, or an empty map when none does, so a lookup such as
// ["kind"] on a missing row gives an empty value and the comparison after it fails.
QVariantMap rowNamed(const QVariantList &rows, const QString &name)
{
    for (const QVariant &row : rows) {
        if (row.toMap().value(QStringLiteral("name")).toString() == name)
            return row.toMap();
    }
    return {};
}

} // namespace

// Each test runs against a fresh sandbox home made in init, with the platform profile pointed at
// it, and scans it through the scanned helper.
class SpaceViewModelTest : public QObject {
    Q_OBJECT

public:
    // QTEST_MAIN calls this before the application object exists, so the namespace is entered once
    // for the whole run.
    static void initMain()
    {
        // Bind mounts need root and a mount namespace of the test's own.
        privateMounts = TestSupport::enterPrivateMountNamespace();
    }

private slots:
    // Runs before every test function and every data row, so each one starts from the same six
    // files.
    void init();
    void cleanup();

    void scanShowsTheFoldersAsTiles();
    void zoomAndBreadcrumbsWalkTheTree();
    void cacheFolderIsMarkedCleanable();
    void cleanCategories_data();
    void cleanCategories();
    void kinds_data();
    void kinds();
    void trashingAFileMovesItToTheTrashInTheMap();
    void trashPlacesTheEntry_data();
    void trashPlacesTheEntry();
    void trashPlacement_data();
    void trashPlacement();
    void changesSinceTheScan_data();
    void changesSinceTheScan();
    void revealAndCopyPath();
    void aMissingFolderFailsTheScan();
    void folderDialogScansThePickedFolder_data();
    void folderDialogScansThePickedFolder();

private:
    // Scans folder (the sandbox home when empty) and waits for the result.
    void scanned(SpaceViewModel &model, const QString &folder = {});
    // Looks an entry up by its display name in the scanned tree; -1 when there is no tree or no
    // such entry.
    int indexNamed(const SpaceViewModel &model, const QString &name) const;

    // Made anew in init and destroyed in cleanup after the profile override is cleared.
    std::unique_ptr<TestSupport::SandboxHome> m_home;
};

void SpaceViewModelTest::init()
{
    m_home = std::make_unique<TestSupport::SandboxHome>();
    const QString home = m_home->path();
    // Set before the files are made so that any model built in a test takes the sandbox as the
    // home, for example as its default root path.
    PlatformProfile::setOverride(TestSupport::fixtureProfile(home));
    // Six files, 803,000 bytes in all: Videos holds 520,000, .cache 200,000, Projects 80,000 and
    // notes.txt 3,000, so Videos is the largest child of the home.
    makeFile(home + "/Videos/movie.mkv", 400'000);
    makeFile(home + "/Videos/clip.mp4", 120'000);
    makeFile(home + "/Projects/app/main.cpp", 20'000);
    // node_modules inside Projects/app is the folder the tests expect to be shown as a cache.
    makeFile(home + "/Projects/app/node_modules/lib.js", 60'000);
    // The only file under .cache, which the tests expect to be cleanable.
    makeFile(home + "/.cache/thumbs/big.bin", 200'000);
    makeFile(home + "/notes.txt", 3'000);
}

void SpaceViewModelTest::cleanup()
{
    // The override is dropped first so that nothing after this still points at the home that is
    // about to be removed.
    PlatformProfile::setOverride(std::nullopt);
    m_home.reset();
}

void SpaceViewModelTest::scanned(SpaceViewModel &model, const QString &folder)
{
    // An empty folder means the sandbox home itself.
    model.setRootPath(folder.isEmpty() ? m_home->path() : folder);
    // The map size is set before the scan so the tiles are laid out in an 800 by 500 area.
    model.setMapSize(800, 500);
    // The spy exists before scan() is called so that an early scanEnded is not missed.
    QSignalSpy ended(&model, &SpaceViewModel::scanEnded);
    model.scan();
    // The scan runs in the background: right after scan() returns the model already reports that
    // it is scanning.
    QVERIFY(model.isScanning());
    // A failed check here marks the test as failed and returns from this helper only; the caller
    // then goes on with whatever the model holds.
    QVERIFY(ended.wait(60'000));
    QVERIFY(!model.isScanning());
}

int SpaceViewModelTest::indexNamed(const SpaceViewModel &model, const QString &name) const
{
    const SpaceTree *tree = model.tree();
    // The null check gives -1 when no scan produced a tree, and removed entries are passed over so
    // an entry that has left the map is not found.
    for (qsizetype i = 0; tree && i < tree->size(); ++i) {
        if (!tree->isRemoved(SpaceTree::Index(i)) &&
            tree->displayNameOf(SpaceTree::Index(i)) == name)
            return int(i);
    }
    return -1;
}

void SpaceViewModelTest::scanShowsTheFoldersAsTiles()
{
    SpaceViewModel model;
    // Before any scan the root path defaults to the sandbox home that the profile override names.
    QCOMPARE(model.rootPath(), m_home->path());
    // Made before the scan so that every progress update during it is counted.
    QSignalSpy progress(&model, &SpaceViewModel::progressTextChanged);
    scanned(model);

    QVERIFY(model.hasTree());
    QVERIFY(model.errorMessage().isEmpty());
    // The counts went from zero to the final ones.
    QVERIFY(progress.count() >= 2);
    // The fixture holds exactly six files, all of which the progress text must count.
    QVERIFY2(model.progressText().contains(QStringLiteral("6 files")),
             qPrintable(model.progressText()));
    QCOMPARE(model.currentPath(), m_home->path());

    const QVariantList tiles = model.tiles();
    const QStringList names = valuesOf(tiles, "name");
    for (const char *name : {"Videos", "Projects", ".cache", "notes.txt"})
        QVERIFY2(names.contains(QLatin1String(name)), qPrintable(names.join(',')));
    // Tiles stay inside the map and the largest child takes the most room.
    double largestArea = 0;
    QString largestName;
    for (const QVariant &entry : tiles) {
        const QVariantMap tile = entry.toMap();
        const double x = tile["x"].toDouble(), y = tile["y"].toDouble();
        const double w = tile["w"].toDouble(), h = tile["h"].toDouble();
        // The small margin above 800 and 500 allows for rounding in the layout's floating-point
        // sums.
        QVERIFY(x >= 0 && y >= 0 && x + w <= 800.001 && y + h <= 500.001);
        if (w * h > largestArea) {
            largestArea = w * h;
            largestName = tile["name"].toString();
        }
    }
    // Videos at 520,000 bytes outweighs .cache at 200,000, so its tile must have the largest area.
    QCOMPARE(largestName, QStringLiteral("Videos"));
    QCOMPARE(rowNamed(tiles, "Videos")["kind"].toString(), QStringLiteral("folder"));
    QVERIFY(rowNamed(tiles, "Videos")["zoomable"].toBool());
    // A file's tile cannot be zoomed into, unlike a folder's.
    QVERIFY(!rowNamed(tiles, "notes.txt")["zoomable"].toBool());

    // The largest files of the whole tree, largest first.
    const QStringList largest = valuesOf(model.largest(), "name");
    // The list covers files at any depth: movie.mkv at 400,000, big.bin at 200,000 and clip.mp4 at
    // 120,000, although none of them is a direct child of the home.
    QCOMPARE(largest.mid(0, 3), (QStringList{"movie.mkv", "big.bin", "clip.mp4"}));

    // A new map size lays the same children out anew.
    QSignalSpy relaid(&model, &SpaceViewModel::tilesChanged);
    model.setMapSize(300, 600);
    QCOMPARE(relaid.count(), 1);
    QCOMPARE(valuesOf(model.tiles(), "name").size(), names.size());
}

void SpaceViewModelTest::zoomAndBreadcrumbsWalkTheTree()
{
    SpaceViewModel model;
    scanned(model);
    // Indices are taken once after the scan; they stay valid because the tree is not scanned again
    // during the test.
    const int videos = indexNamed(model, "Videos");
    const int projects = indexNamed(model, "Projects");
    const int app = indexNamed(model, "app");

    model.zoomInto(videos);
    QCOMPARE(model.currentPath(), m_home->path() + "/Videos");
    // Tiles and largest files both come out largest first, 400,000 before 120,000.
    QCOMPARE(valuesOf(model.tiles(), "name"), (QStringList{"movie.mkv", "clip.mp4"}));
    QCOMPARE(valuesOf(model.largest(), "name"), (QStringList{"movie.mkv", "clip.mp4"}));
    // The home is shown as "~" at the start of the crumbs.
    QCOMPARE(valuesOf(model.breadcrumbs(), "name"), (QStringList{"~", "Videos"}));
    QVERIFY(model.canGoUp());

    // A file is no folder to show.
    model.zoomInto(indexNamed(model, "movie.mkv"));
    QCOMPARE(model.currentPath(), m_home->path() + "/Videos");

    // Going up from Videos returns to the home, where there is nowhere further up to go.
    model.up();
    QCOMPARE(model.currentPath(), m_home->path());
    QVERIFY(!model.canGoUp());

    model.zoomInto(projects);
    model.zoomInto(app);
    QCOMPARE(valuesOf(model.breadcrumbs(), "name"), (QStringList{"~", "Projects", "app"}));
    // Inside app, the node_modules folder is given the kind "cache", not "folder".
    QCOMPARE(rowNamed(model.tiles(), "node_modules")["kind"].toString(), QStringLiteral("cache"));
    // A crumb leads back to its folder.
    const QVariantList crumbs = model.breadcrumbs();
    // The crumb at position 1 is Projects; the one at 0 is the home.
    model.zoomTo(crumbs.at(1).toMap()["index"].toInt());
    QCOMPARE(model.currentPath(), m_home->path() + "/Projects");
    model.zoomTo(crumbs.at(0).toMap()["index"].toInt());
    QCOMPARE(model.currentPath(), m_home->path());

    // Hovering names the entry and its size; leaving clears it.
    model.hover(videos);
    // The hovered text starts with the path written with "~" for the home, then a middle dot, then
    // the size.
    QVERIFY2(model.hovered().startsWith("~/Videos · "), qPrintable(model.hovered()));
    // -1 stands for no entry.
    model.hover(-1);
    QVERIFY(model.hovered().isEmpty());
}

void SpaceViewModelTest::cacheFolderIsMarkedCleanable()
{
    SpaceViewModel model;
    scanned(model);
    // The flag is set on a cache folder as a whole and on a single file inside one, both in the
    // tiles and in the largest files.
    QVERIFY(rowNamed(model.tiles(), ".cache")["cleanable"].toBool());
    QVERIFY(!rowNamed(model.tiles(), "Videos")["cleanable"].toBool());
    QVERIFY(rowNamed(model.largest(), "big.bin")["cleanable"].toBool());
    QVERIFY(!rowNamed(model.largest(), "movie.mkv")["cleanable"].toBool());
}

// Works on paths as strings only, so none of these need exist; an empty category means the path is
// not offered for cleaning.
void SpaceViewModelTest::cleanCategories_data()
{
    QTest::addColumn<bool>("mac");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("category");

    // The rows show that a more specific folder inside the cache gets its own category, that some
    // folders inside it are kept, that a name merely starting with ".cache" does not count, that
    // only the Trash as a whole or entries in its files folder count as trash, and that the macOS
    // profile does not use the XDG cache.
    QTest::newRow("linux cache") << false << "/h/.cache"
                                 << "user-cache";
    QTest::newRow("linux inside cache") << false << "/h/.cache/spotify/data"
                                        << "user-cache";
    QTest::newRow("linux pip has its own") << false << "/h/.cache/pip/x.whl"
                                           << "dev-pip";
    QTest::newRow("linux thumbnails") << false << "/h/.cache/thumbnails/large"
                                      << "thumbnails";
    QTest::newRow("linux document portal is kept") << false << "/h/.cache/doc/x"
                                                   << "";
    QTest::newRow("linux firefox cache") << false << "/h/.cache/mozilla/firefox/p.default/cache2/x"
                                         << "browser-firefox";
    QTest::newRow("linux firefox profile is kept") << false << "/h/.cache/mozilla/firefox/p.default"
                                                   << "";
    QTest::newRow("linux look-alike name") << false << "/h/.cachedir"
                                           << "";
    QTest::newRow("linux trash entry") << false << "/h/.local/share/Trash/files/a"
                                       << "trash";
    QTest::newRow("linux trash as a whole") << false << "/h/.local/share/Trash"
                                            << "trash";
    QTest::newRow("linux trash's other folders") << false << "/h/.local/share/Trash/expunged"
                                                 << "";
    QTest::newRow("linux data folder") << false << "/h/.local/share"
                                       << "";
    QTest::newRow("linux npm cache") << false << "/h/.npm/_cacache/index"
                                     << "dev-npm";
    QTest::newRow("linux npm itself") << false << "/h/.npm"
                                      << "";
    QTest::newRow("linux cargo registry cache") << false << "/h/.cargo/registry/cache/x"
                                                << "dev-cargo";
    QTest::newRow("linux cargo sources") << false << "/h/.cargo/registry/src/x"
                                         << "";
    QTest::newRow("linux logs are picked by age") << false << "/h/.local/state/app/x.log"
                                                  << "";
    QTest::newRow("linux home") << false << "/h"
                                << "";
    QTest::newRow("mac caches") << true << "/h/Library/Caches/com.app"
                                << "user-cache";
    QTest::newRow("mac safari") << true << "/h/Library/Caches/com.apple.Safari/x"
                                << "browser-safari";
    QTest::newRow("mac logs") << true << "/h/Library/Logs"
                              << "user-logs";
    QTest::newRow("mac derived data") << true << "/h/Library/Developer/Xcode/DerivedData/p"
                                      << "dev-xcode";
    QTest::newRow("mac trash") << true << "/h/.Trash/old.zip"
                               << "trash";
    QTest::newRow("mac library") << true << "/h/Library"
                                 << "";
    QTest::newRow("mac xdg cache is not cleaned there") << true << "/h/.cache/x"
                                                        << "";
}

void SpaceViewModelTest::cleanCategories()
{
    QFETCH(bool, mac);
    QFETCH(QString, path);
    QFETCH(QString, category);

    // Only the folders set below differ from the platform's own profile, so every row's paths sit
    // under "/h"; the cargo rows sit under the "/h/.cargo" passed to SpaceCleanTargets.
    PlatformProfile profile = mac ? PlatformProfile::forMacOS() : PlatformProfile::forLinux();
    profile.homeDir = "/h";
    profile.libraryDir = "/h/Library";
    profile.cacheHome = "/h/.cache";
    profile.dataHome = "/h/.local/share";
    profile.stateHome = "/h/.local/state";
    QCOMPARE(SpaceCleanTargets(profile, "/h/.cargo").categoryOf(path), category);
}

// Data rows showing kindOf judging files by suffix regardless of case ("Trip.MOV" is media) and
// some folders by name, while the other kinds map straight to a label of their own whatever the
// name.
void SpaceViewModelTest::kinds_data()
{
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("expected");

    const int file = int(SpaceTree::Kind::File);
    const int folder = int(SpaceTree::Kind::Folder);
    QTest::newRow("video") << QByteArray("Trip.MOV") << file << "media";
    QTest::newRow("photo") << QByteArray("a.heic") << file << "media";
    QTest::newRow("disk image") << QByteArray("Tool.dmg") << file << "archive";
    QTest::newRow("tarball") << QByteArray("src.tar.gz") << file << "archive";
    QTest::newRow("source") << QByteArray("main.rs") << file << "code";
    QTest::newRow("appimage") << QByteArray("Krita.AppImage") << file << "application";
    QTest::newRow("no suffix") << QByteArray("README") << file << "other";
    // A name that is only a leading dot and a suffix is treated as having no suffix.
    QTest::newRow("dot file") << QByteArray(".zip") << file << "other";
    QTest::newRow("plain folder") << QByteArray("Documents") << folder << "folder";
    QTest::newRow("app bundle") << QByteArray("Safari.app") << folder << "application";
    QTest::newRow("caches") << QByteArray("Caches") << folder << "cache";
    QTest::newRow("rust build") << QByteArray("target") << folder << "cache";
    QTest::newRow("repository") << QByteArray(".git") << folder << "cache";
    QTest::newRow("mount") << QByteArray("media") << int(SpaceTree::Kind::MountPoint)
                           << "mount-point";
    QTest::newRow("unreadable") << QByteArray("secret") << int(SpaceTree::Kind::Unreadable)
                                << "unreadable";
    // Loose files have no name of their own here.
    QTest::newRow("loose files") << QByteArray() << int(SpaceTree::Kind::OtherFiles)
                                 << "other-files";
}

void SpaceViewModelTest::kinds()
{
    QFETCH(QByteArray, name);
    QFETCH(int, kind);
    QFETCH(QString, expected);

    // A root named "/root" and a single child are all kindOf needs to classify that child.
    SpaceTree tree;
    tree.add(SpaceTree::none, SpaceTree::Node{.name = "/root"});
    SpaceTree::Node node;
    node.name = name;
    node.kind = SpaceTree::Kind(kind);
    const SpaceTree::Index index = tree.add(tree.root(), node);
    QCOMPARE(SpaceViewModel::kindOf(tree, index), expected);
}

// The Trash of the sandbox home lies in the scanned home: the file moves into the Trash's tile,
// the total stays, and nothing is said to be freed.
void SpaceViewModelTest::trashingAFileMovesItToTheTrashInTheMap()
{
    SpaceViewModel model;
    scanned(model);
    const QString moviePath = m_home->path() + "/Videos/movie.mkv";
    const int movie = indexNamed(model, "movie.mkv");
    // Read before the move; rootBefore is a copy, so it keeps the old counts after the tree is
    // updated.
    const qint64 movieBytes = model.tree()->node(SpaceTree::Index(movie)).bytes;
    const qint64 before = model.tree()->node(model.tree()->root()).bytes;
    const SpaceTree::Node rootBefore = model.tree()->node(model.tree()->root());
    // Zoomed into Videos so that the tiles afterwards show the folder the file has left.
    model.zoomInto(indexNamed(model, "Videos"));

    // This only asks; nothing moves until confirmTrash.
    model.requestTrash(movie);
    QVERIFY(model.showingConfirmation());
    QCOMPARE(model.confirmationMessage(), QStringLiteral("Move “movie.mkv” to the Trash?"));
    // The detail starts with the size in the same format the rest of the model uses.
    QVERIFY(model.confirmationDetail().startsWith(ByteCountFormatter::fileStyle(movieBytes)));

    // This spy proves that the move does not start a rescan.
    QSignalSpy scans(&model, &SpaceViewModel::isScanningChanged);
    QSignalSpy ended(&model, &SpaceViewModel::trashEnded);
    model.confirmTrash();
    QVERIFY(!model.showingConfirmation());
    // The move runs in the background; QTRY keeps processing events until trashEnded arrives.
    QTRY_COMPARE_WITH_TIMEOUT(ended.size(), 1, 30'000);
    // The first argument of trashEnded tells whether the move succeeded.
    QCOMPARE(ended.first().first().toBool(), true);
    QVERIFY2(model.errorMessage().isEmpty(), qPrintable(model.errorMessage()));
    QCOMPARE(model.successMessage(), QStringLiteral("Moved “movie.mkv” to the Trash"));
    QCOMPARE(model.successDetail(),
             "Emptying the Trash frees its " + ByteCountFormatter::fileStyle(movieBytes));
    QCOMPARE(model.successCategory(), QStringLiteral("trash"));

    // The home's Trash keeps the entry under files and a .trashinfo record of the same name under
    // info.
    const QString trashed = m_home->path() + "/.local/share/Trash/files/movie.mkv";
    QVERIFY(!QFile::exists(moviePath));
    QVERIFY(QFile::exists(trashed));
    QVERIFY(QFile::exists(m_home->path() + "/.local/share/Trash/info/movie.mkv.trashinfo"));
    // The home holds as much as before, the file is where the Trash put it, and nothing was
    // scanned again.
    QCOMPARE(model.tree()->node(model.tree()->root()).bytes, before);
    // The Trash and its files folder, made by the move, join the folders.
    QCOMPARE(model.progressText(),
             SpaceViewModel::countsText(rootBefore.files, rootBefore.folders + 2, before));
    // The same index now gives the path in the Trash: the node was moved rather than removed and
    // added again.
    QCOMPARE(model.tree()->pathOf(SpaceTree::Index(movie)), trashed);
    QCOMPARE(scans.count(), 0);
    // Videos now holds only clip.mp4.
    QCOMPARE(valuesOf(model.tiles(), "name"), QStringList{"clip.mp4"});
    // The shown total follows the folder's bytes after the move, 120,000 rather than 520,000.
    QCOMPARE(model.currentTotal(),
             ByteCountFormatter::fileStyle(
                 model.tree()->node(SpaceTree::Index(indexNamed(model, "Videos"))).bytes));
    // From the top, the file is among the largest still, in the Trash, which Clean empties.
    model.up();
    const QVariantMap row = rowNamed(model.largest(), "movie.mkv");
    QCOMPARE(row["path"].toString(), trashed);
    QCOMPARE(row["category"].toString(), QStringLiteral("trash"));
    // Walking down to share shows the Trash tile itself under Clean's trash category.
    model.zoomInto(indexNamed(model, ".local"));
    model.zoomInto(indexNamed(model, "share"));
    QCOMPARE(rowNamed(model.tiles(), "Trash")["category"].toString(), QStringLiteral("trash"));
}

void SpaceViewModelTest::trashPlacesTheEntry_data()
{
    // Relative to the home; empty for the home itself.
    QTest::addColumn<QString>("scanned");
    // Relative to the home as well.
    QTest::addColumn<QString>("entry");
    // Where the Trash puts it, when inside the scanned folder ("" for the home's Trash outside
    // it); "%UID%" is the user's number.
    QTest::addColumn<QString>("trashed");
    // A disk of its own (a tmpfs) at home/disk, with its own Trash at its top.
    QTest::addColumn<bool>("ownDisk");

    // The rows pair each Trash with a scanned folder that either holds it or does not, for the
    // home's Trash and for a disk's own.
    QTest::newRow("home Trash inside the scanned folder")
        << ""
        << "Videos/movie.mkv"
        << ".local/share/Trash/files/movie.mkv" << false;
    QTest::newRow("home Trash outside the scanned folder") << "Videos"
                                                           << "Videos/movie.mkv"
                                                           << "" << false;
    QTest::newRow("folder into the home Trash") << ""
                                                << "Projects/app"
                                                << ".local/share/Trash/files/app" << false;
    QTest::newRow("disk's Trash inside the scanned disk")
        << "disk"
        << "disk/Photos/raw.dng"
        << "disk/.Trash-%UID%/files/raw.dng" << true;
    QTest::newRow("disk's Trash outside the scanned folder") << "disk/Photos"
                                                             << "disk/Photos/raw.dng"
                                                             << "" << true;
}

// Wherever the Trash is, the disk keeps the entry until the Trash is emptied: the map moves it
// to the Trash when that is in the scanned folder (the total stays), else lets it go, and the
// message never says anything was freed.
void SpaceViewModelTest::trashPlacesTheEntry()
{
    QFETCH(QString, scanned);
    QFETCH(QString, entry);
    QFETCH(QString, trashed);
    QFETCH(bool, ownDisk);
    const QString home = m_home->path();
    const QString disk = home + "/disk";
    // The tmpfs hides the folder's contents only inside the test's own mount namespace, which is
    // why the row needs privateMounts.
    if (ownDisk) {
        if (!privateMounts)
            QSKIP("a disk of its own needs root and a mount namespace of the test's own");
        QDir().mkpath(disk);
        // An 8 MiB tmpfs is enough for the two files made on it.
        if (::mount("tmpfs", QFile::encodeName(disk).constData(), "tmpfs", 0, "size=8m") != 0)
            QSKIP("a tmpfs could not be mounted here");
        // Made after the mount, so both files land on the tmpfs.
        makeFile(disk + "/Photos/raw.dng", 300'000);
        makeFile(disk + "/Photos/small.jpg", 20'000);
    }
    // Detaches the tmpfs whenever the test leaves, also after a failed check, before cleanup
    // removes the home; MNT_DETACH lets it go even while still in use.
    const auto unmount = qScopeGuard([&] {
        if (ownDisk)
            ::umount2(QFile::encodeName(disk).constData(), MNT_DETACH);
    });
    // The disk's own Trash is named after the user's number.
    trashed.replace("%UID%", QString::number(::getuid()));

    SpaceViewModel model;
    // "this->" is needed because the local string named scanned hides the helper of the same name.
    this->scanned(model, scanned.isEmpty() ? home : home + "/" + scanned);
    // The entry is found by its last name, which is unique in the fixture.
    const SpaceTree::Index index = SpaceTree::Index(indexNamed(model, QFileInfo(entry).fileName()));
    // A reference, so everything read through it after the move shows the updated tree.
    const SpaceTree &tree = *model.tree();
    const qint64 bytes = tree.node(index).bytes;
    const qint64 before = tree.node(tree.root()).bytes;
    const quint64 filesBefore = tree.node(tree.root()).files;

    model.requestTrash(int(index));
    // Made after the request and before confirmTrash, so it counts only this move's trashEnded.
    QSignalSpy ended(&model, &SpaceViewModel::trashEnded);
    model.confirmTrash();
    QTRY_COMPARE_WITH_TIMEOUT(ended.size(), 1, 30'000);
    QVERIFY2(model.errorMessage().isEmpty(), qPrintable(model.errorMessage()));
    QVERIFY(!QFileInfo::exists(home + "/" + entry));
    QCOMPARE(model.successMessage(),
             QStringLiteral("Moved “%1” to the Trash").arg(QFileInfo(entry).fileName()));
    // Clean empties the home's Trash, not a disk's own.
    QCOMPARE(model.successCategory(), ownDisk ? QString() : QStringLiteral("trash"));

    // Read after the move, so it holds the counts as they are now.
    const SpaceTree::Node &root = tree.node(tree.root());
    // When the Trash lies inside the scanned folder the node stays and only its path changes, so
    // the totals hold; otherwise the node is removed and the total drops by its bytes, although
    // nothing on disk was freed.
    if (!trashed.isEmpty()) {
        QVERIFY(QFileInfo::exists(home + "/" + trashed));
        QVERIFY(!tree.isRemoved(index));
        QCOMPARE(tree.pathOf(index), home + "/" + trashed);
        QCOMPARE(root.bytes, before);
        QCOMPARE(root.files, filesBefore);
    } else {
        QVERIFY(tree.isRemoved(index));
        QCOMPARE(root.bytes, before - bytes);
    }
    // Whichever branch applied, the progress text matches the root's current counts.
    QCOMPARE(model.progressText(),
             SpaceViewModel::countsText(root.files, root.folders, root.bytes));
}

// TrashPlacement decides from the two paths and their device numbers alone, with no disk access,
// so made-up paths serve here.
void SpaceViewModelTest::trashPlacement_data()
{
    QTest::addColumn<QByteArray>("scanned");
    QTest::addColumn<quint64>("scannedDevice");
    QTest::addColumn<QByteArray>("destination");
    QTest::addColumn<quint64>("destinationDevice");
    QTest::addColumn<int>("outcome");
    // For an entry still inside: the folders down to it and its name, joined by "/".
    QTest::addColumn<QByteArray>("way");

    // The rows show that a trailing slash on the scanned folder does not matter, that "/" holds
    // everything, that a folder counts only at a whole-name boundary ("/h/Vid" does not hold
    // "/h/Videos/x"), that ".." or an unknown device (0) gives Outside, and that another device
    // gives Freed even under the scanned folder.
    const int inside = int(TrashPlacement::Outcome::Inside);
    const int outside = int(TrashPlacement::Outcome::Outside);
    const int freed = int(TrashPlacement::Outcome::Freed);
    QTest::newRow("home Trash in the home")
        << QByteArray("/h") << quint64(1) << QByteArray("/h/.local/share/Trash/files/x")
        << quint64(1) << inside << QByteArray(".local/share/Trash/files/x");
    QTest::newRow("scanned folder written with a slash")
        << QByteArray("/h/") << quint64(1) << QByteArray("/h/.Trash/x") << quint64(1) << inside
        << QByteArray(".Trash/x");
    QTest::newRow("the whole disk")
        << QByteArray("/") << quint64(1) << QByteArray("/.Trash-1000/files/x") << quint64(1)
        << inside << QByteArray(".Trash-1000/files/x");
    QTest::newRow("home Trash beside the scanned folder")
        << QByteArray("/h/Videos") << quint64(1) << QByteArray("/h/.local/share/Trash/files/x")
        << quint64(1) << outside << QByteArray();
    QTest::newRow("a name that only starts the same")
        << QByteArray("/h/Vid") << quint64(1) << QByteArray("/h/Videos/x") << quint64(1) << outside
        << QByteArray();
    QTest::newRow("a step up in the way")
        << QByteArray("/h") << quint64(1) << QByteArray("/h/../elsewhere/x") << quint64(1)
        << outside << QByteArray();
    QTest::newRow("device not known")
        << QByteArray("/h") << quint64(1) << QByteArray("/elsewhere/x") << quint64(0) << outside
        << QByteArray();
    QTest::newRow("another disk's Trash")
        << QByteArray("/h") << quint64(1) << QByteArray("/mnt/usb/.Trash-1000/files/x")
        << quint64(2) << freed << QByteArray();
    QTest::newRow("another disk mounted in the scanned folder")
        << QByteArray("/h") << quint64(1) << QByteArray("/h/usb/.Trash-1000/files/x") << quint64(2)
        << freed << QByteArray();
}

void SpaceViewModelTest::trashPlacement()
{
    QFETCH(QByteArray, scanned);
    QFETCH(quint64, scannedDevice);
    QFETCH(QByteArray, destination);
    QFETCH(quint64, destinationDevice);
    QFETCH(int, outcome);
    QFETCH(QByteArray, way);

    const TrashPlacement placement =
        TrashPlacement::of(scanned, scannedDevice, destination, destinationDevice);
    QCOMPARE(int(placement.outcome), outcome);
    // The way to the entry exists only for Inside: the folders below the scanned one, then the
    // name.
    if (placement.outcome == TrashPlacement::Outcome::Inside)
        QCOMPARE((placement.folders + QList<QByteArray>{placement.name}).join('/'), way);
}

void SpaceViewModelTest::changesSinceTheScan_data()
{
    // The name of a step taken on disk after the scan; moves says whether the Trash is expected to
    // take the entry anyway.
    QTest::addColumn<QString>("change");
    QTest::addColumn<QString>("entry");
    QTest::addColumn<bool>("moves");
    QTest::newRow("file replaced by another") << "replaced"
                                              << "Videos/clip.mp4" << false;
    QTest::newRow("folder swapped for a link to outside") << "link swapped in"
                                                          << "Projects/app" << false;
    QTest::newRow("bind mount inside the folder") << "bind mount"
                                                  << "Projects" << false;
    // A name with a line break and a space before its suffix must still move.
    QTest::newRow("name with a line break") << "odd name"
                                            << "Videos/two\nlines .mkv" << true;
    QTest::newRow("file that appeared in the folder") << "appeared"
                                                      << "Projects/app" << true;
}

// What changed on disk between the scan and the Trash: an entry that is no longer the one
// scanned stays where it is, and so does everything around it; one that is moves whole, with
// what has appeared in it since (it can be put back from the Trash).
void SpaceViewModelTest::changesSinceTheScan()
{
    QFETCH(QString, change);
    QFETCH(QString, entry);
    QFETCH(bool, moves);
    if (change == "bind mount" && !privateMounts)
        QSKIP("mounting needs root and a mount namespace of the test's own");
    const QString home = m_home->path();
    const QString path = home + "/" + entry;
    const QString name = QFileInfo(path).fileName();
    // The home is scanned, so a moved entry lands in the home's Trash under its own name.
    const QString trashed = home + "/.local/share/Trash/files/" + name;
    // A folder outside the home, used as the target of the link and the source of the bind mount;
    // its file is checked at the end to be untouched.
    QTemporaryDir outside;
    makeFile(outside.path() + "/keep.bin", 7'000);
    // Made before the scan so the odd name is part of the tree, at 9,000 bytes.
    if (change == "odd name")
        makeFile(path, 9'000);

    SpaceViewModel model;
    scanned(model);
    const int index = indexNamed(model, name);
    // Checked before the index is used below.
    QVERIFY(index >= 0);
    const qint64 before = model.tree()->node(model.tree()->root()).bytes;
    const qint64 bytes = model.tree()->node(SpaceTree::Index(index)).bytes;

    const QByteArray native = QFile::encodeName(path);
    // Binding the outside folder over node_modules puts another folder's content inside Projects
    // after the scan.
    const QString mountPoint = home + "/Projects/app/node_modules";
    if (change == "replaced") {
        // Written beside it, then renamed over it: a new inode under the old name.
        makeFile(path + ".new", 50);
        QVERIFY(::rename(QFile::encodeName(path + ".new").constData(), native.constData()) == 0);
    } else if (change == "link swapped in") {
        // The original folder keeps its files under another name, and a link to the outside folder
        // takes its old name.
        QVERIFY(QDir().rename(path, path + ".away"));
        QVERIFY(QFile::link(outside.path(), path));
    } else if (change == "bind mount") {
        QCOMPARE(::mount(QFile::encodeName(outside.path()).constData(),
                         QFile::encodeName(mountPoint).constData(), nullptr, MS_BIND, nullptr),
                 0);
    } else if (change == "appeared") {
        // Made after the scan, so the tree does not count it.
        makeFile(path + "/later.bin", 5'000);
    }
    const auto unmount = qScopeGuard([&] {
        if (change == "bind mount")
            ::umount2(QFile::encodeName(mountPoint).constData(), MNT_DETACH);
    });

    model.requestTrash(index);
    QVERIFY(model.showingConfirmation());
    // The confirmation shows the size found by the scan, not the size on disk now.
    QVERIFY(model.confirmationDetail().contains(ByteCountFormatter::fileStyle(bytes)));
    QSignalSpy ended(&model, &SpaceViewModel::trashEnded);
    model.confirmTrash();
    QTRY_COMPARE_WITH_TIMEOUT(ended.size(), 1, 30'000);
    // When the entry is refused, trashEnded reports false, an error is shown and no success
    // message.
    QCOMPARE(ended.first().first().toBool(), moves);
    QCOMPARE(model.errorMessage().isEmpty(), moves);
    QCOMPARE(model.successMessage().isEmpty(), !moves);
    // What moves stays in the scanned home, in its Trash.
    QCOMPARE(model.tree()->pathOf(SpaceTree::Index(index)), moves ? trashed : path);
    // The totals and the entry's own bytes stay as scanned in every row: a move within the home
    // keeps the total, a refusal changes nothing, and later.bin is never counted because there is
    // no rescan.
    QCOMPARE(model.tree()->node(model.tree()->root()).bytes, before);
    QCOMPARE(model.tree()->node(SpaceTree::Index(index)).bytes, bytes);
    QCOMPARE(QFileInfo::exists(trashed), moves);
    // Nothing outside the tree is touched, whatever the path now leads to.
    QVERIFY(QFile::exists(outside.path() + "/keep.bin"));

    if (change == "replaced") {
        // The file written over the old one is still in place, at 50 bytes.
        QCOMPARE(QFileInfo(path).size(), 50);
    } else if (change == "link swapped in") {
        QVERIFY(QFileInfo(path).isSymLink());
        // The original folder and its files are left where the rename put them.
        QVERIFY(QFile::exists(path + ".away/main.cpp"));
    } else if (change == "bind mount") {
        // The bind-mount row leaves both Projects and the mounted folder's contents where they
        // were.
        QVERIFY(QFile::exists(home + "/Projects/app/main.cpp"));
        QVERIFY(QFile::exists(mountPoint + "/keep.bin"));
    } else if (change == "odd name") {
        QVERIFY(!QFileInfo::exists(path));
        QCOMPARE(QFileInfo(trashed).size(), 9'000);
    } else if (change == "appeared") {
        QVERIFY(!QFileInfo::exists(path));
        // The folder moved whole, with the file that appeared in it since the scan.
        QVERIFY(QFile::exists(trashed + "/later.bin"));
        QVERIFY(QFile::exists(trashed + "/main.cpp"));
    }
}

void SpaceViewModelTest::revealAndCopyPath()
{
    SpaceViewModel model;
    scanned(model);
    QList<QUrl> opened;
    // Swaps the opener for one that records URLs instead of opening them, keeping the previous
    // opener to put back.
    const Workspace::UrlOpener previous = Workspace::setUrlOpener([&opened](const QUrl &url) {
        opened << url;
        return true;
    });
    const int movie = indexNamed(model, "movie.mkv");
    // Revealing a file opens the folder that holds it; -1 opens nothing.
    model.revealItem(movie);
    model.revealItem(-1);
    // Restored before the comparison, since a failing QCOMPARE returns at once and would leave the
    // recorder installed.
    Workspace::setUrlOpener(previous);
    QCOMPARE(opened, QList<QUrl>{QUrl::fromLocalFile(m_home->path() + "/Videos")});

    model.copyPath(movie);
    // The clipboard gets the full absolute path, not the "~" form.
    QCOMPARE(QGuiApplication::clipboard()->text(), m_home->path() + "/Videos/movie.mkv");
}

void SpaceViewModelTest::aMissingFolderFailsTheScan()
{
    SpaceViewModel model;
    // The scan still ends, as the helper requires, but without a tree.
    scanned(model, m_home->path() + "/nowhere");
    QVERIFY(!model.hasTree());
    QVERIFY(!model.errorMessage().isEmpty());
    QVERIFY(model.tiles().isEmpty());
}

void SpaceViewModelTest::folderDialogScansThePickedFolder_data()
{
    QTest::addColumn<bool>("picked");
    QTest::newRow("a folder picked") << true;
    QTest::newRow("the dialog cancelled") << false;
}

// The "Choose Folder…" button's dialog: it opens at the scanned folder, and the folder it gives
// is scanned; a cancelled dialog changes nothing.
void SpaceViewModelTest::folderDialogScansThePickedFolder()
{
    QFETCH(bool, picked);
    SpaceViewModel model;
    // Set here because this test does not go through the scanned helper.
    model.setMapSize(800, 500);
    const QString videos = m_home->path() + "/Videos";
    // Expected to change twice, when the dialog opens and when it closes; started must stay at
    // zero when the dialog is cancelled.
    QSignalSpy choosing(&model, &SpaceViewModel::isChoosingFolderChanged);
    QSignalSpy started(&model, &SpaceViewModel::isScanningChanged);
    // Over the window it came from, which waits for it.
    QWindow window;
    window.resize(400, 300);
    window.show();
    // Given the window, the dialog opens over it as window-modal, with the window as its transient
    // parent.
    model.openFolderDialog(&window);
    QVERIFY(model.isChoosingFolder());
    QFileDialog *dialog = model.folderDialog();
    QVERIFY(dialog);
    // QTRY because the dialog becomes visible only once events are processed.
    QTRY_VERIFY(dialog->isVisible());
    QCOMPARE(dialog->windowModality(), Qt::WindowModal);
    QCOMPARE(dialog->windowHandle()->transientParent(), &window);
    QCOMPARE(dialog->fileMode(), QFileDialog::Directory);
    // Both sides are made canonical so that links in the sandbox path do not make equal folders
    // compare unequal.
    QCOMPARE(QDir(dialog->directory()).canonicalPath(), QDir(m_home->path()).canonicalPath());
    // A second press brings the same dialog forward.
    model.openFolderDialog();
    QCOMPARE(model.folderDialog(), dialog);

    QSignalSpy ended(&model, &SpaceViewModel::scanEnded);
    if (picked) {
        dialog->selectFile(videos);
        static_cast<QDialog *>(dialog)->accept();
    } else {
        dialog->reject();
    }
    // The dialog's close is handled through events, hence the wait.
    QTRY_VERIFY(!model.isChoosingFolder());
    QCOMPARE(choosing.count(), 2);
    if (!picked) {
        // A cancelled dialog keeps the root path and starts no scan.
        QCOMPARE(model.rootPath(), m_home->path());
        QCOMPARE(started.count(), 0);
        return;
    }
    // The picked folder becomes the root path at once, and the scan follows in the background.
    QCOMPARE(model.rootPath(), videos);
    QTRY_COMPARE_WITH_TIMEOUT(ended.count(), 1, 60'000);
    // The current path is the canonical form of the picked folder.
    QCOMPARE(model.currentPath(), QDir(videos).canonicalPath());
    QCOMPARE(valuesOf(model.tiles(), "name"), (QStringList{"movie.mkv", "clip.mp4"}));
}

QTEST_MAIN(SpaceViewModelTest)
#include "tst_spaceviewmodel.moc"

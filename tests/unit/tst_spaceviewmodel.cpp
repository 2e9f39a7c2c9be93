// Tests for the Space tab's view-model on a fixture home: scanning, walking the map, the largest
// files, what Clean would free, and moving entries to the sandbox's Trash without a rescan.
#include "spaceviewmodel.h"

#include "bytecountformatter.h"
#include "testsupport.h"
#include "workspace.h"

#include <QClipboard>
#include <QDir>
#include <QGuiApplication>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

using TestSupport::makeFile;

namespace {

bool privateMounts = false;

QStringList valuesOf(const QVariantList &rows, const char *key)
{
    QStringList values;
    for (const QVariant &row : rows)
        values << row.toMap().value(QLatin1String(key)).toString();
    return values;
}

QVariantMap rowNamed(const QVariantList &rows, const QString &name)
{
    for (const QVariant &row : rows) {
        if (row.toMap().value(QStringLiteral("name")).toString() == name)
            return row.toMap();
    }
    return {};
}

} // namespace

class SpaceViewModelTest : public QObject {
    Q_OBJECT

public:
    static void initMain()
    {
        // Bind mounts need root and a mount namespace of the test's own.
        privateMounts = TestSupport::enterPrivateMountNamespace();
    }

private slots:
    void init();
    void cleanup();

    void scanShowsTheFoldersAsTiles();
    void zoomAndBreadcrumbsWalkTheTree();
    void cacheFolderIsMarkedCleanable();
    void cleanableFolders_data();
    void cleanableFolders();
    void kinds_data();
    void kinds();
    void trashingAFileDropsItFromTheTreeWithoutRescan();
    void changesSinceTheScan_data();
    void changesSinceTheScan();
    void revealAndCopyPath();
    void aMissingFolderFailsTheScan();

private:
    // Scans folder (the sandbox home when empty) and waits for the result.
    void scanned(SpaceViewModel &model, const QString &folder = {});
    int indexNamed(const SpaceViewModel &model, const QString &name) const;

    std::unique_ptr<TestSupport::SandboxHome> m_home;
};

void SpaceViewModelTest::init()
{
    m_home = std::make_unique<TestSupport::SandboxHome>();
    const QString home = m_home->path();
    PlatformProfile::setOverride(TestSupport::fixtureProfile(home));
    makeFile(home + "/Videos/movie.mkv", 400'000);
    makeFile(home + "/Videos/clip.mp4", 120'000);
    makeFile(home + "/Projects/app/main.cpp", 20'000);
    makeFile(home + "/Projects/app/node_modules/lib.js", 60'000);
    makeFile(home + "/.cache/thumbs/big.bin", 200'000);
    makeFile(home + "/notes.txt", 3'000);
}

void SpaceViewModelTest::cleanup()
{
    PlatformProfile::setOverride(std::nullopt);
    m_home.reset();
}

void SpaceViewModelTest::scanned(SpaceViewModel &model, const QString &folder)
{
    model.setRootPath(folder.isEmpty() ? m_home->path() : folder);
    model.setMapSize(800, 500);
    QSignalSpy ended(&model, &SpaceViewModel::scanEnded);
    model.scan();
    QVERIFY(model.isScanning());
    QVERIFY(ended.wait(60'000));
    QVERIFY(!model.isScanning());
}

int SpaceViewModelTest::indexNamed(const SpaceViewModel &model, const QString &name) const
{
    const SpaceTree *tree = model.tree();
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
    QCOMPARE(model.rootPath(), m_home->path());
    QSignalSpy progress(&model, &SpaceViewModel::progressTextChanged);
    scanned(model);

    QVERIFY(model.hasTree());
    QVERIFY(model.errorMessage().isEmpty());
    // The counts went from zero to the final ones.
    QVERIFY(progress.count() >= 2);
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
        QVERIFY(x >= 0 && y >= 0 && x + w <= 800.001 && y + h <= 500.001);
        if (w * h > largestArea) {
            largestArea = w * h;
            largestName = tile["name"].toString();
        }
    }
    QCOMPARE(largestName, QStringLiteral("Videos"));
    QCOMPARE(rowNamed(tiles, "Videos")["kind"].toString(), QStringLiteral("folder"));
    QVERIFY(rowNamed(tiles, "Videos")["zoomable"].toBool());
    QVERIFY(!rowNamed(tiles, "notes.txt")["zoomable"].toBool());

    // The largest files of the whole tree, largest first.
    const QStringList largest = valuesOf(model.largest(), "name");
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
    const int videos = indexNamed(model, "Videos");
    const int projects = indexNamed(model, "Projects");
    const int app = indexNamed(model, "app");

    model.zoomInto(videos);
    QCOMPARE(model.currentPath(), m_home->path() + "/Videos");
    QCOMPARE(valuesOf(model.tiles(), "name"), (QStringList{"movie.mkv", "clip.mp4"}));
    QCOMPARE(valuesOf(model.largest(), "name"), (QStringList{"movie.mkv", "clip.mp4"}));
    QCOMPARE(valuesOf(model.breadcrumbs(), "name"), (QStringList{"~", "Videos"}));
    QVERIFY(model.canGoUp());

    // A file is no folder to show.
    model.zoomInto(indexNamed(model, "movie.mkv"));
    QCOMPARE(model.currentPath(), m_home->path() + "/Videos");

    model.up();
    QCOMPARE(model.currentPath(), m_home->path());
    QVERIFY(!model.canGoUp());

    model.zoomInto(projects);
    model.zoomInto(app);
    QCOMPARE(valuesOf(model.breadcrumbs(), "name"), (QStringList{"~", "Projects", "app"}));
    QCOMPARE(rowNamed(model.tiles(), "node_modules")["kind"].toString(), QStringLiteral("cache"));
    // A crumb leads back to its folder.
    const QVariantList crumbs = model.breadcrumbs();
    model.zoomTo(crumbs.at(1).toMap()["index"].toInt());
    QCOMPARE(model.currentPath(), m_home->path() + "/Projects");
    model.zoomTo(crumbs.at(0).toMap()["index"].toInt());
    QCOMPARE(model.currentPath(), m_home->path());

    // Hovering names the entry and its size; leaving clears it.
    model.hover(videos);
    QVERIFY2(model.hovered().startsWith("~/Videos · "), qPrintable(model.hovered()));
    model.hover(-1);
    QVERIFY(model.hovered().isEmpty());
}

void SpaceViewModelTest::cacheFolderIsMarkedCleanable()
{
    SpaceViewModel model;
    scanned(model);
    QVERIFY(rowNamed(model.tiles(), ".cache")["cleanable"].toBool());
    QVERIFY(!rowNamed(model.tiles(), "Videos")["cleanable"].toBool());
    QVERIFY(rowNamed(model.largest(), "big.bin")["cleanable"].toBool());
    QVERIFY(!rowNamed(model.largest(), "movie.mkv")["cleanable"].toBool());
}

void SpaceViewModelTest::cleanableFolders_data()
{
    QTest::addColumn<bool>("mac");
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("cleanable");

    QTest::newRow("linux cache") << false << "/h/.cache" << true;
    QTest::newRow("linux inside cache") << false << "/h/.cache/pip/x.whl" << true;
    QTest::newRow("linux look-alike name") << false << "/h/.cachedir" << false;
    QTest::newRow("linux trash") << false << "/h/.local/share/Trash/files/a" << true;
    QTest::newRow("linux npm cache") << false << "/h/.npm/_cacache/index" << true;
    QTest::newRow("linux npm itself") << false << "/h/.npm" << false;
    QTest::newRow("linux cargo registry cache") << false << "/h/.cargo/registry/cache/x" << true;
    QTest::newRow("linux cargo sources") << false << "/h/.cargo/registry/src/x" << false;
    QTest::newRow("linux home") << false << "/h" << false;
    QTest::newRow("mac caches") << true << "/h/Library/Caches/com.app" << true;
    QTest::newRow("mac logs") << true << "/h/Library/Logs" << true;
    QTest::newRow("mac derived data") << true << "/h/Library/Developer/Xcode/DerivedData/p" << true;
    QTest::newRow("mac trash") << true << "/h/.Trash/old.zip" << true;
    QTest::newRow("mac library") << true << "/h/Library" << false;
    QTest::newRow("mac xdg cache is not cleaned there") << true << "/h/.cache/x" << false;
}

void SpaceViewModelTest::cleanableFolders()
{
    QFETCH(bool, mac);
    QFETCH(QString, path);
    QFETCH(bool, cleanable);

    PlatformProfile profile = mac ? PlatformProfile::forMacOS() : PlatformProfile::forLinux();
    profile.homeDir = "/h";
    profile.libraryDir = "/h/Library";
    profile.cacheHome = "/h/.cache";
    profile.dataHome = "/h/.local/share";
    QCOMPARE(SpaceViewModel::isInside(path, SpaceViewModel::cleanableFolders(profile)), cleanable);
}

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
    QTest::newRow("loose files") << QByteArray() << int(SpaceTree::Kind::OtherFiles)
                                 << "other-files";
}

void SpaceViewModelTest::kinds()
{
    QFETCH(QByteArray, name);
    QFETCH(int, kind);
    QFETCH(QString, expected);

    SpaceTree tree;
    tree.add(SpaceTree::none, SpaceTree::Node{.name = "/root"});
    SpaceTree::Node node;
    node.name = name;
    node.kind = SpaceTree::Kind(kind);
    const SpaceTree::Index index = tree.add(tree.root(), node);
    QCOMPARE(SpaceViewModel::kindOf(tree, index), expected);
}

void SpaceViewModelTest::trashingAFileDropsItFromTheTreeWithoutRescan()
{
    SpaceViewModel model;
    scanned(model);
    const QString moviePath = m_home->path() + "/Videos/movie.mkv";
    const int movie = indexNamed(model, "movie.mkv");
    const qint64 movieBytes = model.tree()->node(SpaceTree::Index(movie)).bytes;
    const qint64 before = model.tree()->node(model.tree()->root()).bytes;
    model.zoomInto(indexNamed(model, "Videos"));

    model.requestTrash(movie);
    QVERIFY(model.showingConfirmation());
    QCOMPARE(model.confirmationMessage(), QStringLiteral("Move “movie.mkv” to the Trash?"));
    QVERIFY(model.confirmationDetail().startsWith(ByteCountFormatter::fileStyle(movieBytes)));

    QSignalSpy scans(&model, &SpaceViewModel::isScanningChanged);
    QSignalSpy ended(&model, &SpaceViewModel::trashEnded);
    model.confirmTrash();
    QVERIFY(!model.showingConfirmation());
    QTRY_COMPARE_WITH_TIMEOUT(ended.size(), 1, 30'000);
    QCOMPARE(ended.first().first().toBool(), true);
    QVERIFY2(model.errorMessage().isEmpty(), qPrintable(model.errorMessage()));
    QVERIFY(model.successMessage().contains(QStringLiteral("movie.mkv")));

    QVERIFY(!QFile::exists(moviePath));
    QVERIFY(QFile::exists(m_home->path() + "/.local/share/Trash/files/movie.mkv"));
    QVERIFY(QFile::exists(m_home->path() + "/.local/share/Trash/info/movie.mkv.trashinfo"));
    // The totals drop by what left, and nothing was scanned again.
    QCOMPARE(model.tree()->node(model.tree()->root()).bytes, before - movieBytes);
    QCOMPARE(scans.count(), 0);
    QCOMPARE(valuesOf(model.tiles(), "name"), QStringList{"clip.mp4"});
    QVERIFY(!valuesOf(model.largest(), "name").contains("movie.mkv"));
    QCOMPARE(model.currentTotal(),
             ByteCountFormatter::fileStyle(
                 model.tree()->node(SpaceTree::Index(indexNamed(model, "Videos"))).bytes));
}

void SpaceViewModelTest::changesSinceTheScan_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<QString>("entry");
    QTest::addColumn<bool>("moves");
    QTest::newRow("file replaced by another") << "replaced"
                                              << "Videos/clip.mp4" << false;
    QTest::newRow("folder swapped for a link to outside") << "link swapped in"
                                                          << "Projects/app" << false;
    QTest::newRow("bind mount inside the folder") << "bind mount"
                                                  << "Projects" << false;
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
    const QString trashed = home + "/.local/share/Trash/files/" + name;
    QTemporaryDir outside;
    makeFile(outside.path() + "/keep.bin", 7'000);
    if (change == "odd name")
        makeFile(path, 9'000);

    SpaceViewModel model;
    scanned(model);
    const int index = indexNamed(model, name);
    QVERIFY(index >= 0);
    const qint64 before = model.tree()->node(model.tree()->root()).bytes;
    const qint64 bytes = model.tree()->node(SpaceTree::Index(index)).bytes;

    const QByteArray native = QFile::encodeName(path);
    const QString mountPoint = home + "/Projects/app/node_modules";
    if (change == "replaced") {
        // Written beside it, then renamed over it: a new inode under the old name.
        makeFile(path + ".new", 50);
        QVERIFY(::rename(QFile::encodeName(path + ".new").constData(), native.constData()) == 0);
    } else if (change == "link swapped in") {
        QVERIFY(QDir().rename(path, path + ".away"));
        QVERIFY(QFile::link(outside.path(), path));
    } else if (change == "bind mount") {
        QCOMPARE(::mount(QFile::encodeName(outside.path()).constData(),
                         QFile::encodeName(mountPoint).constData(), nullptr, MS_BIND, nullptr),
                 0);
    } else if (change == "appeared") {
        makeFile(path + "/later.bin", 5'000);
    }
    const auto unmount = qScopeGuard([&] {
        if (change == "bind mount")
            ::umount2(QFile::encodeName(mountPoint).constData(), MNT_DETACH);
    });

    model.requestTrash(index);
    QVERIFY(model.showingConfirmation());
    QVERIFY(model.confirmationDetail().contains(ByteCountFormatter::fileStyle(bytes)));
    QSignalSpy ended(&model, &SpaceViewModel::trashEnded);
    model.confirmTrash();
    QTRY_COMPARE_WITH_TIMEOUT(ended.size(), 1, 30'000);
    QCOMPARE(ended.first().first().toBool(), moves);
    QCOMPARE(model.errorMessage().isEmpty(), moves);
    QCOMPARE(model.successMessage().isEmpty(), !moves);
    QCOMPARE(model.tree()->isRemoved(SpaceTree::Index(index)), moves);
    QCOMPARE(model.tree()->node(model.tree()->root()).bytes, moves ? before - bytes : before);
    QCOMPARE(QFileInfo::exists(trashed), moves);
    // Nothing outside the tree is touched, whatever the path now leads to.
    QVERIFY(QFile::exists(outside.path() + "/keep.bin"));

    if (change == "replaced") {
        QCOMPARE(QFileInfo(path).size(), 50);
    } else if (change == "link swapped in") {
        QVERIFY(QFileInfo(path).isSymLink());
        QVERIFY(QFile::exists(path + ".away/main.cpp"));
    } else if (change == "bind mount") {
        QVERIFY(QFile::exists(home + "/Projects/app/main.cpp"));
        QVERIFY(QFile::exists(mountPoint + "/keep.bin"));
    } else if (change == "odd name") {
        QVERIFY(!QFileInfo::exists(path));
        QCOMPARE(QFileInfo(trashed).size(), 9'000);
    } else if (change == "appeared") {
        QVERIFY(!QFileInfo::exists(path));
        QVERIFY(QFile::exists(trashed + "/later.bin"));
        QVERIFY(QFile::exists(trashed + "/main.cpp"));
    }
}

void SpaceViewModelTest::revealAndCopyPath()
{
    SpaceViewModel model;
    scanned(model);
    QList<QUrl> opened;
    const Workspace::UrlOpener previous = Workspace::setUrlOpener([&opened](const QUrl &url) {
        opened << url;
        return true;
    });
    const int movie = indexNamed(model, "movie.mkv");
    model.revealItem(movie);
    model.revealItem(-1);
    Workspace::setUrlOpener(previous);
    QCOMPARE(opened, QList<QUrl>{QUrl::fromLocalFile(m_home->path() + "/Videos")});

    model.copyPath(movie);
    QCOMPARE(QGuiApplication::clipboard()->text(), m_home->path() + "/Videos/movie.mkv");
}

void SpaceViewModelTest::aMissingFolderFailsTheScan()
{
    SpaceViewModel model;
    scanned(model, m_home->path() + "/nowhere");
    QVERIFY(!model.hasTree());
    QVERIFY(!model.errorMessage().isEmpty());
    QVERIFY(model.tiles().isEmpty());
}

QTEST_MAIN(SpaceViewModelTest)
#include "tst_spaceviewmodel.moc"

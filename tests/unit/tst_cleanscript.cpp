// The bundled cleaner script driven by the engine, in a sandbox home: what the summary says is
// what was actually removed.
#include "moleservice.h"
#include "testsupport.h"

#include <QDirIterator>
#include <QSignalSpy>
#include <QTest>
#include <sys/stat.h>

using namespace TestSupport;

// The settings (category choices among them) land here, not in the real home.
static QTemporaryDir settingsHome;

class tst_cleanscript : public QObject {
    Q_OBJECT

public:
    static void initMain() { TestSupport::pointHomeAt(settingsHome.path()); }

private slots:
    void cleansWhatThePreviewShowedAndSaysSoTruly();
    void cleansTheTrashWhenChosen();

private:
    static void fillHome(const QString &home);
    static std::unique_ptr<MoleService> realService();
    static QSet<QByteArray> paths(const CleanPlan &plan);
    struct Tally {
        int files = 0;
        qint64 bytes = 0; // allocated, as du counts
    };
    // Non-directory entries and their allocated size, without following links.
    static Tally tally(const QString &root)
    {
        Tally tally;
        QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            struct stat info;
            if (::lstat(QFile::encodeName(path).constData(), &info) != 0)
                continue;
            tally.bytes += qint64(info.st_blocks) * 512;
            if (!S_ISDIR(info.st_mode))
                ++tally.files;
        }
        return tally;
    }
};

// A home with something in every Linux category the cleaner knows, and a file it must never
// reach through the link that points at it.
void tst_cleanscript::fillHome(const QString &home)
{
    const QString cache = home + "/.cache";
    makeFile(cache + "/app-one/blobs/a.bin", 3 * 1024 * 1024);
    makeFile(cache + "/app-one/blobs/b.bin", 700 * 1024);
    makeFile(cache + "/app two/index", 5000);
    makeFile(cache + "/thumbnails/large/t1.png", 40 * 1024);
    makeFile(cache + "/pip/http/wheel", 2 * 1024 * 1024);
    makeFile(home + "/.local/share/Trash/files/old report.pdf", 1024 * 1024);
    makeFile(home + "/.local/share/Trash/info/old report.pdf.trashinfo", 80);
    makeFile(home + "/keep/notes.txt", 100);
    QVERIFY(QFile::link(home + "/keep/notes.txt", cache + "/link-to-notes"));
}

std::unique_ptr<MoleService> tst_cleanscript::realService()
{
    // No browser counts as running, whatever this machine runs.
    qputenv("QUENVALE_CLEAN_RUNNING", "");
    auto service = std::make_unique<MoleService>(PlatformProfile::native());
    if (!service->initialChecksDone())
        QSignalSpy(service.get(), &MoleService::initialChecksFinished).wait(10000);
    return service;
}

QSet<QByteArray> tst_cleanscript::paths(const CleanPlan &plan)
{
    QSet<QByteArray> paths;
    for (const CleanPlan::Item &item : plan.items())
        paths.insert(plan.path(item));
    return paths;
}

void tst_cleanscript::cleansWhatThePreviewShowedAndSaysSoTruly()
{
    SandboxHome home;
    fillHome(home.path());
    const QString cache = home.cache();
    const QString trash = home.path() + "/.local/share/Trash";
    const Tally before = tally(home.path());
    const auto service = realService();
    QVERIFY(service->isInstalled());

    const auto preview = QCoro::waitFor(service->cleanDryRun());
    QVERIFY2(preview, qPrintable(preview ? QString() : preview.error().description));
    QCOMPARE(tally(home.path()).files, before.files);
    // The trashed file's record is measured with it, not counted as a file of its own.
    QCOMPARE(preview->itemsCleaned, 7);
    QVERIFY(preview->plan.categories().size() >= 4);
    for (const CleanPlan::Category &category : preview->plan.categories())
        QCOMPARE(category.selected, category.id != CleanPlan::trashId);

    // Arrived after the preview: nobody was shown it, so nothing may remove it.
    makeFile(cache + "/late-arrival/data", 4096);
    const Tally beforeClean = tally(home.path());
    const auto cleaned = QCoro::waitFor(service->clean());
    QVERIFY2(cleaned, qPrintable(cleaned ? QString() : cleaned.error().description));
    QVERIFY(QFile::exists(cache + "/late-arrival/data"));
    QVERIFY(QFile::exists(home.path() + "/keep/notes.txt"));
    QVERIFY2(QFile::exists(trash + "/files/old report.pdf"), "the Trash was not chosen");

    const Tally after = tally(home.path());
    const int removedFiles = beforeClean.files - after.files;
    const qint64 removedBytes = beforeClean.bytes - after.bytes;
    QCOMPARE(removedFiles, 6);
    QCOMPARE(cleaned->itemsCleaned, removedFiles);
    // Directories freed count too: within a few blocks of what really went.
    QVERIFY2(qAbs(cleaned->plan.totalBytes() - removedBytes) <= 4 * 4096,
             qPrintable(QString::number(cleaned->plan.totalBytes()) + " reported, " +
                        QString::number(removedBytes) + " removed"));
    // Exactly the previewed items of the chosen categories, none other.
    const CleanPlan chosen =
        preview->plan.narrowed([](const CleanPlan::Category &c) { return c.selected; });
    QCOMPARE(paths(cleaned->plan), paths(chosen));
    // With nothing changed in between, the preview's figure is the clean's.
    QVERIFY(qAbs(chosen.totalBytes() - cleaned->plan.totalBytes()) <= chosen.totalBytes() / 30);
    for (const QString &target : {cache, cache + "/thumbnails", cache + "/pip", trash + "/files"})
        QVERIFY2(QFileInfo(target).isDir(), qPrintable(target + " itself must stay"));
    QVERIFY2(!service->lastPreview(), "a clean uses its preview up");
}

void tst_cleanscript::cleansTheTrashWhenChosen()
{
    SandboxHome home;
    fillHome(home.path());
    const QString trash = home.path() + "/.local/share/Trash";
    const auto service = realService();
    service->setCategorySelected(CleanPlan::trashId, true);
    // No preview first: a clean previews by itself and cleans only that.
    const auto cleaned = QCoro::waitFor(service->clean());
    QVERIFY2(cleaned, qPrintable(cleaned ? QString() : cleaned.error().description));
    QVERIFY(!QFile::exists(trash + "/files/old report.pdf"));
    QVERIFY(!QFile::exists(trash + "/info/old report.pdf.trashinfo"));
    QCOMPARE(cleaned->itemsCleaned, 7);
    service->setCategorySelected(CleanPlan::trashId, false);
}

QTEST_GUILESS_MAIN(tst_cleanscript)
#include "tst_cleanscript.moc"

// The bundled cleaner script driven by the engine, in a sandbox home: what the summary says is
// what was actually removed.
#include "moleservice.h"
#include "testsupport.h"

#include <QDirIterator>
#include <QSignalSpy>
#include <QTest>
#include <sys/stat.h>

using namespace TestSupport;

class tst_cleanscript : public QObject {
    Q_OBJECT

private slots:
    void summaryMatchesWhatWasRemoved();

private:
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

void tst_cleanscript::summaryMatchesWhatWasRemoved()
{
    SandboxHome home;
    qputenv("QUENVALE_CLEAN_RUNNING",
            ""); // no browser counts as running, whatever this machine runs
    const QString cache = home.cache();
    makeFile(cache + "/app-one/blobs/a.bin", 3 * 1024 * 1024);
    makeFile(cache + "/app-one/blobs/b.bin", 700 * 1024);
    makeFile(cache + "/app two/index", 5000);
    makeFile(cache + "/thumbnails/large/t1.png", 40 * 1024);
    makeFile(cache + "/pip/http/wheel", 2 * 1024 * 1024);
    makeFile(home.path() + "/.local/share/Trash/files/old report.pdf", 1024 * 1024);
    makeFile(home.path() + "/.local/share/Trash/info/old report.pdf.trashinfo", 80);
    makeFile(home.path() + "/keep/notes.txt", 100);
    QVERIFY(QFile::link(home.path() + "/keep/notes.txt", cache + "/link-to-notes"));

    const Tally before = tally(home.path());
    MoleService service(PlatformProfile::native()); // the real script, from the resources
    if (!service.initialChecksDone())
        QVERIFY(QSignalSpy(&service, &MoleService::initialChecksFinished).wait(10000));
    QVERIFY(service.isInstalled());

    const auto preview = QCoro::waitFor(service.cleanDryRun());
    QVERIFY2(preview, qPrintable(preview ? QString() : preview.error().description));
    QCOMPARE(tally(home.path()).files, before.files);

    const auto cleaned = QCoro::waitFor(service.clean());
    QVERIFY2(cleaned, qPrintable(cleaned ? QString() : cleaned.error().description));
    const Tally after = tally(home.path());
    const int removedFiles = before.files - after.files;
    const double removedGB = double(before.bytes - after.bytes) / (1024.0 * 1024 * 1024);

    QCOMPARE(removedFiles, 8);
    QCOMPARE(cleaned->itemsCleaned, removedFiles);
    QCOMPARE(preview->itemsCleaned, removedFiles);
    // Directories freed count too; the printed size is rounded to one decimal of its unit.
    QVERIFY2(qAbs(MoleService::parseSizeToGB(cleaned->spaceSaved) - removedGB) <= removedGB * 0.05,
             qPrintable(cleaned->spaceSaved + " vs " + QString::number(removedGB * 1024) + " MB"));
    QCOMPARE(cleaned->spaceSaved, preview->spaceSaved);
    QCOMPARE(cleaned->categories, preview->categories);

    QVERIFY(QFile::exists(home.path() + "/keep/notes.txt"));
    for (const QString &target :
         {cache, cache + "/thumbnails", cache + "/pip", home.path() + "/.local/share/Trash/files"})
        QVERIFY2(QFileInfo(target).isDir(), qPrintable(target + " itself must stay"));
}

QTEST_GUILESS_MAIN(tst_cleanscript)
#include "tst_cleanscript.moc"

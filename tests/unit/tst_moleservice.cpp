// The cleaning service: its start-up checks, its two operations and a broken installation.
#include "fatal.h"
#include "moleservice.h"
#include "testsupport.h"

#include <QSignalSpy>
#include <QTest>

using namespace TestSupport;

// The settings (category choices among them) land here, not in the real home.
static QTemporaryDir settingsHome;

class tst_moleservice : public QObject {
    Q_OBJECT

public:
    static void initMain() { TestSupport::pointHomeAt(settingsHome.path()); }

private slots:
    void checksInstallation_data();
    void checksInstallation();
    void probesFullDiskAccess_data();
    void probesFullDiskAccess();
    void previewWithoutFindings();
    void cleanFailureCarriesTheErrorText();
    void cleanTakesTheLastPreviewWithoutTheTrash();
    void cancelReportsWhatWasDone();
    void missingScriptStopsTheApplication();

private:
    static void waitForChecks(MoleService &service)
    {
        if (!service.initialChecksDone())
            QVERIFY(QSignalSpy(&service, &MoleService::initialChecksFinished).wait(10000));
    }
};

void tst_moleservice::checksInstallation_data()
{
    QTest::addColumn<bool>("scriptExecutable");
    QTest::addColumn<int>("whichStatus"); // -1: the tool cannot be started
    QTest::addColumn<bool>("installed");
    QTest::addColumn<bool>("whichAsked");

    QTest::newRow("executable script, no lookup") << true << 1 << true << false;
    QTest::newRow("script not executable, no mo command") << false << 1 << false << true;
    QTest::newRow("script not executable, mo on the path") << false << 0 << true << true;
    QTest::newRow("script not executable, lookup tool missing") << false << -1 << false << false;
}

void tst_moleservice::checksInstallation()
{
    QFETCH(bool, scriptExecutable);
    QFETCH(int, whichStatus);
    QTemporaryDir dir;
    writeScript(dir.path() + "/mole/bin/clean.sh", "exit 0\n", scriptExecutable);
    PlatformProfile profile = profileWithResources(dir.path());
    profile.whichTool = dir.path() + "/which";
    if (whichStatus >= 0)
        writeScript(profile.whichTool, QString("echo \"$@\" > '%1/asked'; exit %2\n")
                                           .arg(dir.path())
                                           .arg(whichStatus)
                                           .toUtf8());

    MoleService service(profile);
    // Already under way when the creator first looks, and over once the checks are done.
    QVERIFY(service.isChecking());
    waitForChecks(service);
    QVERIFY(!service.isChecking());
    QTEST(service.isInstalled(), "installed");
    QFile asked(dir.path() + "/asked");
    QTEST(asked.exists(), "whichAsked");
    if (asked.open(QIODevice::ReadOnly))
        QCOMPARE(asked.readAll(), QByteArray("mo\n"));
}

void tst_moleservice::probesFullDiskAccess_data()
{
    QTest::addColumn<QString>("probe");
    QTest::addColumn<bool>("granted");
    QTest::newRow("no such permission on this platform") << QString() << true;
    QTest::newRow("folder can be listed") << QString(QUENVALE_FIXTURES_DIR) << true;
    QTest::newRow("folder cannot be listed")
        << QString("/nonexistent/Application Support") << false;
}

void tst_moleservice::probesFullDiskAccess()
{
    QFETCH(QString, probe);
    QFETCH(bool, granted);
    QTemporaryDir dir;
    writeScript(dir.path() + "/clean.sh", "exit 0\n");
    PlatformProfile profile = profileWithResources(dir.path());
    profile.fullDiskAccessProbe = probe;

    CapturedLog log;
    MoleService service(profile);
    waitForChecks(service);
    QCOMPARE(service.hasFullDiskAccess(), granted);
    QVERIFY(log.lines().contains(granted ? "✅ Full Disk Access granted"
                                         : "⚠️ Full Disk Access NOT granted"));
}

void tst_moleservice::previewWithoutFindings()
{
    QTemporaryDir dir;
    const QString script =
        writeScript(dir.path() + "/clean.sh", "[ \"$1\" = --dry-run ] || exit 9\n");
    MoleService service(profileWithResources(dir.path()));
    waitForChecks(service);

    CapturedLog log;
    const auto result = QCoro::waitFor(service.cleanDryRun());
    QVERIFY(result);
    QCOMPARE(result->spaceSaved, QStringLiteral("0KB"));
    QCOMPARE(result->itemsCleaned, 0);
    QCOMPARE(result->output, QStringLiteral("Cleanup completed successfully."));
    QCOMPARE(service.currentCleaningStatus(), QString());

    const QStringList lines = log.lines();
    const QStringList expectedInOrder = {
        "🔍 cleanDryRun() called",
        "📂 Clean script path: " + script,
        "🚀 Executing: " + script + " --dry-run",
        "✅ Command completed, output length: 0 chars",
        "📊 Parsed result: 0KB, 0 items",
    };
    qsizetype at = -1;
    for (const QString &expected : expectedInOrder) {
        const qsizetype next = lines.indexOf(expected, at + 1);
        QVERIFY2(next > at, qPrintable("missing or out of order: " + expected));
        at = next;
    }
}

void tst_moleservice::cleanFailureCarriesTheErrorText()
{
    QTemporaryDir dir;
    // The preview that a clean starts with succeeds; the clean itself fails.
    const QString script =
        writeScript(dir.path() + "/clean.sh",
                    "[ \"$1\" = --dry-run ] && exit 0\n[ \"$1\" = --plan ] || exit 9\n"
                    "echo 'no space left' >&2\nexit 2\n");
    MoleService service(profileWithResources(dir.path()));
    waitForChecks(service);

    CapturedLog log;
    const auto result = QCoro::waitFor(service.clean());
    QVERIFY(!result);
    QCOMPARE(result.error().description, QStringLiteral("Command failed: no space left\n"));
    QVERIFY(log.lines().contains("🧹 clean() called"));
    QVERIFY(log.lines().contains("🚀 Executing: " + script));
    QVERIFY(!log.lines().contains(QStringLiteral("✅ Clean completed, output length: 0 chars")));
}

// A stand-in cleaner: its preview reports a cache item and a Trash item; its clean keeps the plan
// it was given where the test can read it, and reports each item as removed.
static const QByteArray planKeepingCleaner =
    "report= plan=\n"
    "while [ $# -gt 0 ]; do\n"
    "    case $1 in\n"
    "        --report) report=$2; shift ;;\n"
    "        --plan) plan=$2; shift ;;\n"
    "    esac\n"
    "    shift\n"
    "done\n"
    "dir=$(dirname \"$0\")\n"
    "if [ -z \"$plan\" ]; then\n"
    "    printf '%s\\0' V 1 C user-cache 'User caches' T user-cache \"$dir/cache\" I d 8192 2 app "
    "\\\n"
    "        C trash Trash T trash \"$dir/trash\" I f 4096 1 'old photo.zip' > \"$report\"\n"
    "    printf '▶ User caches\\n✓ app (8.0 KB dry)\\n▶ Trash\\n✓ old photo.zip (4.0 KB dry)\\n'\n"
    "else\n"
    "    cp \"$plan\" \"$dir/given-plan\"\n"
    "    printf '%s\\0' V 1 C user-cache 'User caches' T user-cache \"$dir/cache\" I d 8192 2 app "
    "\\\n"
    "        > \"$report\"\n"
    "    printf '▶ User caches\\n✓ app (8.0 KB)\\n'\n"
    "fi\n";

void tst_moleservice::cleanTakesTheLastPreviewWithoutTheTrash()
{
    QTemporaryDir dir;
    writeScript(dir.path() + "/clean.sh", planKeepingCleaner);
    MoleService service(profileWithResources(dir.path()));
    waitForChecks(service);

    const auto preview = QCoro::waitFor(service.cleanDryRun());
    QVERIFY(preview);
    QCOMPARE(preview->plan.items().size(), 2);
    QCOMPARE(preview->plan.path(preview->plan.items().at(1)),
             QFile::encodeName(dir.path()) + "/trash/old photo.zip");
    QVERIFY(service.lastPreview());

    const auto cleaned = QCoro::waitFor(service.clean());
    QVERIFY(cleaned);
    const auto given = CleanPlan::read(dir.path() + "/given-plan");
    QVERIFY2(given, qPrintable(given ? QString() : given.error()));
    QCOMPARE(given->categories().size(), 1);
    QCOMPARE(given->categories().at(0).id, QStringLiteral("user-cache"));
    QCOMPARE(given->items().size(), 1);
    QCOMPARE(cleaned->plan.totalBytes(), 8192);
    QVERIFY(!service.lastPreview());

    // Chosen, the Trash goes too; the second clean has no preview left and makes its own.
    service.setCategorySelected(CleanPlan::trashId, true);
    QVERIFY(QCoro::waitFor(service.clean()));
    const auto second = CleanPlan::read(dir.path() + "/given-plan");
    QVERIFY(second);
    QCOMPARE(second->items().size(), 2);
    service.setCategorySelected(CleanPlan::trashId, false);
}

void tst_moleservice::cancelReportsWhatWasDone()
{
    QTemporaryDir dir;
    // Removes one item, reports it, then hangs as a stuck removal would.
    writeScript(
        dir.path() + "/clean.sh",
        "while [ $# -gt 0 ]; do [ \"$1\" = --report ] && report=$2; shift; done\n"
        "printf '%s\\0' V 1 C user-cache 'User caches' T user-cache /tmp/x I d 8192 2 app \\\n"
        "    > \"$report\"\n"
        "printf '▶ User caches\\n✓ app (8.0 KB)\\n'\n"
        "sleep 60\n");
    MoleService service(profileWithResources(dir.path()));
    waitForChecks(service);
    connect(&service, &MoleService::currentCleaningStatusChanged, this, [&] {
        if (service.currentCleaningStatus() == QLatin1String("Cleaning app..."))
            service.cancel();
    });
    const auto result = QCoro::waitFor(service.cleanPlan(CleanPlan()));
    QVERIFY(result);
    QVERIFY(result->cancelled);
    QCOMPARE(result->itemsCleaned, 1);
    QCOMPARE(result->plan.totalBytes(), 8192);
}

void tst_moleservice::missingScriptStopsTheApplication()
{
    QTemporaryDir dir;
    QStringList stops;
    Fatal::setHandler([&](const QString &message) { stops << message; });
    CapturedLog log;
    MoleService service(profileWithResources(dir.path()));
    waitForChecks(service);
    const QString message =
        QStringLiteral("clean.sh not found in app bundle. Please reinstall the app.");

    QCOMPARE(stops, QStringList{message});
    QVERIFY(!service.isInstalled());
    QVERIFY(log.lines().contains("❌ ERROR: clean.sh not found in app bundle!"));
    QVERIFY(log.lines().contains("   Expected at: " + dir.path() + "/clean.sh"));

    const auto result = QCoro::waitFor(service.cleanDryRun());
    QVERIFY(!result);
    QCOMPARE(result.error().description, message);
    Fatal::setHandler(nullptr);
}

QTEST_GUILESS_MAIN(tst_moleservice)
#include "tst_moleservice.moc"

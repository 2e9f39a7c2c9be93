// The cleaning service: its start-up checks, its two operations and a broken installation.
#include "fatal.h"
#include "moleservice.h"
#include "testsupport.h"

#include <QSignalSpy>
#include <QTest>

using namespace TestSupport;

class tst_moleservice : public QObject {
    Q_OBJECT

private slots:
    void checksInstallation_data();
    void checksInstallation();
    void probesFullDiskAccess_data();
    void probesFullDiskAccess();
    void previewWithoutFindings();
    void cleanFailureCarriesTheErrorText();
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
    const QString script = writeScript(
        dir.path() + "/clean.sh", "[ $# -eq 0 ] || exit 9\necho 'no space left' >&2\nexit 2\n");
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

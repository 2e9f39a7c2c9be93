// The Clean tab's view-model on a real cleaning service running fixture scripts in a sandbox.
// Covered: both runs end to end, failures, presses during a run, and the status line.
#include "cleanviewmodel.h"
#include "testsupport.h"

#include <QSignalSpy>
#include <QTest>

using namespace TestSupport;

namespace {

// A run that finds two categories, of which only Browser caches is large enough to be listed, and
// whose summary lines give the numbers.
const QByteArray findings = R"(
printf '\033[1m▶ Browser caches\033[0m\n'
echo '  ✓ Chrome cache (1.5 GB dry)'
echo '  ✓ Safari cache (300 MB dry)'
echo '▶ Logs'
echo '  ✓ System logs (20 MB dry)'
echo 'CLEANUP COMPLETE'
echo 'Space freed: 1.8 GB | Files cleaned: 3'
echo 'Files cleaned: 1,234'
)";

} // namespace

class tst_cleanviewmodel : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void startsIdle();
    void runSucceeds_data();
    void runSucceeds();
    void runFails_data();
    void runFails();
    void pressesDuringARunAreIgnored();
    void newRunClearsTheLastOutcomeAtOnce_data();
    void newRunClearsTheLastOutcomeAtOnce();
    void statusFollowsTheServiceInBursts();
    void viewModelGoneBeforeTheRunEnds();
    void detailsStayOpenAcrossRuns();

private:
    // The cleaner records each run's first argument in $HOME/runs and refuses any but "--plan"
    // (a clean) or "--dry-run" (a preview), then runs the body.
    void writeCleaner(const QByteArray &body);
    // The next run waits in the script until release() (the script polls for a file).
    QByteArray waitForRelease() const;
    void release();
    QString runsFile() const { return m_home->path() + "/runs"; }
    int runCount() const;
    void press(bool preview);
    void waitForServiceChecks();

    std::unique_ptr<SandboxHome> m_home;
    std::unique_ptr<CapturedLog> m_log;
    std::unique_ptr<MoleService> m_service;
    std::unique_ptr<CleanViewModel> m_model;
    QString m_resources;
};

void tst_cleanviewmodel::init()
{
    m_home = std::make_unique<SandboxHome>();
    m_resources = m_home->path() + "/resources";
    writeCleaner("exit 0\n");
    m_service = std::make_unique<MoleService>(profileWithResources(m_resources));
    waitForServiceChecks();
    m_model = std::make_unique<CleanViewModel>();
    m_model->setMoleService(m_service.get());
    m_log = std::make_unique<CapturedLog>();
}

void tst_cleanviewmodel::cleanup()
{
    release();
    // A run still under way must end before its service and its home go.
    if (m_model && m_model->isLoading())
        QTRY_VERIFY_WITH_TIMEOUT(!m_model->isLoading(), 20000);
    m_model.reset();
    m_service.reset();
    m_log.reset();
    m_home.reset();
}

void tst_cleanviewmodel::waitForServiceChecks()
{
    if (!m_service->initialChecksDone())
        QVERIFY(QSignalSpy(m_service.get(), &MoleService::initialChecksFinished).wait(10000));
}

void tst_cleanviewmodel::writeCleaner(const QByteArray &body)
{
    writeScript(
        m_resources + "/clean.sh",
        "echo \"$1\" >> \"$HOME/runs\"\n"
        "case \"$1\" in --dry-run|--plan) ;; *) echo \"unexpected: $*\" >&2; exit 9;; esac\n" +
            body);
}

QByteArray tst_cleanviewmodel::waitForRelease() const
{
    return "while [ ! -e \"$HOME/release\" ]; do sleep 0.02; done\n";
}

void tst_cleanviewmodel::release()
{
    if (!m_home)
        return;
    QFile file(m_home->path() + "/release");
    file.open(QIODevice::WriteOnly);
}

int tst_cleanviewmodel::runCount() const
{
    QFile file(runsFile());
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    return int(file.readAll().count('\n'));
}

void tst_cleanviewmodel::press(bool preview)
{
    if (preview)
        m_model->previewButtonTapped();
    else
        m_model->cleanNowButtonTapped();
}

static void verifyInOrder(const QStringList &lines, const QStringList &expected)
{
    qsizetype at = -1;
    for (const QString &line : expected) {
        const qsizetype next = lines.indexOf(line, at + 1);
        if (next <= at)
            qWarning() << "log was:" << lines;
        QVERIFY2(next > at, qPrintable("missing or out of order: " + line));
        at = next;
    }
}

void tst_cleanviewmodel::startsIdle()
{
    CleanViewModel model;
    QVERIFY(!model.isLoading());
    QVERIFY(!model.isDryRun());
    QVERIFY(!model.cleanResult());
    QVERIFY(!model.errorMessage());
    QCOMPARE(model.statusMessage(), QString());
    QCOMPARE(model.statusText(), QString());
    QVERIFY(!model.showDetails());
    // Without a service there is nothing to run, and a press changes nothing.
    model.previewButtonTapped();
    QVERIFY(!model.isLoading());
    QVERIFY(!model.isDryRun());
}

void tst_cleanviewmodel::runSucceeds_data()
{
    QTest::addColumn<bool>("preview");
    QTest::addColumn<QString>("argument");
    QTest::addColumn<QString>("initialStatus");
    QTest::addColumn<QStringList>("logLines");

    QTest::newRow("preview") << true << "--dry-run"
                             << "Initializing scan..."
                             << QStringList{"👆 Preview Clean button tapped (isLoading: false)",
                                            "✅ Preview button proceeding with dry run",
                                            "🔍 performDryRun() called",
                                            "✅ State updated: isLoading=true, isDryRun=true, "
                                            "cleanResult cleared",
                                            "🔍 cleanDryRun() called"};
    // A clean without a preview previews first, then cleans what that preview listed.
    QTest::newRow("clean") << false << "--dry-run\n--plan"
                           << "Initializing cleanup..."
                           << QStringList{"🧹 Clean Now button tapped (isLoading: false)",
                                          "✅ Clean button proceeding with clean",
                                          "🧹 performClean() started",
                                          "✅ UI state updated: isLoading=true, isDryRun=false, "
                                          "cleanResult cleared",
                                          "🚀 Calling moleService.clean()...",
                                          "🧹 clean() called",
                                          "✅ Clean completed successfully!",
                                          "📊 Result - Space: 1.8GB, Items: 1234"};
}

void tst_cleanviewmodel::runSucceeds()
{
    QFETCH(bool, preview);
    QFETCH(QString, argument);
    QFETCH(QString, initialStatus);
    // Held at the start, so the state before the service has said anything can be seen.
    writeCleaner(waitForRelease() + findings);

    // Where the result lands, the loading state must still be on: the result card arrives
    // before the progress card leaves.
    QList<bool> loadingWhenResultChanged;
    connect(m_model.get(), &CleanViewModel::cleanResultChanged, this,
            [&] { loadingWhenResultChanged << m_model->isLoading(); });

    press(preview);
    QVERIFY(m_model->isLoading());
    QCOMPARE(m_model->isDryRun(), preview);
    QCOMPARE(m_model->statusMessage(), initialStatus);
    QCOMPARE(m_model->statusText(), initialStatus);
    QVERIFY(!m_model->cleanResult());

    release();
    QTRY_VERIFY_WITH_TIMEOUT(!m_model->isLoading(), 20000);
    QVERIFY(m_model->cleanResult());
    QVERIFY(!m_model->errorMessage());
    QCOMPARE(m_model->spaceSaved(), QStringLiteral("1.8GB"));
    QCOMPARE(m_model->itemsCleaned(), 1234);
    QCOMPARE(m_model->isDryRun(), preview);
    QCOMPARE(m_model->statusMessage(), QString());
    QCOMPARE(m_model->statusText(), QString());
    QCOMPARE(loadingWhenResultChanged, QList<bool>{true});

    // Only Browser caches is large enough to be listed; its symbol comes from its name.
    const QVariantList sections = m_model->sections();
    QCOMPARE(sections.size(), 1);
    const QVariantMap section = sections.first().toMap();
    QCOMPARE(section.value("category").toString(), QStringLiteral("Browser caches"));
    QCOMPARE(section.value("symbol").toString(), QStringLiteral("tray.fill"));
    QCOMPARE(section.value("items").toStringList(),
             (QStringList{"Chrome cache - 1.5 GB", "Safari cache - 300 MB"}));

    QFETCH(QStringList, logLines);
    verifyInOrder(m_log->lines(), logLines);
    QFile runs(runsFile());
    QVERIFY(runs.open(QIODevice::ReadOnly));
    QCOMPARE(runs.readAll(), argument.toUtf8() + "\n");
}

void tst_cleanviewmodel::runFails_data()
{
    QTest::addColumn<bool>("preview");
    QTest::addColumn<QByteArray>("script");
    QTest::addColumn<QString>("message");

    QTest::newRow("preview, error text")
        << true << QByteArray("echo '▶ Caches'\necho 'disk on fire' >&2\nexit 2\n")
        << "Command failed: disk on fire\n";
    QTest::newRow("clean, error text") << false << QByteArray("echo 'disk on fire' >&2\nexit 2\n")
                                       << "Command failed: disk on fire\n";
    QTest::newRow("clean, only standard output")
        << false << QByteArray("echo 'half done'\nexit 1\n") << "Command failed: half done\n";
}

void tst_cleanviewmodel::runFails()
{
    QFETCH(bool, preview);
    QFETCH(QByteArray, script);
    QFETCH(QString, message);
    writeCleaner(script);

    press(preview);
    QTRY_VERIFY_WITH_TIMEOUT(!m_model->isLoading(), 20000);
    QCOMPARE(m_model->errorMessage(), std::optional<QString>(message));
    QCOMPARE(m_model->errorText(), message);
    QVERIFY(!m_model->cleanResult());
    QVERIFY(!m_model->hasResult());
    QCOMPARE(m_model->statusMessage(), QString());
    QCOMPARE(m_model->statusText(), QString());
    const bool logged = m_log->lines().contains("❌ Clean failed with error: " + message);
    QCOMPARE(logged, !preview);
}

void tst_cleanviewmodel::pressesDuringARunAreIgnored()
{
    writeCleaner(waitForRelease() + findings);
    m_model->previewButtonTapped();
    QVERIFY(m_model->isLoading());
    QTRY_COMPARE_WITH_TIMEOUT(runCount(), 1, 20000);

    m_model->previewButtonTapped();
    m_model->cleanNowButtonTapped();
    verifyInOrder(m_log->lines(), {"👆 Preview Clean button tapped (isLoading: true)",
                                   "⚠️ Preview button click ignored - already loading",
                                   "🧹 Clean Now button tapped (isLoading: true)",
                                   "⚠️ Clean button click ignored - already loading"});
    QVERIFY(!m_log->lines().contains("✅ Clean button proceeding with clean"));
    // The preview keeps its wording, and no second run was started.
    QVERIFY(m_model->isDryRun());
    QCOMPARE(m_model->statusMessage(), QStringLiteral("Initializing scan..."));

    release();
    QTRY_VERIFY_WITH_TIMEOUT(!m_model->isLoading(), 20000);
    QVERIFY(m_model->cleanResult());
    QCOMPARE(runCount(), 1);
}

void tst_cleanviewmodel::newRunClearsTheLastOutcomeAtOnce_data()
{
    QTest::addColumn<QByteArray>("firstScript");
    QTest::addColumn<bool>("secondIsPreview");

    QTest::newRow("clean after a preview") << findings << false;
    // The failed run leaves its last status with the service; the new run must not show it.
    QTest::newRow("preview after a failed preview")
        << QByteArray("echo '▶ Caches'\necho broken >&2\nexit 3\n") << true;
}

void tst_cleanviewmodel::newRunClearsTheLastOutcomeAtOnce()
{
    QFETCH(QByteArray, firstScript);
    QFETCH(bool, secondIsPreview);
    writeCleaner(firstScript);
    m_model->previewButtonTapped();
    QTRY_VERIFY_WITH_TIMEOUT(!m_model->isLoading(), 20000);
    QVERIFY(m_model->hasResult() || m_model->hasError());

    writeCleaner(waitForRelease() + findings);
    QSignalSpy results(m_model.get(), &CleanViewModel::cleanResultChanged);
    QSignalSpy errors(m_model.get(), &CleanViewModel::errorMessageChanged);
    press(secondIsPreview);
    // Before the script has done anything: the old outcome is gone, the new run is shown.
    QVERIFY(!m_model->hasResult());
    QVERIFY(!m_model->hasError());
    QCOMPARE(results.count() + errors.count(), 1);
    QVERIFY(m_model->isLoading());
    QCOMPARE(m_model->isDryRun(), secondIsPreview);
    QCOMPARE(m_model->statusText(), secondIsPreview ? QStringLiteral("Initializing scan...")
                                                    : QStringLiteral("Initializing cleanup..."));

    release();
    QTRY_VERIFY_WITH_TIMEOUT(!m_model->isLoading(), 20000);
    QVERIFY(m_model->hasResult());
    QVERIFY(!m_model->hasError());
}

void tst_cleanviewmodel::statusFollowsTheServiceInBursts()
{
    QSignalSpy changes(m_model.get(), &CleanViewModel::statusTextChanged);
    // A burst of status lines with no event loop in between, as a fast script gives them.
    for (const char *category : {"Caches", "Logs", "Trash", "Downloads"})
        m_service->updateCleaningStatus(QStringLiteral("▶ ") + QLatin1String(category));
    // The first shows at once; the rest of the burst is held back ...
    QCOMPARE(m_model->statusText(), QStringLiteral("Caches"));
    QCOMPARE(changes.count(), 1);
    // ... and the last of it follows shortly, skipping what came between.
    QTRY_COMPARE(m_model->statusText(), QStringLiteral("Downloads"));
    QTest::qWait(3 * CleanViewModel::statusRefreshInterval);
    QCOMPARE(changes.count(), 2);

    // Through a real run: the service's status wins over the screen's own while it has one.
    writeCleaner("echo '▶ User caches'\n" + waitForRelease() + findings);
    m_model->previewButtonTapped();
    // The service still holds the burst's last status, which belongs to no run of this screen.
    QCOMPARE(m_service->currentCleaningStatus(), QStringLiteral("Downloads"));
    QCOMPARE(m_model->statusText(), QStringLiteral("Initializing scan..."));
    QTRY_COMPARE_WITH_TIMEOUT(m_model->statusText(), QStringLiteral("User caches"), 20000);
    QCOMPARE(m_model->statusMessage(), QStringLiteral("Initializing scan..."));
    release();
    QTRY_VERIFY_WITH_TIMEOUT(!m_model->isLoading(), 20000);
    QTRY_COMPARE(m_model->statusText(), QString());
}

void tst_cleanviewmodel::viewModelGoneBeforeTheRunEnds()
{
    writeCleaner(waitForRelease() + findings);
    m_model->cleanNowButtonTapped();
    QTRY_COMPARE_WITH_TIMEOUT(runCount(), 1, 20000);
    m_model.reset();
    release();
    // The service finishes the run with nobody left to tell; nothing may touch the old screen.
    QTRY_VERIFY_WITH_TIMEOUT(!m_log->lines().filter("✅ Clean completed, output length").isEmpty(),
                             20000);
    QVERIFY(!m_log->lines().contains("✅ Clean completed successfully!"));
}

void tst_cleanviewmodel::detailsStayOpenAcrossRuns()
{
    writeCleaner(findings);
    m_model->toggleDetails();
    QVERIFY(m_model->showDetails());
    m_model->previewButtonTapped();
    QTRY_VERIFY_WITH_TIMEOUT(!m_model->isLoading(), 20000);
    QVERIFY(m_model->showDetails());
    m_model->toggleDetails();
    QVERIFY(!m_model->showDetails());
}

QTEST_GUILESS_MAIN(tst_cleanviewmodel)
#include "tst_cleanviewmodel.moc"

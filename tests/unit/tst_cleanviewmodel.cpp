// The Clean tab's view-model on a real cleaning service, running fixture scripts or the bundled
// cleaner in a sandbox home. Covered: preview, asking before a clean and cleaning exactly what was
// asked about, the category choice and the keep-list (both kept in the settings), Stop, failures,
// presses during a run, the status line, and showing a category another tool asks for.
#include "bytecountformatter.h"
#include "cleanchoices.h"
#include "cleanviewmodel.h"
#include "testsupport.h"

#include <QProcess>
#include <QScopeGuard>
#include <QSettings>
#include <QSignalSpy>
#include <QTest>

using namespace TestSupport;

// The settings (category choices, keep-list) land here, never in the real home. QSettings fixes
// its folder the first time it is used, so this is pointed at before anything can use it.
static QTemporaryDir settingsHome;

namespace {

// A run that finds two categories, of which only Browser caches is large enough to be listed, and
// whose summary lines give the numbers. It writes no report, as an older cleaner would not.
const QByteArray findings = R"sh(
printf '\033[1m▶ Browser caches\033[0m\n'
echo '  ✓ Chrome cache (1.5 GB dry)'
echo '  ✓ Safari cache (300 MB dry)'
echo '▶ Logs'
echo '  ✓ System logs (20 MB dry)'
echo 'CLEANUP COMPLETE'
echo 'Space freed: 1.8 GB | Files cleaned: 3'
echo 'Files cleaned: 1,234'
)sh";

// A preview that reports three categories item by item, the Trash among them; a clean that
// reports app-one removed and "app two" left in place, whatever it was given.
//   user-cache: app-one 3 MiB (2 files), "app two" 1 MiB (1 file)
//   thumbnails: large 512 KiB (3 files)
//   trash:      "Holiday photos 2019.zip" 14 MiB (1 file)
const QByteArray plannedFindings = R"sh(
if [ "$mode" = preview ]; then
    printf '%s\0' V 1 C user-cache 'User caches' T user-cache "$HOME/.cache" \
        I d 3145728 2 app-one I d 1048576 1 'app two' \
        C thumbnails Thumbnails T thumbnails "$HOME/.cache/thumbnails" I d 524288 3 large \
        C trash Trash T trash "$HOME/.local/share/Trash/files" \
        I f 14680064 1 'Holiday photos 2019.zip' > "$report"
    printf '▶ User caches\n✓ app-one (3.0 MB dry)\n✓ app two (1.0 MB dry)\n'
    printf '▶ Thumbnails\n✓ large (512.0 KB dry)\n'
    printf '▶ Trash\n✓ Holiday photos 2019.zip (14.0 MB dry)\n'
    printf '==========\nDRY RUN COMPLETE\n==========\n'
    printf 'Space that would be freed: 18.5 MB\nFiles cleaned: 7\n'
else
    printf '%s\0' V 1 C user-cache 'User caches' T user-cache "$HOME/.cache" \
        I d 3145728 2 app-one S "$HOME/.cache/app two" 'changed since the preview' > "$report"
    printf '▶ User caches\n✓ app-one (3.0 MB)\n◎ app two: changed since the preview\n'
    printf '==========\nCLEANUP COMPLETE\n==========\nSpace freed: 3.0 MB\nFiles cleaned: 2\n'
fi
)sh";

// Holds until the Stop's signal, then says one more thing on its way out, as a cleaner that
// finishes the entry under way does.
const QByteArray stoppablePreview = R"sh(
printf '%s\0' V 1 C user-cache 'User caches' T user-cache "$HOME/.cache" I d 8192 2 app > "$report"
trap 'echo "✓ late (4.0 KB dry)"; exit 143' TERM
echo '▶ User caches'
echo '✓ app (8.0 KB dry)'
while :; do sleep 0.05; done
)sh";

QSet<QByteArray> pathsOf(const CleanPlan &plan)
{
    QSet<QByteArray> paths;
    for (const CleanPlan::Item &item : plan.items())
        paths.insert(plan.path(item));
    return paths;
}

QStringList categoryIdsOf(const CleanPlan &plan)
{
    QStringList ids;
    for (const CleanPlan::Category &category : plan.categories())
        ids << category.id;
    return ids;
}

// Each category row's check box, by category id.
QMap<QString, bool> checkBoxes(const CleanPlanModel &model)
{
    QMap<QString, bool> boxes;
    for (int row = 0; row < model.rowCount(); ++row) {
        const QModelIndex index = model.index(row);
        if (index.data(CleanPlanModel::IsCategoryRole).toBool())
            boxes.insert(index.data(CleanPlanModel::CategoryIdRole).toString(),
                         index.data(CleanPlanModel::CheckedRole).toBool());
    }
    return boxes;
}

// The row of a category (path empty) or of one of its items; -1 when it is not shown.
int rowOf(const CleanPlanModel &model, const QString &categoryId, const QString &path = {})
{
    for (int row = 0; row < model.rowCount(); ++row) {
        const QModelIndex index = model.index(row);
        if (index.data(CleanPlanModel::CategoryIdRole).toString() != categoryId)
            continue;
        const bool isCategory = index.data(CleanPlanModel::IsCategoryRole).toBool();
        if (path.isEmpty() ? isCategory
                           : !isCategory && index.data(CleanPlanModel::PathRole) == path)
            return row;
    }
    return -1;
}

} // namespace

class tst_cleanviewmodel : public QObject {
    Q_OBJECT

public:
    static void initMain()
    {
        // Only the sandbox's own XDG folders: the cleaner must see no trace of the real ones.
        for (const QString &entry : QProcess::systemEnvironment()) {
            if (entry.startsWith(QLatin1String("XDG_")))
                qunsetenv(qPrintable(entry.section(QLatin1Char('='), 0, 0)));
        }
        TestSupport::pointHomeAt(settingsHome.path());
        // No browser counts as running, whatever this machine runs.
        qputenv("QUENVALE_CLEAN_RUNNING", "");
    }

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void startsIdle();
    void runSucceeds_data();
    void runSucceeds();
    void runFails_data();
    void runFails();
    void cleanNowWithoutAPreviewPreviewsThenAsks();
    void cancelAtTheConfirmationDeletesNothing();
    void selectionDecidesTheFiguresAndTheClean_data();
    void selectionDecidesTheFiguresAndTheClean();
    void keepListIsKeptAndHandedToTheCleaner();
    void keepListIsHonouredByTheRealCleaner();
    void stopDuringARealCleanLeavesTheRest();
    void stoppedPreviewShowsNothing_data();
    void stoppedPreviewShowsNothing();
    void pressesDuringARunAreIgnored();
    void newRunClearsTheLastOutcomeAtOnce_data();
    void newRunClearsTheLastOutcomeAtOnce();
    void statusFollowsTheServiceInBursts();
    void liveStatusNamesWhatTheRunDoes_data();
    void liveStatusNamesWhatTheRunDoes();
    void viewModelGoneBeforeTheRunEnds_data();
    void viewModelGoneBeforeTheRunEnds();
    void detailsStayOpenAcrossRuns();
    void showCategoryChoosesOpensAndShowsIt_data();
    void showCategoryChoosesOpensAndShowsIt();

private:
    // The cleaner records each run's first argument in $HOME/runs and refuses any but "--plan"
    // (a clean) or "--dry-run" (a preview). It sets $mode (preview or clean), $report and $plan,
    // keeps copies of the plan and keep-list it was given ($HOME/given-plan, $HOME/given-keep),
    // then runs the body.
    void writeCleaner(const QByteArray &body);
    // The next run waits in the script until release() (the script polls for a file, and takes
    // it away again for the next hold).
    QByteArray waitForRelease() const;
    void release();
    QString runsFile() const { return m_home->path() + "/runs"; }
    QByteArray runs() const;
    int runCount() const { return int(runs().count('\n')); }
    void press(bool preview);
    // Waits for the run under way to end; false when it never does.
    [[nodiscard]] bool runEnded(CleanViewModel *model = nullptr);
    // Previews and waits for it.
    [[nodiscard]] bool previewed(CleanViewModel *model = nullptr);
    void waitForServiceChecks();
    // The view-model's service becomes one that runs the bundled cleaner.
    void useRealCleaner();

    std::unique_ptr<SandboxHome> m_home;
    std::unique_ptr<CapturedLog> m_log;
    std::unique_ptr<MoleService> m_service;
    std::unique_ptr<CleanViewModel> m_model;
    QString m_resources;
};

void tst_cleanviewmodel::initTestCase()
{
    // The first use fixes the folder; make sure it is the sandbox before any test writes.
    const QString file = QSettings().fileName();
    if (!file.startsWith(settingsHome.path() + '/'))
        qFatal("the settings would go to %s, outside the sandbox", qPrintable(file));
}

void tst_cleanviewmodel::init()
{
    // Every case starts from a person who has chosen nothing yet.
    QSettings().clear();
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
    QSettings().clear();
}

void tst_cleanviewmodel::waitForServiceChecks()
{
    if (!m_service->initialChecksDone())
        QVERIFY(QSignalSpy(m_service.get(), &MoleService::initialChecksFinished).wait(10000));
}

void tst_cleanviewmodel::useRealCleaner()
{
    m_service = std::make_unique<MoleService>(PlatformProfile::native());
    waitForServiceChecks();
    QVERIFY(m_service->isInstalled());
    m_model->setMoleService(m_service.get());
}

void tst_cleanviewmodel::writeCleaner(const QByteArray &body)
{
    writeScript(m_resources + "/clean.sh", R"sh(
echo "$1" >> "$HOME/runs"
case "$1" in
    --dry-run) mode=preview ;;
    --plan) mode=clean ;;
    *) echo "unexpected: $*" >&2; exit 9 ;;
esac
report= plan= keep=
while [ $# -gt 0 ]; do
    case $1 in
        --report) report=$2; shift ;;
        --plan) plan=$2; shift ;;
        --keep) keep=$2; shift ;;
    esac
    shift
done
rm -f "$HOME/given-keep"
[ -z "$keep" ] || cp "$keep" "$HOME/given-keep"
[ -z "$plan" ] || cp "$plan" "$HOME/given-plan"
)sh" + body);
}

QByteArray tst_cleanviewmodel::waitForRelease() const
{
    return "while [ ! -e \"$HOME/release\" ]; do sleep 0.02; done\nrm -f \"$HOME/release\"\n";
}

void tst_cleanviewmodel::release()
{
    if (!m_home)
        return;
    QFile file(m_home->path() + "/release");
    file.open(QIODevice::WriteOnly);
}

QByteArray tst_cleanviewmodel::runs() const
{
    QFile file(runsFile());
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

void tst_cleanviewmodel::press(bool preview)
{
    if (preview)
        m_model->previewButtonTapped();
    else
        m_model->cleanNowButtonTapped();
}

bool tst_cleanviewmodel::runEnded(CleanViewModel *model)
{
    if (!model)
        model = m_model.get();
    return QTest::qWaitFor([model] { return !model->isLoading(); }, 30000);
}

bool tst_cleanviewmodel::previewed(CleanViewModel *model)
{
    if (!model)
        model = m_model.get();
    model->previewButtonTapped();
    return model->isLoading() && runEnded(model) && model->hasResult();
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
    QVERIFY(!model.isConfirming());
    QVERIFY(!model.hasPlan());
    QVERIFY(model.keepList().isEmpty());
    QCOMPARE(model.details()->rowCount(), 0);
    // Without a service there is nothing to run, and a press changes nothing.
    model.previewButtonTapped();
    model.cleanNowButtonTapped();
    model.confirmClean();
    model.stopButtonTapped();
    QVERIFY(!model.isLoading());
    QVERIFY(!model.isDryRun());
    QVERIFY(!model.isConfirming());
    QVERIFY(!model.isStopping());
    // With one but nothing under way, Stop has nothing to stop.
    m_model->stopButtonTapped();
    QVERIFY(!m_model->isStopping());
    QCOMPARE(m_model->statusText(), QString());
}

void tst_cleanviewmodel::runSucceeds_data()
{
    QTest::addColumn<bool>("preview");
    QTest::addColumn<QString>("runsSoFar");
    QTest::addColumn<QString>("initialStatus");
    QTest::addColumn<QStringList>("logLines");

    QTest::newRow("preview") << true << ""
                             << "Initializing scan..."
                             << QStringList{"👆 Preview Clean button tapped (isLoading: false)",
                                            "✅ Preview button proceeding with dry run",
                                            "🔍 performDryRun() called",
                                            "✅ State updated: isLoading=true, isDryRun=true, "
                                            "cleanResult cleared",
                                            "🔍 cleanDryRun() called"};
    // After a preview, Clean Now asks; the clean starts once the person agrees.
    QTest::newRow("clean") << false << "--dry-run\n"
                           << "Initializing cleanup..."
                           << QStringList{"🧹 Clean Now button tapped (isLoading: false)",
                                          "❓ Asking before the clean",
                                          "✅ Clean button proceeding with clean",
                                          "🧹 performClean() started",
                                          "✅ UI state updated: isLoading=true, isDryRun=false, "
                                          "cleanResult cleared",
                                          "🚀 Calling moleService.clean()...",
                                          "✅ Clean completed successfully!",
                                          "📊 Result - Space: 1.8GB, Items: 1234"};
}

void tst_cleanviewmodel::runSucceeds()
{
    QFETCH(bool, preview);
    QFETCH(QString, runsSoFar);
    QFETCH(QString, initialStatus);
    if (!preview) {
        writeCleaner(findings);
        QVERIFY(previewed());
        m_model->cleanNowButtonTapped();
        QVERIFY(m_model->isConfirming());
        QVERIFY(!m_model->isLoading());
    }
    QCOMPARE(runs(), runsSoFar.toUtf8());
    // Held at the start, so the state before the service has said anything can be seen.
    writeCleaner(waitForRelease() + findings);

    // Where the result lands, the loading state must still be on: the result card arrives
    // before the progress card leaves.
    QList<bool> loadingWhenResultChanged;
    // The connections end with the case, as the locals they fill do.
    QObject listening;
    connect(m_model.get(), &CleanViewModel::cleanResultChanged, &listening,
            [&] { loadingWhenResultChanged << m_model->isLoading(); });

    if (preview)
        m_model->previewButtonTapped();
    else
        m_model->confirmClean();
    QVERIFY(m_model->isLoading());
    QVERIFY(!m_model->isConfirming());
    QCOMPARE(m_model->isDryRun(), preview);
    QCOMPARE(m_model->statusMessage(), initialStatus);
    QCOMPARE(m_model->statusText(), initialStatus);
    QVERIFY(!m_model->cleanResult());

    release();
    QVERIFY(runEnded());
    QVERIFY(m_model->cleanResult());
    QVERIFY(!m_model->errorMessage());
    // Without a report there is no plan: the figures are the summary's.
    QVERIFY(!m_model->hasPlan());
    // Read as the summary wrote it (1.8 GiB), shown in the file manager's units.
    QCOMPARE(m_model->spaceSaved(), QStringLiteral("1.93 GB"));
    QCOMPARE(m_model->itemsCleaned(), 1234);
    QCOMPARE(m_model->itemsText(), QStringLiteral("1,234 files"));
    QCOMPARE(m_model->isDryRun(), preview);
    QVERIFY(!m_model->wasStopped());
    QCOMPARE(m_model->statusMessage(), QString());
    QCOMPARE(m_model->statusText(), QString());
    QVERIFY(!loadingWhenResultChanged.isEmpty());
    QVERIFY(!loadingWhenResultChanged.contains(false));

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
    QCOMPARE(runs(), runsSoFar.toUtf8() + (preview ? "--dry-run\n" : "--plan\n"));
}

void tst_cleanviewmodel::runFails_data()
{
    QTest::addColumn<QString>("flow");
    QTest::addColumn<QByteArray>("script");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QByteArray>("expectedRuns");

    const QByteArray previewSucceeds = "[ \"$mode\" = preview ] && exit 0\n";
    QTest::newRow("preview, error text")
        << "preview" << QByteArray("echo '▶ Caches'\necho 'disk on fire' >&2\nexit 2\n")
        << "Command failed: disk on fire\n"
        << QByteArray("--dry-run\n");
    QTest::newRow("clean, error text")
        << "confirmed clean" << previewSucceeds + "echo 'disk on fire' >&2\nexit 2\n"
        << "Command failed: disk on fire\n"
        << QByteArray("--dry-run\n--plan\n");
    QTest::newRow("clean, only standard output")
        << "confirmed clean" << previewSucceeds + "echo 'half done'\nexit 1\n"
        << "Command failed: half done\n"
        << QByteArray("--dry-run\n--plan\n");
    // The preview Clean Now starts with fails: there is nothing to ask about, nor to clean.
    QTest::newRow("Clean Now, its preview fails")
        << "Clean Now" << QByteArray("echo 'disk on fire' >&2\nexit 2\n")
        << "Command failed: disk on fire\n"
        << QByteArray("--dry-run\n");
}

void tst_cleanviewmodel::runFails()
{
    QFETCH(QString, flow);
    QFETCH(QByteArray, script);
    QFETCH(QString, message);
    writeCleaner(script);

    if (flow == "preview") {
        m_model->previewButtonTapped();
    } else if (flow == "Clean Now") {
        m_model->cleanNowButtonTapped();
    } else {
        QVERIFY(previewed());
        m_model->cleanNowButtonTapped();
        QVERIFY(m_model->isConfirming());
        m_model->confirmClean();
    }
    QVERIFY(m_model->isLoading());
    QVERIFY(runEnded());
    QCOMPARE(m_model->errorMessage(), std::optional<QString>(message));
    QCOMPARE(m_model->errorText(), message);
    QVERIFY(!m_model->cleanResult());
    QVERIFY(!m_model->hasResult());
    QVERIFY(!m_model->isConfirming());
    QCOMPARE(m_model->statusMessage(), QString());
    QCOMPARE(m_model->statusText(), QString());
    QTEST(runs(), "expectedRuns");
    const bool logged = m_log->lines().contains("❌ Clean failed with error: " + message);
    QCOMPARE(logged, flow == "confirmed clean");
}

void tst_cleanviewmodel::cleanNowWithoutAPreviewPreviewsThenAsks()
{
    writeCleaner(waitForRelease() + plannedFindings);
    QSignalSpy asking(m_model.get(), &CleanViewModel::isConfirmingChanged);
    m_model->cleanNowButtonTapped();
    // The progress card of a preview, not of a clean.
    QVERIFY(m_model->isLoading());
    QVERIFY(m_model->isDryRun());
    QCOMPARE(m_model->statusText(), QStringLiteral("Initializing scan..."));
    QVERIFY(!m_model->isConfirming());

    release();
    QTRY_VERIFY_WITH_TIMEOUT(m_model->isConfirming(), 20000);
    QCOMPARE(asking.count(), 1);
    QVERIFY(!m_model->isLoading());
    // The question is about the preview now shown, and nothing has been cleaned yet.
    QVERIFY(m_model->isDryRun());
    QVERIFY(m_model->hasPlan());
    QCOMPARE(m_model->confirmationTitle(), QStringLiteral("Permanently delete 4.7 MB in 3 items?"));
    QCOMPARE(m_model->confirmationCategories(), QStringLiteral("User caches, Thumbnails"));
    QTest::qWait(100);
    QCOMPARE(runs(), QByteArray("--dry-run\n"));
    QVERIFY(!QFile::exists(m_home->path() + "/given-plan"));
}

void tst_cleanviewmodel::cancelAtTheConfirmationDeletesNothing()
{
    writeCleaner(plannedFindings);
    QVERIFY(previewed());
    m_model->cleanNowButtonTapped();
    QVERIFY(m_model->isConfirming());
    QCOMPARE(runCount(), 1);

    m_model->cancelConfirmation();
    QVERIFY(!m_model->isConfirming());
    QVERIFY(
        m_log->lines().contains("↩️ Clean cancelled at the confirmation; nothing was deleted"));
    // An answer that comes after the question is gone (a second tap on Delete) cleans nothing.
    m_model->confirmClean();
    QVERIFY(!m_model->isLoading());
    QTest::qWait(200);
    QCOMPARE(runs(), QByteArray("--dry-run\n"));
    QVERIFY(!QFile::exists(m_home->path() + "/given-plan"));
    // The preview stays as it was, ready to be asked about again.
    QVERIFY(m_model->isDryRun());
    QVERIFY(m_model->hasPlan());
    QCOMPARE(m_model->spaceSaved(), QStringLiteral("4.7 MB"));
    m_model->cleanNowButtonTapped();
    QVERIFY(m_model->isConfirming());
    QCOMPARE(runCount(), 1);
}

void tst_cleanviewmodel::selectionDecidesTheFiguresAndTheClean_data()
{
    QTest::addColumn<QVariantMap>("changes");
    QTest::addColumn<QStringList>("chosen");
    QTest::addColumn<QString>("spaceSaved");
    QTest::addColumn<int>("itemsCleaned");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("categories");

    // Sizes in the file manager's 1000-based units: 4,718,592 bytes are 4.7 MB.
    QTest::newRow("as it starts: everything but the Trash")
        << QVariantMap{} << QStringList{"user-cache", "thumbnails"} << "4.7 MB" << 6
        << "Permanently delete 4.7 MB in 3 items?"
        << "User caches, Thumbnails";
    QTest::newRow("thumbnails left out")
        << QVariantMap{{"thumbnails", false}} << QStringList{"user-cache"} << "4.2 MB" << 3
        << "Permanently delete 4.2 MB in 2 items?"
        << "User caches";
    QTest::newRow("the Trash chosen")
        << QVariantMap{{"trash", true}} << QStringList{"user-cache", "thumbnails", "trash"}
        << "19.4 MB" << 7 << "Permanently delete 19.4 MB in 4 items?"
        << "User caches, Thumbnails, Trash";
    QTest::newRow("only the Trash")
        << QVariantMap{{"trash", true}, {"user-cache", false}, {"thumbnails", false}}
        << QStringList{"trash"} << "14.7 MB" << 1 << "Permanently delete 14.7 MB in 1 item?"
        << "Trash";
}

void tst_cleanviewmodel::selectionDecidesTheFiguresAndTheClean()
{
    QFETCH(QVariantMap, changes);
    QFETCH(QStringList, chosen);
    QFETCH(QString, spaceSaved);
    QFETCH(int, itemsCleaned);
    writeCleaner(plannedFindings);
    QVERIFY(previewed());
    QVERIFY(m_model->hasPlan());
    // The summary counts the Trash; the card counts what a clean would take.
    QCOMPARE(m_model->cleanResult()->spaceSaved, QStringLiteral("18.5MB"));
    const QMap<QString, bool> initialBoxes{
        {"user-cache", true}, {"thumbnails", true}, {"trash", false}};
    QCOMPARE(checkBoxes(*m_model->details()), initialBoxes);

    QSignalSpy figures(m_model.get(), &CleanViewModel::figuresChanged);
    QMap<QString, bool> boxes = initialBoxes;
    for (auto change = changes.cbegin(); change != changes.cend(); ++change) {
        m_model->setCategoryChecked(change.key(), change.value().toBool());
        boxes[change.key()] = change.value().toBool();
    }
    QCOMPARE(figures.count(), changes.size());
    QCOMPARE(checkBoxes(*m_model->details()), boxes);
    QCOMPARE(m_model->spaceSaved(), spaceSaved);
    QCOMPARE(m_model->itemsCleaned(), itemsCleaned);

    m_model->cleanNowButtonTapped();
    QVERIFY(m_model->isConfirming());
    QTEST(m_model->confirmationTitle(), "title");
    QTEST(m_model->confirmationCategories(), "categories");
    m_model->confirmClean();
    QVERIFY(runEnded());
    QVERIFY(m_model->hasResult());
    QVERIFY(!m_model->isDryRun());

    // Exactly the chosen categories' items of the shown preview went to the cleaner.
    const QByteArray home = QFile::encodeName(m_home->path());
    const QMap<QString, QList<QByteArray>> itemsOf{
        {"user-cache", {home + "/.cache/app-one", home + "/.cache/app two"}},
        {"thumbnails", {home + "/.cache/thumbnails/large"}},
        {"trash", {home + "/.local/share/Trash/files/Holiday photos 2019.zip"}},
    };
    QSet<QByteArray> expectedPaths;
    for (const QString &id : chosen) {
        for (const QByteArray &path : itemsOf.value(id))
            expectedPaths.insert(path);
    }
    const auto given = CleanPlan::read(m_home->path() + "/given-plan");
    QVERIFY2(given, qPrintable(given ? QString() : given.error()));
    QCOMPARE(categoryIdsOf(*given), chosen);
    QCOMPARE(pathsOf(*given), expectedPaths);
    // A clean's figures are its own, and what it left in place is listed with the reason.
    QCOMPARE(m_model->spaceSaved(), QStringLiteral("3.1 MB"));
    QCOMPARE(m_model->itemsCleaned(), 2);
    QCOMPARE(m_model->itemsText(), QStringLiteral("2 files"));
    QVERIFY2(m_model->resultNote().startsWith(QStringLiteral("Freed 3.1 MB of the ")),
             qPrintable(m_model->resultNote()));
    QCOMPARE(m_model->skippedCount(), 1);
    QCOMPARE(m_model->skippedEntries(),
             (QVariantList{QVariantMap{{"path", "~/.cache/app two"},
                                       {"reason", "changed since the preview"}}}));

    // The choice holds for the next screen and its preview.
    CleanViewModel next;
    next.setMoleService(m_service.get());
    QVERIFY(previewed(&next));
    QCOMPARE(checkBoxes(*next.details()), boxes);
    QCOMPARE(next.spaceSaved(), spaceSaved);
    QCOMPARE(next.itemsCleaned(), itemsCleaned);
}

void tst_cleanviewmodel::keepListIsKeptAndHandedToTheCleaner()
{
    writeCleaner(plannedFindings);
    QVERIFY(previewed());
    const QString givenKeep = m_home->path() + "/given-keep";
    QVERIFY(!QFile::exists(givenKeep));
    CleanPlanModel &details = *m_model->details();
    const int categoryRow = rowOf(details, "user-cache");
    QVERIFY(categoryRow >= 0);
    details.toggleExpanded(categoryRow);
    const int appTwo = rowOf(details, "user-cache", "~/.cache/app two");
    const int appOne = rowOf(details, "user-cache", "~/.cache/app-one");
    QVERIFY(appTwo >= 0);
    QVERIFY(appOne >= 0);

    QSignalSpy changes(m_model.get(), &CleanViewModel::keepListChanged);
    // A category row is no item to keep.
    m_model->keepItem(categoryRow);
    QVERIFY(m_model->keepList().isEmpty());
    m_model->keepItem(appTwo);
    m_model->keepItem(appTwo);
    m_model->keepItem(appOne);
    QCOMPARE(m_model->keepList(), (QStringList{"~/.cache/app two", "~/.cache/app-one"}));
    QVERIFY(changes.count() >= 2);

    // Kept in the settings: a new screen shows it, and every run hands it to the cleaner.
    CleanViewModel next;
    QCOMPARE(next.keepList(), m_model->keepList());
    QVERIFY(previewed());
    QFile keep(givenKeep);
    QVERIFY(keep.open(QIODevice::ReadOnly));
    const QByteArray home = QFile::encodeName(m_home->path());
    const QByteArray nul(1, '\0');
    QCOMPARE(keep.readAll(), home + "/.cache/app two" + nul + home + "/.cache/app-one" + nul);
    keep.close();

    changes.clear();
    m_model->removeFromKeepList(5);
    m_model->removeFromKeepList(-1);
    QCOMPARE(m_model->keepList().size(), 2);
    m_model->removeFromKeepList(0);
    QCOMPARE(m_model->keepList(), QStringList{"~/.cache/app-one"});
    QCOMPARE(next.keepList(), QStringList{"~/.cache/app-one"});
    m_model->removeFromKeepList(0);
    QVERIFY(m_model->keepList().isEmpty());
    QCOMPARE(changes.count(), 2);

    // With the list empty again the cleaner is given none.
    m_model->cleanNowButtonTapped();
    m_model->confirmClean();
    QVERIFY(runEnded());
    QVERIFY(m_model->hasResult());
    QVERIFY(!QFile::exists(givenKeep));
}

void tst_cleanviewmodel::keepListIsHonouredByTheRealCleaner()
{
    // A real preview of a home with caches, thumbnails and two trashed files (each with its
    // record): the figures, the question and the result must agree with each other and with
    // what the plan holds, through an unchecked category and a kept item.
    const QString cache = m_home->cache();
    const QString trash = m_home->path() + "/.local/share/Trash";
    makeFile(cache + "/app-one/data", 64 * 1024);
    makeFile(cache + "/app-two/data", 96 * 1024);
    makeFile(cache + "/app-three/data", 32 * 1024);
    makeFile(cache + "/thumbnails/large/a.png", 128 * 1024);
    for (const char *name : {"a", "b"}) {
        makeFile(trash + "/files/" + name, 16 * 1024);
        makeFile(trash + "/info/" + name + ".trashinfo", 60);
    }
    useRealCleaner();
    QVERIFY(previewed());
    const QByteArray cachePath = QFile::encodeName(cache);
    const auto bytesOf = [&](const QByteArray &path) {
        const CleanPlan &plan = m_model->cleanResult()->plan;
        for (const CleanPlan::Item &item : plan.items()) {
            if (plan.path(item) == path)
                return item.bytes;
        }
        return qint64(-1);
    };
    const qint64 appOne = bytesOf(cachePath + "/app-one");
    const qint64 appTwo = bytesOf(cachePath + "/app-two");
    const qint64 appThree = bytesOf(cachePath + "/app-three");
    const qint64 large = bytesOf(cachePath + "/thumbnails/large");
    QVERIFY(appOne > 0 && appTwo > 0 && appThree > 0 && large > 0);
    // Each trashed file is one item, its record counted with it.
    const CleanPlan &preview = m_model->cleanResult()->plan;
    const auto trashCategory =
        std::ranges::find(preview.categories(), CleanPlan::trashId, &CleanPlan::Category::id);
    QVERIFY(trashCategory != preview.categories().end());
    QCOMPARE(trashCategory->itemCount, 2);
    QCOMPARE(trashCategory->fileCount, 2);
    QVERIFY(bytesOf(QFile::encodeName(trash) + "/files/a") > 16 * 1024);

    // As it starts: everything but the Trash.
    QCOMPARE(m_model->spaceSaved(),
             ByteCountFormatter::fileStyle(appOne + appTwo + appThree + large));
    QCOMPARE(m_model->itemsText(), QStringLiteral("4 files"));

    // A box and "Always keep" change the figures at once.
    QSignalSpy figures(m_model.get(), &CleanViewModel::figuresChanged);
    m_model->setCategoryChecked("thumbnails", false);
    QCOMPARE(figures.count(), 1);
    QCOMPARE(m_model->spaceSaved(), ByteCountFormatter::fileStyle(appOne + appTwo + appThree));
    CleanPlanModel &details = *m_model->details();
    details.toggleExpanded(rowOf(details, "user-cache"));
    m_model->keepItem(rowOf(details, "user-cache", "~/.cache/app-one"));
    QCOMPARE(figures.count(), 2);
    const QString chosen = ByteCountFormatter::fileStyle(appTwo + appThree);
    QCOMPARE(m_model->spaceSaved(), chosen);
    QCOMPARE(m_model->itemsText(), QStringLiteral("2 files"));

    // The question names exactly that, and the clean is handed exactly that.
    m_model->cleanNowButtonTapped();
    QVERIFY(m_model->isConfirming());
    QCOMPARE(m_model->confirmationTitle(),
             QStringLiteral("Permanently delete %1 in 2 items?").arg(chosen));
    QCOMPARE(m_model->confirmationCategories(),
             QStringLiteral("User caches\nAlways kept: 1 item."));
    m_model->confirmClean();
    QVERIFY(runEnded());
    QVERIFY2(m_model->hasResult(), qPrintable(m_model->errorText()));
    QCOMPARE(pathsOf(m_model->cleanResult()->plan),
             (QSet<QByteArray>{cachePath + "/app-two", cachePath + "/app-three"}));
    // What went is what was asked, so the card needs no note.
    QCOMPARE(m_model->spaceSaved(), chosen);
    QCOMPARE(m_model->resultNote(), QString());
    QVERIFY(QFile::exists(cache + "/app-one/data"));
    QVERIFY(!QFile::exists(cache + "/app-two/data"));
    QVERIFY(!QFile::exists(cache + "/app-three/data"));
    QVERIFY(QFile::exists(cache + "/thumbnails/large/a.png"));
    QVERIFY(QFile::exists(trash + "/files/a"));
    QVERIFY(QFile::exists(trash + "/info/a.trashinfo"));

    // Nor does a later preview offer the kept item; when an item goes before the clean does,
    // the result says how much less went and why.
    makeFile(cache + "/app-four/data", 64 * 1024);
    makeFile(cache + "/app-five/data", 64 * 1024);
    QVERIFY(previewed());
    const QSet<QByteArray> offered = pathsOf(m_model->cleanResult()->plan);
    QVERIFY(offered.contains(cachePath + "/app-four"));
    QVERIFY(!offered.contains(cachePath + "/app-one"));
    const QString asked = m_model->spaceSaved();
    QVERIFY(QDir(cache + "/app-five").removeRecursively());
    m_model->cleanNowButtonTapped();
    m_model->confirmClean();
    QVERIFY(runEnded());
    QVERIFY(m_model->hasResult());
    QVERIFY2(m_model->resultNote().startsWith(
                 QStringLiteral("Freed %1 of the %2 chosen.").arg(m_model->spaceSaved(), asked)),
             qPrintable(m_model->resultNote()));
    QVERIFY(m_model->resultNote().contains(QStringLiteral("1 item not removed")));
}

void tst_cleanviewmodel::stopDuringARealCleanLeavesTheRest()
{
    // Enough that the cleaner is far from done when the Stop lands after its first removal, and
    // folders big enough that the cleaner takes them one at a time rather than in one batch.
    const QString cache = m_home->cache();
    constexpr int count = 120;
    constexpr int filesEach = 80;
    for (int i = 0; i < count; ++i) {
        for (int f = 0; f < filesEach; ++f)
            makeFile(cache + QString::asprintf("/item-%03d/%02d", i, f), 10);
    }
    useRealCleaner();
    QVERIFY(previewed());
    const QSet<QByteArray> previewedPaths = pathsOf(m_model->cleanResult()->plan);
    QCOMPARE(previewedPaths.size(), count);

    // A slow disk, so the Stop lands long before the end: two milliseconds a removal.
    qputenv("LD_PRELOAD", QUENVALE_SLOWDISK_PATH);
    qputenv("QUENVALE_SLOW_UNLINK_US", "2000");
    const auto fastAgain = qScopeGuard([] {
        qunsetenv("LD_PRELOAD");
        qunsetenv("QUENVALE_SLOW_UNLINK_US");
    });
    m_model->cleanNowButtonTapped();
    QVERIFY(m_model->isConfirming());
    bool stopped = false;
    QStringList statusesAfterStop;
    QObject listening;
    connect(m_service.get(), &MoleService::currentCleaningStatusChanged, &listening, [&] {
        if (!stopped && m_service->currentCleaningStatus().startsWith("Cleaning item-")) {
            stopped = true;
            m_model->stopButtonTapped();
            QVERIFY(m_model->isStopping());
            QCOMPARE(m_model->statusText(), QStringLiteral("Stopping..."));
        }
    });
    connect(m_model.get(), &CleanViewModel::statusTextChanged, &listening, [&] {
        if (stopped)
            statusesAfterStop << m_model->statusText();
    });
    m_model->confirmClean();
    QVERIFY(runEnded());
    QVERIFY(stopped);

    QVERIFY2(m_model->hasResult(), qPrintable(m_model->errorText()));
    QVERIFY(m_model->wasStopped());
    QVERIFY(!m_model->isDryRun());
    QVERIFY(!m_model->isStopping());
    QVERIFY(!m_model->isConfirming());
    // The card said it was stopping until the cleaner was gone.
    QCOMPARE(statusesAfterStop, (QStringList{"Stopping...", QString()}));
    QCOMPARE(m_model->statusText(), QString());

    // What the result says went is exactly what is gone; the rest is where it was.
    const CleanPlan &removed = m_model->cleanResult()->plan;
    const QSet<QByteArray> removedPaths = pathsOf(removed);
    QVERIFY(!removedPaths.isEmpty());
    QVERIFY2(removedPaths.size() < count,
             qPrintable(QString::number(removedPaths.size()) + " removed before the stop took"));
    QVERIFY(previewedPaths.contains(removedPaths));
    for (const QByteArray &path : previewedPaths)
        QVERIFY2(QFileInfo::exists(QFile::decodeName(path)) != removedPaths.contains(path),
                 path.constData());
    QCOMPARE(m_model->itemsCleaned(), int(removedPaths.size()) * filesEach);
    QVERIFY(m_model->spaceSaved() != QStringLiteral("0KB"));

    // A stopped clean is no preview to ask about: Clean Now previews again.
    m_model->cleanNowButtonTapped();
    QVERIFY(!m_model->isConfirming());
    QVERIFY(m_model->isDryRun());
    QVERIFY(runEnded());
    QVERIFY(m_model->isConfirming());
    QCOMPARE(pathsOf(m_model->cleanResult()->plan), previewedPaths - removedPaths);
    m_model->cancelConfirmation();
}

void tst_cleanviewmodel::stoppedPreviewShowsNothing_data()
{
    QTest::addColumn<bool>("preview");
    QTest::newRow("Preview") << true;
    // The preview Clean Now starts with: stopped, it leads to no question.
    QTest::newRow("Clean Now") << false;
}

void tst_cleanviewmodel::stoppedPreviewShowsNothing()
{
    QFETCH(bool, preview);
    writeCleaner(stoppablePreview);
    press(preview);
    QTRY_COMPARE_WITH_TIMEOUT(m_model->statusText(), QStringLiteral("Scanning app..."), 20000);
    // The status line at rest, so whatever the service says next would show at once.
    QTest::qWait(3 * CleanViewModel::statusRefreshInterval);

    QStringList statusesAfterStop;
    QObject listening;
    connect(m_model.get(), &CleanViewModel::statusTextChanged, &listening,
            [&] { statusesAfterStop << m_model->statusText(); });
    QSignalSpy stopping(m_model.get(), &CleanViewModel::isStoppingChanged);
    m_model->stopButtonTapped();
    m_model->stopButtonTapped();
    QVERIFY(m_model->isStopping());
    QCOMPARE(m_model->statusText(), QStringLiteral("Stopping..."));
    QVERIFY(runEnded());

    QVERIFY(!m_model->hasResult());
    QVERIFY(!m_model->hasError());
    QVERIFY(!m_model->hasPlan());
    QVERIFY(!m_model->wasStopped());
    QCOMPARE(m_model->details()->rowCount(), 0);
    QVERIFY(!m_model->isConfirming());
    QVERIFY(!m_model->isStopping());
    QCOMPARE(stopping.count(), 2);
    // What the cleaner said on its way out is not shown over "Stopping...".
    QCOMPARE(statusesAfterStop, (QStringList{"Stopping...", QString()}));
    QCOMPARE(runs(), QByteArray("--dry-run\n"));
}

void tst_cleanviewmodel::pressesDuringARunAreIgnored()
{
    writeCleaner(waitForRelease() + findings);
    m_model->previewButtonTapped();
    QVERIFY(m_model->isLoading());
    QTRY_COMPARE_WITH_TIMEOUT(runCount(), 1, 20000);

    m_model->previewButtonTapped();
    m_model->cleanNowButtonTapped();
    m_model->confirmClean();
    verifyInOrder(m_log->lines(), {"👆 Preview Clean button tapped (isLoading: true)",
                                   "⚠️ Preview button click ignored - already loading",
                                   "🧹 Clean Now button tapped (isLoading: true)",
                                   "⚠️ Clean button click ignored - already loading"});
    QVERIFY(!m_log->lines().contains("✅ Clean button proceeding with clean"));
    QVERIFY(!m_model->isConfirming());
    // The preview keeps its wording, and no second run was started.
    QVERIFY(m_model->isDryRun());
    QCOMPARE(m_model->statusMessage(), QStringLiteral("Initializing scan..."));

    release();
    QVERIFY(runEnded());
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
    QVERIFY(runEnded());
    QVERIFY(m_model->hasResult() || m_model->hasError());

    writeCleaner(waitForRelease() + findings);
    if (!secondIsPreview) {
        m_model->cleanNowButtonTapped();
        // Asking changes nothing of what is shown.
        QVERIFY(m_model->isConfirming());
        QVERIFY(m_model->hasResult());
    }
    QSignalSpy results(m_model.get(), &CleanViewModel::cleanResultChanged);
    QSignalSpy errors(m_model.get(), &CleanViewModel::errorMessageChanged);
    if (secondIsPreview)
        m_model->previewButtonTapped();
    else
        m_model->confirmClean();
    // Before the script has done anything: the old outcome is gone, the new run is shown.
    QVERIFY(!m_model->hasResult());
    QVERIFY(!m_model->hasError());
    QCOMPARE(results.count() + errors.count(), 1);
    QVERIFY(m_model->isLoading());
    QCOMPARE(m_model->isDryRun(), secondIsPreview);
    QCOMPARE(m_model->statusText(), secondIsPreview ? QStringLiteral("Initializing scan...")
                                                    : QStringLiteral("Initializing cleanup..."));

    release();
    QVERIFY(runEnded());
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
    QVERIFY(runEnded());
    QTRY_COMPARE(m_model->statusText(), QString());
}

void tst_cleanviewmodel::liveStatusNamesWhatTheRunDoes_data()
{
    QTest::addColumn<bool>("preview");
    QTest::addColumn<QString>("status");
    // A preview that said it was cleaning would alarm the person watching it.
    QTest::newRow("preview") << true << "Scanning app-one...";
    QTest::newRow("clean") << false << "Cleaning app-one...";
}

void tst_cleanviewmodel::liveStatusNamesWhatTheRunDoes()
{
    QFETCH(bool, preview);
    writeCleaner(plannedFindings);
    if (!preview) {
        QVERIFY(previewed());
        m_model->cleanNowButtonTapped();
    }
    writeCleaner(R"sh(
[ "$mode" = preview ] && echo '✓ app-one (3.0 MB dry)' || echo '✓ app-one (3.0 MB)'
)sh" + waitForRelease() +
                 plannedFindings);
    if (preview)
        m_model->previewButtonTapped();
    else
        m_model->confirmClean();
    QFETCH(QString, status);
    QTRY_COMPARE_WITH_TIMEOUT(m_model->statusText(), status, 20000);
    release();
    QVERIFY(runEnded());
    QVERIFY(m_model->hasResult());
}

void tst_cleanviewmodel::viewModelGoneBeforeTheRunEnds_data()
{
    QTest::addColumn<bool>("preview");
    QTest::addColumn<QString>("serviceDone");
    // The preview that Clean Now starts with, which would ask when it ends.
    QTest::newRow("preview") << true << "✅ Command completed, output length";
    QTest::newRow("clean") << false << "✅ Clean completed, output length";
}

void tst_cleanviewmodel::viewModelGoneBeforeTheRunEnds()
{
    QFETCH(bool, preview);
    QFETCH(QString, serviceDone);
    writeCleaner(plannedFindings);
    if (!preview) {
        QVERIFY(previewed());
        m_model->cleanNowButtonTapped();
    }
    writeCleaner(waitForRelease() + plannedFindings);
    if (preview)
        m_model->cleanNowButtonTapped();
    else
        m_model->confirmClean();
    QTRY_COMPARE_WITH_TIMEOUT(runCount(), preview ? 1 : 2, 20000);
    CapturedLog log;
    m_model.reset();
    release();
    // The service finishes the run with nobody left to tell; nothing may touch the old screen.
    QTRY_VERIFY_WITH_TIMEOUT(!log.lines().filter(serviceDone).isEmpty(), 20000);
    QTest::qWait(100);
    QVERIFY(!log.lines().contains("✅ Clean completed successfully!"));
}

void tst_cleanviewmodel::detailsStayOpenAcrossRuns()
{
    writeCleaner(findings);
    m_model->toggleDetails();
    QVERIFY(m_model->showDetails());
    m_model->previewButtonTapped();
    QVERIFY(runEnded());
    QVERIFY(m_model->showDetails());
    m_model->toggleDetails();
    QVERIFY(!m_model->showDetails());
}

void tst_cleanviewmodel::showCategoryChoosesOpensAndShowsIt_data()
{
    // What the tab shows when another tool asks for the Trash: nothing yet, a preview, a preview
    // still running, or a preview that is then stopped.
    QTest::addColumn<QString>("before");
    QTest::addColumn<bool>("shown");
    QTest::newRow("nothing shown yet") << "nothing" << true;
    QTest::newRow("a preview shown") << "preview" << true;
    QTest::newRow("a preview under way") << "running" << true;
    QTest::newRow("a preview stopped on its way") << "stopped" << false;
}

// Space's "Open Clean": the category is chosen (and remembered) though it starts unchosen, and,
// once a preview is there, its row is open and named for the view to bring into sight. One
// preview in every case: the one shown, the one under way, or one started for it.
void tst_cleanviewmodel::showCategoryChoosesOpensAndShowsIt()
{
    QFETCH(QString, before);
    QFETCH(bool, shown);
    const bool held = before == "running" || before == "stopped";
    writeCleaner(before == "stopped" ? stoppablePreview
                                     : (held ? waitForRelease() : QByteArray()) + plannedFindings);
    if (before == "preview")
        QVERIFY(previewed());
    if (held)
        press(true);
    QVERIFY(!CleanChoices::isSelected(CleanPlan::trashId));

    QSignalSpy showing(m_model.get(), &CleanViewModel::categoryShown);
    m_model->showCategory(CleanPlan::trashId);
    QVERIFY(CleanChoices::isSelected(CleanPlan::trashId));
    if (before == "running")
        release();
    if (before == "stopped")
        m_model->stopButtonTapped();
    QVERIFY(runEnded());
    QTest::qWait(100);
    QCOMPARE(runCount(), 1);
    QCOMPARE(showing.count(), shown ? 1 : 0);
    if (!shown) {
        QVERIFY(!m_model->hasResult());
        return;
    }
    const CleanPlanModel &details = *m_model->details();
    const int row = rowOf(details, CleanPlan::trashId);
    QCOMPARE(showing.first().first().toInt(), row);
    QVERIFY(details.index(row).data(CleanPlanModel::ExpandedRole).toBool());
    QCOMPARE(checkBoxes(details).value(CleanPlan::trashId), true);
    QVERIFY(m_model->showDetails());
    // Its item is listed under it, and a clean now would take it.
    QCOMPARE(details.index(row + 1).data(CleanPlanModel::CategoryIdRole).toString(),
             CleanPlan::trashId);
    QVERIFY(m_model->confirmationCategories().contains(QStringLiteral("Trash")));
}

QTEST_GUILESS_MAIN(tst_cleanviewmodel)
#include "tst_cleanviewmodel.moc"

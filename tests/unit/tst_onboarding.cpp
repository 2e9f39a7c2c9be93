// The onboarding's state: page rules, the preview scan that the first page measures with and the
// last page shows, completion, and the legal notice's links.
#include "contentviewmodel.h"
#include "legallinks.h"
#include "memorysessionstore.h"
#include "onboardingviewmodel.h"
#include "testsupport.h"
#include "workspace.h"

#include <QDir>
#include <QSettings>
#include <QSignalSpy>
#include <QTest>

using namespace TestSupport;

namespace {

// What every successful fixture scan prints: one category of two items and the summary lines.
const QByteArray findings = "echo '▶ Browser caches'\n"
                            "echo '✓ Chrome cache (1.5 GB dry)'\n"
                            "echo '✓ Safari cache (300 MB dry)'\n"
                            "echo 'DRY RUN COMPLETE'\n"
                            "echo 'Space that would be freed: 1.8 GB'\n"
                            "echo 'Files cleaned: 2'\n";

} // namespace

// Qt Test case for the onboarding view model. init() gives each slot a fresh resources folder and
// cleared settings, while one sandbox home serves the whole run.
class tst_onboarding : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void pageRules_data();
    void pageRules();
    void oneScanFromTheFirstPageServesTheLastPage();
    void firstPageShowsWhatTheRealPreviewMeasured_data();
    void firstPageShowsWhatTheRealPreviewMeasured();
    void storedResultIsReused();
    void failedScanIsRetriedOnTheNextVisit();
    void scanOutlivingTheOnboardingIsHarmless();
    void completionPersistsAndTheNextStartSkipsTheOnboarding();
    void legalLinks_data();
    void legalLinks();

private:
    // The cleaner of this test: the given shell body, every run counted in runs.log.
    void writeCleaner(const QByteArray &body);
    // How many times the cleaner started in this test, read back from runs.log.
    int runCount() const;
    // Creates the release file that the blocking cleaners poll for, so a waiting script goes on.
    void release();
    // Builds a content model with its own service objects, parented to this test object, and waits
    // for the installation check to settle.
    ContentViewModel *makeContentModel(const PlatformProfile &profile);
    ContentViewModel *makeContentModel();
    // Returns an onboarding model that the caller owns. It is wired to the given content model and
    // has already started its preview.
    OnboardingViewModel *makeOnboarding(ContentViewModel *content);
    static void walkTo(OnboardingViewModel &model, int page);

    // One sandbox for the whole run: settings paths are fixed at their first use.
    std::unique_ptr<SandboxHome> m_home;
    // Replaced in every init() and removed in cleanup(). It holds clean.sh, runs.log, and the
    // release and marker files the scripts test for.
    std::unique_ptr<QTemporaryDir> m_resources;
    // Captures the messages logged during one slot; tests read its lines to check what was
    // reported.
    std::unique_ptr<CapturedLog> m_log;
};

void tst_onboarding::initTestCase()
{
    // The sandbox is created before the organisation and application names are set and before any
    // QSettings opens, so the settings file resolves inside it.
    m_home = std::make_unique<SandboxHome>();
    QCoreApplication::setOrganizationName("Quenvale");
    QCoreApplication::setApplicationName("Quenvale");
}

void tst_onboarding::init()
{
    // Clears every stored key, hasCompletedOnboarding among them, so one slot's completion cannot
    // send the next slot past the onboarding.
    QSettings().clear();
    m_resources = std::make_unique<QTemporaryDir>();
    // By default the cleaner prints the findings. Tests that need another body overwrite clean.sh
    // before they create any model.
    writeCleaner(findings);
    // Created after the folder, so the log holds this slot's messages only.
    m_log = std::make_unique<CapturedLog>();
}

void tst_onboarding::cleanup()
{
    release(); // never leave a blocked fixture behind
    // makeContentModel parents its models to this object. They are deleted here, before the
    // resources folder they point at is removed.
    qDeleteAll(findChildren<ContentViewModel *>(Qt::FindDirectChildrenOnly));
    m_log.reset();
    m_resources.reset();
}

void tst_onboarding::writeCleaner(const QByteArray &body)
{
    const QByteArray dir = m_resources->path().toUtf8();
    // Every run first appends one "run" line to runs.log and then runs the body. The folder path
    // is set inside single quotes in the shell text.
    writeScript(m_resources->path() + "/clean.sh", "echo run >> '" + dir + "/runs.log'\n" + body);
}

int tst_onboarding::runCount() const
{
    QFile runs(m_resources->path() + "/runs.log");
    // A runs.log that does not exist means the cleaner never started, which counts as 0.
    if (!runs.open(QIODevice::ReadOnly))
        return 0;
    // Each run wrote exactly one line, so the number of newlines equals the number of runs.
    return int(runs.readAll().count('\n'));
}

void tst_onboarding::release()
{
    // Does nothing when there is no resources folder. An empty file named release is all the
    // scripts test for.
    if (m_resources)
        QFile(m_resources->path() + "/release").open(QIODevice::WriteOnly);
}

ContentViewModel *tst_onboarding::makeContentModel()
{
    // Uses the cleaner written into this slot's resources folder.
    return makeContentModel(profileWithResources(m_resources->path()));
}

ContentViewModel *tst_onboarding::makeContentModel(const PlatformProfile &profile)
{
    auto *mole = new MoleService(profile);
    // Nobody is signed in and nothing is stored, so the account service never calls out.
    auto *account = new SupabaseService(BackendConfig{QUrl("http://127.0.0.1:9"), "key"},
                                        std::make_shared<MemorySessionStore>());
    // The content model receives both services; only it is parented to this test object.
    auto *content = new ContentViewModel(mole, account, this);
    // Waits up to 10 s for the installation check, so tests start from a settled model. On timeout
    // it only warns, and the test goes on.
    if (!QTest::qWaitFor([mole] { return !mole->isChecking(); }, 10000))
        qWarning("the installation check is still running");
    return content;
}

OnboardingViewModel *tst_onboarding::makeOnboarding(ContentViewModel *content)
{
    auto *model = new OnboardingViewModel;
    // Both the content model and its service are set before the preview starts, because the
    // preview runs through them.
    model->setContentModel(content);
    model->setMoleService(content->moleService());
    model->startPreviewIfNeeded(); // as the view does when it first shows
    return model;
}

void tst_onboarding::walkTo(OnboardingViewModel &model, int page)
{
    // Precondition: page lies in 0..4. next() stops at the last page and back() at the first, so a
    // target outside that range would loop forever.
    while (model.currentPage() < page)
        model.next();
    while (model.currentPage() > page)
        model.back();
}

void tst_onboarding::pageRules_data()
{
    QTest::addColumn<QStringList>("presses");
    QTest::addColumn<int>("page");
    QTest::addColumn<bool>("showsBack");
    QTest::addColumn<bool>("showsNavigation");

    // Each row lists the button presses, then the expected page and whether Back and the
    // navigation are shown.
    QTest::newRow("first page: Next only") << QStringList{} << 0 << false << true;
    QTest::newRow("second page") << QStringList{"next"} << 1 << true << true;
    QTest::newRow("fourth page") << QStringList{"next", "next", "next"} << 3 << true << true;
    // The last page hides both Back and the navigation.
    QTest::newRow("last page: neither")
        << QStringList{"next", "next", "next", "next"} << 4 << false << false;
    // Six presses still end on page 4, the last of totalPages 5.
    QTest::newRow("Next stops at the last page") << QStringList(6, "next") << 4 << false << false;
    QTest::newRow("Back stops at the first page")
        << QStringList{"next", "back", "back"} << 0 << false << true;
    QTest::newRow("the last page's Back")
        << QStringList{"next", "next", "next", "next", "back"} << 3 << true << true;
}

void tst_onboarding::pageRules()
{
    QFETCH(QStringList, presses);
    ContentViewModel *content = makeContentModel();
    std::unique_ptr<OnboardingViewModel> model(makeOnboarding(content));
    QCOMPARE(model->totalPages(), 5);
    for (const QString &press : presses)
        press == "next" ? model->next() : model->back();
    QTEST(model->currentPage(), "page");
    QTEST(model->showsBack(), "showsBack");
    QTEST(model->showsNavigation(), "showsNavigation");
    // makeOnboarding started the preview. Waiting for it to end keeps the scan from running into
    // cleanup().
    QTRY_VERIFY_WITH_TIMEOUT(!model->isAnalyzing(), 10000);
}

void tst_onboarding::oneScanFromTheFirstPageServesTheLastPage()
{
    // The cleaner polls every 0.05 s for the release file, for at most 600 rounds (about 30 s),
    // then prints the findings. This keeps the scan running while the test moves between pages.
    writeCleaner("i=0\n"
                 "while [ ! -e '" +
                 m_resources->path().toUtf8() +
                 "/release' ] && [ $i -lt 600 ]; do sleep 0.05; i=$((i+1)); done\n" + findings);
    ContentViewModel *content = makeContentModel();
    std::unique_ptr<OnboardingViewModel> model(makeOnboarding(content));

    // The first page measures in the background, while the person reads on.
    QCOMPARE(model->currentPage(), 0);
    QVERIFY(model->isAnalyzing());
    QVERIFY(model->measuredSize().isEmpty());
    // Reaching the last page while the first page's scan still runs starts no second scan and
    // shows no result yet.
    walkTo(*model, 4);
    QVERIFY(model->isAnalyzing());
    QVERIFY(!model->previewResults());
    // Back and Next, over and over, while the scan runs.
    for (int i = 0; i < 3; ++i) {
        model->back();
        QVERIFY(model->isAnalyzing()); // leaving does not stop it
        model->next();
    }
    // The run line is written before the wait, so a count of 1 here proves that one scan started
    // despite all the page changes.
    QTRY_COMPARE_WITH_TIMEOUT(runCount(), 1, 10000);
    release();
    QTRY_VERIFY_WITH_TIMEOUT(!model->isAnalyzing(), 10000);
    QVERIFY(model->previewResults());
    // spaceSaved keeps the summary's figure, with the space removed.
    QCOMPARE(model->previewResults()->spaceSaved, QStringLiteral("1.8GB"));
    QCOMPARE(model->previewResults()->itemsCleaned, 2);
    QCOMPARE(model->previewResultsValue().value<CleanResult>(), *model->previewResults());
    // A cleaner that writes no report has its summary read, as the Clean tab reads it.
    QCOMPARE(model->measuredSize(), QStringLiteral("1.93 GB"));
    QCOMPARE(model->measuredFiles(), QStringLiteral("2 files"));
    walkTo(*model, 0);
    walkTo(*model, 4);
    // Walking away and back again runs the cleaner no more: one run line and one dry-run log
    // entry.
    QCOMPARE(runCount(), 1);
    QCOMPARE(m_log->lines().count("🔍 cleanDryRun() called"), 1);
}

void tst_onboarding::firstPageShowsWhatTheRealPreviewMeasured_data()
{
    // Files in the sandbox home, relative path and size; sizes in whole blocks, so what the disk
    // holds for them is what the test wrote.
    using Files = QList<std::pair<QString, qint64>>;
    QTest::addColumn<Files>("files");
    QTest::addColumn<QString>("size");
    QTest::addColumn<QString>("count");

    // 3 MiB + 1 MiB + 512 KiB = 4,718,592 bytes, shown as 4.7 MB. The 8 MiB in the Trash counts
    // neither in the size nor among the three files.
    QTest::newRow("caches counted, the Trash left out")
        << Files{{".cache/fakeapp/blobs/a.bin", 3 << 20},
                 {".cache/fakeapp/b.bin", 1 << 20},
                 {".cache/thumbnails/large/t1.png", 512 << 10},
                 {".local/share/Trash/files/old.txt", 8 << 20}}
        << "4.7 MB"
        << "3 files";
    // 250 << 12 is 1,024,000 bytes (250 blocks of 4096), which rounds to 1 MB. A single file is
    // worded "1 file".
    QTest::newRow("one file") << Files{{".cache/fakeapp/only.bin", 250 << 12}} << "1 MB"
                              << "1 file";
    Files many;
    // 1234 files of 4096 bytes make 5,054,464 bytes, or 5.1 MB, and the count gets a thousands
    // separator.
    for (int i = 0; i < 1234; ++i)
        many.append({QStringLiteral(".cache/fakeapp/parts/%1.bin").arg(i), 4096});
    QTest::newRow("a count is grouped") << many << "5.1 MB"
                                        << "1,234 files";
    // With nothing but the Trash, the size reads "Zero KB" and the count "0 files".
    QTest::newRow("only the Trash")
        << Files{{".local/share/Trash/files/old.txt", 8 << 20}} << "Zero KB"
        << "0 files";
}

void tst_onboarding::firstPageShowsWhatTheRealPreviewMeasured()
{
    using Files = QList<std::pair<QString, qint64>>;
    QFETCH(Files, files);
    // The home holds this case's files and nothing else the cleaner takes.
    for (const QString &folder : {".cache", ".local/share/Trash"})
        QDir(m_home->path() + "/" + folder).removeRecursively();
    for (const auto &[path, bytes] : files)
        makeFile(m_home->path() + "/" + path, bytes);

    // The application's own cleaner, run from the source tree as a program in the build does.
    ContentViewModel *content =
        makeContentModel(profileWithResources(QStringLiteral(QUENVALE_SOURCE_RESOURCES_DIR)));
    std::unique_ptr<OnboardingViewModel> model(makeOnboarding(content));
    // Until the preview is back the figures are not known, and the page says it measures.
    QVERIFY(model->isAnalyzing());
    QVERIFY(model->measuredSize().isEmpty());
    QVERIFY(model->measuredFiles().isEmpty());
    // The spy is attached after the scan started, so it counts only the arrival of the result,
    // expected exactly once.
    QSignalSpy figures(model.get(), &OnboardingViewModel::previewResultsChanged);

    // 30 s rather than 10 s, since this cleaner really walks the sandbox home.
    QTRY_VERIFY_WITH_TIMEOUT(!model->isAnalyzing(), 30000);
    // On failure, the captured log is printed to show why no result came.
    QVERIFY2(model->previewResults(), qPrintable(m_log->lines().join('\n')));
    QCOMPARE(figures.size(), 1);
    QTEST(model->measuredSize(), "size");
    QTEST(model->measuredFiles(), "count");
    // Looking removed nothing.
    for (const auto &[path, bytes] : files)
        QVERIFY2(QFile::exists(m_home->path() + "/" + path), qPrintable(path));
}

void tst_onboarding::storedResultIsReused()
{
    ContentViewModel *content = makeContentModel();
    std::unique_ptr<OnboardingViewModel> model(makeOnboarding(content));
    walkTo(*model, 4);
    QTRY_VERIFY_WITH_TIMEOUT(model->previewResults().has_value(), 10000);
    // Copied, so the later comparison is against the first result and not a live reference.
    const CleanResult first = *model->previewResults();

    // From here on, revisiting and asking again must neither emit previewResultsChanged nor run
    // the cleaner a second time.
    QSignalSpy resultChanges(model.get(), &OnboardingViewModel::previewResultsChanged);
    walkTo(*model, 0);
    walkTo(*model, 4);
    model->startPreviewIfNeeded();
    QVERIFY(!model->isAnalyzing());
    QCOMPARE(*model->previewResults(), first);
    QCOMPARE(resultChanges.size(), 0);
    QCOMPARE(runCount(), 1);
}

void tst_onboarding::failedScanIsRetriedOnTheNextVisit()
{
    // Fails the first time, finds something the second.
    const QByteArray failedOnce = m_resources->path().toUtf8() + "/failed-once";
    // The first run creates the failed-once marker, writes "disk on fire" to stderr and exits 1.
    // Every later run finds the marker and prints the findings.
    writeCleaner("if [ ! -e '" + failedOnce + "' ]; then : > '" + failedOnce +
                 "'; printf 'disk on fire' >&2; exit 1; fi\n" + findings);
    ContentViewModel *content = makeContentModel();
    std::unique_ptr<OnboardingViewModel> model(makeOnboarding(content));

    // The first page's measurement fails: it has no figures to show.
    QTRY_VERIFY_WITH_TIMEOUT(!model->isAnalyzing(), 10000);
    QVERIFY(!model->previewResults());
    QVERIFY(!model->previewResultsValue().isValid());
    QVERIFY(model->measuredSize().isEmpty());
    // The cleaner's stderr text reaches the log inside the failure message.
    QVERIFY(m_log->lines().contains("Preview analysis failed: Command failed: disk on fire"));
    QCOMPARE(runCount(), 1);

    // The story pages ask nothing; the last page tries again, once.
    walkTo(*model, 3);
    // Pages 1 to 3 do not retry the failed measurement.
    QVERIFY(!model->isAnalyzing());
    walkTo(*model, 4);
    // Arriving on the last page without a result starts the second attempt.
    QVERIFY(model->isAnalyzing());
    // A call while that attempt runs starts no third run; the run count below stays 2.
    model->startPreviewIfNeeded();
    QTRY_VERIFY_WITH_TIMEOUT(!model->isAnalyzing(), 10000);
    QCOMPARE(runCount(), 2);
    QVERIFY(model->previewResults());
    QCOMPARE(model->previewResults()->spaceSaved, QStringLiteral("1.8GB"));
    QCOMPARE(model->measuredSize(), QStringLiteral("1.93 GB"));
}

void tst_onboarding::scanOutlivingTheOnboardingIsHarmless()
{
    // Blocks like the earlier cleaner but then fails with "gone", so the scan ends only after the
    // onboarding model has been deleted.
    writeCleaner("i=0\n"
                 "while [ ! -e '" +
                 m_resources->path().toUtf8() +
                 "/release' ] && [ $i -lt 600 ]; do sleep 0.05; i=$((i+1)); done\n"
                 "printf 'gone' >&2; exit 1\n");
    ContentViewModel *content = makeContentModel();
    auto *model = makeOnboarding(content);
    walkTo(*model, 4);
    QTRY_COMPARE_WITH_TIMEOUT(runCount(), 1, 10000);
    delete model; // the gate moved on while the script still ran
    // After release the scan finishes, and its failure is still logged though no onboarding model
    // is left. The test passes when this completes without a crash.
    release();
    QTRY_VERIFY_WITH_TIMEOUT(
        m_log->lines().contains("Preview analysis failed: Command failed: gone"), 10000);
}

void tst_onboarding::completionPersistsAndTheNextStartSkipsTheOnboarding()
{
    ContentViewModel *content = makeContentModel();
    // Settings were cleared in init(), so a fresh content model opens on the onboarding.
    QCOMPARE(content->screen(), RootGate::Onboarding);
    std::unique_ptr<OnboardingViewModel> model(makeOnboarding(content));
    walkTo(*model, 4);
    // Completion comes after the preview result, as on the real last page.
    QTRY_VERIFY_WITH_TIMEOUT(model->previewResults().has_value(), 10000);

    QSignalSpy gate(content, &ContentViewModel::screenChanged);
    // completeOnboarding moves the gate from Onboarding to SignIn with exactly one screenChanged,
    // and stores true under hasCompletedOnboarding.
    model->completeOnboarding();
    QVERIFY(content->hasCompletedOnboarding());
    QCOMPARE(content->screen(), RootGate::SignIn);
    QCOMPARE(gate.size(), 1);
    QCOMPARE(QSettings().value("hasCompletedOnboarding"), QVariant(true));
    const QStringList lines = m_log->lines();
    // The completion message must be the very next log line after the start message.
    const qsizetype started = lines.indexOf("🎉 Completing onboarding...");
    QVERIFY(started >= 0);
    QCOMPARE(lines.indexOf("✅ Onboarding completed: true"), started + 1);

    // The next start reads the key when its root view is created and goes past the onboarding.
    ContentViewModel *next = makeContentModel();
    QVERIFY(next->hasCompletedOnboarding());
    QCOMPARE(next->screen(), RootGate::SignIn);
}

void tst_onboarding::legalLinks_data()
{
    QTest::addColumn<QByteArray>("privacyAddress"); // empty: the compiled-in page
    QTest::addColumn<QStringList>("opened");

    // The terms address is compiled in and has no override here, so it appears in every row.
    const QString termsPage = QUENVALE_TERMS_URL;
    QTest::newRow("compiled-in pages")
        << QByteArray() << QStringList{QUENVALE_PRIVACY_URL, termsPage};
    // An https address is accepted wherever it points.
    QTest::newRow("https anywhere") << QByteArray("https://quenvale.example/privacy")
                                    << QStringList{"https://quenvale.example/privacy", termsPage};
    // Plain http to another host is not opened; only the terms page remains.
    QTest::newRow("plain http off this computer is refused")
        << QByteArray("http://quenvale.example/privacy") << QStringList{termsPage};
    QTest::newRow("not an address does nothing")
        << QByteArray("privacy policy") << QStringList{termsPage};
    // A file address is not opened either.
    QTest::newRow("another scheme does nothing")
        << QByteArray("file:///etc/passwd") << QStringList{termsPage};
}

void tst_onboarding::legalLinks()
{
    QFETCH(QByteArray, privacyAddress);
    // An empty row leaves the variable unset, so the compiled-in privacy address is used.
    if (!privacyAddress.isEmpty())
        qputenv("QUENVALE_PRIVACY_URL", privacyAddress);
    QStringList opened;
    // Swaps in an opener that records each address and reports success, and keeps the previous
    // opener to restore.
    const Workspace::UrlOpener saved = Workspace::setUrlOpener([&opened](const QUrl &url) {
        opened << url.toString();
        return true;
    });
    LegalLinks::openPrivacyPolicy();
    LegalLinks::openTermsOfUse();
    // Restored before QTEST, which returns from the slot on a mismatch, so the recording opener
    // and the variable never carry into the next row.
    Workspace::setUrlOpener(saved);
    qunsetenv("QUENVALE_PRIVACY_URL");
    // The terms page is opened in every row; the privacy page only when its address is accepted.
    QTEST(opened, "opened");
}

QTEST_MAIN(tst_onboarding)
#include "tst_onboarding.moc"

// Moving a copy started from a temporary place into the applications folder.
#include "appmover.h"
#include "testsupport.h"

#include <QTest>

using namespace TestSupport;

// Drives AppMover through replaceable seams, so alerts, launches, delays and quitting are recorded
// instead of shown or run, all against a sandboxed home folder.
class tst_appmover : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void offersOnlyFromTemporaryPlaces_data();
    void offersOnlyFromTemporaryPlaces();
    void moves_data();
    void moves();

private:
    // Records every effect the mover asks for; answers are consumed front to back, one for each
    // alert shown.
    struct Recorder {
        QList<AppMover::Alert> alerts;
        QList<int> answers; // button index per alert, in order
        QStringList launched;
        QString launchError;
        // The delays asked of the later seam, in milliseconds.
        QList<int> delays;
        int quits = 0;
    };
    void install(Recorder &recorder);
    PlatformProfile profileRunningFrom(const QString &bundle) const;
    // Held by pointer so that init can create a fresh sandbox home before each test and cleanup
    // can remove it.
    std::unique_ptr<SandboxHome> m_home;
};

void tst_appmover::init()
{
    m_home = std::make_unique<SandboxHome>();
}

void tst_appmover::cleanup()
{
    // The installed seams capture a Recorder by reference, and that Recorder dies with the test;
    // putting the defaults back keeps later tests from calling through a dangling reference, and
    // clearing the override keeps this profile out of the next test.
    PlatformProfile::setOverride(std::nullopt);
    AppMover::setSeams(AppMover::defaultSeams());
    // The home goes last, once no override or seam still points into it.
    m_home.reset();
}

// A macOS profile whose applications folder is inside the sandbox home, running from the given
// bundle path; an empty path means no bundle at all.
PlatformProfile tst_appmover::profileRunningFrom(const QString &bundle) const
{
    PlatformProfile profile = PlatformProfile::forMacOS(); // built from the sandbox home
    profile.applicationsFolder = m_home->path() + "/Applications";
    profile.runningBundle = bundle;
    return profile;
}

void tst_appmover::install(Recorder &recorder)
{
    AppMover::Seams seams;
    seams.showAlert = [&recorder](const AppMover::Alert &alert) {
        recorder.alerts.append(alert);
        // Once the scripted answers run out, the first button, index 0, is chosen.
        return recorder.answers.isEmpty() ? 0 : recorder.answers.takeFirst();
    };
    // The scripted error is written back through the pointer before returning, so a failed launch
    // hands its message to the mover.
    seams.launch = [&recorder](const QString &path, QString *error) {
        recorder.launched << path;
        *error = recorder.launchError;
        return recorder.launchError.isEmpty();
    };
    seams.later = [&recorder](int milliseconds, std::function<void()> work) {
        recorder.delays << milliseconds;
        // The work runs at once rather than later, so every step, including any quit, has finished
        // by the time offerMoveIfNeeded returns.
        work();
    };
    seams.quit = [&recorder] { ++recorder.quits; };
    AppMover::setSeams(seams);
}

void tst_appmover::offersOnlyFromTemporaryPlaces_data()
{
    QTest::addColumn<QString>("bundle"); // "~" stands for the home folder
    QTest::addColumn<bool>("offered");
    QTest::newRow("applications folder") << "/Applications/Quenvale.app" << false;
    QTest::newRow("downloads") << "~/Downloads/Quenvale.app" << true;
    // A folder whose name merely begins like Downloads is expected to get the offer as well.
    QTest::newRow("a folder merely starting like downloads")
        << "~/DownloadsArchive/Quenvale.app" << true;
    QTest::newRow("desktop") << "~/Desktop/Quenvale.app" << true;
    QTest::newRow("mounted volume") << "/Volumes/Quenvale/Quenvale.app" << true;
    QTest::newRow("any other folder") << "~/Tools/Quenvale.app" << false;
    QTest::newRow("no bundle at all") << "" << false;
}

void tst_appmover::offersOnlyFromTemporaryPlaces()
{
    QFETCH(QString, bundle);
    // Every "~" becomes the sandbox home, so no row touches the real home folder.
    bundle.replace("~", m_home->path());
    PlatformProfile::setOverride(profileRunningFrom(bundle));
    Recorder recorder;
    // Answering "Don't Move" ends the flow right after the prompt, so no row may reach a launch.
    recorder.answers = {1}; // "Don't Move"
    install(recorder);

    AppMover::offerMoveIfNeeded();
    QFETCH(bool, offered);
    QCOMPARE(recorder.alerts.size(), offered ? 1 : 0);
    if (offered) {
        const AppMover::Alert &prompt = recorder.alerts.first();
        QCOMPARE(prompt.message, QStringLiteral("Move Quenvale to Applications?"));
        QCOMPARE(prompt.buttons, (QStringList{"Move to Applications", "Don't Move"}));
        QVERIFY(prompt.showsApplicationIcon);
    }
    QVERIFY(recorder.launched.isEmpty());
}

void tst_appmover::moves_data()
{
    QTest::addColumn<bool>("olderCopy");
    QTest::addColumn<QList<int>>("answers");
    QTest::addColumn<QString>("launchError");
    QTest::addColumn<bool>("blockApplications");
    QTest::addColumn<QStringList>("alerts");
    QTest::addColumn<bool>("moved"); // the new copy is in place
    QTest::addColumn<bool>("sourceRemoved");
    QTest::addColumn<int>("quits");

    const QString prompt = "Move Quenvale to Applications?", replace = "Replace Existing App?",
                  success = "Successfully Moved!", failure = "Move Failed";
    // answers gives a button index per alert: "older copy replaced" answers Move (0), Replace (0)
    // and then the success alert (0), three alerts in all.
    QTest::newRow("declined") << false << QList<int>{1} << "" << false << QStringList{prompt}
                              << false << false << 0;
    QTest::newRow("moved and relaunched") << false << QList<int>{0, 0} << "" << false
                                          << QStringList{prompt, success} << true << true << 1;
    QTest::newRow("older copy kept on cancel")
        << true << QList<int>{0, 1} << "" << false << QStringList{prompt, replace} << false << false
        << 0;
    QTest::newRow("older copy replaced")
        << true << QList<int>{0, 0, 0} << "" << false << QStringList{prompt, replace, success}
        << true << true << 1;
    // blockApplications makes the copy fail, so the failure alert follows the prompt and the
    // source stays.
    QTest::newRow("copy fails") << false << QList<int>{0, 0} << "" << true
                                << QStringList{prompt, failure} << false << false << 0;
    // A failed relaunch still leaves the new copy in place and quits once, but the source is kept.
    QTest::newRow("relaunch fails: quit at once, source kept")
        << false << QList<int>{0, 0} << "no such program" << false << QStringList{prompt, success}
        << true << false << 1;
}

void tst_appmover::moves()
{
    QFETCH(bool, olderCopy);
    QFETCH(QString, launchError);
    QFETCH(bool, blockApplications);
    const QString source = m_home->path() + "/Downloads/Quenvale.app";
    // The program is a small script whose text tells the new copy apart from an older one.
    writeScript(source + "/Contents/MacOS/Quenvale", "echo new\n");
    PlatformProfile::setOverride(profileRunningFrom(source));
    // The destination is the sandboxed applications folder joined with the running bundle's name.
    const QString destination = AppMover::destinationPath();
    QCOMPARE(destination, m_home->path() + "/Applications/Quenvale.app");
    if (olderCopy)
        writeScript(destination + "/Contents/MacOS/Quenvale", "echo old\n");
    if (blockApplications) // a file where the folder should be: nothing can be copied there
        writeScript(m_home->path() + "/Applications", "");

    Recorder recorder;
    QFETCH(QList<int>, answers);
    recorder.answers = answers;
    recorder.launchError = launchError;
    install(recorder);
    // The capture spans offerMoveIfNeeded, whose log lines are checked below.
    CapturedLog log;
    AppMover::offerMoveIfNeeded();

    QStringList messages;
    for (const AppMover::Alert &alert : recorder.alerts)
        messages << alert.message;
    QTEST(messages, "alerts");
    QFETCH(bool, moved);
    QFile copied(destination + "/Contents/MacOS/Quenvale");
    // endsWith with an empty expectation is always true, so a file that opens passes whenever
    // nothing was expected. A file that cannot be opened passes only when the expectation is
    // empty.
    const QByteArray expected = moved ? "echo new\n" : olderCopy ? "echo old\n" : "";
    if (copied.open(QIODevice::ReadOnly))
        QVERIFY(copied.readAll().endsWith(expected));
    else
        QVERIFY(expected.isEmpty());
    // The moved program must keep the owner's execute permission.
    if (moved)
        QVERIFY(copied.permissions() & QFile::ExeOwner);
    // The source is gone only in rows where the move succeeded and the relaunch worked.
    QTEST(!QFileInfo::exists(source), "sourceRemoved");
    QTEST(recorder.quits, "quits");

    if (moved) {
        QCOMPARE(recorder.launched, QStringList{destination});
        QCOMPARE(recorder.alerts.last().informativeText,
                 QStringLiteral("Quenvale has been moved to Applications. The app will now restart "
                                "from its new location."));
    }
    if (moved && olderCopy) // the older copy went to the (sandboxed) Trash, not away for good
        QVERIFY(!QDir(m_home->path() + "/.local/share/Trash/files").isEmpty());
    if (messages.contains("Move Failed")) {
        QVERIFY(recorder.alerts.last().informativeText.startsWith(
            "Could not move Quenvale to Applications. You may need to do this "
            "manually.\n\nError: "));
        QVERIFY(QFileInfo::exists(source));
    }
    // A failed relaunch is logged with its error and asks for no 500 ms delay; a successful move
    // does ask for one.
    if (!launchError.isEmpty()) {
        QVERIFY(log.lines().contains("Failed to relaunch: " + launchError));
        QVERIFY(!recorder.delays.contains(500));
    } else if (moved) {
        QVERIFY(recorder.delays.contains(500));
    }
}

QTEST_MAIN(tst_appmover)
#include "tst_appmover.moc"

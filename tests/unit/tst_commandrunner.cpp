// Running the cleaner: streamed status lines, collected output, failures and launch errors.
#include "moleerror.h"
#include "moleservice.h"
#include "testsupport.h"

#include <QElapsedTimer>
#include <QTest>
#include <csignal>

using namespace TestSupport;

// Each test writes its script to the same clean.sh path in m_resources and builds a fresh
// MoleService on a profile that points at that directory, so no state carries over from one test
// to the next except the file on disk.
class tst_commandrunner : public QObject {
    Q_OBJECT

private slots:
    void runs_data();
    void runs();
    void logsTheRunInOrder();
    void reportsALaunchFailure_data();
    void reportsALaunchFailure();
    void cancelEndsTheWholeProcessGroup();
    void endlessOutputStopsTheRun();

private:
    // The outcome of one run: result holds the standard output decoded as UTF-8, or the Error.
    // statuses holds each value currentCleaningStatus had when its change signal fired, in the
    // order they fired.
    struct Run {
        std::expected<QString, Error> result;
        QStringList statuses;
    };
    Run runScript(const QByteArray &body, const QStringList &arguments = {});
    // Lives as long as the test object, so every test overwrites the same clean.sh rather than
    // creating a new directory.
    QTemporaryDir m_resources;
};

tst_commandrunner::Run tst_commandrunner::runScript(const QByteArray &body,
                                                    const QStringList &arguments)
{
    // The script must be on disk before the service is built, since the profile only names the
    // directory.
    writeScript(m_resources.path() + "/clean.sh", body);
    MoleService service(profileWithResources(m_resources.path()));
    Run run;
    // Connected before the run starts so the first status change is not lost; the lambda captures
    // run and service by reference, and both outlive the blocking wait below.
    connect(&service, &MoleService::currentCleaningStatusChanged, this,
            [&] { run.statuses << service.currentCleaningStatus(); });
    // waitFor runs an event loop until the coroutine ends, which is what lets the status signals
    // reach the lambda during the run.
    const auto output = QCoro::waitFor(service.runCommandWithProgress(arguments));
    if (output)
        run.result = QString::fromUtf8(output->text);
    else
        run.result = std::unexpected(output.error());
    return run;
}

// One row per run shape; runs() checks the result, and the error's domain, code and text on
// failure.
void tst_commandrunner::runs_data()
{
    QTest::addColumn<QByteArray>("script");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("succeeds");
    // The output on success, the error's description on failure.
    QTest::addColumn<QString>("text");
    // Expected order of statuses. As the rows show, "▶ X" becomes "X", "✓ X (size)" and "📁 X"
    // become "Cleaning X...", and a successful run adds a final empty status.
    QTest::addColumn<QStringList>("statuses");

    // The last line has no newline, yet it still yields "Cleaning a...", so a trailing partial
    // line is handled when the output ends.
    QTest::newRow("last line without a newline")
        << QByteArray("printf '▶ Caches\\n✓ a (1 KB)'") << QStringList() << true
        << "▶ Caches\n✓ a (1 KB)" << QStringList{"Caches", "Cleaning a...", ""};
    // The output keeps its carriage returns byte for byte, while the status shows "Cleaning
    // Trash..." with no trailing carriage return.
    QTest::newRow("CR LF line ends") << QByteArray("printf '📁 Trash\\r\\n✓ b (2 KB)\\r\\n'")
                                     << QStringList() << true << "📁 Trash\r\n✓ b (2 KB)\r\n"
                                     << QStringList{"Cleaning Trash...", "Cleaning b...", ""};
    // A file name may hold any of these; only a line feed ends a line, so a name can never
    // pass itself off as a line of its own.
    QTest::newRow("only a line feed ends a line")
        << QByteArray("printf '✓ a\\342\\200\\250📁 Fake\\302\\205b\\rc (1 KB)\\n'") << QStringList()
        << true << "✓ a\u2028📁 Fake\u0085b\rc (1 KB)\n"
        << QStringList{"Cleaning a\u2028📁 Fake\u0085b\rc...", ""};
    // The arguments are passed to the script as its positional parameters, so "$@" prints
    // "--dry-run" and the marker line turns it into the status.
    QTest::newRow("arguments reach the script")
        << QByteArray("printf '▶ %s\\n' \"$@\"") << QStringList{"--dry-run"} << true
        << "▶ --dry-run\n"
        << QStringList{"--dry-run", ""};
    // A multi-byte character is written in pieces with pauses between them, so the pieces arrive
    // in separate reads; the status is still "Cleaning Café...", so incomplete bytes must be held
    // over between reads and not decoded on their own.
    QTest::newRow("a character split between two writes")
        << QByteArray("printf '\\342\\234'; sleep 0.3; printf '\\223 Caf\\303'; sleep 0.3; printf "
                      "'\\251 (1 KB)\\n'")
        << QStringList() << true << "✓ Café (1 KB)\n"
        << QStringList{"Cleaning Café...", ""};
    // Four million bytes go to standard error before anything reaches standard output; the run
    // must still reach "▶ Done", and none of the error bytes appear in the output text.
    QTest::newRow("megabytes on standard error do not block the child")
        << QByteArray("head -c 4000000 /dev/zero | tr '\\0' e >&2; echo '▶ Done'") << QStringList()
        << true << "▶ Done\n"
        << QStringList{"Done", ""};
    // A failed run ends without the empty status: its last status, "Half", is what remains.
    QTest::newRow("exit 1 with nothing on standard error: the output is the message")
        << QByteArray("printf '▶ Half\\n'; exit 1") << QStringList() << false
        << "Command failed: ▶ Half\n"
        << QStringList{"Half"};
    // When standard error has text, that text replaces the output in the message, so "▶ A" appears
    // only among the statuses.
    QTest::newRow("exit 2 with standard error: its text is the message")
        << QByteArray("echo '▶ A'; echo 'disk on fire' >&2; exit 2") << QStringList() << false
        << "Command failed: disk on fire\n"
        << QStringList{"A"};
    // Its last line says nothing of why it ended; the signal does.
    QTest::newRow("killed by a signal, nothing on standard error")
        << QByteArray("echo '▶ A'; kill -TERM $$") << QStringList() << false
        << "Command failed: The cleaner was stopped by signal 15 (SIGTERM)." << QStringList{"A"};
}

// The script's statuses are checked last, against the column, through QTEST.
void tst_commandrunner::runs()
{
    QFETCH(QByteArray, script);
    QFETCH(QStringList, arguments);
    QFETCH(bool, succeeds);
    QFETCH(QString, text);

    const Run run = runScript(script, arguments);
    QCOMPARE(run.result.has_value(), succeeds);
    if (succeeds) {
        QCOMPARE(*run.result, text);
    } else {
        // A cleaner that ran and failed reports the MoleError domain with the CommandFailed kind,
        // unlike a launch failure, which reports the QProcess domain.
        QCOMPARE(run.result.error().domain, MoleError::domain);
        QCOMPARE(run.result.error().code, int(MoleError::Kind::CommandFailed));
        QCOMPARE(run.result.error().description, text);
    }
    // The last status of a failed run stays; a successful run ends with an empty one.
    QTEST(run.statuses, "statuses");
}

void tst_commandrunner::logsTheRunInOrder()
{
    // The capture is created before the run so that every line the run logs is collected.
    CapturedLog log;
    const Run run = runScript("echo '▶ A'; echo oops >&2; exit 3", {"--dry-run"});
    QVERIFY(!run.result);
    const QString script = m_resources.path() + "/clean.sh";
    // Worked example: output "▶ A\n" is 4 characters, since "▶" is a single UTF-16 unit; error
    // "oops\n" is 5; and the status is the exit code, 3.
    const QStringList expected = {
        "🔧 runCommandWithProgress called with args: [\"--dry-run\"]",
        "📍 Using executable at: " + script,
        "⚙️ Starting process on background thread...",
        "🏃 Trying to run process...",
        "⏳ Process started, streaming output...",
        "🏁 Process completed with status: 3",
        "📤 Output length: 4 chars",
        "📤 Error length: 5 chars",
        "❌ Process failed with error: oops\n",
    };
    QStringList lines = log.lines();
    // The service's own start-up checks may interleave; only the run's lines matter here.
    lines.removeIf([](const QString &line) {
        return line.contains("Full Disk Access") || line.startsWith("✅ Found clean.sh");
    });
    // Only the tail is compared, so earlier lines from building the service do not matter.
    QCOMPARE(lines.mid(lines.size() - expected.size()), expected);
}

void tst_commandrunner::reportsALaunchFailure_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<bool>("executable");
    // The second row leaves the body empty to mark it; the test then rewrites the file's contents
    // to start with an interpreter path that does not exist, while keeping the execute permission
    // from writeScript.
    QTest::newRow("no execute permission") << QByteArray("echo hi") << false;
    QTest::newRow("missing interpreter") << QByteArray() << true;
}

void tst_commandrunner::reportsALaunchFailure()
{
    QFETCH(QByteArray, body);
    QFETCH(bool, executable);
    const QString script = m_resources.path() + "/clean.sh";
    writeScript(script, body, executable);
    if (body.isEmpty()) {
        QFile file(script);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write("#!/nonexistent/interpreter\n");
    }

    CapturedLog log;
    MoleService service(profileWithResources(m_resources.path()));
    const auto result = QCoro::waitFor(service.runCommandWithProgress({}));
    QVERIFY(!result);
    // The process never started streaming: the error comes from the QProcess domain, the log holds
    // the exception line with the same description, and there is no "Process started" line.
    QCOMPARE(result.error().domain, QStringLiteral("QProcess"));
    QVERIFY(!result.error().description.isEmpty());
    QVERIFY(
        log.lines().contains("❌ Exception while running process: " + result.error().description));
    QVERIFY(!log.lines().contains("⏳ Process started, streaming output..."));
}

void tst_commandrunner::cancelEndsTheWholeProcessGroup()
{
    // The cleaner's own children (a find, an rm) must stop with it: a background sleep stands
    // in for them, and writes its process id where the test can find it.
    const QString pidFile = m_resources.path() + "/child.pid";
    // wait keeps the script alive until the 60-second sleep ends, so the run can finish early only
    // if the cancel stops the background child as well.
    writeScript(m_resources.path() + "/clean.sh",
                "sleep 60 & echo $! > '" + pidFile.toUtf8() +
                    "'\nprintf '▶ Caches\\n✓ one (1 KB)\\n'\nwait\n");
    MoleService service(profileWithResources(m_resources.path()));
    // The cancel fires once the second line has been parsed, after both lines are already in the
    // output.
    connect(&service, &MoleService::currentCleaningStatusChanged, this, [&] {
        if (service.currentCleaningStatus() == QLatin1String("Cleaning one..."))
            service.cancel();
    });
    QElapsedTimer clock;
    clock.start();
    const auto output = QCoro::waitFor(service.runCommandWithProgress({}));
    // A run that waited for the sleep would take about 60 s; 30 s is the bound between the two
    // cases.
    QVERIFY2(clock.elapsed() < 30000, "the run waited for its child");
    // A cancelled run is still a success, and it carries the output produced before the cancel.
    QVERIFY(output);
    QCOMPARE(output->text, QByteArray("▶ Caches\n✓ one (1 KB)\n"));
    QFile file(pidFile);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // trimmed drops the newline that echo wrote; toInt gives 0 for unreadable text, which the next
    // check catches.
    const pid_t child = pid_t(file.readAll().trimmed().toInt());
    QVERIFY(child > 0);
    // kill with signal 0 only checks whether the process exists; the check is retried for up to 5
    // s until it reports that the process is gone.
    QTRY_VERIFY_WITH_TIMEOUT(::kill(child, 0) != 0, 5000);
}

void tst_commandrunner::endlessOutputStopsTheRun()
{
    // Long lines without a marker: many megabytes, and little work for the status line.
    const Run run = runScript("yes \"$(printf '%01000d' 0)\"\n");
    QVERIFY(!run.result);
    QVERIFY2(run.result.error().description.contains("64 MB"),
             qPrintable(run.result.error().description));
}

// Runs the tests under a QCoreApplication, with no GUI.
QTEST_GUILESS_MAIN(tst_commandrunner)
#include "tst_commandrunner.moc"

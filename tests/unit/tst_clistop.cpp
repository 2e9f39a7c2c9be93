// The command line ends what it starts: stopped from outside, killed, timed out or flooded, it
// leaves no cleaner running, nothing removed after it is gone, and says what went.
#include "testsupport.h"

#include <QDirIterator>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTest>
#include <QUuid>
#include <csignal>

using namespace TestSupport;

namespace {

constexpr int itemCount = 200;

// Every process (zombies aside) whose environment holds marker: the command line's cleaner and
// everything the cleaner started inherit it.
QList<int> processesMarked(const QByteArray &marker)
{
    QList<int> found;
    const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs);
    for (const QString &entry : entries) {
        bool isPid = false;
        const int pid = entry.toInt(&isPid);
        QFile environment(QStringLiteral("/proc/%1/environ").arg(entry));
        if (!isPid || !environment.open(QIODevice::ReadOnly))
            continue;
        if (environment.readAll().split('\0').contains(marker))
            found << pid;
    }
    return found;
}

int filesUnder(const QString &folder)
{
    int count = 0;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        ++count;
    }
    return count;
}

// A command run in a process group of its own, as a shell runs a job, so that a signal can go
// to its whole group the way a Ctrl-C at the terminal does; its output is gathered as it comes.
class Job {
public:
    // ignored: a signal the job starts with ignored, as nohup leaves SIGHUP.
    Job(const QString &program, const QStringList &arguments,
        const QProcessEnvironment &environment, int ignored = 0)
    {
        m_process.setProcessEnvironment(environment);
        m_process.setStandardInputFile(QProcess::nullDevice());
        m_process.setChildProcessModifier([ignored] {
            ::setpgid(0, 0);
            if (ignored)
                ::signal(ignored, SIG_IGN);
        });
        m_process.start(program, arguments);
    }
    ~Job()
    {
        if (m_process.state() != QProcess::NotRunning)
            ::kill(-pid_t(m_process.processId()), SIGKILL);
        m_process.waitForFinished(10000);
    }

    // Waits until standard output or error holds text; false if the job ended first, or after
    // a minute.
    [[nodiscard]] bool waitFor(const QByteArray &text)
    {
        QElapsedTimer clock;
        clock.start();
        while (!m_out.contains(text) && !m_err.contains(text)) {
            if (m_process.state() == QProcess::NotRunning || clock.elapsed() > 60000)
                return false;
            m_process.waitForReadyRead(100);
            gather();
        }
        return true;
    }
    void signalGroup(int signal) { ::kill(-pid_t(m_process.processId()), signal); }
    void signalLeader(int signal) { ::kill(pid_t(m_process.processId()), signal); }
    // Waits for the end; the exit status, -1 when the job is still running after a minute.
    int finish()
    {
        if (m_process.state() != QProcess::NotRunning && !m_process.waitForFinished(60000))
            return -1;
        gather();
        return m_process.exitStatus() == QProcess::NormalExit ? m_process.exitCode() : -1;
    }
    bool isRunning() const { return m_process.state() != QProcess::NotRunning; }
    QByteArray out() const { return m_out; }
    QByteArray err() const { return m_err; }

private:
    void gather()
    {
        m_out += m_process.readAllStandardOutput();
        m_err += m_process.readAllStandardError();
    }
    QProcess m_process;
    QByteArray m_out, m_err;
};

} // namespace

class tst_clistop : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void misbehavingCleaners_data();
    void misbehavingCleaners();
    void signalMidCleanStopsInOrder_data();
    void signalMidCleanStopsInOrder();
    void secondSignalEndsTheWaitAtOnce();
    void signalIgnoredFromTheStartStaysIgnored();
    void cleanerStopsWhenTheCommandLineIsKilled();
    void killedCommandLineTellsItsCleanerToStop();
    void cleanerStopsWhenItsParentIsGone();

private:
    // The marker's environment entry: every process of this case carries it.
    QByteArray marker() const { return "QUENVALE_TEST_MARK=" + m_mark; }
    // A home, a PATH and the marker; the bundled cleaner unless resources is given.
    QProcessEnvironment environment(const QString &resources = {}) const;
    // 200 folders of 80 files in the cache: the cleaner takes several rounds of removals for
    // them, so a stop after the first few leaves many of them. And a find first on PATH that
    // waits a second before it runs the real one: every round of removals then takes a while,
    // and a stop surely lands in the middle. Gives the number of files.
    int makeManyItems();
    // A hostile home in the middle of the run: the 40 items after the last one the cleaner
    // reported in text (removed or about to be) that are still there are each moved outside the
    // home and replaced by a link to where they went, so the stop and the round under way meet
    // folders that turned into links. Their files are the canaries.
    void swapItemsForLinks(const QByteArray &reported);
    // Once the cleaner and all it started are gone, nothing more goes in the next 5 s, the run
    // stopped part of the way (some of the files are gone, not all), and every canary outside
    // the home is still there.
    void stoppedPartway(int before, const char *why);
    [[nodiscard]] bool noMarkedProcessLeft(int withinMs = 20000) const;

    std::unique_ptr<QTemporaryDir> m_home;
    std::unique_ptr<QTemporaryDir> m_outside;
    int m_canaries = 0;
    QString m_bin;
    QByteArray m_mark;
    bool m_slowDisk = false;
};

void tst_clistop::init()
{
    m_slowDisk = false;
    m_home = std::make_unique<QTemporaryDir>();
    m_outside = std::make_unique<QTemporaryDir>();
    m_canaries = 0;
    for (const auto &[name, sub] : homeFolders)
        QDir().mkpath(m_home->path() + QLatin1String(sub));
    m_bin = m_home->path() + "/bin";
    QDir().mkpath(m_bin);
    m_mark = QUuid::createUuid().toByteArray(QUuid::WithoutBraces);
}

void tst_clistop::cleanup()
{
    // Whatever a failed case left behind must not run on into the next one.
    for (const int pid : processesMarked(marker()))
        ::kill(pid, SIGKILL);
}

QProcessEnvironment tst_clistop::environment(const QString &resources) const
{
    QProcessEnvironment environment;
    environment.insert("PATH", m_bin + ":" + qEnvironmentVariable("PATH"));
    environment.insert("QUENVALE_RESOURCES_DIR", resources.isEmpty()
                                                     ? QStringLiteral(QUENVALE_SOURCE_RESOURCES_DIR)
                                                     : resources);
    // No browser counts as running, whatever this machine runs.
    environment.insert("QUENVALE_CLEAN_RUNNING", "");
    // The cleaner this build made, for clean.sh when no Quenvale program is there to name it.
    environment.insert("QUENVALE_CLEANER", QUENVALE_CLEANER_PATH);
    if (m_slowDisk) {
        environment.insert("LD_PRELOAD", QUENVALE_SLOWDISK_PATH);
        environment.insert("QUENVALE_SLOW_UNLINK_US", "1000");
    }
    const QList<QByteArray> mark = marker().split('=');
    environment.insert(QString::fromUtf8(mark.at(0)), QString::fromUtf8(mark.at(1)));
    for (const auto &[name, sub] : homeFolders)
        environment.insert(name, m_home->path() + QLatin1String(sub));
    return environment;
}

int tst_clistop::makeManyItems()
{
    const QByteArray cache = QFile::encodeName(m_home->path() + "/.cache");
    for (int i = 0; i < itemCount; ++i) {
        const QByteArray folder = cache + QString::asprintf("/item-%03d", i).toLatin1();
        makeRawFolder(folder);
        for (int f = 0; f < 80; ++f)
            makeRawFile(folder + QString::asprintf("/%02d", f).toLatin1(), 10);
    }
    // A slow disk, so the clean takes a while: a millisecond a removal.
    m_slowDisk = true;
    return itemCount * 80;
}

void tst_clistop::swapItemsForLinks(const QByteArray &reported)
{
    int last = -1;
    for (qsizetype at = reported.indexOf("item-"); at >= 0; at = reported.indexOf("item-", at + 1))
        last = std::max(last, reported.mid(at + 5, 3).toInt());
    // The cleaner removes a few items at once, and reports them a moment after: the first ones
    // still there past the last reported may be under way, and are left as they are.
    const QString cache = m_home->path() + "/.cache";
    int underWay = 8;
    for (int i = last + 1; i < itemCount && underWay > 0; ++i) {
        if (QFileInfo::exists(cache + QString::asprintf("/item-%03d", i))) {
            --underWay;
            last = i;
        }
    }
    for (int i = last + 1; i <= std::min(last + 40, itemCount - 1); ++i) {
        const QString name = QString::asprintf("/item-%03d", i);
        if (QFileInfo(cache + name).isSymLink() ||
            !QDir().rename(cache + name, m_outside->path() + name))
            continue;
        makeLink(m_outside->path() + name, cache + name);
        m_canaries += 80;
    }
}

void tst_clistop::stoppedPartway(int before, const char *why)
{
    const QString cache = m_home->path() + "/.cache";
    if (!noMarkedProcessLeft()) {
        QTest::qFail(why, __FILE__, __LINE__);
        return;
    }
    const int atEnd = filesUnder(cache);
    QTest::qWait(5000);
    if (filesUnder(cache) != atEnd)
        QTest::qFail("files went after the end", __FILE__, __LINE__);
    else if (atEnd == 0 || atEnd >= before)
        QTest::qFail(qPrintable(QStringLiteral("%1 of %2 files left").arg(atEnd).arg(before)),
                     __FILE__, __LINE__);
    else if (m_canaries == 0 || filesUnder(m_outside->path()) != m_canaries)
        QTest::qFail(qPrintable(QStringLiteral("%1 of %2 canaries outside the home left")
                                    .arg(filesUnder(m_outside->path()))
                                    .arg(m_canaries)),
                     __FILE__, __LINE__);
}

bool tst_clistop::noMarkedProcessLeft(int withinMs) const
{
    QElapsedTimer clock;
    clock.start();
    while (!processesMarked(marker()).isEmpty()) {
        if (clock.elapsed() > withinMs)
            return false;
        QTest::qWait(50);
    }
    return true;
}

void tst_clistop::misbehavingCleaners_data()
{
    QTest::addColumn<QByteArray>("cleaner");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("status");
    // What standard error (or, with --json, the error object on standard output) says.
    QTest::addColumn<QString>("says");

    const QByteArray report =
        "while [ $# -gt 0 ]; do [ \"$1\" != --report ] || report=$2; shift; done\n"
        "printf '▶ Caches\\n✓ a (1 KB dry)\\n'\n";
    QTest::newRow("never ends: the time limit stops it")
        << QByteArray("echo '▶ Caches'\nwhile :; do sleep 1; done\n")
        << QStringList{"preview", "--timeout", "1"} << 124
        << "the time limit of 1 seconds passed; the run was stopped";
    QTest::newRow("never ends and ignores the stop: ended after its grace")
        << QByteArray("trap '' TERM INT HUP\necho '▶ Caches'\nwhile :; do sleep 1; done\n")
        << QStringList{"clean", "--yes", "--timeout", "0.5"} << 124 << "Nothing was deleted.";
    QTest::newRow("floods standard error")
        << QByteArray("yes 'noise on standard error' >&2\n") << QStringList{"preview", "--json"}
        << 1 << "Command failed: The cleaner's standard error passed 64 MB; the run was stopped.";
    QTest::newRow("floods standard output")
        << QByteArray("yes 'noise on standard output'\n") << QStringList{"preview"} << 1
        << "Command failed: The cleaner's standard output passed 64 MB; the run was stopped.";
    QTest::newRow("leaves a child running in the background")
        << QByteArray("sleep 300 &\necho '▶ Caches'\n") << QStringList{"preview"} << 0 << QString();
    QTest::newRow("killed by a signal")
        << QByteArray("echo '▶ Caches'\necho 'disk on fire' >&2\nkill -KILL $$\n")
        << QStringList{"preview", "--json"} << 1
        << "Command failed: The cleaner was stopped by signal 9 (SIGKILL).\ndisk on fire\n";
    QTest::newRow("the report's folder is the runner's alone")
        << report + "[ \"$(stat -c %a \"${report%/*}\")\" = 700 ] || exit 1\n"
        << QStringList{"preview"} << 0 << QString();
    QTest::newRow("report swapped for a FIFO")
        << report + "rm -f \"$report\"; mkfifo \"$report\"\n"
        << QStringList{"preview"} << 1
        << "is not a regular file; what the run did cannot be read from it.";
    QTest::newRow("report swapped for a link")
        << report + "rm -f \"$report\"; ln -s /etc/hostname \"$report\"\n"
        << QStringList{"preview", "--json"} << 1 << "is not a regular file";
}

void tst_clistop::misbehavingCleaners()
{
    QFETCH(QByteArray, cleaner);
    QFETCH(QStringList, arguments);
    QFETCH(int, status);
    QFETCH(QString, says);
    const QString resources = m_home->path() + "/resources";
    writeScript(resources + "/clean.sh", cleaner);

    Job job(QUENVALE_CLI_PATH, arguments, environment(resources));
    QCOMPARE(job.finish(), status);
    if (arguments.contains("--json") && status != 0) {
        const QString error = QJsonDocument::fromJson(job.out()).object()["error"].toString();
        QVERIFY2(error.contains(says), qPrintable(error));
    } else if (!says.isEmpty()) {
        QVERIFY2(QString::fromUtf8(job.err()).contains(says), job.err().right(2000).constData());
    }
    QVERIFY2(noMarkedProcessLeft(5000), "the cleaner, or a process it started, is still running");
}

void tst_clistop::signalMidCleanStopsInOrder_data()
{
    QTest::addColumn<int>("signal");
    QTest::newRow("SIGINT") << SIGINT;
    QTest::newRow("SIGTERM") << SIGTERM;
    QTest::newRow("SIGHUP") << SIGHUP;
}

void tst_clistop::signalMidCleanStopsInOrder()
{
    QFETCH(int, signal);
    const int before = makeManyItems();

    Job job(QUENVALE_CLI_PATH, {"clean", "--yes", "--json"}, environment());
    // The first round of removals is done and reported; the next is under way.
    QVERIFY2(job.waitFor("Cleaning item-"), job.err().constData());
    swapItemsForLinks(job.err());
    job.signalGroup(signal);
    QCOMPARE(job.finish(), 128 + signal);
    stoppedPartway(before, "the cleaner outlived the command line");
    if (QTest::currentTestFailed())
        return;

    // The JSON says what went: every item it calls removed is gone, every other one is there.
    const QJsonObject json = QJsonDocument::fromJson(job.out()).object();
    QCOMPARE(json["cancelled"].toBool(), true);
    int removed = 0, left = 0;
    for (const QJsonValue &category : json["categories"].toArray()) {
        for (const QJsonValue &item : category["items"].toArray()) {
            const QString path = item["path"].toString();
            if (item["outcome"].toString() == QLatin1String("removed")) {
                ++removed;
                QVERIFY2(!QFileInfo::exists(path), qPrintable(path));
            } else {
                ++left;
                QVERIFY2(QFileInfo::exists(path), qPrintable(path));
            }
        }
    }
    QCOMPARE(removed + left, itemCount);
    QVERIFY(removed > 0 && left > 0);
}

void tst_clistop::secondSignalEndsTheWaitAtOnce()
{
    // A cleaner that takes no notice of being asked to stop.
    const QString resources = m_home->path() + "/resources";
    writeScript(resources + "/clean.sh",
                "trap '' TERM INT HUP\necho '▶ Caches'\nwhile :; do sleep 1; done\n");
    Job job(QUENVALE_CLI_PATH, {"preview", "--verbose"}, environment(resources));
    QVERIFY2(job.waitFor("⏳ Process started"), job.err().constData());
    job.signalGroup(SIGINT);
    QVERIFY2(job.waitFor("⏹️ Stopping the cleaner"), job.err().constData());
    job.signalGroup(SIGINT);
    QCOMPARE(job.finish(), 130);
    QVERIFY2(job.err().contains("⏹️ Ending the cleaner at once"), job.err().constData());
    // The second Ctrl-C ended it, not the grace a stop gives.
    QVERIFY2(!job.err().contains("did not stop in time"), job.err().constData());
    QVERIFY(noMarkedProcessLeft(5000));
}

void tst_clistop::signalIgnoredFromTheStartStaysIgnored()
{
    const QString resources = m_home->path() + "/resources";
    writeScript(resources + "/clean.sh", "echo '▶ Waiting'\nwhile :; do sleep 0.2; done\n");
    // As nohup starts it.
    Job job(QUENVALE_CLI_PATH, {"preview"}, environment(resources), SIGHUP);
    QVERIFY2(job.waitFor("Waiting"), job.err().constData());
    job.signalGroup(SIGHUP);
    QTest::qWait(1000);
    QVERIFY(job.isRunning());
    job.signalGroup(SIGTERM);
    QCOMPARE(job.finish(), 143);
    QVERIFY(noMarkedProcessLeft(5000));
}

void tst_clistop::cleanerStopsWhenTheCommandLineIsKilled()
{
    const int before = makeManyItems();
    Job job(QUENVALE_CLI_PATH, {"clean", "--yes", "--json"}, environment());
    QVERIFY2(job.waitFor("Cleaning item-"), job.err().constData());
    swapItemsForLinks(job.err());
    // No chance to stop anything: the cleaner is on its own now. It finishes the round it is
    // in, and starts no other.
    job.signalLeader(SIGKILL);
    QCOMPARE(job.finish(), -1);
    stoppedPartway(before, "the cleaner went on without the command line");
}

void tst_clistop::killedCommandLineTellsItsCleanerToStop()
{
    // A cleaner that keeps no watch of its own: only being told can stop it.
    const QString resources = m_home->path() + "/resources";
    const QString told = m_home->path() + "/told";
    writeScript(resources + "/clean.sh", "trap 'echo TERM > \"" + told.toUtf8() +
                                             "\"; exit 143' TERM\necho '▶ Waiting'\n"
                                             "while :; do sleep 0.2; done\n");
    Job job(QUENVALE_CLI_PATH, {"preview"}, environment(resources));
    QVERIFY2(job.waitFor("Waiting"), job.err().constData());
    job.signalLeader(SIGKILL);
    QCOMPARE(job.finish(), -1);
    QVERIFY2(noMarkedProcessLeft(5000), "nobody told the cleaner");
    QFile file(told);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("TERM\n"));
}

void tst_clistop::cleanerStopsWhenItsParentIsGone()
{
    // Started by a shell rather than by Quenvale (nobody asks the kernel to tell it when its
    // parent dies), the cleaner has to notice by itself.
    const int before = makeManyItems();
    // Its output goes to a file: a pipe to this test would close with the parent, and a
    // cleaner that dies writing to it would prove nothing.
    const QString script = QStringLiteral(QUENVALE_SOURCE_RESOURCES_DIR "/mole/bin/clean.sh");
    const QString output = m_home->path() + "/cleaner-output";
    Job parent("/bin/sh", {"-c", "\"$0\" >\"$1\" 2>&1 & wait", script, output}, environment());
    QElapsedTimer clock;
    clock.start();
    QByteArray written;
    auto removing = [&] {
        QFile file(output);
        written = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        return written.contains("✓ item-");
    };
    while (!removing() && clock.elapsed() < 60000)
        QTest::qWait(50);
    QVERIFY(removing());
    swapItemsForLinks(written);
    parent.signalLeader(SIGKILL);
    QCOMPARE(parent.finish(), -1);
    stoppedPartway(before, "the cleaner went on without its parent");
}

QTEST_GUILESS_MAIN(tst_clistop)
#include "tst_clistop.moc"

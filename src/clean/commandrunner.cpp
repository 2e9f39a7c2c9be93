// Runs a child process event-driven, handing each output line on as it arrives.
#include "commandrunner.h"

#include "cleanoutputparser.h"
#include "diagnostics.h"
#include "moleerror.h"

#include <csignal>
#include <qcoro/qcorosignal.h>
#include <unistd.h>
#if defined(Q_OS_LINUX)
#include <sys/prctl.h>
#endif

using Diagnostics::log;

namespace {

// How long a cancelled cleaner gets to finish the removal it is in before it is killed.
constexpr int killDelayMs = 2000;

const QString standardOutput = QStringLiteral("standard output");
const QString standardError = QStringLiteral("standard error");

QString overflowMessage(const QString &stream)
{
    const qint64 megabytes = CommandRunner::outputLimit / (1024 * 1024);
    if (stream == standardError)
        return CommandRunner::tr("The cleaner's standard error passed %1 MB; the run was stopped.")
            .arg(megabytes);
    return CommandRunner::tr("The cleaner's standard output passed %1 MB; the run was stopped.")
        .arg(megabytes);
}

// "SIGKILL" for 9: the numbers differ between systems, the names people look up do not.
QString signalName(int number)
{
    static constexpr struct {
        int number;
        const char *name;
    } names[] = {
        {SIGHUP, "SIGHUP"},   {SIGINT, "SIGINT"},   {SIGQUIT, "SIGQUIT"}, {SIGILL, "SIGILL"},
        {SIGTRAP, "SIGTRAP"}, {SIGABRT, "SIGABRT"}, {SIGBUS, "SIGBUS"},   {SIGFPE, "SIGFPE"},
        {SIGKILL, "SIGKILL"}, {SIGUSR1, "SIGUSR1"}, {SIGSEGV, "SIGSEGV"}, {SIGUSR2, "SIGUSR2"},
        {SIGPIPE, "SIGPIPE"}, {SIGALRM, "SIGALRM"}, {SIGTERM, "SIGTERM"}, {SIGXCPU, "SIGXCPU"},
        {SIGXFSZ, "SIGXFSZ"}, {SIGSYS, "SIGSYS"},
    };
    for (const auto &entry : names) {
        if (entry.number == number)
            return QString::fromLatin1(entry.name);
    }
    return CommandRunner::tr("unknown signal");
}

} // namespace

void CommandRunner::Control::cancel()
{
    cancelled = true;
    if (runner)
        runner->stopGroup();
}

void CommandRunner::Control::kill()
{
    cancelled = true;
    if (runner && !runner->m_ended)
        runner->killGroup();
}

CommandRunner::CommandRunner(LineHandler onLine) : m_onLine(std::move(onLine))
{
    m_process.setStandardInputFile(QProcess::nullDevice());
    m_process.setProcessChannelMode(QProcess::SeparateChannels);
    // A group of its own: the cleaner starts finds and removals of its own, and stopping it
    // must stop them too. And a cleaner whose parent is gone (killed, crashed) must not go on
    // deleting with nobody to report to: the kernel tells it to stop, as a Stop would. That
    // request is tied to the thread that starts the child, which is always the main thread here.
    const pid_t parent = ::getpid();
    m_process.setChildProcessModifier([parent] {
        ::setpgid(0, 0);
#if defined(Q_OS_LINUX)
        ::prctl(PR_SET_PDEATHSIG, SIGTERM);
        // The parent may have died before the request was in place.
        if (::getppid() != parent)
            ::_exit(127);
#else
        Q_UNUSED(parent);
#endif
    });
    connect(&m_process, &QProcess::started, this, [this] { m_pid = m_process.processId(); });
    connect(&m_process, &QProcess::readyReadStandardOutput, this, &CommandRunner::readOutput);
    connect(&m_process, &QProcess::readyReadStandardError, this, &CommandRunner::readError);
    // Either signal ends the run; the flag lets run() see an end that came before it began to
    // wait, and keeps ended() from firing twice. What the child left running in its group (a
    // job it started in the background and did not wait for) ends with it.
    auto finish = [this] {
        if (!m_ended) {
            m_ended = true;
            m_killTimer.stop();
            killGroup();
            emit ended();
        }
    };
    connect(&m_process, &QProcess::finished, this, finish);
    connect(&m_process, &QProcess::errorOccurred, this, [finish](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart)
            finish();
    });
    m_killTimer.setSingleShot(true);
    connect(&m_killTimer, &QTimer::timeout, this, [this] {
        if (!m_ended && m_pid > 0) {
            log(QStringLiteral("⚠️ The cleaner did not stop in time; ending it"));
            killGroup();
        }
    });
}

CommandRunner::~CommandRunner()
{
    if (m_control)
        m_control->runner = nullptr;
}

void CommandRunner::stopGroup()
{
    if (m_ended || m_pid <= 0)
        return;
    ::kill(-pid_t(m_pid), SIGTERM);
    if (!m_killTimer.isActive())
        m_killTimer.start(killDelayMs);
}

void CommandRunner::killGroup()
{
    // The group keeps the child's id while anything is left in it, so once the child is gone
    // this reaches only what it left behind, or nothing.
    if (m_pid > 0)
        ::kill(-pid_t(m_pid), SIGKILL);
    m_killTimer.stop();
}

void CommandRunner::handLinesOn(qsizetype from)
{
    // Only a line feed ends a line: file names may hold carriage returns or Unicode separators,
    // and a name must never be able to start a line of its own. Whole lines are decoded, so a
    // character split between two reads arrives intact. The line not yet ended stays where it
    // is in the output, not in a copy: a stream without line feeds would need twice the memory.
    for (qsizetype end = m_output.indexOf('\n', from); end >= 0;
         end = m_output.indexOf('\n', m_lineStart)) {
        handLineOn(m_lineStart, end);
        m_lineStart = end + 1;
    }
}

void CommandRunner::handLineOn(qsizetype start, qsizetype end)
{
    QByteArrayView line = QByteArrayView(m_output).sliced(start, end - start);
    if (line.endsWith('\r'))
        line.chop(1);
    m_onLine(QString::fromUtf8(line));
}

void CommandRunner::overflow(const QString &stream)
{
    if (!m_overflowed.isEmpty())
        return;
    m_overflowed = stream;
    log(QStringLiteral("❌ ") + overflowMessage(stream));
    stopGroup();
}

// Both streams are read as they come, even past the limit (then only to be dropped): QProcess
// buffers whatever the pipe holds, so a stream left unread would grow there instead.
void CommandRunner::readOutput()
{
    const qsizetype known = m_output.size();
    if (keep(m_output, m_process.readAllStandardOutput(), standardOutput))
        handLinesOn(known);
}

void CommandRunner::readError()
{
    keep(m_errorBytes, m_process.readAllStandardError(), standardError);
}

bool CommandRunner::keep(QByteArray &collected, const QByteArray &chunk, const QString &stream)
{
    if (!m_overflowed.isEmpty() || chunk.isEmpty())
        return false;
    if (collected.size() + chunk.size() > outputLimit) {
        overflow(stream);
        return false;
    }
    // Past a megabyte the stream may well go on to the limit: room for all of it at once spares
    // the copies (and the old and new block side by side) that growing step by step makes.
    // Room not written to takes no memory.
    if (collected.size() + chunk.size() > (1 << 20) && collected.capacity() < outputLimit)
        collected.reserve(outputLimit);
    collected += chunk;
    return true;
}

std::expected<CommandOutput, Error> CommandRunner::outcome()
{
    // Whatever arrived together with the exit.
    readOutput();
    readError();
    // The last line, when nothing ended it.
    if (m_lineStart < m_output.size() && m_overflowed.isEmpty()) {
        handLineOn(m_lineStart, m_output.size());
        m_lineStart = m_output.size();
    }

    const bool crashed = m_process.exitStatus() == QProcess::CrashExit;
    const int status = m_process.exitCode();
    log(QStringLiteral("🏁 Process completed with status: ") + QString::number(status));
    log(QStringLiteral("📤 Output length: ") +
        QString::number(CleanOutputParser::textLength(m_output)) + QStringLiteral(" chars"));
    log(QStringLiteral("📤 Error length: ") +
        QString::number(CleanOutputParser::textLength(m_errorBytes)) + QStringLiteral(" chars"));

    if (!m_overflowed.isEmpty())
        return std::unexpected<Error>(MoleError::commandFailed(overflowMessage(m_overflowed)));
    if (m_control && m_control->cancelled) {
        // What the cleaner printed until it stopped is the record of what it removed.
        log(QStringLiteral("⚠️ Process stopped on request"));
        return CommandOutput{std::move(m_output)};
    }
    if (status != 0 || crashed) {
        // Decoded only here: tens of megabytes of it would take twice that as text.
        const QString errorText = QString::fromUtf8(m_errorBytes);
        QString message = errorText.isEmpty() ? QString::fromUtf8(m_output) : errorText;
        // Its last output line says nothing of why a killed child ended; the signal does.
        if (crashed) {
            message = tr("The cleaner was stopped by signal %1 (%2).")
                          .arg(status)
                          .arg(signalName(status));
            if (!errorText.isEmpty())
                message += QLatin1Char('\n') + errorText;
        }
        log(QStringLiteral("❌ Process failed with error: ") + message);
        return std::unexpected<Error>(MoleError::commandFailed(message));
    }
    log(QStringLiteral("✅ Process succeeded, returning output"));
    return CommandOutput{std::move(m_output)};
}

QCoro::Task<std::expected<CommandOutput, Error>>
CommandRunner::run(QString program, QStringList arguments, LineHandler onLine,
                   std::shared_ptr<Control> control)
{
    log(QStringLiteral("⚙️ Starting process on background thread..."));
    CommandRunner runner(std::move(onLine));
    runner.m_control = control;
    if (control)
        control->runner = &runner;
    runner.m_process.setProgram(program);
    runner.m_process.setArguments(arguments);
    connect(&runner.m_process, &QProcess::started, &runner, [&runner] {
        log(QStringLiteral("⏳ Process started, streaming output..."));
        // A cancel that came while the process was being started.
        if (runner.m_control && runner.m_control->cancelled)
            runner.stopGroup();
    });
    log(QStringLiteral("🏃 Trying to run process..."));
    runner.m_process.start();
    // A program that cannot start is reported inside start(), before the wait could listen.
    if (!runner.m_ended)
        co_await qCoro(&runner, &CommandRunner::ended);

    if (runner.m_process.error() == QProcess::FailedToStart) {
        const QString reason = runner.m_process.errorString();
        log(QStringLiteral("❌ Exception while running process: ") + reason);
        co_return std::unexpected(
            Error{QStringLiteral("QProcess"), int(QProcess::FailedToStart), reason});
    }
    co_return runner.outcome();
}

QCoro::Task<std::optional<int>> CommandRunner::exitStatusOf(QString program, QStringList arguments)
{
    CommandRunner runner([](const QString &) {});
    runner.m_process.setStandardOutputFile(QProcess::nullDevice());
    runner.m_process.setStandardErrorFile(QProcess::nullDevice());
    runner.m_process.setProgram(program);
    runner.m_process.setArguments(arguments);
    runner.m_process.start();
    if (!runner.m_ended)
        co_await qCoro(&runner, &CommandRunner::ended);
    if (runner.m_process.error() == QProcess::FailedToStart ||
        runner.m_process.exitStatus() == QProcess::CrashExit)
        co_return std::nullopt;
    co_return runner.m_process.exitCode();
}

// Runs a child process event-driven, handing each output line on as it arrives.
#include "commandrunner.h"

#include "cleanoutputparser.h"
#include "diagnostics.h"
#include "moleerror.h"

#include <csignal>
#include <qcoro/qcorosignal.h>
#include <unistd.h>

using Diagnostics::log;

namespace {

// How long a cancelled cleaner gets to finish the removal it is in before it is killed.
constexpr int killDelayMs = 2000;

QString overflowMessage()
{
    return QStringLiteral("The cleaner's output passed %1 MB; the run was stopped.")
        .arg(CommandRunner::outputLimit / (1024 * 1024));
}

} // namespace

void CommandRunner::Control::cancel()
{
    cancelled = true;
    if (runner)
        runner->stopGroup();
}

CommandRunner::CommandRunner(LineHandler onLine) : m_onLine(std::move(onLine))
{
    m_process.setStandardInputFile(QProcess::nullDevice());
    m_process.setProcessChannelMode(QProcess::SeparateChannels);
    // A group of its own: the cleaner starts finds and removals of its own, and stopping it
    // must stop them too.
    m_process.setChildProcessModifier([] { ::setpgid(0, 0); });
    connect(&m_process, &QProcess::readyReadStandardOutput, this, &CommandRunner::readOutput);
    connect(&m_process, &QProcess::readyReadStandardError, this,
            [this] { m_errorBytes += m_process.readAllStandardError(); });
    // Either signal ends the run; the flag lets run() see an end that came before it began to
    // wait, and keeps ended() from firing twice.
    auto finish = [this] {
        if (!m_ended) {
            m_ended = true;
            m_killTimer.stop();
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
        if (!m_ended && m_process.processId() > 0)
            ::kill(-pid_t(m_process.processId()), SIGKILL);
    });
}

CommandRunner::~CommandRunner()
{
    if (m_control)
        m_control->runner = nullptr;
}

void CommandRunner::stopGroup()
{
    const qint64 pid = m_process.processId();
    if (m_ended || pid <= 0)
        return;
    ::kill(-pid_t(pid), SIGTERM);
    if (!m_killTimer.isActive())
        m_killTimer.start(killDelayMs);
}

void CommandRunner::splitLines(QByteArray &remainder, QByteArrayView text,
                               const LineHandler &onLine)
{
    // Only a line feed ends a line: file names may hold carriage returns or Unicode separators,
    // and a name must never be able to start a line of its own. Whole lines are decoded, so a
    // character split between two reads arrives intact.
    qsizetype start = 0;
    for (qsizetype end = text.indexOf('\n'); end >= 0; end = text.indexOf('\n', start)) {
        QByteArrayView piece = text.sliced(start, end - start);
        QByteArray joined;
        if (!remainder.isEmpty()) {
            joined = remainder + piece.toByteArray();
            remainder.clear();
            piece = joined;
        }
        if (piece.endsWith('\r'))
            piece.chop(1);
        onLine(QString::fromUtf8(piece));
        start = end + 1;
    }
    remainder += text.sliced(start);
}

void CommandRunner::readOutput()
{
    if (m_overflowed)
        return;
    const QByteArray chunk = m_process.readAllStandardOutput();
    if (chunk.isEmpty())
        return;
    if (m_output.size() + chunk.size() > outputLimit) {
        m_overflowed = true;
        log(QStringLiteral("❌ ") + overflowMessage());
        stopGroup();
        return;
    }
    m_output += chunk;
    splitLines(m_remainder, chunk, m_onLine);
}

std::expected<CommandOutput, Error> CommandRunner::outcome()
{
    // Whatever arrived together with the exit.
    readOutput();
    m_errorBytes += m_process.readAllStandardError();
    if (!m_remainder.isEmpty() && !m_overflowed) {
        QByteArrayView last = m_remainder;
        if (last.endsWith('\r'))
            last.chop(1);
        m_onLine(QString::fromUtf8(last));
        m_remainder.clear();
    }

    const bool crashed = m_process.exitStatus() == QProcess::CrashExit;
    const int status = m_process.exitCode();
    log(QStringLiteral("🏁 Process completed with status: ") + QString::number(status));
    const QString errorText = QString::fromUtf8(m_errorBytes);
    log(QStringLiteral("📤 Output length: ") +
        QString::number(CleanOutputParser::textLength(m_output)) + QStringLiteral(" chars"));
    log(QStringLiteral("📤 Error length: ") + QString::number(errorText.size()) +
        QStringLiteral(" chars"));

    if (m_overflowed)
        return std::unexpected<Error>(MoleError::commandFailed(overflowMessage()));
    if (m_control && m_control->cancelled) {
        // What the cleaner printed until it stopped is the record of what it removed.
        log(QStringLiteral("⚠️ Process stopped on request"));
        return CommandOutput{std::move(m_output)};
    }
    if (status != 0 || crashed) {
        QString message = errorText.isEmpty() ? QString::fromUtf8(m_output) : errorText;
        // A child killed by a signal may have said nothing at all; an empty reason helps nobody.
        if (message.isEmpty() && crashed)
            message = QStringLiteral("The cleaner stopped unexpectedly (signal %1).").arg(status);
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

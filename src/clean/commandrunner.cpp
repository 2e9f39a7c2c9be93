// Runs a child process event-driven, handing each output line on as it arrives.
#include "commandrunner.h"

#include "diagnostics.h"
#include "moleerror.h"

#include <qcoro/qcorosignal.h>

using Diagnostics::log;

CommandRunner::CommandRunner(LineHandler onLine) : m_onLine(std::move(onLine))
{
    m_process.setStandardInputFile(QProcess::nullDevice());
    m_process.setProcessChannelMode(QProcess::SeparateChannels);
    connect(&m_process, &QProcess::readyReadStandardOutput, this, &CommandRunner::readOutput);
    connect(&m_process, &QProcess::readyReadStandardError, this,
            [this] { m_errorBytes += m_process.readAllStandardError(); });
    // Either signal ends the run; the flag lets run() see an end that came before it began to
    // wait, and keeps ended() from firing twice.
    auto finish = [this] {
        if (!m_ended) {
            m_ended = true;
            emit ended();
        }
    };
    connect(&m_process, &QProcess::finished, this, finish);
    connect(&m_process, &QProcess::errorOccurred, this, [finish](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart)
            finish();
    });
}

void CommandRunner::splitLines(QString &remainder, QStringView text, const LineHandler &onLine)
{
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        // Every character Unicode counts as a line end, not only "\n": progress output that
        // redraws its line with a bare "\r" still reaches the status one line at a time.
        switch (text.at(i).unicode()) {
        case u'\n':
        case u'\r':
        case u'\v':
        case u'\f':
        case 0x85:
        case 0x2028:
        case 0x2029:
            break;
        default:
            continue;
        }
        if (remainder.isEmpty()) {
            onLine(text.mid(start, i - start).toString());
        } else {
            remainder += text.mid(start, i - start);
            onLine(remainder);
            remainder.clear();
        }
        start = i + 1;
    }
    remainder += text.mid(start);
}

void CommandRunner::readOutput()
{
    const QByteArray chunk = m_process.readAllStandardOutput();
    if (chunk.isEmpty())
        return;
    const QString text = m_decoder.decode(chunk);
    m_output += text;
    splitLines(m_remainder, text, m_onLine);
}

std::expected<QString, Error> CommandRunner::outcome()
{
    // Whatever arrived together with the exit.
    readOutput();
    m_errorBytes += m_process.readAllStandardError();
    if (!m_remainder.isEmpty()) {
        m_onLine(m_remainder);
        m_remainder.clear();
    }

    const bool crashed = m_process.exitStatus() == QProcess::CrashExit;
    const int status = m_process.exitCode();
    log(QStringLiteral("🏁 Process completed with status: ") + QString::number(status));
    const QString errorText = QString::fromUtf8(m_errorBytes);
    log(QStringLiteral("📤 Output length: ") + QString::number(m_output.size()) +
        QStringLiteral(" chars"));
    log(QStringLiteral("📤 Error length: ") + QString::number(errorText.size()) +
        QStringLiteral(" chars"));

    if (status != 0 || crashed) {
        QString message = errorText.isEmpty() ? m_output : errorText;
        // A child killed by a signal may have said nothing at all; an empty reason helps nobody.
        if (message.isEmpty() && crashed)
            message = QStringLiteral("The cleaner stopped unexpectedly (signal %1).").arg(status);
        log(QStringLiteral("❌ Process failed with error: ") + message);
        return std::unexpected<Error>(MoleError::commandFailed(message));
    }
    log(QStringLiteral("✅ Process succeeded, returning output"));
    return m_output;
}

QCoro::Task<std::expected<QString, Error>>
CommandRunner::run(QString program, QStringList arguments, LineHandler onLine)
{
    log(QStringLiteral("⚙️ Starting process on background thread..."));
    CommandRunner runner(std::move(onLine));
    runner.m_process.setProgram(program);
    runner.m_process.setArguments(arguments);
    connect(&runner.m_process, &QProcess::started, &runner,
            [] { log(QStringLiteral("⏳ Process started, streaming output...")); });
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

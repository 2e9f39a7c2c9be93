// Runs the cleaner as a child process, streaming its output line by line while it runs.
#pragma once

#include "error.h"

#include <QObject>
#include <QProcess>
#include <QString>
#include <QStringDecoder>
#include <QStringList>
#include <expected>
#include <functional>
#include <optional>
#include <qcoro/qcorotask.h>

class CommandRunner : public QObject {
    Q_OBJECT
public:
    using LineHandler = std::function<void(const QString &line)>;

    // Runs the program to its end. Each output line goes to onLine as soon as it is complete (the
    // last one, without a newline, when the stream ends). Gives the whole standard output on exit
    // status 0; a MoleError commandFailed with the error text (or the output when there is none)
    // otherwise; the launch error when the program cannot be started.
    static QCoro::Task<std::expected<QString, Error>> run(QString program, QStringList arguments,
                                                          LineHandler onLine);

    // Runs a helper tool quietly, discarding its output: its exit status, or nothing when it
    // could not be started or was killed.
    static QCoro::Task<std::optional<int>> exitStatusOf(QString program, QStringList arguments);

    // Cuts text into lines at every newline character, keeping what follows the last one in
    // remainder; a CR LF pair is two breaks with an empty line between.
    static void splitLines(QString &remainder, QStringView text, const LineHandler &onLine);

signals:
    void ended();

private:
    explicit CommandRunner(LineHandler onLine);
    void readOutput();
    std::expected<QString, Error> outcome();

    QProcess m_process;
    LineHandler m_onLine;
    // Decodes across reads, so a character split between two reads survives.
    QStringDecoder m_decoder{QStringDecoder::Utf8};
    QString m_output;
    QString m_remainder;
    // Collected while the child runs: a child that fills the pipe must never block.
    QByteArray m_errorBytes;
    bool m_ended = false;
};

// Runs the cleaner as a child process, streaming its output line by line while it runs.
#pragma once

#include "error.h"

#include <QByteArray>
#include <QObject>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <expected>
#include <functional>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>

// A run's standard output, UTF-8 as the program wrote it. (A struct rather than a bare
// QByteArray: GCC 12 cannot resolve std::expected<QByteArray> inside a QCoro task.)
struct CommandOutput {
    QByteArray text;
};

class CommandRunner : public QObject {
    Q_OBJECT
public:
    using LineHandler = std::function<void(const QString &line)>;

    // Lets the owner of a run stop it from outside the coroutine that waits for it.
    struct Control {
        // Set by cancel() while a run is under way; stays set after the run has ended.
        bool cancelled = false;
        void cancel();
        // Ends the run's whole process group at once, without the grace a cancel gives: for a
        // person who asked twice. Counts as a cancel.
        void kill();

    private:
        friend class CommandRunner;
        CommandRunner *runner = nullptr;
    };

    // Beyond this much on either stream the cleaner is stuck in a loop or worse; the run stops.
    static constexpr qsizetype outputLimit = 64 * 1024 * 1024;

    // Runs the program to its end. Each output line goes to onLine as soon as it is complete (the
    // last one, without a newline, when the stream ends). Gives the whole standard output (UTF-8)
    // on exit status 0, and after a cancel whatever came until then; a MoleError commandFailed
    // with the error text (or the output when there is none) otherwise; the launch error when the
    // program cannot be started. The program runs in a process group of its own, so a cancel
    // ends everything it started, and whatever is left in that group when the program exits is
    // ended with it. On Linux the program is told to stop (SIGTERM) if this process dies first.
    static QCoro::Task<std::expected<CommandOutput, Error>>
    run(QString program, QStringList arguments, LineHandler onLine,
        std::shared_ptr<Control> control = {});

    // Runs a helper tool quietly, discarding its output: its exit status, or nothing when it
    // could not be started or was killed.
    static QCoro::Task<std::optional<int>> exitStatusOf(QString program, QStringList arguments);

signals:
    void ended();

public:
    ~CommandRunner() override;

private:
    explicit CommandRunner(LineHandler onLine);
    void readOutput();
    // Hands on each line that output from from on ends, at every line feed (a carriage return
    // before it is dropped).
    void handLinesOn(qsizetype from);
    void handLineOn(qsizetype start, qsizetype end);
    void readError();
    // Appends a chunk of a stream within the limit; false when it was dropped.
    bool keep(QByteArray &collected, const QByteArray &chunk, const QString &stream);
    void overflow(const QString &stream);
    void stopGroup();
    void killGroup();
    std::expected<CommandOutput, Error> outcome();

    QProcess m_process;
    LineHandler m_onLine;
    QByteArray m_output;
    // Where the line not yet ended starts in m_output.
    qsizetype m_lineStart = 0;
    // Collected while the child runs: a child that fills the pipe must never block.
    QByteArray m_errorBytes;
    QTimer m_killTimer;
    std::shared_ptr<Control> m_control;
    // The child's process id, which is also its process group's; kept past its exit, when
    // QProcess forgets it, to end what the child left behind.
    qint64 m_pid = 0;
    bool m_ended = false;
    // Which stream passed the limit first, if any.
    QString m_overflowed;
};

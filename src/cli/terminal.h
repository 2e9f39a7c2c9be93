// What every command of quenvale-cli writes and asks the same way: whole texts flushed at once,
// a yes/no question on the terminal, a failure as text or as {"error": ...}.
#pragma once

#include <QObject>
#include <QSocketNotifier>
#include <QString>
#include <cstdio>
#include <qcoro/qcorotask.h>

namespace Terminal {

void printTo(FILE *stream, const QString &text);

// A yes/no question on standard error, its answer one line of standard input. The line is read
// as it comes, so the event loop goes on meanwhile: a Ctrl-C or a time limit can end the wait.
class Question : public QObject {
    Q_OBJECT
public:
    // Asks and waits; true only for "y" or "yes". The end of the input, or abandon(), is a no.
    QCoro::Task<bool> ask(QString question);
    void abandon();

signals:
    void answered();

private:
    void readInput();
    void finish(bool yes);

    QSocketNotifier *m_notifier = nullptr;
    QByteArray m_line;
    bool m_done = false;
    bool m_yes = false;
};

// With json, the failure is a JSON object on standard output (a script reads it there);
// otherwise a line on standard error. Gives status back.
int fail(bool json, const QString &message, int status);

} // namespace Terminal

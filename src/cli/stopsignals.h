// SIGINT, SIGTERM and SIGHUP as a Qt signal on the main thread, so a command can stop what it
// runs in order instead of dying and leaving it running.
#pragma once

#include <QObject>
#include <QSocketNotifier>
#include <array>
#include <csignal>

class StopSignals : public QObject {
    Q_OBJECT
public:
    // Takes the three signals over for as long as it lives (those not ignored from the start);
    // one at a time in a process.
    explicit StopSignals(QObject *parent = nullptr);
    ~StopSignals() override;

    // The status a command ends with when the signal stopped it, as a shell reports a process
    // the signal ended: 130, 143, 129.
    static int exitStatusFor(int signal) { return 128 + signal; }

signals:
    void received(int signal);

private:
    void readPending();

    std::array<int, 2> m_pipe{-1, -1};
    QSocketNotifier *m_notifier = nullptr;
    std::array<struct sigaction, 3> m_previous{};
};

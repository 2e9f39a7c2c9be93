// The handler only writes the signal's number into a pipe (about all a handler may safely do);
// the event loop reads it there and hands it on.
#include "stopsignals.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr std::array<int, 3> watched = {SIGINT, SIGTERM, SIGHUP};
volatile sig_atomic_t writeEnd = -1;

void onSignal(int signal)
{
    const int saved = errno;
    const unsigned char number = static_cast<unsigned char>(signal);
    [[maybe_unused]] const ssize_t written = ::write(writeEnd, &number, 1);
    errno = saved;
}

} // namespace

StopSignals::StopSignals(QObject *parent) : QObject(parent)
{
    if (::pipe(m_pipe.data()) != 0)
        qFatal("cannot make a pipe for the stop signals");
    for (const int end : m_pipe) {
        ::fcntl(end, F_SETFD, FD_CLOEXEC);
        ::fcntl(end, F_SETFL, ::fcntl(end, F_GETFL) | O_NONBLOCK);
    }
    writeEnd = m_pipe[1];
    m_notifier = new QSocketNotifier(m_pipe[0], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &StopSignals::readPending);

    struct sigaction action {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    // Reads and writes under way go on; the event loop sees the signal next time round.
    action.sa_flags = SA_RESTART;
    for (size_t i = 0; i < watched.size(); ++i) {
        // A signal ignored from the start stays ignored: that is how nohup, or a shell's
        // background job, asks a program not to stop for it.
        ::sigaction(watched[i], nullptr, &m_previous[i]);
        if (m_previous[i].sa_handler != SIG_IGN)
            ::sigaction(watched[i], &action, nullptr);
    }
}

StopSignals::~StopSignals()
{
    for (size_t i = 0; i < watched.size(); ++i)
        ::sigaction(watched[i], &m_previous[i], nullptr);
    writeEnd = -1;
    delete m_notifier;
    for (const int end : m_pipe)
        ::close(end);
}

void StopSignals::readPending()
{
    unsigned char numbers[16];
    ssize_t count;
    while ((count = ::read(m_pipe[0], numbers, sizeof numbers)) > 0) {
        for (ssize_t i = 0; i < count; ++i)
            emit received(numbers[i]);
    }
}

// Collects diagnostic lines in one buffer and writes it to the chosen stream a burst at a time.
#include "diagnostics.h"

#include <QStringEncoder>
#include <QtGlobal>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <poll.h>
#include <sched.h>
#include <string>
#include <thread>
#include <unistd.h>

namespace Diagnostics {
namespace {

// Past this much the writer goes at once instead of waiting for the burst to end.
constexpr std::size_t burstBytes = 64 * 1024;
// Past this much a stuck stream (a full pipe nobody reads) makes the loggers wait, not the
// buffer grow without end.
constexpr std::size_t backlogBytes = 4 * 1024 * 1024;
// A burst of lines ends when nothing new came for this long.
constexpr auto burstEnd = std::chrono::milliseconds(20);

// Bytes a dying process still owes a stream, readable from a signal handler without a lock: the
// owner changes it only between two steps of seq, and a reader takes it only when seq stood
// still and even around the read.
struct Region {
    std::atomic<unsigned> seq{0};
    std::atomic<const char *> data{nullptr};
    std::atomic<std::size_t> size{0};
    std::atomic<int> fd{-1};

    void publish(const char *bytes, std::size_t length, int stream)
    {
        seq.fetch_add(1, std::memory_order_acq_rel);
        data.store(bytes, std::memory_order_relaxed);
        size.store(length, std::memory_order_relaxed);
        fd.store(stream, std::memory_order_relaxed);
        seq.fetch_add(1, std::memory_order_release);
    }
};

struct State {
    std::mutex mutex;      // buffer, sink, observer
    std::mutex writeMutex; // one batch on the stream at a time, so batches keep their order
    std::condition_variable wake;
    std::string buffer; // lines not yet handed to the stream
    std::string batch;  // the lines being written (under writeMutex)
    Sink sink = Sink::StandardError;
    std::function<void(const QString &)> observer;
    std::atomic<bool> enabled{true};
    bool writerStarted = false;
    Region pending;  // buffer
    Region inFlight; // what is left of batch
    // Set by a dying process's signal handler: from then on only the handler writes, so no line
    // goes out twice or torn.
    std::atomic<bool> dying{false};
    // A write(2) of a batch is under way in some thread.
    std::atomic<int> writing{0};
};

// Never destroyed: the writer thread and the exit handlers use it until the very end.
State &state()
{
    static State *const instance = new State;
    return *instance;
}

// Set while this thread holds one of the locks: a Qt message raised there (an observer's
// warning) must not try to flush.
thread_local bool holdingLocks = false;
// Set while this thread is inside a batch's write(2): its own signal handler must not wait for it.
thread_local bool writingHere = false;
// Set while this thread changes the pending region: the same for the region.
thread_local bool updatingPendingHere = false;

struct Holding {
    Holding() : wasHolding(holdingLocks) { holdingLocks = true; }
    ~Holding() { holdingLocks = wasHolding; }
    bool wasHolding;
};

int descriptorOf(Sink sink)
{
    return sink == Sink::StandardError ? STDERR_FILENO : STDOUT_FILENO;
}

void updateEnabled(State &s)
{
    s.enabled.store(s.sink != Sink::Silent || bool(s.observer), std::memory_order_relaxed);
}

// Async-signal-safe: only write(2). With progress, a batch's write, which stops (false) when the
// process starts dying and leaves the rest to the signal handler.
bool writeRaw(int fd, const char *data, std::size_t size, Region *progress = nullptr)
{
    State &s = state();
    while (size > 0) {
        if (progress) {
            s.writing.fetch_add(1);
            writingHere = true;
            if (s.dying.load()) {
                writingHere = false;
                s.writing.fetch_sub(1);
                return false;
            }
        }
        const ssize_t written = ::write(fd, data, size);
        if (progress && written > 0)
            progress->publish(data + written, size - std::size_t(written), fd);
        if (progress) {
            writingHere = false;
            s.writing.fetch_sub(1);
        }
        if (written < 0) {
            if (errno == EINTR)
                continue;
            if (errno == EAGAIN || errno == EWOULDBLOCK) {
                // A stream left non-blocking by whoever opened it: wait until it takes more.
                pollfd ready{fd, POLLOUT, 0};
                ::poll(&ready, 1, -1);
                continue;
            }
            return true; // a closed or broken stream: the lines have nowhere to go
        }
        data += written;
        size -= std::size_t(written);
    }
    return true;
}

void writeRegion(const Region &region, bool ownerIsHere)
{
    // The owner may be another thread in the middle of an update: wait for it. When it is this
    // thread, the update never ends and the region is given up.
    for (int attempt = 0; attempt < (ownerIsHere ? 1 : 1000000); ++attempt) {
        const unsigned before = region.seq.load(std::memory_order_acquire);
        if (before & 1) {
            sched_yield();
            continue;
        }
        const char *data = region.data.load(std::memory_order_relaxed);
        const std::size_t size = region.size.load(std::memory_order_relaxed);
        const int fd = region.fd.load(std::memory_order_relaxed);
        std::atomic_thread_fence(std::memory_order_acquire);
        if (region.seq.load(std::memory_order_relaxed) != before)
            continue;
        if (data && size > 0 && fd >= 0)
            writeRaw(fd, data, size);
        return;
    }
}

// Writes what is pending; the caller holds writeMutex. change runs under the lock that takes
// the pending lines, so no line can slip in between and end up on the wrong side of it.
template <typename Change> void writePending(State &s, const Change &change)
{
    int fd = -1;
    {
        std::lock_guard lock(s.mutex);
        bool any = !s.buffer.empty();
        fd = descriptorOf(s.sink);
        if (any) {
            updatingPendingHere = true;
            s.pending.seq.fetch_add(1);
            if (s.dying.load()) {
                any = false; // the signal handler has the lines
            } else {
                std::swap(s.buffer, s.batch);
                s.inFlight.publish(s.batch.data(), s.batch.size(), fd);
                s.pending.data.store(s.buffer.data(), std::memory_order_relaxed);
                s.pending.size.store(0, std::memory_order_relaxed);
            }
            s.pending.seq.fetch_add(1);
            updatingPendingHere = false;
        }
        change();
        if (!any)
            return;
    }
    // Whatever the process printed through stdio before these lines goes first.
    std::fflush(fd == STDERR_FILENO ? stderr : stdout);
    if (!writeRaw(fd, s.batch.data(), s.batch.size(), &s.inFlight))
        return;
    s.inFlight.publish(nullptr, 0, -1);
    s.batch.clear();
    // A rare flood should not keep its buffer for the rest of the run.
    if (s.batch.capacity() > 4 * burstBytes)
        std::string().swap(s.batch);
}

void flushAll()
{
    State &s = state();
    const Holding holding;
    std::lock_guard write(s.writeMutex);
    writePending(s, [] {});
}

void writerLoop()
{
    State &s = state();
    std::unique_lock lock(s.mutex);
    for (;;) {
        s.wake.wait(lock, [&] { return !s.buffer.empty(); });
        s.wake.wait_for(lock, burstEnd, [&] { return s.buffer.size() >= burstBytes; });
        lock.unlock();
        flushAll();
        lock.lock();
    }
}

void onFatalSignal(int signal)
{
    const int savedErrno = errno;
    State &s = state();
    s.dying.store(true);
    // Another thread's write(2) finishes first; after it, the rest of its batch is ours.
    for (int wait = 0; !writingHere && s.writing.load() > 0 && wait < 1000000; ++wait)
        sched_yield();
    writeRegion(s.inFlight, writingHere);
    writeRegion(s.pending, updatingPendingHere);
    errno = savedErrno;
    // The handler was reset on entry: the signal now does what it would have done.
    ::raise(signal);
}

void installSignalHandlers()
{
    for (const int signal : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGTERM, SIGINT, SIGHUP}) {
        struct sigaction current {};
        if (::sigaction(signal, nullptr, &current) != 0 || current.sa_handler != SIG_DFL ||
            (current.sa_flags & SA_SIGINFO))
            continue; // someone else handles it (a test framework, a sanitizer): leave it be
        struct sigaction handler {};
        handler.sa_handler = onFatalSignal;
        sigemptyset(&handler.sa_mask);
        handler.sa_flags = SA_RESETHAND | SA_NODEFER;
        ::sigaction(signal, &handler, nullptr);
    }
}

QtMessageHandler previousMessageHandler = nullptr;

void onQtMessage(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    // Lines logged before a warning or a fatal error come before it.
    // (A batch already on its way counts too: the lock waits for it.)
    if (!holdingLocks)
        flushAll();
    if (previousMessageHandler)
        previousMessageHandler(type, context, message);
}

// Called with s.mutex held, the first time a line is kept for the stream.
void startWriter(State &s)
{
    s.writerStarted = true;
    std::thread(writerLoop).detach();
    std::atexit(flushAll);
    installSignalHandlers();
    previousMessageHandler = qInstallMessageHandler(onQtMessage);
}

void appendUtf16(std::string &buffer, const QString &line)
{
    QStringEncoder encoder(QStringEncoder::Utf8, QStringConverter::Flag::Stateless);
    const std::size_t start = buffer.size();
    buffer.resize(start + std::size_t(encoder.requiredSpace(line.size())));
    char *end = encoder.appendToBuffer(buffer.data() + start, line);
    buffer.resize(std::size_t(end - buffer.data()));
}

template <typename Append, typename Text> void keep(const Append &append, const Text &text)
{
    State &s = state();
    if (!s.enabled.load(std::memory_order_relaxed))
        return;
    bool wakeWriter = false;
    bool writeNow = false;
    {
        const Holding holding;
        std::lock_guard lock(s.mutex);
        if (s.observer)
            s.observer(text());
        if (s.sink == Sink::Silent)
            return;
        if (!s.writerStarted)
            startWriter(s);
        const std::size_t before = s.buffer.size();
        updatingPendingHere = true;
        s.pending.seq.fetch_add(1);
        if (s.dying.load()) {
            s.pending.seq.fetch_add(1);
            updatingPendingHere = false;
            return; // the process is going; the signal handler writes what there is
        }
        append(s.buffer);
        s.buffer.push_back('\n');
        s.pending.data.store(s.buffer.data(), std::memory_order_relaxed);
        s.pending.size.store(s.buffer.size(), std::memory_order_relaxed);
        s.pending.fd.store(descriptorOf(s.sink), std::memory_order_relaxed);
        s.pending.seq.fetch_add(1);
        updatingPendingHere = false;
        wakeWriter = before == 0 || (before < burstBytes && s.buffer.size() >= burstBytes);
        writeNow = s.buffer.size() >= backlogBytes;
    }
    if (writeNow)
        flushAll();
    else if (wakeWriter)
        s.wake.notify_one();
}

} // namespace

void log(const QString &line)
{
    keep([&](std::string &buffer) { appendUtf16(buffer, line); }, [&] { return line; });
}

void logUtf8(QByteArrayView line)
{
    keep([&](std::string &buffer) { buffer.append(line.data(), std::size_t(line.size())); },
         [&] { return QString::fromUtf8(line); });
}

bool enabled()
{
    return state().enabled.load(std::memory_order_relaxed);
}

void flush()
{
    flushAll();
}

void setSink(Sink sink)
{
    State &s = state();
    const Holding holding;
    std::lock_guard write(s.writeMutex);
    // The lines logged so far belong to the old sink.
    writePending(s, [&] {
        s.sink = sink;
        updateEnabled(s);
    });
}

void setObserver(std::function<void(const QString &)> observer)
{
    State &s = state();
    const Holding holding;
    std::lock_guard write(s.writeMutex);
    writePending(s, [&] {
        s.observer = std::move(observer);
        updateEnabled(s);
    });
}

} // namespace Diagnostics

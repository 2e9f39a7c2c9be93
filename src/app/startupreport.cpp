// Reports when the first frame was shown and the resident memory on standard output, for the
// start-up benchmark.
#include "startupreport.h"

#include <QCoreApplication>
#include <QFile>
#include <QQuickWindow>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <memory>

namespace StartupReport {
namespace {

long residentKilobytes()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toLong();
    }
    return -1;
}

} // namespace

void watch(QQuickWindow *window)
{
    if (!window)
        return;
    // The moment the first frame is swapped, taken on the render thread as it happens: the main
    // thread may be busy just after it (with what waited for the frame), and a report that waited
    // for it would count that too. The steady clock is the system's monotonic one, which the
    // benchmark reads as well.
    auto swappedAt = std::make_shared<std::atomic<qint64>>(0);
    QObject::connect(
        window, &QQuickWindow::frameSwapped, window,
        [swappedAt] {
            qint64 none = 0;
            const qint64 now = std::chrono::duration_cast<std::chrono::nanoseconds>(
                                   std::chrono::steady_clock::now().time_since_epoch())
                                   .count();
            swappedAt->compare_exchange_strong(none, now);
        },
        Qt::DirectConnection);
    auto reported = std::make_shared<bool>(false);
    QObject::connect(
        window, &QQuickWindow::frameSwapped, window,
        [swappedAt, reported] {
            if (*reported)
                return;
            *reported = true;
            std::printf("first-frame %lld\n", static_cast<long long>(swappedAt->load()));
            std::fflush(stdout);
            QTimer::singleShot(1000, [] {
                std::printf("rss-kb %ld\n", residentKilobytes());
                std::fflush(stdout);
                QCoreApplication::quit();
            });
        },
        Qt::QueuedConnection);
}

} // namespace StartupReport

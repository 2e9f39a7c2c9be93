// Reports the first frame and the resident memory on standard output, for the start-up benchmark.
#include "startupreport.h"

#include <QCoreApplication>
#include <QFile>
#include <QQuickWindow>
#include <QTimer>
#include <cstdio>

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
    auto reported = std::make_shared<bool>(false);
    // Queued: the signal comes from the render thread, and the report belongs on the main one.
    QObject::connect(
        window, &QQuickWindow::frameSwapped, window,
        [reported] {
            if (*reported)
                return;
            *reported = true;
            std::printf("first-frame\n");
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

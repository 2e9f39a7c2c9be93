// Writes diagnostic lines whole, under one lock, to the chosen stream and any observer.
#include "diagnostics.h"

#include <QMutex>
#include <QMutexLocker>
#include <cstdio>

namespace Diagnostics {
namespace {
QMutex mutex;
Sink currentSink = Sink::StandardOutput;
std::function<void(const QString &)> currentObserver;
} // namespace

void log(const QString &line)
{
    QMutexLocker lock(&mutex);
    if (currentObserver)
        currentObserver(line);
    if (currentSink == Sink::Silent)
        return;
    FILE *stream = currentSink == Sink::StandardError ? stderr : stdout;
    const QByteArray bytes = line.toUtf8() + '\n';
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stream);
    std::fflush(stream);
}

void setSink(Sink sink)
{
    QMutexLocker lock(&mutex);
    currentSink = sink;
}

void setObserver(std::function<void(const QString &)> observer)
{
    QMutexLocker lock(&mutex);
    currentObserver = std::move(observer);
}

} // namespace Diagnostics

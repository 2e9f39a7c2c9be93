// Timing helpers the benchmarks share: a stopwatch around one piece of work and the median.
#pragma once

#include <QElapsedTimer>
#include <QFile>
#include <QList>
#include <QObject>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <sys/resource.h>
#include <thread>
#include <unistd.h>

namespace BenchSupport {

// Wall-clock seconds the work took.
inline double seconds(const std::function<void()> &work)
{
    QElapsedTimer clock;
    clock.start();
    work();
    return clock.nsecsElapsed() / 1e9;
}

// The middle of the rounds: one slow round (another build, a cold cache) does not move it.
inline double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    return values.at(values.size() / 2);
}

// Runs work with standard output going into a pipe that a thread empties as fast as it can, as a
// terminal or `| cat` would take it; gives the seconds the work took and the bytes that came
// through. Standard output is back where it was afterwards.
inline double secondsWithStdoutOnPipe(const std::function<void()> &work, qint64 *bytes = nullptr)
{
    std::fflush(stdout);
    int ends[2];
    if (::pipe(ends) != 0)
        return -1;
    const int saved = ::dup(STDOUT_FILENO);
    ::dup2(ends[1], STDOUT_FILENO);
    ::close(ends[1]);
    qint64 drained = 0;
    std::thread drain([&] {
        char block[65536];
        for (ssize_t n; (n = ::read(ends[0], block, sizeof block)) > 0;)
            drained += n;
    });
    const double taken = seconds(work);
    std::fflush(stdout);
    // The pipe's last writer goes: the thread sees the end.
    ::dup2(saved, STDOUT_FILENO);
    ::close(saved);
    drain.join();
    ::close(ends[0]);
    if (bytes)
        *bytes = drained;
    return taken;
}

// This process's peak resident memory so far, in kilobytes.
inline long peakKilobytes()
{
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// A stand-in cleaner in folder whose preview lists items small thumbnails: the output and the
// report are made once, so the cleaner only has to copy them out.
inline QString writeListingCleaner(const QString &folder, int items)
{
    QFile lines(folder + "/lines.txt"), report(folder + "/report.bin");
    lines.open(QIODevice::WriteOnly);
    report.open(QIODevice::WriteOnly);
    QByteArray out = "▶ Thumbnails\n📁 Thumbnails\n", rec;
    auto field = [&](const QByteArray &value) {
        rec += value;
        rec += '\0';
    };
    for (const char *value : {"V", "1", "C", "thumbnails", "Thumbnails", "T", "thumbnails"})
        field(value);
    field(QFile::encodeName(folder) + "/thumbs");
    for (int i = 0; i < items; ++i) {
        const QByteArray name = "t" + QByteArray::number(i) + ".png";
        out += "✓ " + name + " (4.0 KB dry)\n";
        for (const char *value : {"I", "f"})
            field(value);
        field(QByteArray::number(4096 * (i % 97 + 1)));
        field("1");
        field(name);
        if (out.size() > (1 << 20)) {
            lines.write(out);
            report.write(rec);
            out.clear();
            rec.clear();
        }
    }
    out += "==========\nDRY RUN COMPLETE\n==========\nSpace that would be freed: 3.8 GB\n"
           "Files cleaned: " +
           QByteArray::number(items) + "\n";
    lines.write(out);
    report.write(rec);
    const QString script = folder + "/clean.sh";
    QFile file(script);
    file.open(QIODevice::WriteOnly);
    file.write(QStringLiteral("#!/bin/sh\nwhile [ $# -gt 0 ]; do [ \"$1\" = --report ] && "
                              "cp '%1' \"$2\"; shift; done\ncat '%2'\n")
                   .arg(report.fileName(), lines.fileName())
                   .toUtf8());
    file.close();
    file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return script;
}

// A timer that ticks every 5 ms on the thread that runs it; the longest gap between two ticks is
// the longest stall a window on that thread would show.
class StallMeter {
public:
    StallMeter()
    {
        m_timer.setInterval(5);
        QObject::connect(&m_timer, &QTimer::timeout,
                         [this] { m_longest = std::max(m_longest, m_clock.restart()); });
    }
    void start()
    {
        m_longest = 0;
        m_clock.start();
        m_timer.start();
    }
    qint64 stop()
    {
        m_timer.stop();
        return std::max(m_longest, m_clock.elapsed());
    }

private:
    QTimer m_timer;
    QElapsedTimer m_clock;
    qint64 m_longest = 0;
};

} // namespace BenchSupport

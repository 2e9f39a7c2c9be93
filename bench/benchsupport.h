// Timing helpers the benchmarks share: a stopwatch around one piece of work and the median.
#pragma once

#include <QElapsedTimer>
#include <QList>
#include <algorithm>
#include <functional>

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

} // namespace BenchSupport

// Peak memory of one preview that lists a million items, against the size of its raw output.
//
// A stand-in cleaner prints ITEMS item lines (about 23 bytes each, as a cache of small entries
// gives) and writes the matching report; the benchmark runs the whole preview through the
// service (runner, parser, report) in this process and prints its peak resident memory before
// and after, next to the output's size, and per item. Run by hand: bench_memory [ITEMS]
#include "benchsupport.h"
#include "cleanoutputparser.h"
#include "diagnostics.h"
#include "moleservice.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const int items = argc > 1 ? std::atoi(argv[1]) : 1000000;
    Diagnostics::setSink(Diagnostics::Sink::Silent);
    QTemporaryDir dir;
    BenchSupport::writeListingCleaner(dir.path(), items);
    const qint64 outputBytes = QFile(dir.path() + "/lines.txt").size();
    PlatformProfile profile = PlatformProfile::forLinux();
    profile.resourcesDir = dir.path();

    MoleService service(profile);
    const long before = BenchSupport::peakKilobytes();
    const auto result = QCoro::waitFor(service.cleanDryRun());
    const long after = BenchSupport::peakKilobytes();
    if (!result) {
        std::fprintf(stderr, "run failed: %s\n", qPrintable(result.error().description));
        return 1;
    }
    const double outputMB = outputBytes / 1e6;
    std::printf("items: %d (plan %lld items, %s)\n", items, qlonglong(result->plan.items().size()),
                qPrintable(result->spaceSaved));
    std::printf("raw output:           %.1f MB\n", outputMB);
    std::printf("peak resident before: %.1f MB\n", before / 1e3);
    std::printf("peak resident after:  %.1f MB (%.2f x the output; %.2f x above the start)\n",
                after / 1e3, after / 1e3 / outputMB, (after - before) / 1e3 / outputMB);
    std::printf("per item:             %.3f KB at the peak; %.3f KB above the start\n",
                double(after) / items, double(after - before) / items);
    return 0;
}

// Peak memory of one preview that lists a million items, against the size of its raw output.
//
// A stand-in cleaner prints ITEMS item lines (about 23 bytes each, as a cache of small entries
// gives) and writes the matching report; the benchmark runs the whole preview through the
// service (runner, parser, report) in this process and prints its peak resident memory before
// and after, next to the output's size. Run by hand: bench_memory [ITEMS]
#include "cleanoutputparser.h"
#include "diagnostics.h"
#include "moleservice.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <sys/resource.h>

namespace {

long peakKilobytes()
{
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// The output and the report, made once, so the cleaner only has to copy them out.
QString makeFixture(const QTemporaryDir &dir, int items)
{
    QFile lines(dir.path() + "/lines.txt"), report(dir.path() + "/report.bin");
    lines.open(QIODevice::WriteOnly);
    report.open(QIODevice::WriteOnly);
    QByteArray out = "▶ Thumbnails\n📁 Thumbnails\n", rec;
    auto field = [&](const QByteArray &value) {
        rec += value;
        rec += '\0';
    };
    for (const char *value : {"V", "1", "C", "thumbnails", "Thumbnails", "T", "thumbnails"})
        field(value);
    field(QFile::encodeName(dir.path()) + "/thumbs");
    for (int i = 0; i < items; ++i) {
        const QByteArray name = "t" + QByteArray::number(i) + ".png";
        out += "✓ " + name + " (4.0 KB dry)\n";
        for (const char *value : {"I", "f", "4096", "1"})
            field(value);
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
    const QString script = dir.path() + "/clean.sh";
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

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const int items = argc > 1 ? std::atoi(argv[1]) : 1000000;
    Diagnostics::setSink(Diagnostics::Sink::Silent);
    QTemporaryDir dir;
    makeFixture(dir, items);
    const qint64 outputBytes = QFile(dir.path() + "/lines.txt").size();
    PlatformProfile profile = PlatformProfile::forLinux();
    profile.resourcesDir = dir.path();

    MoleService service(profile);
    const long before = peakKilobytes();
    const auto result = QCoro::waitFor(service.cleanDryRun());
    const long after = peakKilobytes();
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
    return 0;
}

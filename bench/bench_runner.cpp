// How fast the runner takes in a flood of output: 200,000 status lines printed at once.
//
// Compares launch-to-result through the runner with the same script writing to /dev/null, and
// has the script time its own writing, so a runner that stalls the child shows up as a slower
// script, not just a slower result. Then parses the output twice: with the diagnostic lines
// silenced, and with them going to standard output into a pipe that a thread drains (as a
// terminal or `| cat` takes them), flushed before the clock stops.
#include "benchsupport.h"
#include "cleanoutputparser.h"
#include "diagnostics.h"
#include "moleservice.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdio>

using BenchSupport::median;
using BenchSupport::seconds;
using BenchSupport::secondsWithStdoutOnPipe;

namespace {

constexpr int lineCount = 200000;
constexpr int rounds = 5;

QString makeFixture(const QTemporaryDir &dir)
{
    QFile lines(dir.path() + "/lines.txt");
    lines.open(QIODevice::WriteOnly);
    for (int i = 0; i < lineCount; ++i) {
        if (i % 1000 == 0)
            lines.write(QStringLiteral("▶ Category %1\n").arg(i / 1000).toUtf8());
        lines.write(QStringLiteral("✓ cache item %1 (%2 KB)\n").arg(i).arg(i % 997 + 1).toUtf8());
    }
    lines.close();
    const QString script = dir.path() + "/clean.sh";
    QFile file(script);
    file.open(QIODevice::WriteOnly);
    // The script reports how long its own writing took, in nanoseconds, on standard error.
    file.write(QStringLiteral("#!/bin/sh\nstart=$(date +%s%N)\ncat '%1'\nend=$(date +%s%N)\n"
                              "echo $((end - start)) > '%2/script-ns'\n")
                   .arg(lines.fileName(), dir.path())
                   .toUtf8());
    file.close();
    file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return script;
}

double scriptSeconds(const QTemporaryDir &dir)
{
    QFile file(dir.path() + "/script-ns");
    file.open(QIODevice::ReadOnly);
    return file.readAll().trimmed().toLongLong() / 1e9;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    Diagnostics::setSink(Diagnostics::Sink::Silent);
    QTemporaryDir dir;
    const QString script = makeFixture(dir);
    PlatformProfile profile = PlatformProfile::forLinux();
    profile.resourcesDir = dir.path();

    QList<double> baseline, baselineScript, runner, runnerScript;
    int statusChanges = 0;
    QByteArray output;
    for (int round = 0; round < rounds; ++round) {
        baseline << seconds([&] {
            QProcess process;
            process.setStandardOutputFile(QProcess::nullDevice());
            process.start(script, {});
            process.waitForFinished(-1);
        });
        baselineScript << scriptSeconds(dir);

        MoleService service(profile);
        statusChanges = 0;
        QObject::connect(&service, &MoleService::currentCleaningStatusChanged,
                         [&] { ++statusChanges; });
        std::expected<CommandOutput, Error> result;
        runner << seconds([&] { result = QCoro::waitFor(service.runCommandWithProgress({})); });
        runnerScript << scriptSeconds(dir);
        if (!result) {
            std::fprintf(stderr, "run failed: %s\n", qPrintable(result.error().description));
            return 1;
        }
        output = result->text;
    }

    CleanResult parsed;
    QList<double> parsing, parsingLogged;
    qint64 loggedBytes = 0;
    for (int round = 0; round < rounds; ++round) {
        parsing << seconds([&] { parsed = CleanOutputParser::parse(output); });
        Diagnostics::setSink(Diagnostics::Sink::StandardOutput);
        parsingLogged << secondsWithStdoutOnPipe(
            [&] {
                parsed = CleanOutputParser::parse(output);
                Diagnostics::flush();
            },
            &loggedBytes);
        Diagnostics::setSink(Diagnostics::Sink::Silent);
    }
    const double parseSeconds = median(parsing);

    const double base = median(baseline), run = median(runner);
    std::printf("lines: %d (+%d headers), output %lld chars, status changes %d\n", lineCount,
                lineCount / 1000, qlonglong(CleanOutputParser::textLength(output)), statusChanges);
    std::printf("script to /dev/null:   %.3f s (script's own writing %.3f s)\n", base,
                median(baselineScript));
    std::printf("through the runner:    %.3f s (script's own writing %.3f s)\n", run,
                median(runnerScript));
    std::printf("runner adds:           %.3f s; %.0f lines/s\n", run - base, lineCount / run);
    std::printf("parsing the output:    %.3f s (%d items, %s)\n", parseSeconds, parsed.itemsCleaned,
                qPrintable(parsed.spaceSaved));
    std::printf("parsing, log on pipe:  %.3f s (%.1f MB of diagnostic lines)\n",
                median(parsingLogged), loggedBytes / 1e6);
    return 0;
}

// How long listing the applications takes next to one "du -sk" of the whole folder.
//
// 200 bundles of 500 files each. The listing measures every bundle with du, several bundles per
// run; the plain way, one du per bundle, is timed too, to show what the shared runs save. Goal:
// the listing within 1.5 times the single du.
#include "appinventory.h"
#include "benchsupport.h"
#include "diagnostics.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdio>

using BenchSupport::median;
using BenchSupport::seconds;

namespace {

constexpr int bundleCount = 200;
constexpr int filesPerBundle = 500;
constexpr int foldersPerBundle = 10;
constexpr int rounds = 7;

void makeFixture(const QString &folder)
{
    for (int b = 0; b < bundleCount; ++b) {
        const QString bundle = folder + QString("/App %1.app").arg(b, 3, 10, QChar('0'));
        for (int d = 0; d < foldersPerBundle; ++d) {
            const QString sub = bundle + QString("/Contents/Resources/r%1").arg(d);
            QDir().mkpath(sub);
            for (int f = 0; f < filesPerBundle / foldersPerBundle; ++f) {
                QFile file(sub + QString("/file%1").arg(f));
                file.open(QIODevice::WriteOnly);
                file.write(QByteArray((b * 7 + f * 13) % 9000 + 1, 'x'));
            }
        }
    }
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    Diagnostics::setSink(Diagnostics::Sink::Silent);
    QTemporaryDir dir;
    const QString folder = dir.path() + "/Applications";
    std::printf("building %d bundles of %d files...\n", bundleCount, filesPerBundle);
    makeFixture(folder);

    PlatformProfile profile = PlatformProfile::forMacOS();
    profile.applicationsFolder = folder;

    auto wholeDu = [&] {
        QProcess du;
        du.setStandardOutputFile(QProcess::nullDevice());
        du.start(profile.duTool, {"-sk", folder});
        du.waitForFinished(-1);
    };
    AppInfoList listed;
    auto listing = [&] { listed = AppInventory::listInstalledApps(profile); };
    auto loneRuns = [&] {
        for (const QString &entry : QDir(folder).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
            AppInventory::appSize(folder + '/' + entry, profile.duTool);
    };

    // Warm the page cache, so every round reads the same memory.
    wholeDu();
    listing();
    QList<double> du, list, lone;
    for (int round = 0; round < rounds; ++round) {
        du << seconds(wholeDu);
        list << seconds(listing);
        lone << seconds(loneRuns);
    }
    if (listed.size() != bundleCount) {
        std::fprintf(stderr, "listed %lld bundles, expected %d\n", qlonglong(listed.size()),
                     bundleCount);
        return 1;
    }

    const double base = median(du);
    std::printf("one du -sk of the folder:   %.3f s\n", base);
    std::printf("listing (%d bundles a run): %.3f s  -> %.2fx (goal <= 1.5x)\n",
                AppInventory::bundlesPerRun, median(list), median(list) / base);
    std::printf("one du per bundle:          %.3f s  -> %.2fx\n", median(lone),
                median(lone) / base);
    return 0;
}

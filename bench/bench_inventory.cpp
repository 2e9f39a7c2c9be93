// How long listing the installed apps takes next to one "du -sk" of the same folders.
//
// A home with 200 apps of mixed kinds (AppImages in folders and subfolders, per-user Flatpaks of
// a few hundred files, snaps), each with settings and a cache left in the XDG folders. The
// listing finds them, measures each app and its leftovers; du measures the same folders in one
// run. Goal: the listing within 1.5 times the du.
//
// "bench_inventory --make DIR" only builds the home in DIR, for timing the command line against
// du from outside (farm-bench --vs).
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

constexpr int appImages = 100;
constexpr int flatpaks = 70;
constexpr int snaps = 30;
constexpr int rounds = 7;

void writeFile(const QString &path, qint64 bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(QByteArray(bytes, 'x'));
}

void writeFiles(const QString &folder, int count, int seed)
{
    for (int f = 0; f < count; ++f)
        writeFile(folder + QString("/d%1/file%2").arg(f % 8).arg(f),
                  (seed * 7 + f * 13) % 9000 + 1);
}

// Settings and a cache in the XDG folders, named after the app.
void writeLeftovers(const QString &home, const QString &name, int seed)
{
    writeFiles(home + "/.config/" + name, 20, seed);
    writeFiles(home + "/.cache/" + name, 60, seed + 1);
}

void makeFixture(const QString &home, const PlatformProfile &profile)
{
    for (int i = 0; i < appImages; ++i) {
        const QString name = QString("Tool%1").arg(i, 3, 10, QChar('0'));
        const QString folder = home + (i % 3 == 0 ? "/Applications/Sub" : "/Applications");
        writeFile(folder + "/" + name + "-1.2.3-x86_64.AppImage", 200'000 + i * 1000);
        writeLeftovers(home, name, i);
    }
    for (int i = 0; i < flatpaks; ++i) {
        const QString id = QString("org.example.App%1").arg(i, 3, 10, QChar('0'));
        const QString app = profile.userFlatpakDir + "/app/" + id;
        // A deployment as flatpak leaves one: a commit folder with its record and metadata.
        const QString commit = QString(64, QLatin1Char('c'));
        writeFiles(app + "/x86_64/stable/" + commit + "/files", 300, i);
        writeFile(app + "/x86_64/stable/" + commit + "/deploy", 200);
        QFile metadata(app + "/x86_64/stable/" + commit + "/metadata");
        metadata.open(QIODevice::WriteOnly);
        metadata.write("[Application]\nname=" + id.toUtf8() + "\n");
        metadata.close();
        QFile::link(commit, app + "/x86_64/stable/active");
        QFile::link("x86_64/stable", app + "/current");
        writeFile(profile.userFlatpakDir + "/exports/share/applications/" + id + ".desktop", 0);
        QFile entry(profile.userFlatpakDir + "/exports/share/applications/" + id + ".desktop");
        entry.open(QIODevice::WriteOnly);
        entry.write(QString("[Desktop Entry]\nType=Application\nName=App %1\n").arg(i).toUtf8());
        writeFiles(home + "/.var/app/" + id, 40, i);
    }
    for (int i = 0; i < snaps; ++i) {
        const QString name = QString("snap%1").arg(i, 3, 10, QChar('0'));
        QDir().mkpath(profile.snapRoot + "/" + name + "/17");
        QFile::link("17", profile.snapRoot + "/" + name + "/current");
        QFile entry(profile.snapDesktopDir + "/" + name + "_" + name + ".desktop");
        QDir().mkpath(profile.snapDesktopDir);
        entry.open(QIODevice::WriteOnly);
        entry.write(QString("[Desktop Entry]\nType=Application\nName=Snap %1\n").arg(i).toUtf8());
        writeFile(profile.snapPackagesDir + "/" + name + "_17.snap", 5'000'000);
        writeLeftovers(home, name, i);
    }
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    Diagnostics::setSink(Diagnostics::Sink::Silent);
    QTemporaryDir dir;
    const QStringList arguments = app.arguments();
    const bool makeOnly = arguments.size() == 3 && arguments.at(1) == "--make";
    const QString home = makeOnly ? QDir(arguments.at(2)).absolutePath() : dir.path();
    PlatformProfile profile = PlatformProfile::forLinux();
    profile.homeDir = home;
    profile.configHome = home + "/.config";
    profile.dataHome = home + "/.local/share";
    profile.cacheHome = home + "/.cache";
    profile.stateHome = home + "/.local/state";
    profile.desktopEntriesDir = profile.dataHome + "/applications";
    profile.appImageRoots = {home + "/Applications", home + "/AppImages", home + "/.local/bin"};
    profile.userFlatpakDir = profile.dataHome + "/flatpak";
    profile.systemFlatpakDir = home + "/var/lib/flatpak";
    profile.snapRoot = home + "/snap";
    profile.snapDesktopDir = home + "/var/lib/snapd/desktop/applications";
    profile.snapPackagesDir = home + "/var/lib/snapd/snaps";
    std::printf("building %d apps with their leftovers...\n", appImages + flatpaks + snaps);
    makeFixture(home, profile);
    if (makeOnly)
        return 0;

    const QStringList measured = {home + "/Applications",  profile.userFlatpakDir + "/app",
                                  profile.snapPackagesDir, home + "/.config",
                                  home + "/.cache",        home + "/.var/app"};
    auto wholeDu = [&] {
        QProcess du;
        du.setStandardOutputFile(QProcess::nullDevice());
        du.start(profile.duTool, QStringList{"-sk"} + measured);
        du.waitForFinished(-1);
    };
    AppInfoList listed;
    auto listing = [&] { listed = AppInventory::listInstalledApps(profile); };

    // Warm the page cache, so every round reads the same memory.
    wholeDu();
    listing();
    QList<double> du, list;
    for (int round = 0; round < rounds; ++round) {
        du << seconds(wholeDu);
        list << seconds(listing);
    }
    qsizetype leftovers = 0;
    for (const AppInfo &info : listed)
        leftovers += info.leftovers.size();
    if (listed.size() != appImages + flatpaks + snaps) {
        std::fprintf(stderr, "listed %lld apps, expected %d\n", qlonglong(listed.size()),
                     appImages + flatpaks + snaps);
        return 1;
    }

    const double base = median(du);
    std::printf("one du -sk of the same folders: %.3f s\n", base);
    std::printf("listing %lld apps, %lld leftovers: %.3f s  -> %.2fx (goal <= 1.5x)\n",
                qlonglong(listed.size()), qlonglong(leftovers), median(list), median(list) / base);
    return 0;
}

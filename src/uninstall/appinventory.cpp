// Lists the apps of every source, measures them and finds their leftovers.
#include "appinventory.h"

#include "appsources.h"
#include "bytecountformatter.h"
#include "desktopentry.h"
#include "diskusage.h"
#include "leftoverfinder.h"
#include "packagesource.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStringDecoder>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentMap>
#include <QtConcurrent/QtConcurrentRun>
#include <algorithm>
#include <sys/stat.h>

namespace {

// du's own count, without its error chatter: nothing reads standard error, and a pipe nobody
// drains would stall a du that complains about many files.
std::optional<QByteArray> runDu(const QString &duTool, const QStringList &arguments)
{
    QProcess du;
    du.setStandardInputFile(QProcess::nullDevice());
    du.setStandardErrorFile(QProcess::nullDevice());
    du.start(duTool, arguments, QIODevice::ReadOnly);
    if (!du.waitForStarted(-1))
        return std::nullopt;
    du.waitForFinished(-1);
    if (du.exitStatus() != QProcess::NormalExit || du.exitCode() != 0)
        return std::nullopt;
    return du.readAllStandardOutput();
}

// "1234\t/path" -> 1234: the text before the first tab, trimmed of spaces, as an integer.
std::optional<qint64> leadingKilobytes(QStringView line)
{
    const qsizetype tab = line.indexOf(QLatin1Char('\t'));
    QStringView number = tab < 0 ? line : line.left(tab);
    while (number.startsWith(QLatin1Char(' ')))
        number = number.mid(1);
    while (number.endsWith(QLatin1Char(' ')))
        number.chop(1);
    bool ok = false;
    const qint64 kilobytes = number.toLongLong(&ok);
    // Times 1024 must still fit.
    if (!ok || kilobytes < 0 || kilobytes > std::numeric_limits<qint64>::max() / 1024)
        return std::nullopt;
    return kilobytes;
}

QString formattedKilobytes(qint64 kilobytes)
{
    return ByteCountFormatter::fileStyle(kilobytes * 1024);
}

} // namespace

QString AppInventory::attributeSize(const QString &path)
{
    struct stat info;
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0)
        //: In place of an app's size that could not be measured
        return QCoreApplication::translate("AppInventory", "Unknown");
    return ByteCountFormatter::fileStyle(qint64(info.st_size));
}

QString AppInventory::appSize(const QString &path, const QString &duTool)
{
    if (const std::optional<QByteArray> output = runDu(duTool, {QStringLiteral("-sk"), path})) {
        QStringDecoder utf8(QStringDecoder::Utf8);
        const QString text = utf8.decode(*output);
        if (const std::optional<qint64> kilobytes = leadingKilobytes(text))
            return formattedKilobytes(*kilobytes);
    }
    return attributeSize(path);
}

AppInfoList AppInventory::listInstalledApps(const PlatformProfile &profile)
{
    return list(profile).apps;
}

AppListing AppInventory::list(const PlatformProfile &profile)
{
    // PackageKit takes its time, mostly waiting on the daemon: it is asked on a thread of its own
    // while the folders are read. Not the shared pool, which runs this very listing.
    static QThreadPool asking;
    QFuture<PackageListing> packages =
        QtConcurrent::run(&asking, [profile] { return PackageSource::list(profile); });

    const QList<DesktopEntry> userEntries = DesktopEntry::readFolder(profile.desktopEntriesDir);
    AppInfoList apps = AppSources::bundles(profile);
    apps += AppSources::appImages(profile, userEntries);
    apps += AppSources::flatpaks(profile);
    apps += AppSources::snaps(profile);
    const PackageListing packaged = packages.result();
    apps += packaged.apps;

    // Measuring is most of the work; every core shares it. The listing itself runs on the shared
    // pool, so the measuring gets a pool of its own: waiting for work queued behind the very
    // threads that wait would never end.
    static QThreadPool measuring;
    QtConcurrent::blockingMap(&measuring, apps, [&profile, &userEntries](AppInfo &app) {
        // A package's files are all over the system; its size is the one PackageKit gave.
        if (app.bytes < 0 && app.kind != AppKind::Package)
            app.bytes = DiskUsage::measure(app.path).value_or(-1);
        app.size = app.bytes >= 0 ? ByteCountFormatter::fileStyle(app.bytes)
                                  : QCoreApplication::translate("AppInventory", "Unknown");
        app.leftovers = LeftoverFinder::find(app, profile, userEntries);
        app.id = QUuid::createUuid();
    });
    // Plain character codes: every upper-case initial before every lower-case one.
    std::stable_sort(apps.begin(), apps.end(),
                     [](const AppInfo &a, const AppInfo &b) { return a.name < b.name; });
    return {std::move(apps), packaged.unavailable, packaged.backend};
}

QStringList AppInventory::placesLookedIn(const PlatformProfile &profile)
{
    QStringList places;
    for (const QString &root : profile.bundleRoots + profile.appImageRoots) {
        const QString shown = AppSources::shortFolder(root, profile.homeDir);
        if (!places.contains(shown))
            places << shown;
    }
    if (!profile.userFlatpakDir.isEmpty() || !profile.systemFlatpakDir.isEmpty())
        places << QStringLiteral("Flatpak");
    if (!profile.snapRoot.isEmpty())
        places << QStringLiteral("Snap");
    if (profile.listsPackages)
        places << QStringLiteral("PackageKit");
    return places;
}

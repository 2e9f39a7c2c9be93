// Lists the bundles in the applications folder and measures them with du, several per run.
#include "appinventory.h"

#include "bytecountformatter.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStringDecoder>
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

// A hard-linked file counts once per du run, so two bundles that share one must not share a run.
bool mayShareBlocks(const QString &path)
{
    struct stat info;
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0)
        return false;
    return !S_ISDIR(info.st_mode) && info.st_nlink > 1;
}

} // namespace

QString AppInventory::attributeSize(const QString &path)
{
    struct stat info;
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0)
        return QStringLiteral("Unknown");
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

std::optional<QList<qint64>> AppInventory::kilobytesOfAll(const QStringList &paths,
                                                          const QString &duTool)
{
    const std::optional<QByteArray> output = runDu(duTool, QStringList{"-sk"} + paths);
    if (!output)
        return std::nullopt;
    // One "size<TAB>path" line per bundle, in the order given. Anything else (a name with a line
    // break in it, a du that skipped one) and the run tells nothing for certain.
    QList<QByteArray> lines = output->split('\n');
    if (lines.size() != paths.size() + 1 || !lines.last().isEmpty())
        return std::nullopt;
    QList<qint64> kilobytes;
    for (qsizetype i = 0; i < paths.size(); ++i) {
        const QByteArray &line = lines.at(i);
        const qsizetype tab = line.indexOf('\t');
        if (tab < 0 || line.mid(tab + 1) != QFile::encodeName(paths.at(i)))
            return std::nullopt;
        const std::optional<qint64> size = leadingKilobytes(QString::fromLatin1(line.left(tab)));
        if (!size)
            return std::nullopt;
        kilobytes << *size;
    }
    return kilobytes;
}

void AppInventory::measure(const QStringList &paths, const QString &duTool, QStringList &sizes)
{
    if (paths.size() == 1) {
        sizes << appSize(paths.first(), duTool);
        return;
    }
    if (const std::optional<QList<qint64>> kilobytes = kilobytesOfAll(paths, duTool)) {
        for (qint64 size : *kilobytes)
            sizes << formattedKilobytes(size);
        return;
    }
    // du fails the whole run when one bundle fails; halves find that one without measuring every
    // other bundle alone, and a single bundle gets exactly the lone measurement and its fallbacks.
    const qsizetype half = paths.size() / 2;
    measure(paths.first(half), duTool, sizes);
    measure(paths.sliced(half), duTool, sizes);
}

QStringList AppInventory::appSizes(const QStringList &paths, const QString &duTool)
{
    QStringList shared;
    QList<qsizetype> sharedIndexes;
    QStringList sizes(paths.size());
    for (qsizetype i = 0; i < paths.size(); ++i) {
        if (mayShareBlocks(paths.at(i))) {
            sizes[i] = appSize(paths.at(i), duTool);
        } else {
            shared << paths.at(i);
            sharedIndexes << i;
        }
    }
    QStringList measured;
    for (qsizetype start = 0; start < shared.size(); start += bundlesPerRun)
        measure(shared.mid(start, bundlesPerRun), duTool, measured);
    for (qsizetype i = 0; i < sharedIndexes.size(); ++i)
        sizes[sharedIndexes.at(i)] = measured.at(i);
    return sizes;
}

AppInfoList AppInventory::listInstalledApps(const PlatformProfile &profile)
{
    const QDir folder(profile.applicationsFolder);
    if (profile.applicationsFolder.isEmpty() || !folder.exists())
        return {};
    // Top level only, hidden entries too, in the order the file system lists them.
    const QStringList entries = folder.entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Unsorted);

    QStringList names;
    QStringList paths;
    for (const QString &entry : entries) {
        if (!entry.endsWith(profile.bundleSuffix, Qt::CaseSensitive))
            continue;
        // Only the suffix goes: "Foo.app.app" stays "Foo.app", so the name leads back to this
        // very bundle when it is uninstalled, never to a neighbour called "Foo.app".
        names << entry.chopped(profile.bundleSuffix.size());
        paths << profile.applicationsFolder + QLatin1Char('/') + entry;
    }

    const QStringList sizes = appSizes(paths, profile.duTool);
    AppInfoList apps;
    apps.reserve(names.size());
    for (qsizetype i = 0; i < names.size(); ++i)
        apps.append(AppInfo{QUuid::createUuid(), names.at(i), paths.at(i), sizes.at(i)});
    // Plain character codes: every upper-case initial before every lower-case one.
    std::stable_sort(apps.begin(), apps.end(),
                     [](const AppInfo &a, const AppInfo &b) { return a.name < b.name; });
    return apps;
}

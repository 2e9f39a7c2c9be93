// Finding installed apps: bundles, AppImages, Flatpaks and snaps, read from their folders without
// following links a person or a package could have planted below the roots.
#include "appsources.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QSet>
#include <QXmlStreamReader>
#include <algorithm>
#include <array>
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace {

// Property lists and metainfo files are small; anything far larger is not what it claims.
constexpr qint64 largestMetadataFile = 4 << 20;

constexpr int folderFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;

const QString appImageSuffix = QStringLiteral(".appimage");

// A descriptor closed when it goes out of scope.
class Fd {
public:
    Fd() = default;
    explicit Fd(int fd) : m_fd(fd) {}
    Fd(Fd &&other) noexcept : m_fd(std::exchange(other.m_fd, -1)) {}
    Fd &operator=(Fd &&other) noexcept
    {
        std::swap(m_fd, other.m_fd);
        return *this;
    }
    Fd(const Fd &) = delete;
    Fd &operator=(const Fd &) = delete;
    ~Fd()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    int get() const { return m_fd; }
    bool isValid() const { return m_fd >= 0; }

private:
    int m_fd = -1;
};

FileIdentity identityOf(const struct stat &info)
{
    return {quint64(info.st_dev), quint64(info.st_ino)};
}

bool isFile(const QString &path)
{
    struct stat info;
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 && S_ISREG(info.st_mode);
}

// A root folder, which may itself be reached through a link.
Fd openRoot(const QString &path)
{
    if (path.isEmpty())
        return {};
    return Fd(::open(QFile::encodeName(path).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
}

// The folder name inside parent, only when it is still the folder that was listed as expected.
Fd openChild(int parent, const QByteArray &name, const struct stat &expected)
{
    Fd child(::openat(parent, name.constData(), folderFlags));
    struct stat info;
    if (!child.isValid() || ::fstat(child.get(), &info) != 0 || info.st_dev != expected.st_dev ||
        info.st_ino != expected.st_ino)
        return {};
    return child;
}

struct Entry {
    QString name;
    QByteArray rawName;
    struct stat info;
};

// The entries of the open folder as they are, links not followed. Names that do not survive the
// trip through text are left out: a path made of them would lead somewhere else.
QList<Entry> entriesOf(int folder)
{
    QList<Entry> entries;
    const int copy = ::dup(folder);
    if (copy < 0)
        return entries;
    DIR *dir = ::fdopendir(copy);
    if (!dir) {
        ::close(copy);
        return entries;
    }
    while (const dirent *found = ::readdir(dir)) {
        const QByteArray raw(found->d_name);
        if (raw == "." || raw == "..")
            continue;
        Entry entry;
        entry.rawName = raw;
        entry.name = QFile::decodeName(raw);
        if (QFile::encodeName(entry.name) != raw)
            continue;
        if (::fstatat(::dirfd(dir), raw.constData(), &entry.info, AT_SYMLINK_NOFOLLOW) != 0)
            continue;
        entries << std::move(entry);
    }
    ::closedir(dir);
    return entries;
}

// folder + "/" + name, without doubling the slash of "/".
QString joined(const QString &folder, const QString &name)
{
    return folder.endsWith('/') ? folder + name : folder + '/' + name;
}

QString cleanAbsolute(const QString &path)
{
    if (path.isEmpty() || !QDir::isAbsolutePath(path))
        return {};
    return QDir::cleanPath(path);
}

void sortByPath(AppInfoList &apps)
{
    std::sort(apps.begin(), apps.end(),
              [](const AppInfo &a, const AppInfo &b) { return a.path < b.path; });
}

// Icon folders of the person's desktop, theirs first.
QStringList desktopIconFolders(const PlatformProfile &profile)
{
    QStringList folders;
    if (!profile.dataHome.isEmpty())
        folders << profile.dataHome + "/icons";
    folders << QStringLiteral("/usr/share/icons") << QStringLiteral("/usr/share/pixmaps");
    return folders;
}

// ---- Bundles

// The string values at the top level of an XML property list. A binary or broken one gives what
// could be read, usually nothing.
QHash<QString, QString> plistStrings(const QString &path)
{
    QHash<QString, QString> values;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() > largestMetadataFile)
        return values;
    QXmlStreamReader xml(&file);
    if (!xml.readNextStartElement() || xml.name() != QLatin1String("plist"))
        return values;
    if (!xml.readNextStartElement() || xml.name() != QLatin1String("dict"))
        return values;
    QString key;
    while (xml.readNextStartElement()) {
        if (xml.name() == QLatin1String("key")) {
            key = xml.readElementText();
            continue;
        }
        if (xml.name() == QLatin1String("string") && !key.isEmpty())
            values.insert(key, xml.readElementText().trimmed());
        else
            xml.skipCurrentElement(); // arrays and dictionaries hold other things' names
        key.clear();
    }
    return values;
}

AppInfo bundleInfo(const QString &root, const QString &relative, const struct stat &info,
                   const QString &home)
{
    const QString path = joined(root, relative);
    const QHash<QString, QString> plist = plistStrings(path + "/Contents/Info.plist");
    QString relativeName = relative;
    relativeName.chop(4); // ".app"

    AppInfo app;
    app.path = path;
    app.kind = AppKind::Bundle;
    app.key = path;
    app.name = plist.value(QStringLiteral("CFBundleDisplayName"));
    if (app.name.isEmpty())
        app.name = plist.value(QStringLiteral("CFBundleName"));
    if (app.name.isEmpty())
        app.name = relativeName.section('/', -1);
    app.identifier = plist.value(QStringLiteral("CFBundleIdentifier"));
    app.version = plist.value(QStringLiteral("CFBundleShortVersionString"));
    app.location = root == QLatin1String("/Applications")
                       ? relativeName
                       : AppSources::shortFolder(root, home) + '/' + relativeName;
    QString iconFile = plist.value(QStringLiteral("CFBundleIconFile"));
    if (!iconFile.isEmpty() && !iconFile.contains('/')) {
        if (!iconFile.contains('.'))
            iconFile += QLatin1String(".icns");
        const QString icon = path + "/Contents/Resources/" + iconFile;
        if (isFile(icon))
            app.icon = icon;
    }
    app.identity = identityOf(info);
    return app;
}

bool isBundleFolder(const Entry &entry)
{
    return S_ISDIR(entry.info.st_mode) && entry.name.endsWith(QLatin1String(".app")) &&
           entry.name.size() > 4;
}

// ---- AppImages

void collectAppImages(int folderFd, const QString &folder, int depth,
                      QList<std::pair<QString, struct stat>> &found)
{
    for (const Entry &entry : entriesOf(folderFd)) {
        if (S_ISREG(entry.info.st_mode) &&
            entry.name.endsWith(appImageSuffix, Qt::CaseInsensitive)) {
            found.append({joined(folder, entry.name), entry.info});
        } else if (S_ISDIR(entry.info.st_mode) && depth < 2 && !entry.name.startsWith('.')) {
            const Fd child = openChild(folderFd, entry.rawName, entry.info);
            if (child.isValid())
                collectAppImages(child.get(), joined(folder, entry.name), depth + 1, found);
        }
    }
}

bool isVersionToken(QStringView token)
{
    if (token.isEmpty())
        return false;
    if (token.front().isDigit())
        return true;
    return token.size() > 1 && (token.front() == 'v' || token.front() == 'V') &&
           token.at(1).isDigit();
}

bool isPlatformToken(QStringView token)
{
    static const std::array words = {
        QStringLiteral("x86_64"),  QStringLiteral("x86-64"), QStringLiteral("amd64"),
        QStringLiteral("i386"),    QStringLiteral("i686"),   QStringLiteral("aarch64"),
        QStringLiteral("arm64"),   QStringLiteral("armhf"),  QStringLiteral("armv7l"),
        QStringLiteral("x64"),     QStringLiteral("x86"),    QStringLiteral("linux"),
        QStringLiteral("appimage")};
    return std::any_of(words.begin(), words.end(), [token](const QString &word) {
        return token.compare(word, Qt::CaseInsensitive) == 0;
    });
}

// ---- Flatpak

bool isValidFlatpakId(const QString &id)
{
    if (id.isEmpty() || id.startsWith('.') || id.startsWith('-') || id.count('.') < 2)
        return false;
    return std::all_of(id.cbegin(), id.cend(), [](QChar c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
               c == '_' || c == '.' || c == '-';
    });
}

// Follows the link name inside folder one component at a time, staying below folder and
// following nothing else. The folder it leads to and its path relative to folder.
std::pair<Fd, QString> followWithin(int folder, const char *name)
{
    char buffer[4096];
    const ssize_t length = ::readlinkat(folder, name, buffer, sizeof buffer - 1);
    if (length <= 0)
        return {};
    const QByteArray target(buffer, length);
    if (target.startsWith('/'))
        return {};
    Fd current;
    int at = folder;
    for (const QByteArray &component : target.split('/')) {
        if (component.isEmpty() || component == "." || component == "..")
            return {};
        current = Fd(::openat(at, component.constData(), folderFlags));
        if (!current.isValid())
            return {};
        at = current.get();
    }
    const QString relative = QFile::decodeName(target);
    if (QFile::encodeName(relative) != target)
        return {};
    return {std::move(current), relative};
}

// The version of the newest release a metainfo file lists (they are listed newest first).
QString metainfoVersion(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() > largestMetadataFile)
        return {};
    QXmlStreamReader xml(&file);
    while (!xml.atEnd()) {
        if (xml.readNext() == QXmlStreamReader::StartElement &&
            xml.name() == QLatin1String("release"))
            return xml.attributes().value(QLatin1String("version")).toString().trimmed();
    }
    return {};
}

// A commit folder as flatpak deploys one: named by the 64 hex digits of its commit.
bool isCommitName(const QString &name)
{
    return name.size() == 64 && std::all_of(name.cbegin(), name.cend(), [](QChar c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
           });
}

// A plain file of the open folder, read whole when it is small; nullopt otherwise.
std::optional<QByteArray> readPlainFileAt(int folder, const char *name, qint64 largest)
{
    const Fd fd(::openat(folder, name, O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
    struct stat info;
    if (!fd.isValid() || ::fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode) ||
        info.st_size > largest)
        return std::nullopt;
    QByteArray data(qsizetype(info.st_size), Qt::Uninitialized);
    qsizetype done = 0;
    while (done < data.size()) {
        const ssize_t got = ::read(fd.get(), data.data() + done, size_t(data.size() - done));
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        done += got;
    }
    data.truncate(done);
    return data;
}

// The application id a deployment's metadata file names ([Application] name=...); empty when it
// names none.
QString metadataName(const QByteArray &metadata)
{
    bool inApplication = false;
    for (const QByteArray &rawLine : metadata.split('\n')) {
        const QByteArray line = rawLine.trimmed();
        if (line.startsWith('['))
            inApplication = line == "[Application]";
        else if (inApplication && line.startsWith("name="))
            return QString::fromUtf8(line.mid(5)).trimmed();
    }
    return {};
}

// Whether the open commit folder of app id is a finished deployment, as flatpak itself counts
// one: the deploy record written last, and metadata naming this app. A folder that merely has the
// links (a half-finished or hand-made one) would be offered for an uninstall flatpak refuses.
bool isDeployed(int commitFolder, const QString &commit, const QString &id)
{
    if (!isCommitName(commit))
        return false;
    if (!readPlainFileAt(commitFolder, "deploy", largestMetadataFile))
        return false;
    const std::optional<QByteArray> metadata =
        readPlainFileAt(commitFolder, "metadata", largestMetadataFile);
    return metadata && metadataName(*metadata) == id;
}

void collectFlatpaks(const QString &installation, bool systemWide, const QStringList &desktopIcons,
                     AppInfoList &apps)
{
    const QString inst = cleanAbsolute(installation);
    const Fd instFd = openRoot(inst);
    if (!instFd.isValid())
        return;
    struct stat appInfo;
    if (::fstatat(instFd.get(), "app", &appInfo, AT_SYMLINK_NOFOLLOW) != 0)
        return;
    const Fd appFd = openChild(instFd.get(), "app", appInfo);
    if (!appFd.isValid())
        return;
    for (const Entry &entry : entriesOf(appFd.get())) {
        const QString &id = entry.name;
        if (!S_ISDIR(entry.info.st_mode) || !isValidFlatpakId(id))
            continue;
        const Fd idFd = openChild(appFd.get(), entry.rawName, entry.info);
        if (!idFd.isValid())
            continue;
        const auto [branchFd, branch] = followWithin(idFd.get(), "current");
        if (!branchFd.isValid())
            continue;
        const auto [deployFd, commit] = followWithin(branchFd.get(), "active");
        if (!deployFd.isValid() || !isDeployed(deployFd.get(), commit, id))
            continue;

        AppInfo app;
        app.path = joined(inst, "app/" + id);
        const QString deploy = app.path + '/' + branch + '/' + commit;
        app.kind = AppKind::Flatpak;
        app.identifier = id;
        app.systemWide = systemWide;
        app.key = systemWide ? "system/" + id : id;
        app.location = systemWide
                           //: A Flatpak installed for every user of the computer
                           ? QCoreApplication::translate("AppSources", "Flatpak · system")
                           //: A Flatpak installed for this user only
                           : QCoreApplication::translate("AppSources", "Flatpak · user");
        std::optional<DesktopEntry> desktop =
            DesktopEntry::read(inst + "/exports/share/applications/" + id + ".desktop");
        if (!desktop)
            desktop = DesktopEntry::read(deploy + "/export/share/applications/" + id + ".desktop");
        app.name = desktop && !desktop->name.isEmpty() ? desktop->name : id.section('.', -1);
        if (desktop) {
            app.icon =
                AppSources::resolveIcon(desktop->icon, QStringList{inst + "/exports/share/icons",
                                                                   deploy + "/export/share/icons"} +
                                                           desktopIcons);
        }
        for (const QString &metainfo : {deploy + "/files/share/metainfo/" + id + ".metainfo.xml",
                                        deploy + "/files/share/metainfo/" + id + ".appdata.xml",
                                        deploy + "/files/share/appdata/" + id + ".appdata.xml"}) {
            app.version = metainfoVersion(metainfo);
            if (!app.version.isEmpty())
                break;
        }
        app.identity = identityOf(entry.info);
        apps << app;
    }
}

// ---- Snap

bool isValidSnapName(const QString &name)
{
    return !name.isEmpty() && std::all_of(name.cbegin(), name.cend(), [](QChar c) {
        return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-';
    });
}

bool isValidRevision(const QString &revision)
{
    return !revision.isEmpty() && std::all_of(revision.cbegin(), revision.cend(), [](QChar c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    });
}

// The revision the snap's current link names, or nothing.
QString currentRevision(int snapFolder)
{
    char buffer[256];
    const ssize_t length = ::readlinkat(snapFolder, "current", buffer, sizeof buffer - 1);
    if (length <= 0)
        return {};
    const QString revision = QString::fromLatin1(buffer, length);
    return isValidRevision(revision) ? revision : QString();
}

qint64 packageBytes(const QString &path)
{
    struct stat info;
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0 || !S_ISREG(info.st_mode))
        return -1;
    return info.st_blocks > 0 ? qint64(info.st_blocks) * 512 : qint64(info.st_size);
}

} // namespace

namespace AppSources {

AppInfoList bundles(const PlatformProfile &profile)
{
    AppInfoList apps;
    QSet<std::pair<quint64, quint64>> seen;
    const auto add = [&](const QString &root, const QString &relative, const struct stat &info) {
        if (!seen.contains({quint64(info.st_dev), quint64(info.st_ino)})) {
            seen.insert({quint64(info.st_dev), quint64(info.st_ino)});
            apps << bundleInfo(root, relative, info, profile.homeDir);
        }
    };
    for (const QString &configured : profile.bundleRoots) {
        const QString root = cleanAbsolute(configured);
        const Fd rootFd = openRoot(root);
        if (!rootFd.isValid())
            continue;
        for (const Entry &entry : entriesOf(rootFd.get())) {
            if (isBundleFolder(entry)) {
                add(root, entry.name, entry.info);
            } else if (S_ISDIR(entry.info.st_mode) && !entry.name.startsWith('.')) {
                const Fd folder = openChild(rootFd.get(), entry.rawName, entry.info);
                if (!folder.isValid())
                    continue;
                for (const Entry &inner : entriesOf(folder.get())) {
                    if (isBundleFolder(inner))
                        add(root, entry.name + '/' + inner.name, inner.info);
                }
            }
        }
    }
    sortByPath(apps);
    return apps;
}

AppInfoList appImages(const PlatformProfile &profile, const QList<DesktopEntry> &userEntries)
{
    QList<std::pair<QString, struct stat>> found;
    for (const QString &configured : profile.appImageRoots) {
        const QString root = cleanAbsolute(configured);
        const Fd rootFd = openRoot(root);
        if (rootFd.isValid())
            collectAppImages(rootFd.get(), root, 0, found);
    }

    const QStringList iconFolders = desktopIconFolders(profile);
    AppInfoList apps;
    QSet<std::pair<quint64, quint64>> seen;
    for (const auto &[path, info] : std::as_const(found)) {
        const std::pair<quint64, quint64> file{quint64(info.st_dev), quint64(info.st_ino)};
        if (seen.contains(file))
            continue;
        seen.insert(file);
        AppInfo app;
        app.path = path;
        app.kind = AppKind::AppImage;
        app.key = path;
        const QString fileName = path.section('/', -1);
        const QString folder = QDir::cleanPath(path.left(path.size() - fileName.size()));
        app.location = QStringLiteral("AppImage \u00b7 ") + shortFolder(folder, profile.homeDir);
        const auto entry =
            std::find_if(userEntries.cbegin(), userEntries.cend(), [&](const DesktopEntry &e) {
                return !e.name.isEmpty() && e.starts(path);
            });
        if (entry != userEntries.cend()) {
            app.name = entry->name;
            app.icon = resolveIcon(entry->icon, iconFolders);
        } else {
            app.name = nameFromAppImageFile(fileName);
        }
        app.identity = identityOf(info);
        apps << app;
    }
    sortByPath(apps);
    return apps;
}

AppInfoList flatpaks(const PlatformProfile &profile)
{
    AppInfoList apps;
    const QStringList icons = desktopIconFolders(profile);
    collectFlatpaks(profile.userFlatpakDir, false, icons, apps);
    collectFlatpaks(profile.systemFlatpakDir, true, icons, apps);
    sortByPath(apps);
    return apps;
}

AppInfoList snaps(const PlatformProfile &profile)
{
    AppInfoList apps;
    const QString root = cleanAbsolute(profile.snapRoot);
    const Fd rootFd = openRoot(root);
    if (!rootFd.isValid())
        return apps;

    // The entries snapd exported, by snap: "<name>_<app>.desktop".
    QHash<QString, QStringList> entriesBySnap;
    const QDir desktopDir(profile.snapDesktopDir);
    if (!profile.snapDesktopDir.isEmpty()) {
        QStringList names = desktopDir.entryList({QStringLiteral("*_*.desktop")}, QDir::Files);
        names.sort();
        for (const QString &name : std::as_const(names))
            entriesBySnap[name.section('_', 0, 0)] << name;
    }

    const QStringList icons = desktopIconFolders(profile);
    for (const Entry &entry : entriesOf(rootFd.get())) {
        const QString &name = entry.name;
        if (!S_ISDIR(entry.info.st_mode) || !isValidSnapName(name))
            continue;
        QStringList desktopNames = entriesBySnap.value(name);
        if (desktopNames.isEmpty())
            continue; // a base or a command-line tool
        const Fd snapFd = openChild(rootFd.get(), entry.rawName, entry.info);
        if (!snapFd.isValid())
            continue;
        const QString revision = currentRevision(snapFd.get());
        if (revision.isEmpty())
            continue;

        // The entry named after the snap itself is its main app.
        const QString main = name + '_' + name + ".desktop";
        if (desktopNames.removeOne(main))
            desktopNames.prepend(main);
        std::optional<DesktopEntry> desktop;
        for (const QString &desktopName : std::as_const(desktopNames)) {
            desktop = DesktopEntry::read(desktopDir.filePath(desktopName));
            if (desktop && !desktop->name.isEmpty())
                break;
            desktop.reset();
        }

        AppInfo app;
        app.path = joined(root, name);
        app.kind = AppKind::Snap;
        app.key = name;
        app.identifier = name;
        app.systemWide = true;
        app.location = QStringLiteral("Snap");
        app.name = desktop ? desktop->name : name;
        if (desktop)
            app.icon = resolveIcon(desktop->icon, icons);
        app.bytes = packageBytes(profile.snapPackagesDir + '/' + name + '_' + revision + ".snap");
        app.identity = identityOf(entry.info);
        apps << app;
    }
    sortByPath(apps);
    return apps;
}

QString nameFromAppImageFile(const QString &fileName)
{
    QString stem = fileName;
    if (stem.endsWith(appImageSuffix, Qt::CaseInsensitive))
        stem.chop(appImageSuffix.size());
    qsizetype keptEnd = 0;
    qsizetype start = 0;
    while (start < stem.size()) {
        qsizetype end = start;
        while (end < stem.size() && stem.at(end) != '-' && stem.at(end) != '_' &&
               stem.at(end) != ' ')
            ++end;
        const QStringView token = QStringView(stem).sliced(start, end - start);
        if (!token.isEmpty()) {
            if (isVersionToken(token) || isPlatformToken(token))
                break;
            keptEnd = end;
        }
        start = end + 1;
    }
    return keptEnd > 0 ? stem.left(keptEnd) : stem;
}

QString shortFolder(const QString &folder, const QString &home)
{
    const QString clean = QDir::cleanPath(folder);
    if (home.isEmpty())
        return clean;
    const QString cleanHome = QDir::cleanPath(home);
    if (clean == cleanHome)
        return QStringLiteral("~");
    const QString prefix = cleanHome.endsWith('/') ? cleanHome : cleanHome + '/';
    if (clean.startsWith(prefix))
        return "~/" + clean.mid(prefix.size());
    return clean;
}

QString resolveIcon(const QString &iconValue, const QStringList &iconFolders)
{
    if (iconValue.isEmpty())
        return {};
    if (iconValue.startsWith('/'))
        return isFile(iconValue) ? iconValue : QString();
    if (iconValue.contains('/'))
        return {};

    static const std::array suffixes = {QStringLiteral(".png"), QStringLiteral(".svg"),
                                        QStringLiteral(".svgz"), QStringLiteral(".xpm")};
    // Some entries name the file rather than the icon ("krita.png").
    QStringList fileNames;
    if (std::any_of(suffixes.begin(), suffixes.end(), [&](const QString &suffix) {
            return iconValue.endsWith(suffix, Qt::CaseInsensitive);
        })) {
        fileNames << iconValue;
    } else {
        for (const QString &suffix : suffixes)
            fileNames << iconValue + suffix;
    }

    static const std::array sizes = {QStringLiteral("scalable"), QStringLiteral("512x512"),
                                     QStringLiteral("256x256"),  QStringLiteral("128x128"),
                                     QStringLiteral("96x96"),    QStringLiteral("64x64"),
                                     QStringLiteral("48x48"),    QStringLiteral("32x32")};
    for (const QString &folder : iconFolders) {
        if (folder.isEmpty())
            continue;
        for (const QString &size : sizes) {
            for (const QString &fileName : std::as_const(fileNames)) {
                const QString candidate = folder + "/hicolor/" + size + "/apps/" + fileName;
                if (isFile(candidate))
                    return candidate;
            }
        }
        for (const QString &fileName : std::as_const(fileNames)) {
            const QString candidate = folder + '/' + fileName;
            if (isFile(candidate))
                return candidate;
        }
    }
    return iconValue;
}

} // namespace AppSources

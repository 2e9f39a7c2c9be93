// Finds an app's leftovers by whole names at the top of the leftover roots, plus the desktop
// entries, icons and autostart entries that start it, walking only through opened folders.
#include "leftoverfinder.h"

#include "diskusage.h"
#include "mounttable.h"
#include "treeremover.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Folders and files every app shares, and words too plain to be one app's: a name equal to one
// of them says nothing about whose the entry is.
const QStringList &sharedNames()
{
    static const QStringList names = {
        // Shared by every app in the XDG folders.
        QStringLiteral("applications"), QStringLiteral("autostart"), QStringLiteral("icons"),
        QStringLiteral("mime"), QStringLiteral("fonts"), QStringLiteral("themes"),
        QStringLiteral("Trash"), QStringLiteral("flatpak"), QStringLiteral("snap"),
        QStringLiteral("systemd"), QStringLiteral("menus"), QStringLiteral("desktop-directories"),
        QStringLiteral("dconf"), QStringLiteral("pulse"), QStringLiteral("keyrings"),
        QStringLiteral("fontconfig"), QStringLiteral("gtk-2.0"), QStringLiteral("gtk-3.0"),
        QStringLiteral("gtk-4.0"), QStringLiteral("user-dirs.dirs"),
        QStringLiteral("user-dirs.locale"), QStringLiteral("recently-used.xbel"),
        QStringLiteral("user-places.xbel"), QStringLiteral("mimeapps.list"),
        QStringLiteral("dbus-1"), QStringLiteral("environment.d"), QStringLiteral("gvfs-metadata"),
        QStringLiteral("thumbnails"), QStringLiteral("sounds"), QStringLiteral("backgrounds"),
        QStringLiteral("xdg-desktop-portal"),
        // The macOS Library's own folders.
        QStringLiteral("Library"), QStringLiteral("Preferences"), QStringLiteral("ByHost"),
        QStringLiteral("Caches"), QStringLiteral("Logs"), QStringLiteral("Application Support"),
        QStringLiteral("Containers"), QStringLiteral("Group Containers"),
        QStringLiteral("Saved Application State"), QStringLiteral("HTTPStorages"),
        QStringLiteral("WebKit"), QStringLiteral("Cookies"), QStringLiteral("LaunchAgents"),
        // The XDG base folders' names.
        QStringLiteral(".config"), QStringLiteral("config"), QStringLiteral(".local"),
        QStringLiteral("local"), QStringLiteral("share"), QStringLiteral(".cache"),
        QStringLiteral("cache"), QStringLiteral("state"), QStringLiteral("bin"),
        QStringLiteral("lib"), QStringLiteral("data"), QStringLiteral(".var"),
        // The home folder's user folders.
        QStringLiteral("Documents"), QStringLiteral("Desktop"), QStringLiteral("Downloads"),
        QStringLiteral("Music"), QStringLiteral("Pictures"), QStringLiteral("Videos"),
        QStringLiteral("Movies"), QStringLiteral("Templates"), QStringLiteral("Public")};
    return names;
}

const QStringList &userFolderNames()
{
    static const QStringList names = {QStringLiteral("Documents"), QStringLiteral("Desktop"),
                                      QStringLiteral("Downloads"), QStringLiteral("Music"),
                                      QStringLiteral("Pictures"),  QStringLiteral("Videos"),
                                      QStringLiteral("Templates"), QStringLiteral("Public")};
    return names;
}

const QStringList &iconSuffixes()
{
    static const QStringList suffixes = {QStringLiteral("png"), QStringLiteral("svg"),
                                         QStringLiteral("svgz"), QStringLiteral("xpm")};
    return suffixes;
}

bool sameText(QStringView a, QStringView b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

bool containsText(const QStringList &list, QStringView text)
{
    return std::any_of(list.cbegin(), list.cend(),
                       [text](const QString &item) { return sameText(item, text); });
}

QString cleanFolder(const QString &path)
{
    return path.isEmpty() ? QString() : QDir::cleanPath(path);
}

// Whether path is folder itself or lies below it, compared as text ("/a/bc" is not below "/a/b").
bool isAtOrBelow(const QByteArray &path, const QByteArray &folder)
{
    if (folder.isEmpty())
        return false;
    if (path == folder || (folder.endsWith('/') && path.startsWith(folder)))
        return true;
    return path.size() > folder.size() && path.startsWith(folder) && path.at(folder.size()) == '/';
}

bool isAtOrBelow(const QString &path, const QString &folder)
{
    return isAtOrBelow(path.toUtf8(), folder.toUtf8());
}

QByteArray childPath(const QByteArray &folder, const QByteArray &name)
{
    return folder.endsWith('/') ? folder + name : folder + '/' + name;
}

QString childPath(const QString &folder, const QString &name)
{
    return folder.endsWith(QLatin1Char('/')) ? folder + name : folder + QLatin1Char('/') + name;
}

// A name that stands for one entry of a folder, and that text carries without loss.
bool isPlainName(const QByteArray &name)
{
    return !name.isEmpty() && name != "." && name != ".." && !name.contains('/') &&
           !name.contains('\0') && QFile::encodeName(QFile::decodeName(name)) == name;
}

QByteArray physicalPathOf(const QString &path)
{
    const QByteArray native = QFile::encodeName(path);
    char *resolved = ::realpath(native.constData(), nullptr);
    if (!resolved)
        return {};
    QByteArray physical(resolved);
    std::free(resolved);
    return physical;
}

// An opened folder, the path it was reached by, and its physical path: the place a leftover's
// path is joined from, and what everything below it is looked up relative to.
class Place {
public:
    Place(int descriptor, QString path, QByteArray physical, dev_t device)
        : m_descriptor(descriptor), m_path(std::move(path)), m_physical(std::move(physical)),
          m_device(device)
    {
    }
    Place(Place &&other) noexcept
        : m_descriptor(std::exchange(other.m_descriptor, -1)), m_path(std::move(other.m_path)),
          m_physical(std::move(other.m_physical)), m_device(other.m_device)
    {
    }
    Place &operator=(Place &&other) noexcept
    {
        std::swap(m_descriptor, other.m_descriptor);
        std::swap(m_path, other.m_path);
        std::swap(m_physical, other.m_physical);
        m_device = other.m_device;
        return *this;
    }
    ~Place()
    {
        if (m_descriptor >= 0)
            ::close(m_descriptor);
    }

    // A folder the profile names. Links in its path are followed: the user may have set it up
    // as one.
    static std::optional<Place> open(const QString &path)
    {
        std::expected<TreeRemover::Folder, int> folder = TreeRemover::Folder::open(path);
        if (!folder)
            return std::nullopt;
        const int descriptor = ::fcntl(folder->descriptor(), F_DUPFD_CLOEXEC, 0);
        if (descriptor < 0)
            return std::nullopt;
        return Place(descriptor, cleanFolder(path), folder->physicalPath(),
                     folder->identity().device);
    }

    // The folder called name here: never through a link, never onto another file system.
    std::optional<Place> child(const QByteArray &name) const
    {
        if (!isPlainName(name))
            return std::nullopt;
        const int descriptor = ::openat(m_descriptor, name.constData(),
                                        O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (descriptor < 0)
            return std::nullopt;
        struct stat info;
        if (::fstat(descriptor, &info) != 0 || info.st_dev != m_device) {
            ::close(descriptor);
            return std::nullopt;
        }
        return Place(descriptor, childPath(m_path, QFile::decodeName(name)),
                     childPath(m_physical, name), m_device);
    }

    // Another descriptor on the same folder.
    std::optional<Place> copy() const
    {
        const int descriptor = ::fcntl(m_descriptor, F_DUPFD_CLOEXEC, 0);
        if (descriptor < 0)
            return std::nullopt;
        return Place(descriptor, m_path, m_physical, m_device);
    }

    // The folders called by the names of relative, one below the other.
    std::optional<Place> below(const QString &relative) const
    {
        std::optional<Place> place = copy();
        for (const QString &name : relative.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
            if (!place)
                break;
            place = place->child(QFile::encodeName(name));
        }
        return place;
    }

    QByteArrayList names() const { return TreeRemover::entryNames(m_descriptor); }

    std::optional<struct stat> stat(const QByteArray &name) const
    {
        struct stat info;
        if (::fstatat(m_descriptor, name.constData(), &info, AT_SYMLINK_NOFOLLOW) != 0)
            return std::nullopt;
        return info;
    }

    // The whole content of a plain file called name, not through a link; empty when it is not
    // one or is larger than any settings file.
    QByteArray readSmallFile(const QByteArray &name) const
    {
        constexpr qint64 largest = 1 << 20;
        const int file = ::openat(m_descriptor, name.constData(),
                                  O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (file < 0)
            return {};
        QByteArray content;
        struct stat info;
        if (::fstat(file, &info) == 0 && S_ISREG(info.st_mode) && info.st_size <= largest) {
            content.resize(qsizetype(info.st_size));
            const ssize_t read = ::read(file, content.data(), size_t(content.size()));
            content.resize(read > 0 ? qsizetype(read) : 0);
        }
        ::close(file);
        return content;
    }

    std::optional<FileIdentity> identity() const
    {
        struct stat info;
        if (::fstat(m_descriptor, &info) != 0)
            return std::nullopt;
        return FileIdentity{quint64(info.st_dev), quint64(info.st_ino)};
    }

    const QString &path() const { return m_path; }
    const QByteArray &physical() const { return m_physical; }
    dev_t device() const { return m_device; }

private:
    int m_descriptor = -1;
    QString m_path;
    QByteArray m_physical;
    dev_t m_device = 0;
};

// Whether a desktop entry starts the app: names its file, or carries its Flatpak or snap name.
bool entryStarts(const DesktopEntry &entry, const AppInfo &app)
{
    switch (app.kind) {
    case AppKind::AppImage:
    case AppKind::Bundle:
        return entry.starts(app.path);
    case AppKind::Flatpak: {
        if (app.identifier.isEmpty())
            return false;
        if (entry.flatpakId == app.identifier ||
            QFileInfo(entry.filePath).fileName() == app.identifier + QLatin1String(".desktop"))
            return true;
        // "flatpak run [--option=value...] <id> [arguments]", as launchers and autostart entries
        // write it: the first word after the options is the app that runs.
        const QStringList words = entry.execArguments();
        for (qsizetype i = 0; i + 1 < words.size(); ++i) {
            if (QFileInfo(words.at(i)).fileName() != QLatin1String("flatpak") ||
                words.at(i + 1) != QLatin1String("run"))
                continue;
            for (qsizetype j = i + 2; j < words.size(); ++j) {
                if (!words.at(j).startsWith(QLatin1Char('-')))
                    return words.at(j) == app.identifier;
            }
            return false;
        }
        return false;
    }
    case AppKind::Snap:
        return !app.identifier.isEmpty() && entry.snapName == app.identifier;
    case AppKind::Package:
        // The person's own copy of the system's entry, which overrides it in their menus.
        return !app.identifier.isEmpty() &&
               QFileInfo(entry.filePath).fileName() == app.identifier + QLatin1String(".desktop");
    }
    return false;
}

// The part of an icon that names it: "krita" for "krita", "krita.png" and
// ".../apps/krita.svg". Two entries whose icons have the same key may show the same file.
QString iconKey(const QString &icon)
{
    QString name = QFileInfo(icon).fileName();
    for (const QString &suffix : iconSuffixes()) {
        if (name.endsWith(QLatin1Char('.') + suffix, Qt::CaseInsensitive)) {
            name.chop(suffix.size() + 1);
            break;
        }
    }
    return name;
}

// The user folders' paths as the home folder's user-dirs.dirs names them
// (XDG_DOCUMENTS_DIR="$HOME/Dokumente"), which differ from the English names in many languages.
QStringList configuredUserFolders(const PlatformProfile &profile)
{
    QStringList folders;
    if (profile.configHome.isEmpty())
        return folders;
    QFile file(profile.configHome + QLatin1String("/user-dirs.dirs"));
    if (!file.open(QIODevice::ReadOnly) || file.size() > 65536)
        return folders;
    for (const QString &text : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'))) {
        const QString line = text.trimmed();
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        if (!line.startsWith(QLatin1String("XDG_")) || equals < 0 ||
            !line.left(equals).trimmed().endsWith(QLatin1String("_DIR")))
            continue;
        QString value = line.mid(equals + 1).trimmed();
        if (value.size() < 2 || !value.startsWith(QLatin1Char('"')) ||
            !value.endsWith(QLatin1Char('"')))
            continue;
        value = value.mid(1, value.size() - 2);
        if (value.startsWith(QLatin1String("$HOME")))
            value = profile.homeDir + value.mid(5);
        if (QDir::isAbsolutePath(value))
            folders << QDir::cleanPath(value);
    }
    return folders;
}

// Whether text is not empty and every character is one of those allowed.
bool consistsOf(QStringView text, bool (*allowed)(QChar))
{
    return !text.isEmpty() && std::all_of(text.begin(), text.end(), allowed);
}

bool isHexOrDash(QChar c)
{
    return c == QLatin1Char('-') || (c >= QLatin1Char('0') && c <= QLatin1Char('9')) ||
           (c.toLower() >= QLatin1Char('a') && c.toLower() <= QLatin1Char('f'));
}

bool isAsciiLetterOrDigit(QChar c)
{
    return c.unicode() < 128 && c.isLetterOrNumber();
}

class Finder {
public:
    Finder(const AppInfo &app, const PlatformProfile &profile) : m_app(app), m_profile(profile)
    {
        const QString home = cleanFolder(profile.homeDir);
        if (!home.isEmpty()) {
            addGuard(m_homes, home);
            QStringList userFolders;
            for (const QString &name : userFolderNames())
                userFolders << childPath(home, name);
            userFolders += configuredUserFolders(profile);
            for (const QString &folder : std::as_const(userFolders)) {
                // "$HOME/" as a user folder (a desktop turned off) is the home folder itself,
                // already kept whole.
                if (folder != home)
                    addGuard(m_userFolders, folder);
            }
        }
        if (const std::expected<MountTable, int> table = MountTable::current())
            m_mounts = *table;

        // Every root is opened once; the same folder reached by two names is one root.
        for (const QString &root : LeftoverFinder::roots(profile)) {
            std::optional<Place> place = Place::open(root);
            if (!place)
                continue;
            const std::optional<FileIdentity> identity = place->identity();
            if (!identity || m_rootIdentities.contains(*identity))
                continue;
            m_rootIdentities << *identity;
            m_rootPhysical << place->physical();
            m_roots.push_back(std::move(*place));
        }

        m_names = LeftoverFinder::candidateNames(app);
        // A name the profile gives one of its own folders is no app's either.
        for (const QString &folder :
             {profile.configHome, profile.dataHome, profile.cacheHome, profile.stateHome,
              profile.desktopEntriesDir, profile.libraryDir}) {
            const QString name = QFileInfo(cleanFolder(folder)).fileName();
            m_names.removeIf(
                [&name](const QString &candidate) { return sameText(candidate, name); });
        }
    }

    QList<Leftover> takeResult()
    {
        std::sort(m_found.begin(), m_found.end(),
                  [](const Leftover &a, const Leftover &b) { return a.path < b.path; });
        return std::move(m_found);
    }

    void findXdg(const QList<DesktopEntry> &userEntries)
    {
        for (const Place &root : m_roots) {
            for (const QByteArray &name : root.names()) {
                if (containsText(m_names, QFile::decodeName(name)))
                    consider(root, name);
            }
        }
        findDesktopEntries(userEntries);
        findFlatpakData();
        findAutostartEntries();
    }

    void findMac()
    {
        const QString library = cleanFolder(m_profile.libraryDir);
        const QString id = m_app.identifier;
        for (const Place &root : m_roots) {
            if (!isAtOrBelow(root.path(), library) || root.path() == library)
                continue;
            const QString folder = root.path().mid(library.size() + 1);
            for (const QByteArray &native : root.names()) {
                if (matchesInLibrary(root, folder, native, id))
                    consider(root, native);
            }
        }
    }

private:
    bool matchesInLibrary(const Place &root, const QString &folder, const QByteArray &native,
                          const QString &id) const
    {
        const QString name = QFile::decodeName(native);
        static const QStringList byName = {
            QStringLiteral("Application Support"), QStringLiteral("Caches"), QStringLiteral("Logs"),
            QStringLiteral("HTTPStorages"), QStringLiteral("WebKit")};
        if (byName.contains(folder))
            return containsText(m_names, name);
        if (id.isEmpty() || id.contains(QLatin1Char('/')) || id.size() < 3)
            return false;
        if (folder == QLatin1String("Preferences"))
            return sameText(name, id + QLatin1String(".plist"));
        if (folder == QLatin1String("Preferences/ByHost"))
            return isByHostFile(name, id);
        if (folder == QLatin1String("Containers"))
            return sameText(name, id);
        if (folder == QLatin1String("Group Containers"))
            return isGroupContainer(name, id);
        if (folder == QLatin1String("Saved Application State"))
            return sameText(name, id + QLatin1String(".savedState"));
        if (folder == QLatin1String("Cookies"))
            return sameText(name, id + QLatin1String(".binarycookies"));
        if (folder == QLatin1String("LaunchAgents"))
            return isLaunchAgent(root, native, id);
        return false;
    }

    // "<id>.<host>.plist", the host a hardware UUID or address: hex digits and dashes. Anything
    // with more dots may be another app's whose identifier starts with this one.
    static bool isByHostFile(const QString &name, const QString &id)
    {
        const QString prefix = id + QLatin1Char('.');
        const QString suffix = QStringLiteral(".plist");
        if (name.size() <= prefix.size() + suffix.size() ||
            !name.startsWith(prefix, Qt::CaseInsensitive) ||
            !name.endsWith(suffix, Qt::CaseInsensitive))
            return false;
        const QStringView host =
            QStringView(name).mid(prefix.size(), name.size() - prefix.size() - suffix.size());
        return host.size() >= 8 && consistsOf(host, isHexOrDash);
    }

    // "<team>.<id>" or "group.<id>": one word before the identifier, no more.
    static bool isGroupContainer(const QString &name, const QString &id)
    {
        const QString suffix = QLatin1Char('.') + id;
        if (name.size() <= suffix.size() || !name.endsWith(suffix, Qt::CaseInsensitive))
            return false;
        return consistsOf(QStringView(name).left(name.size() - suffix.size()),
                          isAsciiLetterOrDigit);
    }

    // "<id>.plist", or "<id>.<more>.plist" (a helper's agent) that starts something inside the
    // app: by name alone that could be the agent of another app whose identifier starts with
    // this one.
    bool isLaunchAgent(const Place &folder, const QByteArray &native, const QString &id) const
    {
        const QString name = QFile::decodeName(native);
        const QString prefix = id + QLatin1Char('.');
        const QString suffix = QStringLiteral(".plist");
        if (sameText(name, id + suffix))
            return true;
        if (name.size() <= prefix.size() + suffix.size() ||
            !name.startsWith(prefix, Qt::CaseInsensitive) ||
            !name.endsWith(suffix, Qt::CaseInsensitive) || m_app.path.isEmpty())
            return false;
        const QByteArray text = folder.readSmallFile(native);
        const QByteArray app = QFile::encodeName(QDir::cleanPath(m_app.path)) + '/';
        return text.contains(app);
    }

    // The root a folder of the profile lies in, and the folder opened from it without links.
    std::optional<Place> openInRoots(const QString &folder) const
    {
        const QString clean = cleanFolder(folder);
        if (clean.isEmpty())
            return std::nullopt;
        for (const Place &root : m_roots) {
            if (isAtOrBelow(clean, root.path()))
                return root.below(clean.mid(root.path().size()));
        }
        return std::nullopt;
    }

    void findDesktopEntries(const QList<DesktopEntry> &userEntries)
    {
        const QString folder = cleanFolder(m_profile.desktopEntriesDir);
        const std::optional<Place> entries = openInRoots(folder);
        if (!entries)
            return;
        QStringList icons;
        QStringList otherIcons;
        for (const DesktopEntry &entry : userEntries) {
            const QFileInfo file(entry.filePath);
            if (!entryStarts(entry, m_app) || cleanFolder(file.path()) != folder) {
                if (!entry.icon.isEmpty())
                    otherIcons << iconKey(entry.icon);
                continue;
            }
            consider(*entries, QFile::encodeName(file.fileName()));
            if (!entry.icon.isEmpty())
                icons << entry.icon;
        }
        for (const QString &icon : std::as_const(icons)) {
            // An icon another entry shows stays for that entry.
            if (!otherIcons.contains(iconKey(icon)))
                findIcon(icon);
        }
    }

    void findIcon(const QString &icon)
    {
        const QString iconsFolder = cleanFolder(m_profile.dataHome) + QLatin1String("/icons");
        if (QDir::isAbsolutePath(icon)) {
            const QString clean = QDir::cleanPath(icon);
            if (!isAtOrBelow(clean, iconsFolder) || clean == iconsFolder)
                return;
            const QFileInfo file(clean);
            const std::optional<Place> folder = openInRoots(file.path());
            const QByteArray name = QFile::encodeName(file.fileName());
            if (folder && isPlainName(name)) {
                const std::optional<struct stat> info = folder->stat(name);
                if (info && !S_ISDIR(info->st_mode))
                    consider(*folder, name);
            }
            return;
        }
        if (!isPlainName(QFile::encodeName(icon)) || icon.startsWith(QLatin1Char('.')))
            return;
        const std::optional<Place> theme = openInRoots(iconsFolder + QLatin1String("/hicolor"));
        if (!theme)
            return;
        QStringList names;
        for (const QString &suffix : iconSuffixes())
            names << icon + QLatin1Char('.') + suffix;
        if (iconKey(icon) != icon)
            names << icon; // the Icon key carried its file's suffix
        for (const QByteArray &size : theme->names()) {
            const std::optional<Place> sizeFolder = theme->child(size);
            const std::optional<Place> apps = sizeFolder ? sizeFolder->child("apps") : std::nullopt;
            if (!apps)
                continue;
            for (const QString &name : std::as_const(names)) {
                const QByteArray native = QFile::encodeName(name);
                const std::optional<struct stat> info = apps->stat(native);
                if (info && !S_ISDIR(info->st_mode))
                    consider(*apps, native);
            }
        }
    }

    void findFlatpakData()
    {
        const QByteArray id = QFile::encodeName(m_app.identifier);
        if (m_app.kind != AppKind::Flatpak || !isPlainName(id) || id.startsWith('.') ||
            m_profile.homeDir.isEmpty())
            return;
        const std::optional<Place> home = Place::open(m_profile.homeDir);
        const std::optional<Place> apps =
            home ? home->below(QStringLiteral(".var/app")) : std::nullopt;
        if (apps && apps->stat(id))
            consider(*apps, id);
    }

    void findAutostartEntries()
    {
        if (m_profile.configHome.isEmpty())
            return;
        const std::optional<Place> autostart =
            openInRoots(cleanFolder(m_profile.configHome) + QLatin1String("/autostart"));
        if (!autostart)
            return;
        for (const QByteArray &name : autostart->names()) {
            if (!name.endsWith(".desktop") || !isPlainName(name))
                continue;
            const QString path = childPath(autostart->path(), QFile::decodeName(name));
            // Read only a plain file (or a link to one): a pipe would never end.
            struct stat target;
            if (::stat(childPath(autostart->physical(), name).constData(), &target) != 0 ||
                !S_ISREG(target.st_mode))
                continue;
            const std::optional<DesktopEntry> entry = DesktopEntry::read(path);
            if (entry && entryStarts(*entry, m_app))
                consider(*autostart, name);
        }
    }

    // Lists the entry called name in folder, unless it is something never to be touched.
    void consider(const Place &folder, const QByteArray &name)
    {
        if (!isPlainName(name))
            return;
        const std::optional<struct stat> info = folder.stat(name);
        if (!info)
            return;
        const QByteArray physical = childPath(folder.physical(), name);
        const FileIdentity identity{quint64(info->st_dev), quint64(info->st_ino)};
        if (isGuarded(physical) || m_rootIdentities.contains(identity))
            return;
        // A root below it would go along with it.
        for (const QByteArray &root : std::as_const(m_rootPhysical)) {
            if (isAtOrBelow(root, physical))
                return;
        }
        // A mount belongs to another file system, wherever it is.
        if (info->st_dev != folder.device() || !m_mounts.mountPointsAtOrBelow(physical).isEmpty())
            return;
        if (std::any_of(m_found.cbegin(), m_found.cend(),
                        [&identity](const Leftover &found) { return found.identity == identity; }))
            return;
        Leftover leftover;
        leftover.path = childPath(folder.path(), QFile::decodeName(name));
        leftover.bytes = DiskUsage::measure(leftover.path).value_or(0);
        leftover.identity = identity;
        m_found << leftover;
    }

    // The home folder and everything holding it; a user folder, everything in it and everything
    // holding it.
    bool isGuarded(const QByteArray &physical) const
    {
        for (const QByteArray &home : m_homes) {
            if (isAtOrBelow(home, physical))
                return true;
        }
        for (const QByteArray &folder : m_userFolders) {
            if (isAtOrBelow(physical, folder) || isAtOrBelow(folder, physical))
                return true;
        }
        return false;
    }

    // A folder both as written and as it resolves: a link in either would hide it otherwise.
    static void addGuard(QByteArrayList &guards, const QString &path)
    {
        guards << QFile::encodeName(path);
        const QByteArray physical = physicalPathOf(path);
        if (!physical.isEmpty() && !guards.contains(physical))
            guards << physical;
    }

    const AppInfo &m_app;
    const PlatformProfile &m_profile;
    QStringList m_names;
    std::vector<Place> m_roots;
    QList<FileIdentity> m_rootIdentities;
    QByteArrayList m_rootPhysical;
    QByteArrayList m_homes;
    QByteArrayList m_userFolders;
    MountTable m_mounts = MountTable::fromMountInfo({});
    QList<Leftover> m_found;
};

// Whether path can be a leftover root: an existing folder that is not the home folder and does
// not hold it.
bool isUsableRoot(const QString &path, const QString &home)
{
    if (path.isEmpty() || !QDir::isAbsolutePath(path) || !QFileInfo(path).isDir())
        return false;
    const QString clean = QDir::cleanPath(path);
    if (!home.isEmpty()) {
        const QString cleanHome = QDir::cleanPath(home);
        if (isAtOrBelow(cleanHome, clean))
            return false;
        const QByteArray physicalHome = physicalPathOf(cleanHome);
        const QByteArray physical = physicalPathOf(clean);
        if (physical.isEmpty() || (!physicalHome.isEmpty() && isAtOrBelow(physicalHome, physical)))
            return false;
    }
    return true;
}

} // namespace

namespace LeftoverFinder {

QList<Leftover> find(const AppInfo &app, const PlatformProfile &profile,
                     const QList<DesktopEntry> &userEntries)
{
    Finder finder(app, profile);
    if (profile.leftoverStyle == PlatformProfile::LeftoverStyle::MacLibrary)
        finder.findMac();
    else
        finder.findXdg(userEntries);
    return finder.takeResult();
}

QStringList candidateNames(const AppInfo &app)
{
    QStringList sources = {app.name};
    if (app.kind != AppKind::AppImage)
        sources << app.identifier;
    // Programs from packages often keep their files under the package's name ("gimp").
    if (app.kind == AppKind::Package)
        sources << app.packageId.section(QLatin1Char(';'), 0, 0);
    QStringList names;
    const auto add = [&names](const QString &name) {
        if (name.size() < 3 || name.contains(QLatin1Char('/')) || name.contains(QChar(0)) ||
            name == QLatin1String("...") || containsText(sharedNames(), name) ||
            containsText(names, name))
            return;
        names << name;
    };
    for (const QString &source : std::as_const(sources)) {
        const QString name = source.trimmed();
        // A shared folder's name written another way is still that folder's.
        if (containsText(sharedNames(), name))
            continue;
        add(name);
        if (name.contains(QLatin1Char(' '))) {
            const QStringList words = name.split(QLatin1Char(' '), Qt::SkipEmptyParts);
            add(words.join(QString()));
            add(words.join(QLatin1Char('-')));
        }
    }
    return names;
}

QStringList roots(const PlatformProfile &profile)
{
    QStringList folders;
    if (profile.leftoverStyle == PlatformProfile::LeftoverStyle::MacLibrary) {
        if (profile.libraryDir.isEmpty())
            return {};
        const QString library = QDir::cleanPath(profile.libraryDir);
        for (const char *folder :
             {"Application Support", "Caches", "Preferences", "Preferences/ByHost", "Containers",
              "Group Containers", "Saved Application State", "Logs", "HTTPStorages", "WebKit",
              "Cookies", "LaunchAgents"})
            folders << library + QLatin1Char('/') + QLatin1String(folder);
    } else {
        folders = {profile.configHome, profile.dataHome, profile.cacheHome, profile.stateHome};
    }
    QStringList usable;
    for (const QString &folder : std::as_const(folders)) {
        if (isUsableRoot(folder, profile.homeDir) && !usable.contains(QDir::cleanPath(folder)))
            usable << QDir::cleanPath(folder);
    }
    return usable;
}

} // namespace LeftoverFinder

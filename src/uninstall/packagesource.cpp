// Listing packaged apps: desktop entries read from the disk, their packages from PackageKit: the
// installed applications (GetPackages) or each entry's owner (SearchFiles), their files
// (GetFiles) and details (GetDetails), each transaction for all packages at once.
#include "packagesource.h"

#include "appsources.h"
#include "bytecountformatter.h"
#include "desktopentry.h"
#include "packageid.h"
#include "packagekitclient.h"
#include "packagekitenums.h"

#include <QDir>
#include <QHash>
#include <QMutex>
#include <QSet>
#include <algorithm>
#include <expected>
#include <sys/stat.h>

using namespace PackageKitEnums;

namespace {

// One set of keys for packages found to remove parts of the system. It is shared by every listing
// and simulation, and the mutex guards it for callers on different threads.
struct Verdicts {
    QMutex mutex;
    QSet<QString> removesSystem;
};

Verdicts &verdicts()
{
    // A function-local static, built once on first use even when threads race for it.
    static Verdicts shared;
    return shared;
}

// Verdicts belong to the PackageKit (the bus) that gave them.
QString verdictKey(const PlatformProfile &profile, const QString &packageId)
{
    // The bus name and package id are joined by a newline, so the same id seen through two buses
    // gives two keys.
    return profile.packageKitBus + QLatin1Char('\n') + packageId;
}

bool removesSystem(const PlatformProfile &profile, const QString &packageId)
{
    Verdicts &v = verdicts();
    const QMutexLocker lock(&v.mutex);
    return v.removesSystem.contains(verdictKey(profile, packageId));
}

// The desktop entries people are shown, by their path as the package manager knows it.
QMap<QString, DesktopEntry> shownEntries(const PlatformProfile &profile)
{
    QMap<QString, DesktopEntry> shown;
    const QString folder = QDir::cleanPath(profile.packageApplicationsDir);
    // Without an absolute folder there is no path to match against GetFiles, so nothing is listed.
    if (profile.packageApplicationsDir.isEmpty() || !QDir::isAbsolutePath(folder))
        return shown;
    // Files are read under systemRoot but keyed by folder plus file name, as the package manager
    // names them. For example, folder /usr/share/applications and file foo.desktop give
    // /usr/share/applications/foo.desktop.
    for (DesktopEntry &entry : DesktopEntry::readFolder(profile.systemRoot + folder)) {
        if (entry.isShownApplication())
            shown.insert(folder + QLatin1Char('/') + entry.filePath.section(QLatin1Char('/'), -1),
                         std::move(entry));
    }
    return shown;
}

QString unavailableLine(const QString &why)
{
    //: The one line shown when PackageKit cannot be asked; %1 says why
    return PackageSource::tr("Packaged apps cannot be listed on this system: %1.").arg(why);
}

// The entry that stands for a package with several: the one named after the package, else the
// first by name.
const DesktopEntry *mainEntry(const QList<const DesktopEntry *> &entries, const QString &name)
{
    for (const DesktopEntry *entry : entries) {
        // chopped(8) drops ".desktop": "org.example.Foo.desktop" gives "org.example.Foo", whose
        // last dot-separated part "Foo" matches the name "foo" ignoring case.
        const QString id = entry->filePath.section(QLatin1Char('/'), -1).chopped(8);
        if (id == name || id.section(QLatin1Char('.'), -1).compare(name, Qt::CaseInsensitive) == 0)
            return entry;
    }
    // entries must not be empty. list passes only owners that have at least one entry.
    return entries.first();
}

FileIdentity identityOf(const QString &path)
{
    struct stat info;
    // A path that cannot be stat'ed gives an empty FileIdentity; otherwise the identity is the
    // device and inode.
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return {};
    return {quint64(info.st_dev), quint64(info.st_ino)};
}

struct Details {
    // known stays false for a package with no Details, and a size of -1 means unknown.
    bool known = false;
    uint group = 0;
    qint64 size = -1;
};

// Details signals by package id. PackageKit's documentation names the key package_id, the daemon
// sends package-id; either is taken.
QHash<QString, Details> detailsById(const QList<QVariantMap> &all)
{
    QHash<QString, Details> byId;
    for (const QVariantMap &map : all) {
        QString id = map.value(QStringLiteral("package-id")).toString();
        if (id.isEmpty())
            id = map.value(QStringLiteral("package_id")).toString();
        // Maps whose id does not parse are dropped, and a later map for the same id replaces an
        // earlier one.
        if (!PackageId::parse(id))
            continue;
        Details details;
        details.known = true;
        bool ok = false;
        const uint group = map.value(QStringLiteral("group")).toUInt(&ok);
        // A missing or non-numeric group reads as 0. A size that is missing, not a number or
        // beyond qint64's range becomes -1.
        details.group = ok ? group : 0;
        const qulonglong size = map.value(QStringLiteral("size")).toULongLong(&ok);
        details.size =
            ok && size <= qulonglong(std::numeric_limits<qint64>::max()) ? qint64(size) : -1;
        byId.insert(id, details);
    }
    return byId;
}

void addIds(QStringList &ids, const QList<PackageKitTransaction::Package> &packages)
{
    for (const PackageKitTransaction::Package &package : packages) {
        // Keeps the first occurrence of each id that parses, in the order reported.
        if (PackageId::parse(package.id) && !ids.contains(package.id))
            ids << package.id;
    }
}

// The installed packages that install an application's desktop entry, in one transaction: where
// the backend can tell (apt can).
std::expected<QStringList, PackageKitClient::Outcome>
installedApplications(const PlatformProfile &profile)
{
    // The two filter bits combined ask, in one transaction, for packages that are both installed
    // and provide an application.
    const PackageKitClient::Outcome outcome =
        PackageKitClient::runBlocking(profile, QStringLiteral("GetPackages"),
                                      {QVariant::fromValue(filterInstalled | filterApplication)});
    if (!outcome.ok())
        return std::unexpected(outcome);
    QStringList ids;
    addIds(ids, outcome.packages);
    return ids;
}

// The installed packages owning the files, one search each: backends read several values as
// terms that must all match (apt finds nothing for two paths), so they are asked one by one.
std::expected<QStringList, PackageKitClient::Outcome> owners(const PlatformProfile &profile,
                                                             const QStringList &files)
{
    QStringList ids;
    for (const QString &file : files) {
        const PackageKitClient::Outcome search = PackageKitClient::runBlocking(
            profile, QStringLiteral("SearchFiles"),
            {QVariant::fromValue(filterInstalled), QVariant(QStringList{file})});
        // A file no package owns may be answered with an error rather than with nothing.
        const bool nobody =
            search.failure == PackageKitTransaction::Failure::PackageKitError &&
            (search.errorCode == ErrorFileNotFound || search.errorCode == ErrorPackageNotFound);
        // A not-found error counts as no owner, and the search moves on to the next file. Any
        // other failure ends the whole search.
        if (!search.ok() && !nobody)
            return std::unexpected(search);
        addIds(ids, search.packages);
    }
    return ids;
}

} // namespace

QString PackageSource::kindWord(const QString &backend)
{
    // Backends not named in this function get the generic word.
    if (backend == QLatin1String("apt") || backend == QLatin1String("aptcc"))
        return tr("Debian package");
    if (backend == QLatin1String("dnf") || backend == QLatin1String("dnf5") ||
        backend == QLatin1String("yum") || backend == QLatin1String("zypp") ||
        backend == QLatin1String("rpm"))
        return tr("RPM package");
    if (backend == QLatin1String("alpm"))
        return tr("Arch package");
    return tr("Package");
}

QString PackageSource::kindWordPlural(const QString &backend)
{
    if (backend == QLatin1String("apt") || backend == QLatin1String("aptcc"))
        return tr("Debian packages");
    if (backend == QLatin1String("dnf") || backend == QLatin1String("dnf5") ||
        backend == QLatin1String("yum") || backend == QLatin1String("zypp") ||
        backend == QLatin1String("rpm"))
        return tr("RPM packages");
    if (backend == QLatin1String("alpm"))
        return tr("Arch packages");
    return tr("system packages");
}

QString PackageSource::partOfSystemReason()
{
    return tr("Part of the system");
}

QString PackageSource::removesSystemReason()
{
    return tr("Removing it would remove parts of the system");
}

void PackageSource::rememberRemovesSystem(const PlatformProfile &profile, const QString &packageId)
{
    Verdicts &v = verdicts();
    const QMutexLocker lock(&v.mutex);
    v.removesSystem.insert(verdictKey(profile, packageId));
}

PackageListing PackageSource::list(const PlatformProfile &profile)
{
    PackageListing listing;
    // Profiles that list no packages, or that show no desktop entries, get an empty listing
    // without asking PackageKit.
    if (!profile.listsPackages)
        return listing;
    const QMap<QString, DesktopEntry> entries = shownEntries(profile);
    if (entries.isEmpty())
        return listing;

    PackageKitClient::Outcome failure;
    // Reading BackendName doubles as the probe. An invalid value means PackageKit cannot be asked,
    // and failure says why.
    const QVariant backend =
        PackageKitClient::daemonProperty(profile, QStringLiteral("BackendName"), &failure);
    if (!backend.isValid()) {
        listing.unavailable = unavailableLine(PackageKitClient::describe(failure));
        return listing;
    }
    listing.backend = backend.toString().isEmpty() ? QStringLiteral("unknown") : backend.toString();
    // Any later step that fails sets the one unavailable line and returns with no apps.
    const auto failed = [&listing](const PackageKitClient::Outcome &outcome) {
        listing.unavailable = unavailableLine(PackageKitClient::describe(outcome));
        return listing;
    };

    // Which installed packages may own the entries...
    const quint64 filters =
        PackageKitClient::daemonProperty(profile, QStringLiteral("Filters")).toULongLong();
    const std::expected<QStringList, PackageKitClient::Outcome> candidates =
        filters & filterApplication ? installedApplications(profile)
                                    : owners(profile, entries.keys());
    if (!candidates)
        return failed(candidates.error());
    const QStringList ids = *candidates;
    if (ids.isEmpty())
        return listing;

    // ...which entry is whose...
    const PackageKitClient::Outcome files =
        PackageKitClient::runBlocking(profile, QStringLiteral("GetFiles"), {QVariant(ids)});
    if (!files.ok())
        return failed(files);
    struct Owner {
        QString id;
        QList<const DesktopEntry *> entries;
    };
    QList<Owner> owners;
    QSet<QString> claimed;
    QSet<QString> names;
    // ids keeps the order reported, so when two packages list the same entry, the first one claims
    // it. A later package whose name is already taken (another architecture or version) is left
    // out.
    for (const QString &id : ids) {
        Owner owner{id, {}};
        for (const QString &file : files.files.value(id)) {
            const QString path = QDir::cleanPath(file);
            const auto entry = entries.constFind(path);
            // One entry belongs to one package; a reply that says otherwise is not believed twice.
            if (entry != entries.cend() && !claimed.contains(path)) {
                claimed.insert(path);
                owner.entries << &entry.value();
            }
        }
        // The dereference relies on ids holding only ids that parsed, as addIds keeps them.
        const QString name = PackageId::parse(id)->name;
        if (!owner.entries.isEmpty() && !names.contains(name)) {
            names.insert(name);
            owners << owner;
        }
    }
    if (owners.isEmpty())
        return listing;

    // ...and what PackageKit knows of those that provide an app.
    QStringList providing;
    for (const Owner &owner : std::as_const(owners))
        providing << owner.id;
    // Details are asked for only the packages that own a shown entry.
    const PackageKitClient::Outcome details =
        PackageKitClient::runBlocking(profile, QStringLiteral("GetDetails"), {QVariant(providing)});
    if (!details.ok())
        return failed(details);
    const QHash<QString, Details> detailsOf = detailsById(details.details);

    const QString iconRoot = profile.systemRoot;
    const QStringList iconFolders = {iconRoot + "/usr/share/icons",
                                     iconRoot + "/usr/share/pixmaps"};
    for (const Owner &owner : std::as_const(owners)) {
        const QString &id = owner.id;
        const PackageId packageId = *PackageId::parse(id);
        const DesktopEntry *entry = mainEntry(owner.entries, packageId.name);
        // A package without Details gets the default values: known false, group 0 and size -1.
        const Details info = detailsOf.value(id);

        AppInfo app;
        app.kind = AppKind::Package;
        app.name = entry->name;
        app.path = entry->filePath;
        app.key = QStringLiteral("package/") + packageId.name;
        // The entry's file name without ".desktop".
        app.identifier = entry->filePath.section(QLatin1Char('/'), -1).chopped(8);
        app.packageId = id;
        app.version = packageId.version;
        app.systemWide = true;
        app.icon = AppSources::resolveIcon(entry->icon, iconFolders);
        app.bytes = info.size;
        // The kind word alone when the size is unknown; otherwise the kind word, a middle dot and
        // the formatted size.
        app.location = info.size >= 0 ? kindWord(listing.backend) + QStringLiteral(" \u00b7 ") +
                                            ByteCountFormatter::fileStyle(info.size)
                                      : kindWord(listing.backend);
        app.identity = identityOf(entry->filePath);
        // The package's own group decides first. Otherwise, a verdict remembered by an earlier
        // simulate marks it as not removable.
        if (info.known && info.group == groupSystem) {
            app.removable = false;
            app.notRemovableReason = partOfSystemReason();
        } else if (removesSystem(profile, id)) {
            app.removable = false;
            app.notRemovableReason = removesSystemReason();
        }
        listing.apps << app;
    }
    // Sorted by key, which is "package/" plus the package name.
    std::sort(listing.apps.begin(), listing.apps.end(),
              [](const AppInfo &a, const AppInfo &b) { return a.key < b.key; });
    return listing;
}

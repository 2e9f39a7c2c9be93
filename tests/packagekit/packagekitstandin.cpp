// The stand-in's answers, modelled on what packagekitd with its apt backend sends: a method call
// is answered at once, and the transaction then reports through its signals until Finished and
// Destroy.
#include "packagekitstandin.h"

#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTimer>
#include <cstdlib>

namespace {

// A CreateTransaction call must carry this interface, and handleRoot refuses any other.
const QString rootInterface = QStringLiteral("org.freedesktop.PackageKit");
// Where packagekitd serves its own interface; anything else at the top is a transaction.
const QString rootPath = QStringLiteral("/org/freedesktop/PackageKit");
// Every transaction's signals go out under this interface, and handleTransaction refuses calls on
// a transaction path that name any other.
const QString transactionInterface = QStringLiteral("org.freedesktop.PackageKit.Transaction");
// Calls on this interface go to handleProperties before the path is looked at.
const QString propertiesInterface = QStringLiteral("org.freedesktop.DBus.Properties");

// PackageKit's numbers (pk-enum.h).
constexpr uint infoInstalled = 1;
constexpr uint infoRemoving = 13;
constexpr uint exitSuccess = 1;
constexpr uint exitFailed = 2;
constexpr uint statusSetup = 2;
constexpr uint statusQuery = 4;
constexpr uint statusRemove = 6;
constexpr uint statusDepResolve = 13;
constexpr uint statusFinished = 18;
constexpr uint statusWaitingForAuth = 31;
constexpr uint errorPackageNotFound = 8;
constexpr uint errorFileNotFound = 42;
constexpr uint errorCannotRemoveSystemPackage = 20;
constexpr uint errorNotAuthorized = 48;
constexpr uint errorUpdateFailedDueToRunningProcess = 60;
constexpr quint64 filterInstalled = quint64(1) << 2;
constexpr quint64 filterApplication = quint64(1) << 24;
constexpr quint64 flagSimulate = quint64(1) << 2;

// Maps a call argument onto JSON for the call log. String lists become arrays, bools stay bools,
// the four integer types become numbers, and everything else goes through toString. For example, a
// GetPackages filter of 4 is logged as 4, and the list {"a","b"} as ["a","b"].
QJsonValue jsonOf(const QVariant &value)
{
    if (value.metaType() == QMetaType::fromType<QStringList>())
        return QJsonArray::fromStringList(value.toStringList());
    if (value.metaType() == QMetaType::fromType<bool>())
        return value.toBool();
    if (value.metaType() == QMetaType::fromType<uint>() ||
        value.metaType() == QMetaType::fromType<int>() ||
        value.metaType() == QMetaType::fromType<qulonglong>() ||
        value.metaType() == QMetaType::fromType<qlonglong>())
        return double(value.toULongLong());
    return value.toString();
}

// Wraps a value so that D-Bus sends it as a variant, which a property Get reply carries.
QVariant dbusVariant(const QVariant &value)
{
    return QVariant::fromValue(QDBusVariant(value));
}

} // namespace

PackageKitStandIn::PackageKitStandIn(QDBusConnection bus, QString backend, QList<Package> packages,
                                     QString systemRoot, QString logPath, Switches switches)
    : m_bus(std::move(bus)), m_backend(std::move(backend)), m_packages(std::move(packages)),
      m_systemRoot(std::move(systemRoot)), m_log(logPath), m_switches(std::move(switches))
{
    // Without --log the file stays closed and record() writes nothing. A path that cannot be
    // opened stops the process at once instead of letting the test run without its log.
    if (!logPath.isEmpty() && !m_log.open(QIODevice::WriteOnly | QIODevice::Append))
        qFatal("cannot write the call log %s", qPrintable(logPath));
}

// Returns no introspection data for any path.
QString PackageKitStandIn::introspect(const QString &) const
{
    return {};
}

void PackageKitStandIn::record(const QDBusMessage &message)
{
    if (!m_log.isOpen())
        return;
    QJsonArray arguments;
    for (const QVariant &argument : message.arguments())
        arguments.append(jsonOf(argument));
    const QJsonObject line{
        {QStringLiteral("path"), message.path()},
        {QStringLiteral("interface"), message.interface()},
        {QStringLiteral("member"), message.member()},
        {QStringLiteral("signature"), message.signature()},
        {QStringLiteral("interactive"), message.isInteractiveAuthorizationAllowed()},
        {QStringLiteral("args"), arguments}};
    m_log.write(QJsonDocument(line).toJson(QJsonDocument::Compact) + '\n');
    m_log.flush();
}

// Every message is logged before dispatch, property calls included. The Properties interface is
// checked first, so Get and GetAll work both on the root path and on transaction paths.
bool PackageKitStandIn::handleMessage(const QDBusMessage &message, const QDBusConnection &)
{
    record(message);
    if (message.interface() == propertiesInterface)
        return handleProperties(message);
    if (message.path() == rootPath)
        return handleRoot(message);
    return handleTransaction(message);
}

// The root path answers with fixed daemon properties. A live transaction answers with the Status
// and Percentage that setProgress last stored, and any other path gets UnknownObject. Every branch
// sends its own reply and returns true.
bool PackageKitStandIn::handleProperties(const QDBusMessage &message)
{
    QVariantMap values;
    if (message.path() == rootPath) {
        values = {
            {QStringLiteral("BackendName"), m_backend},
            {QStringLiteral("BackendDescription"), QStringLiteral("Quenvale stand-in")},
            {QStringLiteral("VersionMajor"), 1u},
            {QStringLiteral("VersionMinor"), 2u},
            {QStringLiteral("VersionMicro"), 6u},
            // installed, not installed, development, GUI, application (as apt says).
            {QStringLiteral("Filters"),
             QVariant::fromValue<quint64>(
                 (quint64(1) << 2) | (quint64(1) << 3) | (quint64(1) << 4) | (quint64(1) << 6) |
                 (m_switches.noApplicationFilter ? 0 : filterApplication))},
            {QStringLiteral("Locked"), false}};
    } else if (m_transactions.contains(message.path())) {
        const Transaction &t = m_transactions[message.path()];
        values = {{QStringLiteral("Status"), t.status},
                  {QStringLiteral("Percentage"), t.percentage}};
    } else {
        m_bus.send(message.createErrorReply(QDBusError::UnknownObject, message.path()));
        return true;
    }
    const QVariantList args = message.arguments();
    // Get carries two arguments, the interface name and the property name. Only the property name
    // is looked up; the interface name is not checked.
    if (message.member() == QLatin1String("Get") && args.size() == 2) {
        const QString name = args.at(1).toString();
        if (!values.contains(name)) {
            m_bus.send(message.createErrorReply(QDBusError::UnknownProperty, name));
            return true;
        }
        m_bus.send(message.createReply(dbusVariant(values.value(name))));
        return true;
    }
    if (message.member() == QLatin1String("GetAll")) {
        // GetAll returns the whole map, whatever interface it names.
        m_bus.send(message.createReply(QVariant(values)));
        return true;
    }
    m_bus.send(message.createErrorReply(QDBusError::UnknownMethod, message.member()));
    return true;
}

// CreateTransaction is the only method on the root path. Each call adds an entry to
// m_transactions, so later calls and property reads on the new path find it.
bool PackageKitStandIn::handleRoot(const QDBusMessage &message)
{
    if (message.interface() == rootInterface &&
        message.member() == QLatin1String("CreateTransaction")) {
        // m_created is raised before use, so the first transaction is "/1_standin" and the second
        // "/2_standin". A number is never reused, even after its transaction is removed.
        const QString path = QStringLiteral("/%1_standin").arg(++m_created);
        m_transactions.insert(path, Transaction{path});
        m_bus.send(message.createReply(QVariant::fromValue(QDBusObjectPath(path))));
        return true;
    }
    m_bus.send(message.createErrorReply(QDBusError::UnknownMethod, message.member()));
    return true;
}

// A path that has finished or never existed gets UnknownObject before its interface is checked.
// SetHints is accepted and its hints are ignored.
bool PackageKitStandIn::handleTransaction(const QDBusMessage &message)
{
    if (!m_transactions.contains(message.path())) {
        m_bus.send(message.createErrorReply(QDBusError::UnknownObject, message.path()));
        return true;
    }
    if (message.interface() != transactionInterface) {
        m_bus.send(message.createErrorReply(QDBusError::UnknownInterface, message.interface()));
        return true;
    }
    if (message.member() == QLatin1String("SetHints")) {
        m_bus.send(message.createReply());
        return true;
    }
    run(message.path(), message);
    return true;
}

// Each method is matched on its name and D-Bus signature together. The reply is sent before the
// method's work is queued, so the caller has its answer before any signal of the transaction
// arrives.
void PackageKitStandIn::run(const QString &path, const QDBusMessage &message)
{
    const QString method = message.member();
    const QVariantList args = message.arguments();
    const QString signature = message.signature();
    const auto wrongArguments = [&] {
        m_bus.send(message.createErrorReply(QDBusError::InvalidArgs,
                                            method + QStringLiteral(" takes other arguments")));
    };
    // The real daemon answers the call at once and works on afterwards.
    if (method == QLatin1String("SearchFiles") && signature == QLatin1String("tas")) {
        m_bus.send(message.createReply());
        searchFiles(path, args.at(0).toULongLong(), args.at(1).toStringList());
    } else if (method == QLatin1String("GetPackages") && signature == QLatin1String("t")) {
        m_bus.send(message.createReply());
        getPackages(path, args.at(0).toULongLong());
    } else if (method == QLatin1String("GetFiles") && signature == QLatin1String("as")) {
        m_bus.send(message.createReply());
        getFiles(path, args.at(0).toStringList());
    } else if (method == QLatin1String("GetDetails") && signature == QLatin1String("as")) {
        m_bus.send(message.createReply());
        getDetails(path, args.at(0).toStringList());
    } else if (method == QLatin1String("Resolve") && signature == QLatin1String("tas")) {
        m_bus.send(message.createReply());
        // Resolve's first argument, the filter, is not passed on.
        resolve(path, args.at(1).toStringList());
    } else if (method == QLatin1String("RemovePackages") && signature == QLatin1String("tasbb")) {
        m_bus.send(message.createReply());
        removePackages(path, args.at(0).toULongLong(), args.at(1).toStringList(),
                       args.at(2).toBool(), message.isInteractiveAuthorizationAllowed());
    } else if (method == QLatin1String("Cancel")) {
        m_bus.send(message.createReply());
    } else if (QStringList{"SearchFiles", "GetPackages", "GetFiles", "GetDetails", "Resolve",
                           "RemovePackages"}
                   .contains(method)) {
        wrongArguments();
    } else {
        m_bus.send(message.createErrorReply(QDBusError::UnknownMethod, method));
    }
}

void PackageKitStandIn::later(std::function<void()> step)
{
    // Five milliseconds apart, in the order given.
    QTimer::singleShot(5 * ++m_queued, this, [this, step = std::move(step)] {
        --m_queued;
        step();
    });
}

void PackageKitStandIn::emitSignal(const QString &path, const QString &name,
                                   const QVariantList &arguments)
{
    QDBusMessage signal = QDBusMessage::createSignal(path, transactionInterface, name);
    signal.setArguments(arguments);
    m_bus.send(signal);
}

void PackageKitStandIn::setProgress(const QString &path, uint status, uint percentage)
{
    // Stores the values so that a later Get or GetAll on this path reports them.
    Transaction &t = m_transactions[path];
    t.status = status;
    t.percentage = percentage;
    QDBusMessage signal =
        QDBusMessage::createSignal(path, propertiesInterface, QStringLiteral("PropertiesChanged"));
    // PropertiesChanged carries the interface name, the changed values and an empty list of
    // invalidated names.
    signal << transactionInterface
           << QVariantMap{{QStringLiteral("Status"), status},
                          {QStringLiteral("Percentage"), percentage}}
           << QStringList();
    m_bus.send(signal);
}

void PackageKitStandIn::package(const QString &path, uint info, const Package &package)
{
    emitSignal(path, QStringLiteral("Package"), {info, package.id, package.summary});
}

void PackageKitStandIn::error(const QString &path, uint code, const QString &details)
{
    emitSignal(path, QStringLiteral("ErrorCode"), {code, details});
}

// The percentage reaches 100 before Finished, Destroy follows, and the path is removed last, so
// any later call on it gets UnknownObject.
void PackageKitStandIn::finished(const QString &path, uint exit)
{
    setProgress(path, statusFinished, 100);
    emitSignal(path, QStringLiteral("Finished"), {exit, 42u});
    emitSignal(path, QStringLiteral("Destroy"), {});
    m_transactions.remove(path);
}

// Only installed packages are found, so a package marked removed cannot be listed by GetFiles or
// GetDetails, resolved into a removal set, or removed again.
PackageKitStandIn::Package *PackageKitStandIn::find(const QString &id)
{
    for (Package &package : m_packages) {
        if (package.id == id && package.installed)
            return &package;
    }
    return nullptr;
}

// std::_Exit ends the process without running destructors or returning to the event loop, so the
// log is flushed by hand first. Status 3 differs from the 2 that main uses for setup failures.
void PackageKitStandIn::vanish()
{
    m_log.flush();
    // As a daemon that crashed: no Finished, the name just leaves the bus.
    std::_Exit(3);
}

// A value that contains a slash must equal one of a package's file paths exactly. Any other value
// is compared with the file name alone, so "ls" matches "/usr/bin/ls". An empty list of values
// matches every candidate.
void PackageKitStandIn::searchFiles(const QString &path, quint64 filter, const QStringList &values)
{
    later([=, this] { setProgress(path, statusQuery, 101); });
    // With hangDuring set to "SearchFiles", only the progress step is queued, so the transaction
    // shows its query status and never sends Finished.
    if (m_switches.hangDuring == QLatin1String("SearchFiles"))
        return;
    bool found = false;
    for (const Package &candidate : std::as_const(m_packages)) {
        if ((filter & filterInstalled) && !candidate.installed)
            continue;
        // Every value must match, as apt has it: two paths find nothing.
        const bool owns = std::all_of(values.cbegin(), values.cend(), [&](const QString &value) {
            return value.contains(QLatin1Char('/'))
                       ? candidate.files.contains(value)
                       : std::any_of(candidate.files.cbegin(), candidate.files.cend(),
                                     [&](const QString &file) {
                                         return QFileInfo(file).fileName() == value;
                                     });
        });
        if (owns)
            later([=, this] { package(path, infoInstalled, candidate); });
        found = found || owns;
    }
    // Without this switch, finding nothing still ends in success, with no Package signals.
    if (!found && m_switches.nothingFoundIsError) {
        later([=, this] {
            error(path, errorFileNotFound, QStringLiteral("no package owns these files"));
            finished(path, exitFailed);
        });
        return;
    }
    later([=, this] { finished(path, exitSuccess); });
}

// With the application filter set, a package counts only if it ships a .desktop file somewhere
// under /usr/share/applications/. If the backend lacks that filter, the call fails with code 14
// before any package is listed.
void PackageKitStandIn::getPackages(const QString &path, quint64 filter)
{
    later([=, this] { setProgress(path, statusQuery, 101); });
    if ((filter & filterApplication) && m_switches.noApplicationFilter) {
        later([=, this] {
            error(path, 14, QStringLiteral("filter not supported"));
            finished(path, exitFailed);
        });
        return;
    }
    for (const Package &candidate : std::as_const(m_packages)) {
        if ((filter & filterInstalled) && !candidate.installed)
            continue;
        // An application installs a desktop entry into the applications folder.
        const bool application =
            std::any_of(candidate.files.cbegin(), candidate.files.cend(), [](const QString &file) {
                return file.startsWith(QLatin1String("/usr/share/applications/")) &&
                       file.endsWith(QLatin1String(".desktop"));
            });
        if ((filter & filterApplication) && !application)
            continue;
        later([=, this] { package(path, infoInstalled, candidate); });
    }
    later([=, this] { finished(path, exitSuccess); });
}

// Ids are looked up in order, and the first one that is unknown or not installed ends the
// transaction with an error. The Files signals already queued for earlier ids still go out first:
// with ids {a, x, b} and x unknown, Files for a is sent, then the error, and b is never reported.
void PackageKitStandIn::getFiles(const QString &path, const QStringList &ids)
{
    later([=, this] { setProgress(path, statusQuery, 101); });
    for (const QString &id : ids) {
        const Package *found = find(id);
        if (!found) {
            later([=, this] {
                error(path, errorPackageNotFound, id + QStringLiteral(" is not installed"));
                finished(path, exitFailed);
            });
            return;
        }
        // A copy is taken so the delayed signal does not read through a pointer into m_packages.
        const Package copy = *found;
        later([=, this] { emitSignal(path, QStringLiteral("Files"), {copy.id, copy.files}); });
    }
    later([=, this] { finished(path, exitSuccess); });
}

// Unlike getFiles, unknown or uninstalled ids are skipped silently, so the transaction still
// succeeds, possibly without any Details signal. With hangDuring set to "GetDetails", only the
// progress step is queued.
void PackageKitStandIn::getDetails(const QString &path, const QStringList &ids)
{
    later([=, this] { setProgress(path, statusQuery, 101); });
    if (m_switches.hangDuring == QLatin1String("GetDetails"))
        return;
    for (const QString &id : ids) {
        const Package *found = find(id);
        if (!found)
            continue;
        const Package copy = *found;
        later([=, this] {
            // The keys packagekitd sends.
            const QVariantMap details{
                {QStringLiteral("package-id"), copy.id},
                {QStringLiteral("group"), copy.group},
                {QStringLiteral("summary"), copy.summary},
                {QStringLiteral("description"), copy.summary},
                {QStringLiteral("url"), QStringLiteral("https://example.org/")},
                {QStringLiteral("license"), QStringLiteral("unknown")},
                {QStringLiteral("size"), QVariant::fromValue<quint64>(copy.size)}};
            // Details carries a single map of string keys to variants. The description repeats the
            // summary, and the url and license are fixed.
            emitSignal(path, QStringLiteral("Details"), {details});
        });
    }
    later([=, this] { finished(path, exitSuccess); });
}

// Names are compared with the part of each id before its first ';', and every installed package
// with a listed name is reported.
void PackageKitStandIn::resolve(const QString &path, const QStringList &names)
{
    later([=, this] { setProgress(path, statusQuery, 101); });
    bool found = false;
    for (const Package &candidate : std::as_const(m_packages)) {
        if (candidate.installed && names.contains(candidate.name())) {
            later([=, this] { package(path, infoInstalled, candidate); });
            found = true;
        }
    }
    if (!found && m_switches.nothingFoundIsError) {
        later([=, this] {
            error(path, errorPackageNotFound, names.join(' ') + QStringLiteral(" not found"));
            finished(path, exitFailed);
        });
        return;
    }
    later([=, this] { finished(path, exitSuccess); });
}

// Walks the requested ids, then each package's dependants breadth first, so a removal also takes
// everything that depends on what it removes. Ids that are unknown or not installed are skipped,
// and a package reached twice is kept once, which also ends cycles. If b is a dependant of a and c
// a dependant of b, {a} gives {a, b, c}.
QList<PackageKitStandIn::Package *> PackageKitStandIn::removalSet(const QStringList &ids)
{
    QList<Package *> set;
    QStringList queue = ids;
    while (!queue.isEmpty()) {
        Package *next = find(queue.takeFirst());
        if (!next || set.contains(next))
            continue;
        set << next;
        queue += next->dependants;
    }
    return set;
}

// Checks run in a fixed order, and the first that fails queues an error and Finished. The order
// is: an id that is not installed, extra dependants without allowDeps, authorisation for a real
// removal, essential packages, the vanish and hang switches, then the in-use switch. A simulation
// skips authorisation and the in-use check.
void PackageKitStandIn::removePackages(const QString &path, quint64 flags, const QStringList &ids,
                                       bool allowDeps, bool interactive)
{
    const bool simulate = flags & flagSimulate;
    const QString stage = simulate ? QStringLiteral("simulate") : QStringLiteral("RemovePackages");
    QList<Package *> set = removalSet(ids);
    // The set is shorter than the request when an id was skipped, for example because it is
    // unknown or no longer installed.
    if (set.size() < ids.size()) {
        later([=, this] {
            error(path, errorPackageNotFound, QStringLiteral("not installed"));
            finished(path, exitFailed);
        });
        return;
    }
    // A larger set means dependants were pulled in. With ids {a} and b depending on a, the set is
    // {a, b}, and the call fails with code 13 unless allowDeps is true.
    if (!allowDeps && set.size() > ids.size()) {
        later([=, this] {
            error(path, 13, QStringLiteral("other packages depend on it"));
            finished(path, exitFailed);
        });
        return;
    }
    QStringList essential;
    for (const Package *member : std::as_const(set)) {
        if (member->essential || m_switches.systemPackages.contains(member->name()))
            essential << member->name();
    }
    if (!simulate) {
        // polkit may only ask for a password when the caller allowed it to.
        later([=, this] { setProgress(path, statusWaitingForAuth, 101); });
        // A caller that did not allow interactive authorisation is refused just as a wrong
        // password would be.
        if (m_switches.refuseAuthorisation || !interactive) {
            later([=, this] {
                error(path, errorNotAuthorized, QStringLiteral("Failed to obtain authentication."));
                finished(path, exitFailed);
            });
            return;
        }
    }
    later([=, this] { setProgress(path, statusDepResolve, 101); });
    if (!essential.isEmpty()) {
        later([=, this] {
            error(path, errorCannotRemoveSystemPackage,
                  QStringLiteral("WARNING: You are trying to remove the following essential "
                                 "packages: ") +
                      essential.join(QLatin1Char(' ')));
            finished(path, exitFailed);
        });
        return;
    }
    // stage is "RemovePackages" for the real removal and "simulate" for the simulation, so each
    // switch applies to only one of them.
    if (m_switches.vanishDuring == stage) {
        later([=, this] { setProgress(path, statusRemove, 10); });
        later([=, this] { vanish(); });
        return;
    }
    if (m_switches.hangDuring == stage)
        return;
    if (!simulate && m_switches.packageInUse) {
        later([=, this] {
            error(path, errorUpdateFailedDueToRunningProcess,
                  QStringLiteral("The package is in use"));
            finished(path, exitFailed);
        });
        return;
    }
    // Copies are taken before the packages are marked removed below, so the Package signals carry
    // their state from before the removal.
    QList<Package> removed;
    for (const Package *member : std::as_const(set))
        removed << *member;
    int step = 0;
    for (const Package &member : std::as_const(removed)) {
        // Each package gets an equal step of the percentage, and finished() supplies the last.
        // Removing two packages gives 100·1/3 = 33, then 100·2/3 = 66, then 100.
        const uint percentage = uint(100 * ++step / (removed.size() + 1));
        later([=, this] {
            setProgress(path, statusRemove, percentage);
            package(path, infoRemoving, member);
        });
    }
    // The fixture state and files change at once, while the signals are still queued, so a call
    // that arrives before Finished already sees the packages gone. keepInstalled reports success
    // and leaves both the state and the files untouched.
    if (!simulate && !m_switches.keepInstalled) {
        for (Package *member : std::as_const(set)) {
            member->installed = false;
            // The package's files leave the fixture system as they would leave the real one.
            for (const QString &file : std::as_const(member->files)) {
                // Files are deleted only when a system root was given, and only for absolute paths
                // without a "/../" segment, joined onto that root: "/usr/bin/tool" with root
                // "/tmp/r" removes "/tmp/r/usr/bin/tool".
                if (!m_systemRoot.isEmpty() && file.startsWith(QLatin1Char('/')) &&
                    !file.contains(QLatin1String("/../")))
                    QFile::remove(m_systemRoot + file);
            }
        }
    }
    later([=, this] { finished(path, exitSuccess); });
}

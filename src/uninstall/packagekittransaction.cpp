// Speaking PackageKit's transaction protocol over Qt D-Bus, asynchronously, on the thread that
// owns the transaction object (the window's, or the inventory's worker with a local event loop).
#include "packagekittransaction.h"

#include "packagekitenums.h"

#include <QDBusArgument>
#include <QDBusError>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusServiceWatcher>
#include <QLocale>

using namespace PackageKitEnums;

namespace {

// PropertiesChanged arrives on this standard interface rather than on the Transaction one, so
// connectSignals and disconnectSignals hook it separately.
const QString propertiesInterface = QStringLiteral("org.freedesktop.DBus.Properties");

// The D-Bus errors that mean nobody answers for PackageKit on this bus.
bool meansUnreachable(const QString &name)
{
    // failFromCall turns any of these names into Failure::Unreachable, which keeps them apart from
    // refusals of a call that PackageKit did receive.
    return name == QLatin1String("org.freedesktop.DBus.Error.ServiceUnknown") ||
           name == QLatin1String("org.freedesktop.DBus.Error.NameHasNoOwner") ||
           name == QLatin1String("org.freedesktop.DBus.Error.Disconnected") ||
           name == QLatin1String("org.freedesktop.DBus.Error.Spawn.ServiceNotFound") ||
           name == QLatin1String("org.freedesktop.DBus.Error.Spawn.ExecFailed");
}

// Polkit-style names ending in NotAuthorized or RefusedByPolicy, from any service, count here, as
// do the bus's own access and interactive-authorisation errors. failFromCall reports them as a
// PackageKit error carrying ErrorNotAuthorized, so callers see the same code as when PackageKit
// itself refuses.
bool meansRefusedAuthorisation(const QString &name)
{
    return name.endsWith(QLatin1String(".NotAuthorized")) ||
           name.endsWith(QLatin1String(".RefusedByPolicy")) ||
           name == QLatin1String("org.freedesktop.DBus.Error.AccessDenied") ||
           name == QLatin1String("org.freedesktop.DBus.Error.InteractiveAuthorizationRequired");
}

uint toUInt(const QVariant &value, bool *ok)
{
    return value.toUInt(ok);
}

} // namespace

PackageKitTransaction::PackageKitTransaction(QDBusConnection bus, QObject *parent)
    : QObject(parent), m_bus(std::move(bus))
{
    // Single-shot: each heardFrom restarts it, so it fires only after a whole stall timeout passes
    // with nothing heard.
    m_stall.setSingleShot(true);
    // The Cancel goes out before fail because fail ends in finish, which clears m_path. Cancel is
    // fire-and-forget, and its reply is never read.
    connect(&m_stall, &QTimer::timeout, this, [this] {
        // Ask PackageKit to stop what it may still be doing; nobody waits for the answer.
        if (!m_path.isEmpty())
            m_bus.asyncCall(QDBusMessage::createMethodCall(service, m_path, interface,
                                                           QStringLiteral("Cancel")));
        fail(Failure::TimedOut, tr("PackageKit did not answer in time"));
    });
}

PackageKitTransaction::~PackageKitTransaction()
{
    // Unhooks the bus signal subscriptions when the object goes away before it finished. After
    // finish, m_path is empty and this does nothing.
    disconnectSignals();
}

std::chrono::milliseconds PackageKitTransaction::defaultStallTimeout()
{
    bool ok = false;
    const int fromEnvironment = qEnvironmentVariableIntValue("QUENVALE_PACKAGEKIT_TIMEOUT_MS", &ok);
    // Only a positive whole number counts. An unset, unparsable, zero or negative value gives the
    // default of 120000 ms, two minutes.
    if (ok && fromEnvironment > 0)
        return std::chrono::milliseconds(fromEnvironment);
    return std::chrono::milliseconds(120'000);
}

QString PackageKitTransaction::localeHint()
{
    // QLocale().name() gives e.g. "de_DE", which becomes "locale=de_DE.UTF-8". The C locale stays
    // "locale=C", with no encoding appended.
    const QString name = QLocale().name();
    return QStringLiteral("locale=") + (name == QLatin1String("C") ? name : name + ".UTF-8");
}

void PackageKitTransaction::start(const QString &method, const QVariantList &arguments,
                                  Options options)
{
    m_method = method;
    m_arguments = arguments;
    m_options = options;
    // A zero or negative timeout in Options means the default, which is read once here on each
    // start.
    if (m_options.stallTimeout.count() <= 0)
        m_options.stallTimeout = defaultStallTimeout();
    if (!m_bus.isConnected()) {
        // Reported after start() returns, as every other ending is.
        QMetaObject::invokeMethod(
            this, [this] { fail(Failure::Unreachable, tr("the system bus cannot be reached")); },
            Qt::QueuedConnection);
        return;
    }
    // Watching starts before CreateTransaction, so PackageKit leaving the bus at any later step
    // ends the transaction as Vanished. The watcher is owned by this object and released in
    // finish.
    m_watcher =
        new QDBusServiceWatcher(service, m_bus, QDBusServiceWatcher::WatchForUnregistration, this);
    connect(m_watcher, &QDBusServiceWatcher::serviceUnregistered, this, [this] {
        fail(Failure::Vanished, tr("PackageKit quit before the transaction finished"));
    });
    // The stall clock runs from the first call, so a CreateTransaction that never answers still
    // ends.
    m_stall.start(m_options.stallTimeout);
    QDBusMessage create = QDBusMessage::createMethodCall(service, rootPath, rootInterface,
                                                         QStringLiteral("CreateTransaction"));
    // Each step is chained through a pending-call watcher. created sends SetHints, hinted sends
    // the method, and called only checks that the method was accepted.
    auto *call = new QDBusPendingCallWatcher(m_bus.asyncCall(create), this);
    connect(call, &QDBusPendingCallWatcher::finished, this, &PackageKitTransaction::created);
}

void PackageKitTransaction::created(QDBusPendingCallWatcher *call)
{
    call->deleteLater();
    // A timeout, a vanished daemon or another ending may have come first while this reply was
    // pending. The reply is then dropped, as it is in hinted and called.
    if (m_done)
        return;
    const QDBusPendingReply<QDBusObjectPath> reply = *call;
    if (reply.isError()) {
        failFromCall(reply.reply());
        return;
    }
    m_path = reply.value().path();
    // An empty path, "/" or the daemon's own object is no transaction object to talk to, so the
    // steps stop here.
    if (m_path.isEmpty() || m_path == QLatin1String("/") || m_path == rootPath) {
        fail(Failure::CallFailed, tr("PackageKit gave no transaction"));
        return;
    }
    // Subscribed before the method is called: the bus keeps one connection's messages in order,
    // so no signal of the transaction can slip past.
    if (!connectSignals()) {
        // The && chain stops at the first subscription that fails. Because m_path is already set,
        // finish unhooks whichever subscriptions were made before it.
        fail(Failure::CallFailed, m_bus.lastError().message());
        return;
    }
    heardFrom();
    // The hints are the interactive flag and the locale, e.g. {"interactive=true",
    // "locale=de_DE.UTF-8"}, sent as one string list.
    const QStringList hints = {m_options.interactive ? QStringLiteral("interactive=true")
                                                     : QStringLiteral("interactive=false"),
                               localeHint()};
    QDBusMessage setHints =
        QDBusMessage::createMethodCall(service, m_path, interface, QStringLiteral("SetHints"));
    setHints << hints;
    auto *next = new QDBusPendingCallWatcher(m_bus.asyncCall(setHints), this);
    connect(next, &QDBusPendingCallWatcher::finished, this, &PackageKitTransaction::hinted);
}

void PackageKitTransaction::hinted(QDBusPendingCallWatcher *call)
{
    call->deleteLater();
    if (m_done)
        return;
    const QDBusPendingReply<> reply = *call;
    if (reply.isError()) {
        failFromCall(reply.reply());
        return;
    }
    heardFrom();
    // m_method and m_arguments are the ones given to start, sent unchanged.
    QDBusMessage message = QDBusMessage::createMethodCall(service, m_path, interface, m_method);
    message.setArguments(m_arguments);
    // polkit may ask the person for a password on PackageKit's behalf; without this flag it is
    // not allowed to, and a removal would be refused without a question.
    message.setInteractiveAuthorizationAllowed(m_options.interactive);
    auto *next = new QDBusPendingCallWatcher(m_bus.asyncCall(message), this);
    connect(next, &QDBusPendingCallWatcher::finished, this, &PackageKitTransaction::called);
}

void PackageKitTransaction::called(QDBusPendingCallWatcher *call)
{
    call->deleteLater();
    if (m_done)
        return;
    const QDBusPendingReply<> reply = *call;
    if (reply.isError()) {
        failFromCall(reply.reply());
        return;
    }
    // A good reply here only means PackageKit accepted the method. The transaction ends with the
    // Finished signal, or with fail.
    heardFrom();
}

bool PackageKitTransaction::connectSignals()
{
    const auto hook = [this](const QString &iface, const char *name, const char *slot) {
        // Subscribes by service, this transaction's path, interface and member. It returns false
        // when Qt D-Bus could not add the match.
        return m_bus.connect(service, m_path, iface, QLatin1String(name), this, slot);
    };
    return hook(interface, "Package", SLOT(onPackage(QDBusMessage))) &&
           hook(interface, "Packages", SLOT(onPackages(QDBusMessage))) &&
           hook(interface, "Details", SLOT(onDetails(QDBusMessage))) &&
           hook(interface, "Files", SLOT(onFiles(QDBusMessage))) &&
           hook(interface, "ErrorCode", SLOT(onErrorCode(QDBusMessage))) &&
           hook(interface, "Finished", SLOT(onFinished(QDBusMessage))) &&
           hook(interface, "Destroy", SLOT(onDestroy(QDBusMessage))) &&
           hook(propertiesInterface, "PropertiesChanged", SLOT(onPropertiesChanged(QDBusMessage)));
}

void PackageKitTransaction::disconnectSignals()
{
    // m_path is empty when no transaction was created or the signals are already unhooked.
    // Clearing it below makes a second call, such as the destructor's after finish, do nothing.
    if (m_path.isEmpty())
        return;
    const auto unhook = [this](const QString &iface, const char *name, const char *slot) {
        m_bus.disconnect(service, m_path, iface, QLatin1String(name), this, slot);
    };
    unhook(interface, "Package", SLOT(onPackage(QDBusMessage)));
    unhook(interface, "Packages", SLOT(onPackages(QDBusMessage)));
    unhook(interface, "Details", SLOT(onDetails(QDBusMessage)));
    unhook(interface, "Files", SLOT(onFiles(QDBusMessage)));
    unhook(interface, "ErrorCode", SLOT(onErrorCode(QDBusMessage)));
    unhook(interface, "Finished", SLOT(onFinished(QDBusMessage)));
    unhook(interface, "Destroy", SLOT(onDestroy(QDBusMessage)));
    unhook(propertiesInterface, "PropertiesChanged", SLOT(onPropertiesChanged(QDBusMessage)));
    m_path.clear();
}

// Called on every reply and signal except Finished and Destroy. Any status other than
// WaitingForAuth restarts the full timeout.
void PackageKitTransaction::heardFrom()
{
    // A password prompt stays up as long as the person likes.
    if (m_status == StatusWaitingForAuth)
        m_stall.stop();
    else
        m_stall.start(m_options.stallTimeout);
}

void PackageKitTransaction::onPackage(const QDBusMessage &message)
{
    if (m_done)
        return;
    heardFrom();
    const QVariantList args = message.arguments();
    // A Package signal carries info, package id and summary. With fewer than two arguments it is
    // dropped, and a missing summary becomes an empty string.
    if (args.size() < 2)
        return;
    m_outcome.packages.append(
        {args.at(0).toUInt(), args.at(1).toString(), args.value(2).toString()});
}

void PackageKitTransaction::onPackages(const QDBusMessage &message)
{
    if (m_done)
        return;
    heardFrom();
    const QVariantList args = message.arguments();
    // The array arrives as a QDBusArgument. Anything whose signature is not a(uss), one (info, id,
    // summary) per package, is skipped rather than read wrongly.
    if (args.isEmpty() || !args.first().canConvert<QDBusArgument>())
        return;
    const QDBusArgument list = args.first().value<QDBusArgument>();
    if (list.currentSignature() != QLatin1String("a(uss)"))
        return;
    list.beginArray();
    while (!list.atEnd()) {
        Package package;
        list.beginStructure();
        list >> package.info >> package.id >> package.summary;
        list.endStructure();
        m_outcome.packages.append(package);
    }
    list.endArray();
}

void PackageKitTransaction::onDetails(const QDBusMessage &message)
{
    if (m_done)
        return;
    heardFrom();
    const QVariantList args = message.arguments();
    if (args.isEmpty() || !args.first().canConvert<QDBusArgument>())
        return;
    const QDBusArgument map = args.first().value<QDBusArgument>();
    if (map.currentSignature() != QLatin1String("a{sv}"))
        return;
    // Each Details signal describes one package and is appended as its own map; the callers read
    // its keys.
    m_outcome.details.append(qdbus_cast<QVariantMap>(map));
}

void PackageKitTransaction::onFiles(const QDBusMessage &message)
{
    if (m_done)
        return;
    heardFrom();
    const QVariantList args = message.arguments();
    // Files carries a package id and its file list. The list is appended, so several signals for
    // one id add up under that id.
    if (args.size() < 2 || args.at(1).metaType() != QMetaType::fromType<QStringList>())
        return;
    m_outcome.files[args.at(0).toString()] += args.at(1).toStringList();
}

void PackageKitTransaction::onErrorCode(const QDBusMessage &message)
{
    if (m_done)
        return;
    heardFrom();
    const QVariantList args = message.arguments();
    // The first error says what went wrong; later ones follow from it.
    if (m_sawError || args.isEmpty())
        return;
    // m_sawError makes onFinished report PackageKitError whatever exit code follows.
    m_sawError = true;
    m_outcome.errorCode = args.at(0).toUInt();
    m_outcome.errorText = args.value(1).toString();
}

void PackageKitTransaction::onFinished(const QDBusMessage &message)
{
    if (m_done)
        return;
    const QVariantList args = message.arguments();
    // A Finished with no arguments counts as ExitUnknown, and so as a failure below.
    m_outcome.exit = args.isEmpty() ? uint(ExitUnknown) : args.at(0).toUInt();
    // An ErrorCode wins even over ExitSuccess. Otherwise the exit code decides, and any exit other
    // than success or cancelled, e.g. ExitFailed or ExitKilled, is a failure with a generic text.
    if (m_sawError) {
        m_outcome.failure = Failure::PackageKitError;
    } else if (m_outcome.exit == ExitSuccess) {
        m_outcome.failure = Failure::None;
    } else if (m_outcome.exit == ExitCancelled) {
        m_outcome.failure = Failure::Cancelled;
        m_outcome.errorText = tr("the transaction was cancelled");
    } else {
        m_outcome.failure = Failure::PackageKitError;
        m_outcome.errorText = tr("PackageKit gave up without saying why");
    }
    // A success shows 100 percent. A failure keeps the last reported percentage, so the progress
    // does not jump to complete.
    setProgress(m_outcome.ok() ? 100 : m_percentage, StatusFinished);
    finish();
}

void PackageKitTransaction::onDestroy(const QDBusMessage &)
{
    // No m_done check is needed here, because fail itself ignores every call after the end.
    fail(Failure::Vanished, tr("PackageKit dropped the transaction before it finished"));
}

void PackageKitTransaction::onPropertiesChanged(const QDBusMessage &message)
{
    if (m_done)
        return;
    const QVariantList args = message.arguments();
    // Only changes to the Transaction interface's properties count; the map of changed values is
    // the second argument.
    if (args.size() < 2 || args.at(0).toString() != interface ||
        !args.at(1).canConvert<QDBusArgument>())
        return;
    const QVariantMap changed = qdbus_cast<QVariantMap>(args.at(1).value<QDBusArgument>());
    // Starting from the current values keeps any property that is absent from this signal as it
    // was.
    int percentage = m_percentage;
    uint status = m_status;
    bool ok = false;
    if (changed.contains(QStringLiteral("Percentage"))) {
        const uint value = toUInt(changed.value(QStringLiteral("Percentage")), &ok);
        if (ok)
            percentage = value <= 100 ? int(value) : -1;
    }
    if (changed.contains(QStringLiteral("Status"))) {
        const uint value = toUInt(changed.value(QStringLiteral("Status")), &ok);
        if (ok)
            status = value;
    }
    // setProgress runs before heardFrom so that heardFrom already sees a WaitingForAuth status and
    // stops the stall timer. The other order would restart the timer during the password prompt.
    setProgress(percentage, status);
    heardFrom();
}

void PackageKitTransaction::setProgress(int percentage, uint status)
{
    // Emits only on a real change, so repeated PropertiesChanged signals with the same values stay
    // silent.
    if (percentage == m_percentage && status == m_status)
        return;
    m_percentage = percentage;
    m_status = status;
    emit progressChanged(m_percentage, m_status);
}

void PackageKitTransaction::failFromCall(const QDBusMessage &error)
{
    const QString name = error.errorName();
    // The checks go in this order: unreachable, then NoReply or Timeout reported with this class's
    // own text, then refused authorisation, and otherwise a plain CallFailed that keeps the D-Bus
    // message.
    if (meansUnreachable(name)) {
        fail(Failure::Unreachable, error.errorMessage(), name);
    } else if (name == QLatin1String("org.freedesktop.DBus.Error.NoReply") ||
               name == QLatin1String("org.freedesktop.DBus.Error.Timeout")) {
        fail(Failure::TimedOut, tr("PackageKit did not answer in time"), name);
    } else if (meansRefusedAuthorisation(name)) {
        // Set before fail, because fail itself leaves errorCode untouched.
        m_outcome.errorCode = ErrorNotAuthorized;
        fail(Failure::PackageKitError, error.errorMessage(), name);
    } else {
        fail(Failure::CallFailed, error.errorMessage(), name);
    }
}

void PackageKitTransaction::fail(Failure failure, const QString &text, const QString &dbusName)
{
    // The first ending wins. Later errors, signals or timeouts leave the outcome as it was.
    if (m_done)
        return;
    m_outcome.failure = failure;
    m_outcome.errorText = text;
    m_outcome.dbusErrorName = dbusName;
    finish();
}

void PackageKitTransaction::finish()
{
    // m_done is set first, so anything reacting to done(), and any reply still queued, finds the
    // transaction over.
    m_done = true;
    m_stall.stop();
    disconnectSignals();
    if (m_watcher) {
        m_watcher->disconnect(this);
        // deleteLater rather than delete, because finish may be running inside the watcher's own
        // serviceUnregistered emission.
        m_watcher->deleteLater();
        m_watcher = nullptr;
    }
    // Emitted once: both callers of finish, fail and onFinished, return early once m_done is set.
    emit done();
}

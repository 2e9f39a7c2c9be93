// Connections to PackageKit's bus and transactions run to their end.
#include "packagekitclient.h"

#include "packagekitenums.h"

#include <QDBusMessage>
#include <QDBusVariant>
#include <QEventLoop>
#include <QMutex>
#include <memory>
#include <qcoro/qcorosignal.h>

using namespace PackageKitEnums;

namespace {

// Deleted by the event loop, never inside the signal that resumed the coroutine holding it.
struct LaterDeleter {
    void operator()(QObject *object) const { object->deleteLater(); }
};

} // namespace

QDBusConnection PackageKitClient::connection(const PlatformProfile &profile)
{
    if (profile.packageKitBus.isEmpty())
        return QDBusConnection::systemBus();
    // One connection per address, shared by every thread; a bus that went away is dialled again.
    static QMutex mutex;
    const QMutexLocker lock(&mutex);
    const QString name = QStringLiteral("quenvale-packagekit ") + profile.packageKitBus;
    QDBusConnection existing(name);
    if (existing.isConnected())
        return existing;
    QDBusConnection::disconnectFromBus(name);
    return QDBusConnection::connectToBus(profile.packageKitBus, name);
}

PackageKitClient::Outcome PackageKitClient::runBlocking(const PlatformProfile &profile,
                                                        const QString &method,
                                                        const QVariantList &arguments,
                                                        Options options)
{
    PackageKitTransaction transaction(connection(profile));
    QEventLoop loop;
    QObject::connect(&transaction, &PackageKitTransaction::done, &loop, &QEventLoop::quit);
    transaction.start(method, arguments, options);
    if (!transaction.isDone())
        loop.exec();
    return transaction.outcome();
}

QCoro::Task<PackageKitClient::Outcome> PackageKitClient::run(PlatformProfile profile,
                                                             QString method, QVariantList arguments,
                                                             Options options, Progress progress)
{
    std::unique_ptr<PackageKitTransaction, LaterDeleter> transaction(
        new PackageKitTransaction(connection(profile)));
    if (progress)
        QObject::connect(transaction.get(), &PackageKitTransaction::progressChanged,
                         transaction.get(), progress);
    transaction->start(method, arguments, options);
    if (!transaction->isDone())
        co_await qCoro(transaction.get(), &PackageKitTransaction::done);
    co_return transaction->outcome();
}

QVariant PackageKitClient::daemonProperty(const PlatformProfile &profile, const QString &name,
                                          Outcome *failure)
{
    const QDBusConnection bus = connection(profile);
    Outcome outcome;
    if (!bus.isConnected()) {
        outcome.failure = PackageKitTransaction::Failure::Unreachable;
        outcome.errorText = tr("the system bus cannot be reached");
    } else {
        QDBusMessage get = QDBusMessage::createMethodCall(
            PackageKitTransaction::service, PackageKitTransaction::rootPath,
            QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
        get << PackageKitTransaction::rootInterface << name;
        // Starting the daemon on demand takes a moment; a stand-in on a test bus answers at once.
        const int timeout =
            int(std::min<qint64>(PackageKitTransaction::defaultStallTimeout().count(), 60'000));
        const QDBusMessage reply = bus.call(get, QDBus::Block, timeout);
        if (reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty()) {
            const QVariant value = reply.arguments().first();
            return value.canConvert<QDBusVariant>() ? value.value<QDBusVariant>().variant() : value;
        }
        const QString error = reply.errorName();
        if (error.startsWith(QLatin1String("org.freedesktop.DBus.Error.ServiceUnknown")) ||
            error.startsWith(QLatin1String("org.freedesktop.DBus.Error.NameHasNoOwner")) ||
            error.startsWith(QLatin1String("org.freedesktop.DBus.Error.Spawn")) ||
            error == QLatin1String("org.freedesktop.DBus.Error.Disconnected")) {
            outcome.failure = PackageKitTransaction::Failure::Unreachable;
            outcome.errorText = tr("PackageKit is not installed or not running");
        } else if (error == QLatin1String("org.freedesktop.DBus.Error.NoReply") ||
                   error == QLatin1String("org.freedesktop.DBus.Error.Timeout")) {
            outcome.failure = PackageKitTransaction::Failure::TimedOut;
            outcome.errorText = tr("PackageKit did not answer in time");
        } else {
            outcome.failure = PackageKitTransaction::Failure::CallFailed;
            outcome.errorText = reply.errorMessage();
        }
        outcome.dbusErrorName = error;
    }
    if (failure)
        *failure = outcome;
    return {};
}

QString PackageKitClient::describe(const Outcome &outcome)
{
    using Failure = PackageKitTransaction::Failure;
    switch (outcome.failure) {
    case Failure::None:
        return {};
    case Failure::Unreachable:
        return outcome.dbusErrorName.isEmpty() ? outcome.errorText
                                               : tr("PackageKit is not installed or not running");
    case Failure::Vanished:
        return tr("PackageKit quit before it finished");
    case Failure::TimedOut:
        return tr("PackageKit did not answer in time");
    case Failure::Cancelled:
        return tr("PackageKit cancelled the transaction");
    case Failure::CallFailed:
    case Failure::PackageKitError:
        break;
    }
    switch (outcome.errorCode) {
    case ErrorNotAuthorized:
        return tr("The removal was not authorised");
    case ErrorCannotRemoveSystemPackage:
        return tr("Removing it would remove parts of the system");
    case ErrorCannotGetLock:
    case ErrorLockRequired:
        return tr("Another program is using the package manager; try again when it has finished");
    case ErrorUpdateFailedDueToRunningProcess:
        return tr("The package is in use; close the app and try again");
    case ErrorPackageNotInstalled:
        return tr("The package is not installed");
    default:
        break;
    }
    if (outcome.errorText.isEmpty())
        //: %1 is PackageKit's number for the error
        return tr("PackageKit reported error %1").arg(outcome.errorCode);
    //: %1 is PackageKit's own description of the error
    return tr("PackageKit reported: %1").arg(outcome.errorText);
}

// Where PackageKit is reached and how one transaction is run: blocking on the inventory's worker
// thread, or awaited on the window's thread. The daemon is on the system bus, unless the profile
// names another bus (QUENVALE_PACKAGEKIT_BUS: tests run a stand-in on a private one).
#pragma once

#include "packagekittransaction.h"
#include "platformprofile.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QString>
#include <QVariantList>
#include <functional>
#include <qcoro/qcorotask.h>

class PackageKitClient {
    Q_DECLARE_TR_FUNCTIONS(PackageKitClient)

public:
    using Outcome = PackageKitTransaction::Outcome;
    using Options = PackageKitTransaction::Options;
    using Progress = std::function<void(int percentage, uint status)>;

    // The bus PackageKit is on for this profile; not connected when it cannot be reached.
    static QDBusConnection connection(const PlatformProfile &profile);

    // Runs one transaction and waits for it with an event loop of its own: for worker threads.
    static Outcome runBlocking(const PlatformProfile &profile, const QString &method,
                               const QVariantList &arguments, Options options = {});
    // The same, awaited; progress hears every change of Percentage and Status.
    static QCoro::Task<Outcome> run(PlatformProfile profile, QString method, QVariantList arguments,
                                    Options options = {}, Progress progress = {});

    // One property of the daemon (BackendName, Filters...); invalid with the outcome's failure
    // when it cannot be read. Blocking; the first call may start the daemon.
    static QVariant daemonProperty(const PlatformProfile &profile, const QString &name,
                                   Outcome *failure = nullptr);

    // Why a transaction failed, in a person's words (no full stop).
    static QString describe(const Outcome &outcome);
};

// The three steps of a package removal, each one PackageKit transaction: simulate, remove,
// resolve.
#include "packageremover.h"

#include "diagnostics.h"
#include "packageid.h"
#include "packagekitclient.h"
#include "packagekitenums.h"
#include "packagesource.h"

#include <QSet>
#include <algorithm>

using namespace PackageKitEnums;
using Diagnostics::log;

namespace {

// Errors carry PackageKit's code in this class's domain. Checks made here, rather than by
// PackageKit, pass 0.
std::unexpected<Error> failure(uint code, const QString &text)
{
    return std::unexpected(Error{PackageRemover::errorDomain, int(code), text});
}

// The log keeps PackageKit's own words, while the returned text comes from
// PackageKitClient::describe.
std::unexpected<Error> failure(const PackageKitClient::Outcome &outcome)
{
    log(QStringLiteral("❌ PackageKit: ") + outcome.errorText);
    return failure(outcome.errorCode, PackageKitClient::describe(outcome));
}

// The arguments follow RemovePackages' order: transaction flags as a 64-bit value, the list
// holding the one package id, allow_deps, then autoremove.
QVariantList removeArguments(quint64 flags, const QString &packageId)
{
    // Packages that need this one go with it (allow_deps); packages it pulled in stay
    // (autoremove), as nothing but the simulation's list may go.
    return {QVariant::fromValue(flags), QVariant(QStringList{packageId}), QVariant(true),
            QVariant(false)};
}

// Only a package-kind app whose key is "package/" plus its parsed name is accepted, which is the
// key the listing gives. For example, key "package/foo" with an id named foo passes, and anything
// else gives nullopt.
std::optional<PackageId> listedId(const AppInfo &app)
{
    std::optional<PackageId> id = PackageId::parse(app.packageId);
    if (!id || app.kind != AppKind::Package || app.key != QStringLiteral("package/") + id->name)
        return std::nullopt;
    return id;
}

} // namespace

QCoro::Task<std::expected<PackageRemovalPlan, Error>>
PackageRemover::simulate(PlatformProfile profile, AppInfo app)
{
    const std::optional<PackageId> id = listedId(app);
    if (!id)
        co_return failure(0, tr("Invalid package: %1").arg(app.packageId));
    log(QStringLiteral("🔎 Simulating the removal of ") + app.packageId);
    // Default options: not interactive, with the default stall timeout, since a simulation asks
    // for no password.
    const PackageKitClient::Options options;
    const QString removePackages = QStringLiteral("RemovePackages");
    const QVariantList simulation = removeArguments(transactionFlagSimulate, app.packageId);
    const PackageKitClient::Outcome outcome =
        co_await PackageKitClient::run(profile, removePackages, simulation, options);
    PackageRemovalPlan plan;
    if (!outcome.ok()) {
        // PackageKit refusing to remove a system package is an answer, not an error. The plan
        // comes back marked removesSystem and the verdict is remembered; every other failure is
        // returned as an error.
        if (outcome.failure != PackageKitTransaction::Failure::PackageKitError ||
            outcome.errorCode != ErrorCannotRemoveSystemPackage)
            co_return failure(outcome);
        plan.removesSystem = true;
        PackageSource::rememberRemovesSystem(profile, app.packageId);
        co_return plan;
    }
    QStringList otherIds;
    for (const PackageKitTransaction::Package &package : outcome.packages) {
        const std::optional<PackageId> other = PackageId::parse(package.id);
        // Skipped are ids that do not parse, the app's own package, and names already listed (e.g.
        // another architecture). This keeps alsoRemoves and otherIds in step.
        if (!other || other->name == id->name || plan.alsoRemoves.contains(other->name))
            continue;
        plan.alsoRemoves << other->name;
        otherIds << package.id;
    }
    plan.alsoRemoves.sort();
    // Nothing else would go along, so no GetDetails is needed.
    if (otherIds.isEmpty())
        co_return plan;
    // What goes along may be the system's own: its group says so.
    const QString getDetails = QStringLiteral("GetDetails");
    const QVariantList detailsArguments = {QVariant(otherIds)};
    const PackageKitClient::Outcome details =
        co_await PackageKitClient::run(profile, getDetails, detailsArguments, options);
    if (!details.ok())
        co_return failure(details);
    for (const QVariantMap &map : details.details) {
        bool ok = false;
        // ok rules out a group that is missing or not a number, which toUInt would read as 0.
        if (map.value(QStringLiteral("group")).toUInt(&ok) == groupSystem && ok)
            plan.removesSystem = true;
    }
    if (plan.removesSystem)
        PackageSource::rememberRemovesSystem(profile, app.packageId);
    co_return plan;
}

QCoro::Task<std::expected<void, Error>> PackageRemover::remove(PlatformProfile profile, AppInfo app,
                                                               std::optional<QStringList> confirmed,
                                                               Progress progress)
{
    const std::optional<PackageId> id = listedId(app);
    if (!id)
        co_return failure(0, tr("Invalid package: %1").arg(app.packageId));
    // notRemovableReason is the text the listing set, e.g. part of the system.
    if (!app.removable)
        co_return failure(0, app.notRemovableReason);

    // Run again right before: the system may have changed since the person confirmed.
    const std::expected<PackageRemovalPlan, Error> plan = co_await simulate(profile, app);
    if (!plan)
        co_return std::unexpected(plan.error());
    if (plan->removesSystem) {
        log(QStringLiteral("❌ Removing ") + app.packageId +
            QStringLiteral(" would remove parts of the system"));
        co_return failure(ErrorCannotRemoveSystemPackage, PackageSource::removesSystemReason());
    }
    if (confirmed) {
        // Every name the fresh simulation would remove must be among those confirmed. For example,
        // a plan of {bar, libfoo} with confirmed {bar} is refused, naming libfoo. Without
        // confirmed, this check is skipped.
        QStringList unconfirmed;
        for (const QString &name : plan->alsoRemoves) {
            if (!confirmed->contains(name))
                unconfirmed << name;
        }
        if (!unconfirmed.isEmpty())
            co_return failure(0, tr("Removing it now would also remove %1, which was not "
                                    "confirmed; nothing was removed")
                                     .arg(unconfirmed.join(QStringLiteral(", "))));
    }

    log(QStringLiteral("🗑️  Removing package through PackageKit: ") + app.packageId);
    PackageKitClient::Options options;
    // Interactive, so polkit may ask for the password during the real removal.
    options.interactive = true;
    PackageKitClient::Progress report;
    // report stays empty without progress. When set, it turns PackageKit's status number into
    // statusText's words.
    if (progress)
        report = [progress](int percentage, uint status) {
            progress(percentage, statusText(status));
        };
    const QString removePackages = QStringLiteral("RemovePackages");
    const QVariantList removalArguments = removeArguments(transactionFlagNone, app.packageId);
    const PackageKitClient::Outcome removal =
        co_await PackageKitClient::run(profile, removePackages, removalArguments, options, report);
    if (!removal.ok())
        co_return failure(removal);

    // Success is the package gone, whatever the transaction said.
    const QString resolve = QStringLiteral("Resolve");
    // Resolve is asked by name with the installed filter, so any installed package of that name is
    // reported.
    const QVariantList resolveArguments = {QVariant::fromValue(filterInstalled),
                                           QVariant(QStringList{id->name})};
    const PackageKitClient::Options plain;
    const PackageKitClient::Outcome resolved =
        co_await PackageKitClient::run(profile, resolve, resolveArguments, plain);
    // Some backends answer a name they cannot find with an error rather than with nothing.
    const bool nothingFound = resolved.failure == PackageKitTransaction::Failure::PackageKitError &&
                              (resolved.errorCode == ErrorPackageNotFound ||
                               resolved.errorCode == ErrorPackageNotInstalled);
    if (!resolved.ok() && !nothingFound)
        co_return failure(resolved);
    // Any reported package with the same name means the package is still installed, whatever the
    // removal transaction said.
    for (const PackageKitTransaction::Package &package : resolved.packages) {
        const std::optional<PackageId> found = PackageId::parse(package.id);
        if (found && found->name == id->name) {
            log(QStringLiteral("⚠️ Package still installed after removal: ") + package.id);
            co_return failure(0,
                              tr("PackageKit finished, but %1 is still installed").arg(id->name));
        }
    }
    log(QStringLiteral("✅ Uninstall successful (PackageKit)"));
    co_return std::expected<void, Error>();
}

QString PackageRemover::statusText(uint status)
{
    switch (status) {
    case StatusWaitingForAuth:
        return tr("Waiting for authorisation");
    case StatusWait:
    case StatusWaitingForLock:
        return tr("Waiting for the package manager");
    case StatusDepResolve:
        return tr("Resolving dependencies");
    case StatusRemove:
    case StatusTestCommit:
    case StatusCommit:
        return tr("Removing packages");
    case StatusCleanup:
    case StatusRunHook:
        return tr("Finishing");
    case StatusFinished:
        return tr("Finished");
    default:
        // Any status not listed above, e.g. StatusUnknown, StatusSetup or StatusQuery, reads as
        // preparing.
        return tr("Preparing");
    }
}

// The Uninstall tab's state and actions: listing, search, selection and removal runs.
#include "uninstallviewmodel.h"

#include "appinventory.h"
#include "bytecountformatter.h"
#include "diagnostics.h"
#include "homepath.h"
#include "packagesource.h"
#include "pluraltext.h"

#include <QLocale>

using Diagnostics::log;

namespace {

// "2 apps moved to the Trash", "1 app uninstalled successfully" (a Flatpak or a snap, which its
// own tool removes), or both.
QString successSummary(int trashed, int removed)
{
    // Builds each count's sentence only when it is above zero and joins what there is with "; ",
    // so trashed 2 and removed 1 give "2 apps moved to the Trash; 1 app uninstalled successfully",
    // and both zero give an empty string.
    QStringList parts;
    if (trashed > 0)
        parts << PluralText::counted(
            "UninstallViewModel",
            QT_TRANSLATE_N_NOOP("UninstallViewModel", "%n app(s) moved to the Trash"), trashed,
            "%1 app moved to the Trash", "%1 apps moved to the Trash");
    if (removed > 0)
        parts << PluralText::counted(
            "UninstallViewModel",
            //: Flatpaks and snaps, which their own tools remove for good
            QT_TRANSLATE_N_NOOP("UninstallViewModel", "%n app(s) uninstalled successfully"),
            removed, "%1 app uninstalled successfully", "%1 apps uninstalled successfully");
    return parts.join(QStringLiteral("; "));
}

// "Krita", "Krita and Firefox", "Krita, Firefox, Obsidian, Zoom and 3 more"
QString nameList(const QStringList &names)
{
    // Up to four names are written out and the rest become a count: six names give the first four
    // joined with commas, then "and 2 more".
    constexpr qsizetype shown = 4;
    if (names.size() == 1)
        return names.first();
    // Two to four names put "and" before the last one: three names give "Krita, Firefox and Zoom".
    if (names.size() <= shown)
        return UninstallViewModel::tr("%1 and %2")
            .arg(names.first(names.size() - 1).join(QStringLiteral(", ")), names.last());
    //: %1 is a list of app names; %n the number of apps not named
    return UninstallViewModel::tr("%1 and %n more", nullptr, int(names.size() - shown))
        .arg(names.first(shown).join(QStringLiteral(", ")));
}

QString failureSummary(const QStringList &failures)
{
    // Each failure already carries its reason in brackets, so the entries are only joined with
    // commas after a single prefix.
    return UninstallViewModel::tr("Failed to uninstall: %1")
        .arg(failures.join(QStringLiteral(", ")));
}

} // namespace

UninstallViewModel::UninstallViewModel(QObject *parent) : QObject(parent)
{
    // The package simulations report their own changes; passing them on as the view model's
    // signals lets the alert's bindings refresh without the screen knowing about
    // PackageConfirmation.
    connect(&m_packagePlans, &PackageConfirmation::changed, this,
            &UninstallViewModel::confirmationChanged);
    connect(&m_packagePlans, &PackageConfirmation::simulatingChanged, this,
            &UninstallViewModel::isSimulatingChanged);
    // A simulation that finds a package would take parts of the system with it marks that app as
    // not removable (see markRemovesSystem).
    connect(&m_packagePlans, &PackageConfirmation::removesSystem, this,
            &UninstallViewModel::markRemovesSystem);
}

void UninstallViewModel::setMoleService(MoleService *service)
{
    // Setting the same service again emits nothing, so bindings on placesLookedIn and settingsLink
    // are not re-evaluated for no reason.
    if (m_moleService == service)
        return;
    m_moleService = service;
    emit moleServiceChanged();
}

QString UninstallViewModel::displayPath(const QString &path, const PlatformProfile &profile)
{
    QString shown = path;
    // Removes every occurrence of the folder followed by a slash, not only a leading one; the
    // suffix is then dropped only at the end, so "/Applications/Foo.app" gives "Foo".
    shown.remove(profile.applicationsFolder + QLatin1Char('/'));
    if (shown.endsWith(profile.bundleSuffix))
        shown.chop(profile.bundleSuffix.size());
    return shown;
}

bool UninstallViewModel::nameMatches(const QString &name, const QString &searchText)
{
    if (searchText.isEmpty())
        return true;
    // The locale lowers its own special letters (a Turkish dotted I); the case-insensitive
    // comparison then folds what lowering leaves apart.
    const QLocale locale;
    // Both sides are lowered before the comparison, so "fire" finds "Firefox" as well as
    // "FIREFOX".
    return locale.toLower(name).contains(locale.toLower(searchText), Qt::CaseInsensitive);
}

AppInfoList UninstallViewModel::filteredApps() const
{
    AppInfoList shown;
    for (const AppInfo &app : m_apps) {
        // The application itself never appears as a row, whatever the search text.
        if (app.name != ownName && nameMatches(app.name, m_searchText))
            shown.append(app);
    }
    return shown;
}

void UninstallViewModel::refilter()
{
    // Without a service, a default profile is used, and its folder and suffix shape the paths
    // shown.
    const PlatformProfile profile = m_moleService ? m_moleService->profile() : PlatformProfile();
    QList<AppListModel::Row> rows;
    for (const AppInfo &app : filteredApps())
        rows.append({app, app.location.isEmpty() ? displayPath(app.path, profile) : app.location});
    // The model gets the current marks with the rows, so rows hidden and shown again by a search
    // keep their marks.
    m_filteredModel.setRows(std::move(rows), m_selectedApps);
}

void UninstallViewModel::setSearchText(const QString &text)
{
    if (m_searchText == text)
        return;
    m_searchText = text;
    refilter();
    emit searchTextChanged();
}

void UninstallViewModel::setShowingConfirmation(bool showing)
{
    if (m_showingConfirmation == showing)
        return;
    m_showingConfirmation = showing;
    emit showingConfirmationChanged();
    // Each alert asks PackageKit afresh: what goes along may have changed since the last one.
    if (showing)
        simulateSelected();
}

void UninstallViewModel::setShowingPermissionsSheet(bool showing)
{
    if (m_showingPermissionsSheet == showing)
        return;
    m_showingPermissionsSheet = showing;
    emit showingPermissionsSheetChanged();
}

QString UninstallViewModel::settingsLink() const
{
    return m_moleService ? m_moleService->profile().settingsDeepLink : QString();
}

AppInfoList UninstallViewModel::selectedTargets() const
{
    // Rows hidden by the search count too: the person marked them.
    AppInfoList targets;
    for (const AppInfo &app : m_apps) {
        if (m_selectedApps.contains(app.id))
            targets.append(app);
    }
    return targets;
}

QString UninstallViewModel::confirmationMessage() const
{
    const AppInfoList targets = selectedTargets();
    if (targets.isEmpty())
        return {};
    QStringList names;
    bool ownTools = false;
    bool packages = false;
    bool others = false;
    for (const AppInfo &app : targets) {
        names << app.name;
        // The three flags pick the alert's sentences: ownTools for any Flatpak or snap, packages
        // for any package, others for any app that is not a package.
        ownTools = ownTools || app.kind == AppKind::Flatpak || app.kind == AppKind::Snap;
        packages = packages || app.kind == AppKind::Package;
        others = others || app.kind != AppKind::Package;
    }
    const bool one = targets.size() == 1;
    //: Several apps at once; %1 lists their names
    const QString subject =
        one ? names.first() : tr("%n apps (%1)", nullptr, int(targets.size())).arg(nameList(names));
    //: %1 is an app's name or "3 apps (Krita, Firefox and Zoom)"
    const QString question = tr("Are you sure you want to completely uninstall %1?").arg(subject);
    QString what;
    // The Flatpak and snap sentence wins over the others because it already says that the rest
    // goes to the Trash.
    if (ownTools)
        what = tr("Flatpak and Snap apps are removed by their own tools; the rest and the "
                  "associated files checked below will be moved to the Trash.");
    else if (one && !packages)
        what = tr("The app and the associated files checked below will be moved to the Trash.");
    else if (others)
        what = tr("The apps and the associated files checked below will be moved to the Trash.");
    if (packages) {
        // Said once: the files' Trash is in the sentence before when there is one.
        const QString throughPackageKit =
            what.isEmpty()
                ? tr("Packages are removed through PackageKit, which may ask for an "
                     "administrator's "
                     "password; the associated files checked below will be moved to the Trash.")
                : tr("Packages are removed through PackageKit, which may ask for an "
                     "administrator's "
                     "password.");
        // With packages alone, the PackageKit sentence also covers the files; otherwise it follows
        // the earlier sentence after a space.
        what = what.isEmpty() ? throughPackageKit : what + QLatin1Char(' ') + throughPackageKit;
    }
    return question + QLatin1Char(' ') + what;
}

QVariantList UninstallViewModel::confirmationApps() const
{
    const QString home = m_moleService ? m_moleService->profile().homeDir : QString();
    QVariantList apps;
    for (const AppInfo &app : selectedTargets()) {
        QVariantList leftovers;
        for (const Leftover &leftover : app.leftovers) {
            // Every leftover starts checked; only one the person unchecked, found by its path in
            // m_declinedLeftovers, is shown unchecked.
            leftovers.append(QVariantMap{
                {QStringLiteral("path"), leftover.path},
                {QStringLiteral("shownPath"), HomePath::shown(leftover.path, home)},
                {QStringLiteral("size"), ByteCountFormatter::fileStyle(leftover.bytes)},
                {QStringLiteral("chosen"), !m_declinedLeftovers.contains(leftover.path)}});
        }
        apps.append(QVariantMap{{QStringLiteral("name"), app.name},
                                {QStringLiteral("size"), app.size},
                                {QStringLiteral("location"), app.location},
                                {QStringLiteral("icon"), app.icon},
                                {QStringLiteral("path"), app.path},
                                {QStringLiteral("packageId"), app.packageId},
                                {QStringLiteral("alsoRemoves"), m_packagePlans.alsoRemoves(app.id)},
                                {QStringLiteral("leftovers"), leftovers}});
    }
    return apps;
}

QString UninstallViewModel::confirmationTotal() const
{
    qint64 total = 0;
    for (const AppInfo &app : selectedTargets()) {
        // A negative app size adds nothing, while the leftovers still checked always add their
        // bytes.
        total += std::max<qint64>(app.bytes, 0);
        for (const Leftover &leftover : app.leftovers) {
            if (!m_declinedLeftovers.contains(leftover.path))
                total += leftover.bytes;
        }
    }
    //: The size of everything the uninstall removes, as in "1.4 GB in all"
    return tr("%1 in all").arg(ByteCountFormatter::fileStyle(total));
}

QString UninstallViewModel::placesLookedIn() const
{
    if (!m_moleService)
        return {};
    const QStringList places = AppInventory::placesLookedIn(m_moleService->profile());
    if (places.isEmpty())
        return {};
    //: %1 names where the app list was looked for, as in "~/Applications, Flatpak and Snap"
    return tr("Looked in %1.")
        .arg(places.size() == 1
                 ? places.first()
                 : tr("%1 and %2")
                       .arg(places.first(places.size() - 1).join(QStringLiteral(", ")),
                            places.last()));
}

QStringList UninstallViewModel::chosenLeftovers(const AppInfo &app) const
{
    QStringList chosen;
    for (const Leftover &leftover : app.leftovers) {
        if (!m_declinedLeftovers.contains(leftover.path))
            chosen << leftover.path;
    }
    return chosen;
}

void UninstallViewModel::setLeftoverChosen(const QString &path, bool chosen)
{
    // Checking removes the path from the declined set and counts as a change only when it was
    // there; unchecking inserts it only when it is absent, so repeated clicks never emit twice.
    const bool changed =
        chosen ? m_declinedLeftovers.remove(path)
               : (!m_declinedLeftovers.contains(path) && (m_declinedLeftovers.insert(path), true));
    if (changed)
        emit confirmationChanged();
}

void UninstallViewModel::toggleSelection(const AppInfo &app)
{
    // What must stay cannot be marked; its row says why.
    if (!app.removable && !m_selectedApps.contains(app.id))
        return;
    // The new selection is built on a copy so that setSelection can compare it with the current
    // one and emit only on a real change.
    QSet<QUuid> selection = m_selectedApps;
    // When the id is not marked, removing it fails and it is marked instead, so one call flips the
    // mark.
    if (!selection.remove(app.id))
        selection.insert(app.id);
    setSelection(std::move(selection));
}

void UninstallViewModel::toggleSelection(const QString &appId)
{
    // The QML side passes the id as text; it is looked up among all listed apps, including those a
    // search hides.
    const QUuid id(appId);
    for (const AppInfo &app : m_apps) {
        if (app.id == id) {
            toggleSelection(app);
            return;
        }
    }
}

void UninstallViewModel::setSelection(QSet<QUuid> selection)
{
    if (m_selectedApps == selection)
        return;
    m_selectedApps = std::move(selection);
    // Only the marks are handed to the model; the rows themselves stay as they are.
    m_filteredModel.setSelection(m_selectedApps);
    emit selectionChanged();
    emit confirmationChanged();
}

void UninstallViewModel::setApps(AppInfoList apps)
{
    // A new listing gives every bundle a new identifier. The marks follow the bundles (their
    // paths), and a bundle that is gone takes its mark with it: the button counts only rows
    // that a removal run would still find.
    QSet<QString> markedPaths;
    // The old marks are turned into paths first, because the new listing's ids do not match the
    // old ones: a marked app found again at the same path stays marked under its new id.
    for (const AppInfo &app : m_apps) {
        if (m_selectedApps.contains(app.id))
            markedPaths.insert(app.path);
    }
    QSet<QUuid> selection;
    for (const AppInfo &app : apps) {
        if (markedPaths.contains(app.path))
            selection.insert(app.id);
    }
    // The marks are replaced without going through setSelection, so the three signals below are
    // emitted even when nothing changed.
    m_apps = std::move(apps);
    m_selectedApps = std::move(selection);
    refilter();
    emit appsChanged();
    emit selectionChanged();
    emit confirmationChanged();
}

void UninstallViewModel::setErrorMessage(const QString &message)
{
    if (m_errorMessage == message)
        return;
    m_errorMessage = message;
    emit errorMessageChanged();
}

void UninstallViewModel::setSuccessMessage(const QString &message)
{
    if (m_successMessage == message)
        return;
    m_successMessage = message;
    emit successMessageChanged();
}

void UninstallViewModel::beginBusy()
{
    // Only the step from zero to one, and back to zero in endBusy, changes isLoading, so a load
    // overlapping a removal keeps the screen busy until both end.
    if (m_busy++ == 0)
        emit isLoadingChanged();
}

void UninstallViewModel::endBusy()
{
    if (--m_busy == 0)
        emit isLoadingChanged();
}

void UninstallViewModel::loadApps()
{
    load();
}

void UninstallViewModel::uninstallSelectedApps()
{
    removeSelected();
}

QCoro::Task<> UninstallViewModel::reloadList()
{
    // The view model or the service may be destroyed while a listing is awaited; the guarded
    // pointers turn that into an early return instead of a use of a dead object.
    QPointer<UninstallViewModel> self(this);
    QPointer<MoleService> service = m_moleService;
    if (!service)
        co_return;
    // With loads numbered 1 and 2, if 2 ends first and is shown, load 1 ends with 1 < 2 and is
    // dropped.
    const quint64 listing = ++m_listingsStarted;
    AppListing found = co_await service->listApps();
    // Two loads may overlap (the tab shown again while one runs); a listing that started before
    // the one already shown knows less about the folder.
    if (!self || listing < self->m_newestShown)
        co_return;
    self->m_newestShown = listing;
    self->setPackagesState(found.packagesUnavailable, found.packageBackend);
    self->setApps(std::move(found.apps));
}

QCoro::Task<> UninstallViewModel::load()
{
    QPointer<UninstallViewModel> self(this);
    beginBusy();
    // A new load clears the last run's summaries, so they stay only until the list is loaded
    // again.
    setErrorMessage(QString());
    setSuccessMessage(QString());
    co_await reloadList();
    if (self)
        self->endBusy();
}

QCoro::Task<> UninstallViewModel::removeSelected()
{
    // One run at a time: the button is disabled meanwhile, and a second run would remove
    // the same bundles again.
    if (m_selectedApps.isEmpty() || m_removing)
        co_return;
    // Guarded pointers, as in reloadList: each await below may outlive this object or the service.
    QPointer<UninstallViewModel> self(this);
    QPointer<MoleService> service = m_moleService;
    m_removing = true;
    beginBusy();
    setErrorMessage(QString());
    setSuccessMessage(QString());

    // The targets are taken once, before any await, so changes to the marks during the run do not
    // change what it removes.
    const AppInfoList targets = selectedTargets();
    int trashed = 0;
    int removed = 0;
    QStringList failures;
    QStringList leftBehind;
    for (const AppInfo &target : targets) {
        // A service destroyed mid-run stops the run; the apps not yet reached are neither removed
        // nor listed as failures.
        if (!service)
            break;
        // An app marked as not removable, for instance after a simulation, is reported with its
        // reason instead of being removed.
        if (!target.removable) {
            failures << target.name + QStringLiteral(" (") + target.notRemovableReason +
                            QLatin1Char(')');
            continue;
        }
        std::optional<QStringList> confirmed;
        PackageRemover::Progress progress;
        if (target.kind == AppKind::Package) {
            // Only what the alert showed may go along; without a simulation, nothing may.
            confirmed = m_packagePlans.alsoRemoves(target.id);
            // The callback holds only a guarded pointer, so progress arriving after the view model
            // is gone is ignored.
            progress = [self](int percentage, const QString &status) {
                if (self)
                    self->setRemovalProgress(percentage, status);
            };
            // Before PackageKit reports anything, the bar is indeterminate and shows the status
            // text for code 0.
            setRemovalProgress(-1, PackageRemover::statusText(0));
        }
        const std::expected<UninstallOutcome, Error> result =
            co_await service->uninstall(target, chosenLeftovers(target), confirmed, progress);
        if (!self)
            co_return;
        // The progress is reset after each app, so the next app, whether a package or not, starts
        // without the previous one's numbers.
        self->setRemovalProgress(-1, QString());
        if (result) {
            // Each success counts once, in trashed when the app went to the Trash, otherwise in
            // removed; leftovers that stayed are gathered for the error message.
            ++(result->appInTrash ? trashed : removed);
            leftBehind += result->leftoverProblems;
            continue;
        }
        log(QStringLiteral("❌ Failed to uninstall ") + target.name + QStringLiteral(": ") +
            result.error().description);
        failures << target.name + QStringLiteral(" (") + result.error().description +
                        QLatin1Char(')');
    }

    // Successes and problems are reported separately, so a run can end with both a success and an
    // error message.
    if (trashed + removed > 0)
        self->setSuccessMessage(successSummary(trashed, removed));
    QStringList problems;
    if (!failures.isEmpty())
        problems << failureSummary(failures);
    if (!leftBehind.isEmpty())
        problems << tr("Left in place: %1").arg(leftBehind.join(QStringLiteral("; ")));
    if (!problems.isEmpty())
        self->setErrorMessage(problems.join(QLatin1Char('\n')));
    // All per-alert choices are dropped once the run ends, so the next alert starts with every
    // leftover checked and no simulation results.
    self->m_declinedLeftovers.clear();
    self->m_packagePlans.clear();
    self->setSelection({});
    // The reload shows the folder as the removals left it; removed apps lose their rows, and the
    // busy state lasts until this listing ends.
    co_await self->reloadList();
    if (!self)
        co_return;
    // m_removing is cleared only after the reload, so another run cannot start on the list as it
    // was before the removals.
    self->m_removing = false;
    self->endBusy();
}

void UninstallViewModel::setPackagesState(const QString &unavailable, const QString &backend)
{
    if (m_packagesUnavailable == unavailable && m_packageBackend == backend)
        return;
    m_packagesUnavailable = unavailable;
    m_packageBackend = backend;
    emit packagesChanged();
}

QString UninstallViewModel::kindsText() const
{
    if (!m_moleService)
        return {};
    const PlatformProfile &profile = m_moleService->profile();
    QStringList kinds;
    if (!profile.bundleRoots.isEmpty())
        //: One of the kinds of app the Uninstall tool lists (macOS .app bundles)
        kinds << tr("app bundles");
    if (!profile.appImageRoots.isEmpty())
        kinds << tr("AppImages");
    if (!profile.userFlatpakDir.isEmpty() || !profile.systemFlatpakDir.isEmpty())
        kinds << tr("Flatpaks");
    if (!profile.snapRoot.isEmpty())
        kinds << tr("snaps");
    if (profile.listsPackages)
        kinds << PackageSource::kindWordPlural(m_packageBackend);
    // With no kinds, value(0) gives an empty string; with one, that kind alone.
    if (kinds.size() < 2)
        return kinds.value(0);
    // Several kinds are joined like names: "AppImages, Flatpaks and snaps".
    return tr("%1 and %2")
        .arg(kinds.first(kinds.size() - 1).join(QStringLiteral(", ")), kinds.last());
}

QStringList UninstallViewModel::confirmationAlsoRemoves() const
{
    return m_packagePlans.alsoRemoves(selectedTargets());
}

QString UninstallViewModel::confirmationAlsoRemovesMessage() const
{
    return m_packagePlans.alsoRemovesMessage(selectedTargets());
}

QString UninstallViewModel::simulationError() const
{
    return m_packagePlans.errors(selectedTargets());
}

void UninstallViewModel::setRemovalProgress(int percentage, const QString &status)
{
    if (m_removalProgress == percentage && m_removalStatus == status)
        return;
    m_removalProgress = percentage;
    m_removalStatus = status;
    emit removalProgressChanged();
}

void UninstallViewModel::markRemovesSystem(const QUuid &id)
{
    // Every listed app with that id is marked as not removable with the reason shown on its row;
    // refilter then rebuilds the rows so the row shows it.
    for (AppInfo &app : m_apps) {
        if (app.id == id) {
            app.removable = false;
            app.notRemovableReason = PackageSource::removesSystemReason();
        }
    }
    refilter();
}

QCoro::Task<> UninstallViewModel::simulateSelected()
{
    // The simulations use the current service and selection; the returned task is what
    // setShowingConfirmation starts without awaiting it.
    return m_packagePlans.simulate(m_moleService, selectedTargets());
}

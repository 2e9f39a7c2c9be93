// The Uninstall tab's state and actions: listing, search, selection and removal runs.
#include "uninstallviewmodel.h"

#include "diagnostics.h"

#include <QLocale>

using Diagnostics::log;

namespace {

// "2 apps uninstalled successfully", "1 app uninstalled successfully"
QString successSummary(int removed)
{
    // Only a count of exactly 1 takes the singular noun; removeSelected calls this only when at
    // least one removal succeeded.
    const QString noun = removed == 1 ? QStringLiteral("app") : QStringLiteral("apps");
    return QString::number(removed) + QLatin1Char(' ') + noun +
           QStringLiteral(" uninstalled successfully");
}

// Each entry already arrives as "name (description)" from removeSelected, so two failures read
// "Failed to uninstall: A (x), B (y)".
QString failureSummary(const QStringList &failures)
{
    return QStringLiteral("Failed to uninstall: ") + failures.join(QStringLiteral(", "));
}

} // namespace

UninstallViewModel::UninstallViewModel(QObject *parent) : QObject(parent) {}

void UninstallViewModel::setMoleService(MoleService *service)
{
    if (m_moleService == service)
        return;
    m_moleService = service;
    emit moleServiceChanged();
}

// QString::remove drops every occurrence of the folder plus a slash, not only a leading one; then
// one trailing bundle suffix is chopped. For example, with a folder "/Applications" and a suffix
// ".app", "/Applications/Safari.app" becomes "Safari".
QString UninstallViewModel::displayPath(const QString &path, const PlatformProfile &profile)
{
    QString shown = path;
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
    return locale.toLower(name).contains(locale.toLower(searchText), Qt::CaseInsensitive);
}

// Keeps the order of m_apps and leaves out any app whose name equals ownName, whatever the search
// text.
AppInfoList UninstallViewModel::filteredApps() const
{
    AppInfoList shown;
    for (const AppInfo &app : m_apps) {
        if (app.name != ownName && nameMatches(app.name, m_searchText))
            shown.append(app);
    }
    return shown;
}

// Without a service the display paths use a default-constructed PlatformProfile. The selection is
// passed along so the model can mark the rebuilt rows.
void UninstallViewModel::refilter()
{
    const PlatformProfile profile = m_moleService ? m_moleService->profile() : PlatformProfile();
    QList<AppListModel::Row> rows;
    for (const AppInfo &app : filteredApps())
        rows.append({app, displayPath(app.path, profile)});
    m_filteredModel.setRows(std::move(rows), m_selectedApps);
}

// The rows are rebuilt before the signal, so a listener that reacts to the change already sees the
// filtered rows.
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

// With one mark, the name is looked up in m_apps, and an id that no listed app carries gives an
// empty message. With several marks, only the count is named.
QString UninstallViewModel::confirmationMessage() const
{
    if (m_selectedApps.isEmpty())
        return {};
    if (m_selectedApps.size() == 1) {
        for (const AppInfo &app : m_apps) {
            if (m_selectedApps.contains(app.id))
                return QStringLiteral("Are you sure you want to completely uninstall ") + app.name +
                       QStringLiteral("? This will remove the app and all its associated files.");
        }
        return {};
    }
    return QStringLiteral("Are you sure you want to completely uninstall ") +
           QString::number(m_selectedApps.size()) +
           QStringLiteral(" apps? This will remove the apps and all their associated files.");
}

// Works on a copy so setSelection can compare it with the old set and emit only on a real change.
// QSet::remove returns false for an id that was not marked, and that id is then inserted.
void UninstallViewModel::toggleSelection(const AppInfo &app)
{
    QSet<QUuid> selection = m_selectedApps;
    if (!selection.remove(app.id))
        selection.insert(app.id);
    setSelection(std::move(selection));
}

// QML passes the id as text. A string that matches no listed app's id changes nothing.
void UninstallViewModel::toggleSelection(const QString &appId)
{
    const QUuid id(appId);
    for (const AppInfo &app : m_apps) {
        if (app.id == id) {
            toggleSelection(app);
            return;
        }
    }
}

// The model's marks are updated before selectionChanged, so the rows and the button count agree
// when listeners react.
void UninstallViewModel::setSelection(QSet<QUuid> selection)
{
    if (m_selectedApps == selection)
        return;
    m_selectedApps = std::move(selection);
    m_filteredModel.setSelection(m_selectedApps);
    emit selectionChanged();
}

void UninstallViewModel::setApps(AppInfoList apps)
{
    // A new listing gives every bundle a new identifier. The marks follow the bundles (their
    // paths), and a bundle that is gone takes its mark with it: the button counts only rows
    // that a removal run would still find.
    QSet<QString> markedPaths;
    for (const AppInfo &app : m_apps) {
        if (m_selectedApps.contains(app.id))
            markedPaths.insert(app.path);
    }
    QSet<QUuid> selection;
    for (const AppInfo &app : apps) {
        if (markedPaths.contains(app.path))
            selection.insert(app.id);
    }
    // Both signals are emitted even when the carried-over selection equals the old one.
    m_apps = std::move(apps);
    m_selectedApps = std::move(selection);
    refilter();
    emit appsChanged();
    emit selectionChanged();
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

// m_busy counts overlapping loads and removal runs. isLoadingChanged fires only on the step from 0
// to 1 and from 1 back to 0, so a load that ends during a removal run leaves the tab busy.
void UninstallViewModel::beginBusy()
{
    if (m_busy++ == 0)
        emit isLoadingChanged();
}

void UninstallViewModel::endBusy()
{
    if (--m_busy == 0)
        emit isLoadingChanged();
}

// The returned task is dropped: the work goes on after this returns, resumed by the service's
// replies.
void UninstallViewModel::loadApps()
{
    load();
}

void UninstallViewModel::uninstallSelectedApps()
{
    removeSelected();
}

// QPointers let a view model or service destroyed during the await be noticed rather than used.
// For example, listings 1 and 2 start and 2 answers first, setting m_newestShown to 2; listing 1's
// later answer (1 < 2) is then dropped.
QCoro::Task<> UninstallViewModel::reloadList()
{
    QPointer<UninstallViewModel> self(this);
    QPointer<MoleService> service = m_moleService;
    if (!service)
        co_return;
    const quint64 listing = ++m_listingsStarted;
    AppInfoList apps = co_await service->listInstalledApps();
    // Two loads may overlap (the tab shown again while one runs); a listing that started before
    // the one already shown knows less about the folder.
    if (!self || listing < self->m_newestShown)
        co_return;
    self->m_newestShown = listing;
    self->setApps(std::move(apps));
}

QCoro::Task<> UninstallViewModel::load()
{
    QPointer<UninstallViewModel> self(this);
    beginBusy();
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
    QPointer<UninstallViewModel> self(this);
    QPointer<MoleService> service = m_moleService;
    m_removing = true;
    beginBusy();
    setErrorMessage(QString());
    setSuccessMessage(QString());

    // Rows hidden by the search are removed too: the user marked them.
    AppInfoList targets;
    // The targets are copied before any await, because an overlapping reload may replace m_apps
    // while uninstallApp runs.
    for (const AppInfo &app : m_apps) {
        if (m_selectedApps.contains(app.id))
            targets.append(app);
    }

    int removed = 0;
    QStringList failures;
    // Once the service is gone, the remaining targets are skipped and counted neither as removed
    // nor as failed.
    for (const AppInfo &target : targets) {
        if (!service)
            break;
        const std::expected<void, Error> result = co_await service->uninstallApp(target.name);
        if (!self)
            co_return;
        if (result) {
            ++removed;
            continue;
        }
        log(QStringLiteral("❌ Failed to uninstall ") + target.name + QStringLiteral(": ") +
            result.error().description);
        failures << target.name + QStringLiteral(" (") + result.error().description +
                        QLatin1Char(')');
    }

    // A run that partly succeeds shows both the success and the failure message.
    if (removed > 0)
        self->setSuccessMessage(successSummary(removed));
    if (!failures.isEmpty())
        self->setErrorMessage(failureSummary(failures));
    // The selection is cleared before the reload, so setApps carries no marks forward, not even
    // for bundles whose removal failed.
    self->setSelection({});
    co_await self->reloadList();
    if (!self)
        co_return;
    // m_removing is reset only after the reload, so a second run cannot start before the list
    // shows what remains.
    self->m_removing = false;
    self->endBusy();
}

// The Uninstall tab's state and actions: load, search, select, confirm, remove one by one.
#pragma once

#include "appinfo.h"
#include "applistmodel.h"
#include "moleservice.h"
#include "packageconfirmation.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QUuid>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <qcoro/qcorotask.h>

class UninstallViewModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // Handed in by the root view; the screen never creates a service of its own.
    Q_PROPERTY(
        MoleService *moleService READ moleService WRITE setMoleService NOTIFY moleServiceChanged)
    // The rows to show: the loaded list without the application's own entry, narrowed by the
    // search text.
    Q_PROPERTY(AppListModel *filteredApps READ filteredAppsModel CONSTANT)
    // How many applications the last load found (the empty state depends on this, not on the
    // rows a search leaves).
    Q_PROPERTY(int appCount READ appCount NOTIFY appsChanged)
    Q_PROPERTY(int selectedCount READ selectedCount NOTIFY selectionChanged)
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY isLoadingChanged)
    // Summaries of the last removal run; empty when there is none.
    Q_PROPERTY(QString errorMessage READ errorMessage NOTIFY errorMessageChanged)
    Q_PROPERTY(QString successMessage READ successMessage NOTIFY successMessageChanged)
    Q_PROPERTY(QString searchText READ searchText WRITE setSearchText NOTIFY searchTextChanged)
    Q_PROPERTY(bool showingConfirmation READ showingConfirmation WRITE setShowingConfirmation NOTIFY
                   showingConfirmationChanged)
    Q_PROPERTY(bool showingPermissionsSheet READ showingPermissionsSheet WRITE
                   setShowingPermissionsSheet NOTIFY showingPermissionsSheetChanged)
    // The alert's message for the current selection; empty when it has none.
    Q_PROPERTY(QString confirmationMessage READ confirmationMessage NOTIFY confirmationChanged)
    // The chosen apps as the alert lists them, each with its leftovers and their check boxes:
    // [{name, size, location, icon, path, leftovers: [{path, shownPath, size, chosen}]}].
    Q_PROPERTY(QVariantList confirmationApps READ confirmationApps NOTIFY confirmationChanged)
    // "1.4 GB in all": the apps and the chosen leftovers together.
    Q_PROPERTY(QString confirmationTotal READ confirmationTotal NOTIFY confirmationChanged)
    // Where the listing looked, for the empty list: "Looked in ~/Applications, Flatpak and Snap."
    Q_PROPERTY(QString placesLookedIn READ placesLookedIn NOTIFY moleServiceChanged)
    // The settings pane the Full Disk Access guide opens; empty where the platform has none.
    Q_PROPERTY(QString settingsLink READ settingsLink NOTIFY moleServiceChanged)
    // The one line saying why packaged apps cannot be listed on this system (no PackageKit on the
    // system bus...); empty when they could be.
    Q_PROPERTY(QString packagesUnavailable READ packagesUnavailable NOTIFY packagesChanged)
    // Every kind of app the tool looks at, for the header and the empty list: "AppImages,
    // Flatpaks, snaps and Debian packages".
    Q_PROPERTY(QString kindsText READ kindsText NOTIFY packagesChanged)
    // While the alert is up, a simulated removal of each chosen package says what goes along:
    // the packages' names (the chosen ones left out; empty when none), a sentence per app
    // ("Removing LibreOffice Writer also removes: libreoffice-core, libreoffice-common"), and
    // why a removal would be refused ("Removing it would remove parts of the system"); empty
    // when nothing stands in the way. The alert's Uninstall waits while isSimulating.
    Q_PROPERTY(
        QStringList confirmationAlsoRemoves READ confirmationAlsoRemoves NOTIFY confirmationChanged)
    Q_PROPERTY(QString confirmationAlsoRemovesMessage READ confirmationAlsoRemovesMessage NOTIFY
                   confirmationChanged)
    Q_PROPERTY(bool isSimulating READ isSimulating NOTIFY isSimulatingChanged)
    Q_PROPERTY(QString simulationError READ simulationError NOTIFY confirmationChanged)
    // A package removal's progress as PackageKit reports it: 0-100, -1 while it cannot tell or no
    // removal runs; and what it is doing ("Waiting for authorisation"), empty when nothing runs.
    Q_PROPERTY(int removalProgress READ removalProgress NOTIFY removalProgressChanged)
    Q_PROPERTY(QString removalStatus READ removalStatus NOTIFY removalProgressChanged)

public:
    explicit UninstallViewModel(QObject *parent = nullptr);

    MoleService *moleService() const { return m_moleService; }
    void setMoleService(MoleService *service);

    const AppInfoList &apps() const { return m_apps; }
    AppInfoList filteredApps() const;
    const QSet<QUuid> &selectedApps() const { return m_selectedApps; }
    AppListModel *filteredAppsModel() { return &m_filteredModel; }
    int appCount() const { return int(m_apps.size()); }
    int selectedCount() const { return int(m_selectedApps.size()); }
    bool isLoading() const { return m_busy > 0; }
    QString errorMessage() const { return m_errorMessage; }
    QString successMessage() const { return m_successMessage; }
    QString searchText() const { return m_searchText; }
    void setSearchText(const QString &text);
    bool showingConfirmation() const { return m_showingConfirmation; }
    void setShowingConfirmation(bool showing);
    bool showingPermissionsSheet() const { return m_showingPermissionsSheet; }
    void setShowingPermissionsSheet(bool showing);
    QString confirmationMessage() const;
    QVariantList confirmationApps() const;
    QString confirmationTotal() const;
    QString placesLookedIn() const;
    QString settingsLink() const;
    QString packagesUnavailable() const { return m_packagesUnavailable; }
    QString kindsText() const;
    QStringList confirmationAlsoRemoves() const;
    QString confirmationAlsoRemovesMessage() const;
    bool isSimulating() const { return m_packagePlans.isSimulating(); }
    QString simulationError() const;
    int removalProgress() const { return m_removalProgress; }
    QString removalStatus() const { return m_removalStatus; }
    // The simulations of the chosen packages, to be awaited (the alert starts them).
    QCoro::Task<> simulateSelected();
    // The leftovers of app that go with it: all it was listed with, but those unchecked.
    QStringList chosenLeftovers(const AppInfo &app) const;
    // A leftover's check box in the alert.
    Q_INVOKABLE void setLeftoverChosen(const QString &path, bool chosen);

    // The buttons' actions: each starts its work and returns at once.
    Q_INVOKABLE void loadApps();
    Q_INVOKABLE void uninstallSelectedApps();
    // A row's click: marks or unmarks it.
    Q_INVOKABLE void toggleSelection(const QString &appId);
    void toggleSelection(const AppInfo &app);

    // The same work, to be awaited.
    QCoro::Task<> load();
    QCoro::Task<> removeSelected();

    // The path a row shows: the applications folder and the bundle suffix left out
    // ("Utilities/Terminal" for /Applications/Utilities/Terminal.app).
    static QString displayPath(const QString &path, const PlatformProfile &profile);
    // Case-insensitive substring match under the user's locale; an empty search matches all.
    static bool nameMatches(const QString &name, const QString &searchText);

    // The application's own bundle, never offered for removal.
    static inline const QString ownName = QStringLiteral("Quenvale");

signals:
    void moleServiceChanged();
    void appsChanged();
    void selectionChanged();
    void isLoadingChanged();
    void errorMessageChanged();
    void successMessageChanged();
    void searchTextChanged();
    void showingConfirmationChanged();
    void showingPermissionsSheetChanged();
    void confirmationChanged();
    void packagesChanged();
    void isSimulatingChanged();
    void removalProgressChanged();

private:
    AppInfoList selectedTargets() const;
    QCoro::Task<> reloadList();
    void setApps(AppInfoList apps);
    void setSelection(QSet<QUuid> selection);
    void setErrorMessage(const QString &message);
    void setSuccessMessage(const QString &message);
    void beginBusy();
    void endBusy();
    void refilter();
    void setPackagesState(const QString &unavailable, const QString &backend);
    void setRemovalProgress(int percentage, const QString &status);
    void markRemovesSystem(const QUuid &id);

    QPointer<MoleService> m_moleService;
    AppInfoList m_apps;
    QSet<QUuid> m_selectedApps;
    AppListModel m_filteredModel;
    // Loads and removal runs under way; the screen is busy while any is.
    int m_busy = 0;
    bool m_removing = false;
    // Listings are numbered as they start; one that ends after a newer one was shown is stale.
    quint64 m_listingsStarted = 0;
    quint64 m_newestShown = 0;
    QString m_errorMessage;
    QString m_successMessage;
    QString m_searchText;
    // Leftovers the person unchecked in the alert; all others go with their app.
    QSet<QString> m_declinedLeftovers;
    bool m_showingConfirmation = false;
    bool m_showingPermissionsSheet = false;
    QString m_packagesUnavailable;
    QString m_packageBackend;
    // The simulated removals of this alert's packages.
    PackageConfirmation m_packagePlans;
    int m_removalProgress = -1;
    QString m_removalStatus;
};

// The cleaning service behind both tools: finds and runs the cleaner, publishes its live status.
#pragma once

#include "appinfo.h"
#include "appinventory.h"
#include "cleanresult.h"
#include "commandrunner.h"
#include "error.h"
#include "platformprofile.h"
#include "uninstaller.h"

#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QtQml/qqmlregistration.h>
#include <expected>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>

class MoleService : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("MoleService is created by the root view")
    Q_PROPERTY(bool isInstalled READ isInstalled NOTIFY isInstalledChanged)
    Q_PROPERTY(bool isChecking READ isChecking NOTIFY isCheckingChanged)
    Q_PROPERTY(bool hasFullDiskAccess READ hasFullDiskAccess NOTIFY hasFullDiskAccessChanged)
    Q_PROPERTY(QString currentCleaningStatus READ currentCleaningStatus NOTIFY
                   currentCleaningStatusChanged)

public:
    explicit MoleService(QObject *parent = nullptr);
    explicit MoleService(PlatformProfile profile, QObject *parent = nullptr);

    bool isInstalled() const { return m_isInstalled; }
    bool isChecking() const { return m_isChecking; }
    bool hasFullDiskAccess() const { return m_hasFullDiskAccess; }
    QString currentCleaningStatus() const { return m_currentCleaningStatus; }
    // True once the checks started at creation have both finished.
    bool initialChecksDone() const { return m_initialChecksDone; }

    QCoro::Task<> checkFullDiskAccess();
    QCoro::Task<> checkInstallation();
    // A preview: lists what a clean would remove and keeps that list as the plan of the next
    // clean.
    QCoro::Task<std::expected<CleanResult, Error>> cleanDryRun();
    // Cleans what the last preview listed, in the chosen categories; previews first when there
    // is no preview yet. Nothing that appeared since the preview is touched.
    QCoro::Task<std::expected<CleanResult, Error>> clean();
    // Cleans exactly the given plan's items that still pass the cleaner's checks.
    QCoro::Task<std::expected<CleanResult, Error>> cleanPlan(CleanPlan plan);
    QCoro::Task<std::expected<CommandOutput, Error>> runCommandWithProgress(QStringList arguments);
    void updateCleaningStatus(const QString &line);
    static CleanResult parseCleanOutput(QByteArrayView output);
    // Stops the run under way, and everything it started; the run then reports what it did
    // until that moment.
    void cancel();
    // Ends the run under way at once, everything it started with it, without waiting for the
    // removal it is in: for a person who asked to stop twice.
    void stopNow();

    // The choice of categories a clean takes, kept in the settings. Everything but the Trash
    // until told otherwise: the Trash holds what people still want back.
    bool isCategorySelected(const QString &id) const;
    void setCategorySelected(const QString &id, bool selected);
    // The plan of the last preview, until a clean uses it up.
    const std::optional<CleanPlan> &lastPreview() const { return m_lastPreview; }

    // The bundled cleaner script; when it is missing the installation is broken and the
    // application stops (see Fatal), so this gives nothing only where a handler let it go on.
    std::optional<QString> cleanScriptPath() const;
    static double parseSizeToGB(const QString &size);

    const PlatformProfile &profile() const { return m_profile; }

    // The applications folder's bundles with their sizes, sorted by name; measured on a pool
    // thread while the caller waits. Never fails: an unreadable folder gives an empty list.
    QCoro::Task<AppInfoList> listInstalledApps();
    // The same listing with what PackageKit said (why packaged apps could not be listed).
    QCoro::Task<AppListing> listApps();
    // One bundle's size as text ("345 KB", "Unknown"). Blocking: not for the main thread.
    QString appSize(const QString &path) const;
    // Uninstalls the listed app of that name with all its leftovers (see uninstall()).
    QCoro::Task<std::expected<void, Error>> uninstallApp(QString appName);
    // Uninstalls a listed app: the app to the Trash (or through its own tool), then the chosen
    // leftovers to the Trash.
    // A package goes through PackageKit: confirmedPackages are those the person agreed would go
    // along (see PackageRemover), progress hears PackageKit's.
    QCoro::Task<std::expected<UninstallOutcome, Error>>
    uninstall(AppInfo app, QStringList leftovers,
              std::optional<QStringList> confirmedPackages = std::nullopt,
              PackageRemover::Progress progress = {});
    // What removing a packaged app would remove along with it (a simulation; nothing changes).
    QCoro::Task<std::expected<PackageRemovalPlan, Error>> simulatePackageRemoval(AppInfo app);
    QCoro::Task<std::expected<void, Error>> uninstallWithAdminPrivileges(QString appPath);

signals:
    void isInstalledChanged();
    void isCheckingChanged();
    void hasFullDiskAccessChanged();
    void currentCleaningStatusChanged();
    void initialChecksFinished();

private:
    QCoro::Task<> runInitialChecks();
    void probeFullDiskAccess();
    void setInstalled(bool value);
    void setChecking(bool value);
    void setFullDiskAccess(bool value);
    void setCurrentCleaningStatus(const QString &value);

    static QStringList keepArguments(const QTemporaryDir &work);
    QCoro::Task<std::expected<CleanResult, Error>>
    runAndRead(QStringList arguments, QString reportFile, QString completedLine);

    PlatformProfile m_profile;
    std::shared_ptr<CommandRunner::Control> m_control;
    std::optional<CleanPlan> m_lastPreview;
    bool m_runIsPreview = false;

    bool m_isInstalled = false;
    bool m_isChecking = false;
    bool m_hasFullDiskAccess = false;
    QString m_currentCleaningStatus;
    bool m_initialChecksDone = false;
};

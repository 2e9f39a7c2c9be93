// The cleaning service behind both tools: finds and runs the cleaner, publishes its live status.
#pragma once

#include "appinfo.h"
#include "cleanresult.h"
#include "error.h"
#include "platformprofile.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>
#include <expected>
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
    QCoro::Task<std::expected<CleanResult, Error>> cleanDryRun();
    QCoro::Task<std::expected<CleanResult, Error>> clean();
    QCoro::Task<std::expected<QString, Error>> runCommandWithProgress(QStringList arguments);
    void updateCleaningStatus(const QString &line);
    static CleanResult parseCleanOutput(const QString &output);

    // The bundled cleaner script; when it is missing the installation is broken and the
    // application stops (see Fatal), so this gives nothing only where a handler let it go on.
    std::optional<QString> cleanScriptPath() const;
    static double parseSizeToGB(const QString &size);

    const PlatformProfile &profile() const { return m_profile; }

    // The applications folder's bundles with their sizes, sorted by name; measured on a pool
    // thread while the caller waits. Never fails: an unreadable folder gives an empty list.
    QCoro::Task<AppInfoList> listInstalledApps();
    // One bundle's size as text ("345 KB", "Unknown"). Blocking: not for the main thread.
    QString appSize(const QString &path) const;
    // Removes the named bundle, asking for administrator rights when plain deletion is refused.
    QCoro::Task<std::expected<void, Error>> uninstallApp(QString appName);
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

    PlatformProfile m_profile;
    bool m_isInstalled = false;
    bool m_isChecking = false;
    bool m_hasFullDiskAccess = false;
    QString m_currentCleaningStatus;
    bool m_initialChecksDone = false;
};

// The cleaning service: installation and permission checks, cleaner runs, the inventory and
// removals.
#include "moleservice.h"

#include "appinventory.h"
#include "cleanchoices.h"
#include "cleaningstatus.h"
#include "cleanoutputparser.h"
#include "commandrunner.h"
#include "diagnostics.h"
#include "fatal.h"
#include "moleerror.h"
#include "uninstaller.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QPointer>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QtConcurrent/QtConcurrentRun>
#include <dirent.h>
#include <qcoro/qcorofuture.h>
#include <sys/stat.h>

using Diagnostics::log;

namespace {

QString scriptMissingMessage()
{
    return MoleService::tr("clean.sh not found in app bundle. Please reinstall the app.");
}

// ["--dry-run"], ["a", "b"], [] - the way the arguments read in the diagnostic line.
QString bracketForm(const QStringList &arguments)
{
    QStringList quoted;
    for (QString argument : arguments)
        quoted << QLatin1Char('"') +
                      argument.replace(QLatin1Char('\\'), QLatin1String("\\\\"))
                          .replace(QLatin1Char('"'), QLatin1String("\\\"")) +
                      QLatin1Char('"');
    return QLatin1Char('[') + quoted.join(QLatin1String(", ")) + QLatin1Char(']');
}

std::unexpected<Error> scriptMissing()
{
    return std::unexpected(Error{QStringLiteral("Fatal"), 0, scriptMissingMessage()});
}

// There is something at path, and it is not a regular file.
bool isOtherThanAFile(const QString &path)
{
    struct stat status {};
    return ::lstat(QFile::encodeName(path).constData(), &status) == 0 && !S_ISREG(status.st_mode);
}

std::unexpected<Error> workFolderMissing()
{
    return std::unexpected<Error>(MoleError::commandFailed(
        MoleService::tr("Could not prepare a working folder for the cleaner.")));
}

} // namespace

MoleService::MoleService(QObject *parent) : MoleService(PlatformProfile::current(), parent) {}

MoleService::MoleService(PlatformProfile profile, QObject *parent)
    : QObject(parent), m_profile(std::move(profile))
{
    // Under way from the start, so the window shows "Initializing..." from its first frame. The
    // checks themselves start from the event loop: a probe that answers at once must not finish
    // them inside this constructor, before the creator has had a look.
    setChecking(true);
    QMetaObject::invokeMethod(
        this, [this] { runInitialChecks(); }, Qt::QueuedConnection);
}

QCoro::Task<> MoleService::runInitialChecks()
{
    QPointer<MoleService> self(this);
    co_await checkInstallation();
    if (!self)
        co_return;
    co_await checkFullDiskAccess();
    if (!self)
        co_return;
    m_initialChecksDone = true;
    emit initialChecksFinished();
}

namespace {

// clean.sh runs the quenvale-cleaner beside it, as the bundle and the installed layout have it. A
// program run from the build tree uses the source tree's script, and finds the cleaner with the
// other programs it was built with; the script takes it from QUENVALE_CLEANER, which a caller may
// have set already.
void useBuiltCleanerUnlessBeside(const QString &script)
{
    if (QFileInfo::exists(QFileInfo(script).absolutePath() + QStringLiteral("/quenvale-cleaner")) ||
        !qEnvironmentVariableIsEmpty("QUENVALE_CLEANER"))
        return;
    const QString built =
        QCoreApplication::applicationDirPath() + QStringLiteral("/quenvale-cleaner");
    if (QFileInfo(built).isExecutable())
        qputenv("QUENVALE_CLEANER", QFile::encodeName(built));
}

} // namespace

std::optional<QString> MoleService::cleanScriptPath() const
{
    const QString resources = m_profile.resourcesDir;
    const QStringList candidates = {resources + QStringLiteral("/clean.sh"),
                                    resources + QStringLiteral("/mole/bin/clean.sh")};
    if (!resources.isEmpty()) {
        for (const QString &candidate : candidates) {
            if (QFileInfo::exists(candidate)) {
                log(QStringLiteral("✅ Found clean.sh at: ") + candidate);
                useBuiltCleanerUnlessBeside(candidate);
                return candidate;
            }
        }
    }
    log(QStringLiteral("❌ ERROR: clean.sh not found in app bundle!"));
    log(QStringLiteral("   Expected at: ") + candidates.first());
    // The lines that led here come before the handler's message, which may end the process.
    Diagnostics::flush();
    Fatal::stop(scriptMissingMessage());
    return std::nullopt;
}

QCoro::Task<> MoleService::checkInstallation()
{
    QPointer<MoleService> self(this);
    setChecking(true);
    const std::optional<QString> script = cleanScriptPath();
    bool installed = false;
    if (script) {
        // Finding the script has just looked at this file on this thread; asking whether it can
        // run costs no more than that did.
        const QFileInfo info(*script);
        installed = info.isFile() && info.isExecutable();
    }
    if (!installed) {
        // The script is there but cannot run: a separately installed cleaner still counts.
        const QStringList arguments{QStringLiteral("mo")};
        const std::optional<int> status =
            co_await CommandRunner::exitStatusOf(m_profile.whichTool, arguments);
        if (!self)
            co_return;
        installed = status == 0;
    }
    setInstalled(installed);
    setChecking(false);
}

QCoro::Task<> MoleService::checkFullDiskAccess()
{
    probeFullDiskAccess();
    co_return;
}

void MoleService::probeFullDiskAccess()
{
    bool granted = true;
    if (!m_profile.fullDiskAccessProbe.isEmpty()) {
        // Opening the folder is what the permission guards; existence alone says nothing.
        DIR *dir = ::opendir(QFile::encodeName(m_profile.fullDiskAccessProbe).constData());
        granted = dir != nullptr && ::readdir(dir) != nullptr;
        if (dir)
            ::closedir(dir);
    }
    setFullDiskAccess(granted);
    log(granted ? QStringLiteral("✅ Full Disk Access granted")
                : QStringLiteral("⚠️ Full Disk Access NOT granted"));
}

QCoro::Task<std::expected<CleanResult, Error>> MoleService::cleanDryRun()
{
    log(QStringLiteral("🔍 cleanDryRun() called"));
    const std::optional<QString> script = cleanScriptPath();
    if (!script)
        co_return scriptMissing();
    log(QStringLiteral("📂 Clean script path: ") + *script);
    log(QStringLiteral("🚀 Executing: ") + *script + QStringLiteral(" --dry-run"));
    QPointer<MoleService> self(this);
    const QTemporaryDir work;
    if (!work.isValid())
        co_return workFolderMissing();
    const QString report = work.filePath(QStringLiteral("report"));
    const QStringList arguments =
        QStringList{QStringLiteral("--dry-run"), QStringLiteral("--report"), report} +
        keepArguments(work);
    const QString completed = QStringLiteral("✅ Command completed, output length: ");
    std::expected<CleanResult, Error> result = co_await runAndRead(arguments, report, completed);
    if (!result || !self)
        co_return result;
    result->plan.select(
        [](const CleanPlan::Category &category) { return CleanChoices::isSelected(category.id); });
    log(QStringLiteral("📊 Parsed result: ") + result->spaceSaved + QStringLiteral(", ") +
        QString::number(result->itemsCleaned) + QStringLiteral(" items"));
    // A stopped preview saw only part of the folders: it is no plan for a clean.
    if (result->cancelled)
        m_lastPreview.reset();
    else
        m_lastPreview = result->plan;
    co_return result;
}

QCoro::Task<std::expected<CleanResult, Error>> MoleService::clean()
{
    log(QStringLiteral("🧹 clean() called"));
    QPointer<MoleService> self(this);
    if (!m_lastPreview) {
        // Nothing is removed that a preview did not list first.
        const std::expected<CleanResult, Error> preview = co_await cleanDryRun();
        if (!preview)
            co_return preview;
        if (!self)
            co_return std::unexpected(workFolderMissing());
        if (preview->cancelled)
            co_return preview;
    }
    CleanPlan chosen = m_lastPreview->narrowed(
        [](const CleanPlan::Category &category) { return CleanChoices::isSelected(category.id); });
    co_return co_await cleanPlan(std::move(chosen));
}

QCoro::Task<std::expected<CleanResult, Error>> MoleService::cleanPlan(CleanPlan plan)
{
    const std::optional<QString> script = cleanScriptPath();
    if (!script)
        co_return scriptMissing();
    log(QStringLiteral("🚀 Executing: ") + *script);
    QPointer<MoleService> self(this);
    const QTemporaryDir work;
    if (!work.isValid())
        co_return workFolderMissing();
    const QString planFile = work.filePath(QStringLiteral("plan"));
    const QString report = work.filePath(QStringLiteral("report"));
    if (!plan.write(planFile))
        co_return workFolderMissing();
    // The plan is on disk; the copy in memory is not needed while the cleaner works.
    plan = CleanPlan();
    // The plan is spent either way: what was removed is gone, and what was not must be seen in
    // a new preview before it goes.
    m_lastPreview.reset();
    const QStringList arguments =
        QStringList{QStringLiteral("--plan"), planFile, QStringLiteral("--report"), report} +
        keepArguments(work);
    const QString completed = QStringLiteral("✅ Clean completed, output length: ");
    co_return co_await runAndRead(arguments, report, completed);
}

QCoro::Task<std::expected<CleanResult, Error>>
MoleService::runAndRead(QStringList arguments, QString reportFile, QString completedLine)
{
    QPointer<MoleService> self(this);
    std::expected<CommandOutput, Error> output = co_await runCommandWithProgress(arguments);
    if (!output)
        co_return std::unexpected(output.error());
    log(completedLine + QString::number(CleanOutputParser::textLength(output->text)) +
        QStringLiteral(" chars"));
    const bool cancelled = self && m_control && m_control->cancelled;
    // A large run's output takes a while to read; the window keeps drawing meanwhile.
    QFuture<std::expected<CleanResult, Error>> reading =
        QtConcurrent::run([text = std::move(output->text),
                           reportFile]() mutable -> std::expected<CleanResult, Error> {
            CleanResult result = CleanOutputParser::parse(text);
            // The text is read; the report is next, and the two need not be in memory together.
            text = QByteArray();
            std::expected<CleanPlan, QString> plan = CleanPlan::read(reportFile);
            if (plan) {
                result.plan = std::move(*plan);
                result.plan.sortForDisplay();
            } else if (isOtherThanAFile(reportFile)) {
                // Something put a link, a FIFO or a folder in the report's place: what the run
                // did cannot be told from it.
                log(QStringLiteral("❌ ") + plan.error());
                return std::unexpected<Error>(MoleError::commandFailed(
                    MoleService::tr("The cleaner's report %1 is not a regular file; what the run "
                                    "did cannot be read from it.")
                        .arg(reportFile)));
            } else {
                // A cleaner that keeps no report still gives its summary.
                log(QStringLiteral("⚠️ No report from the cleaner: ") + plan.error());
            }
            return result;
        });
    std::expected<CleanResult, Error> read = co_await reading;
    if (!read)
        co_return read;
    CleanResult result = std::move(*read);
    result.cancelled = cancelled;
    co_return result;
}

QCoro::Task<std::expected<CommandOutput, Error>>
MoleService::runCommandWithProgress(QStringList arguments)
{
    const std::optional<QString> script = cleanScriptPath();
    if (!script)
        co_return scriptMissing();
    log(QStringLiteral("🔧 runCommandWithProgress called with args: ") + bracketForm(arguments));
    log(QStringLiteral("📍 Using executable at: ") + *script);

    QPointer<MoleService> self(this);
    // Named, not written inline: GCC 12 destroys temporaries of a co_await expression twice.
    const CommandRunner::LineHandler onLine = [self](const QString &line) {
        if (self)
            self->updateCleaningStatus(line);
    };
    m_runIsPreview = arguments.contains(QStringLiteral("--dry-run"));
    m_control = std::make_shared<CommandRunner::Control>();
    const std::shared_ptr<CommandRunner::Control> control = m_control;
    std::expected<CommandOutput, Error> output =
        co_await CommandRunner::run(*script, arguments, onLine, control);
    if (output && self)
        self->setCurrentCleaningStatus(QString());
    co_return output;
}

void MoleService::cancel()
{
    if (m_control && !m_control->cancelled) {
        log(QStringLiteral("⏹️ Stopping the cleaner"));
        m_control->cancel();
    }
}

void MoleService::stopNow()
{
    if (m_control) {
        log(QStringLiteral("⏹️ Ending the cleaner at once"));
        m_control->kill();
    }
}

bool MoleService::isCategorySelected(const QString &id) const
{
    return CleanChoices::isSelected(id);
}

void MoleService::setCategorySelected(const QString &id, bool selected)
{
    CleanChoices::setSelected(id, selected);
    if (m_lastPreview)
        m_lastPreview->select([](const CleanPlan::Category &category) {
            return CleanChoices::isSelected(category.id);
        });
}

// The keep-list goes to the cleaner with every run, preview or clean, when it has anything:
// absolute paths, each followed by a NUL (the last one too), which is all the cleaner accepts.
// A path holding a NUL names no file and would come apart into two, so it stays out. A list
// that cannot be written is named all the same: the cleaner, unable to read it, refuses to run
// rather than run without it.
QStringList MoleService::keepArguments(const QTemporaryDir &work)
{
    QByteArray list;
    for (const QByteArray &path : CleanChoices::keepList()) {
        if (!path.startsWith('/') || path.contains('\0')) {
            QString shown = QString::fromUtf8(path);
            for (QChar &c : shown) {
                if (c.unicode() < 0x20)
                    c = QLatin1Char('?');
            }
            log(QStringLiteral("⚠️ Left out of the keep-list, not one absolute path: ") +
                shown);
            continue;
        }
        list += path;
        list += '\0';
    }
    if (list.isEmpty())
        return {};
    const QString file = work.filePath(QStringLiteral("keep"));
    QSaveFile out(file);
    if (!out.open(QIODevice::WriteOnly) || out.write(list) != list.size() || !out.commit())
        log(QStringLiteral("❌ Could not write the keep-list ") + file);
    return {QStringLiteral("--keep"), file};
}

void MoleService::updateCleaningStatus(const QString &line)
{
    const QString status = CleaningStatus::forLine(line, m_runIsPreview);
    if (!status.isEmpty())
        setCurrentCleaningStatus(status);
}

CleanResult MoleService::parseCleanOutput(QByteArrayView output)
{
    return CleanOutputParser::parse(output);
}

double MoleService::parseSizeToGB(const QString &size)
{
    return CleanOutputParser::sizeToGB(size);
}

void MoleService::setInstalled(bool value)
{
    if (m_isInstalled == value)
        return;
    m_isInstalled = value;
    emit isInstalledChanged();
}

void MoleService::setChecking(bool value)
{
    if (m_isChecking == value)
        return;
    m_isChecking = value;
    emit isCheckingChanged();
}

void MoleService::setFullDiskAccess(bool value)
{
    if (m_hasFullDiskAccess == value)
        return;
    m_hasFullDiskAccess = value;
    emit hasFullDiskAccessChanged();
}

void MoleService::setCurrentCleaningStatus(const QString &value)
{
    if (m_currentCleaningStatus == value)
        return;
    m_currentCleaningStatus = value;
    emit currentCleaningStatusChanged();
}

QCoro::Task<AppInfoList> MoleService::listInstalledApps()
{
    const AppListing listing = co_await listApps();
    co_return listing.apps;
}

QCoro::Task<AppListing> MoleService::listApps()
{
    const PlatformProfile profile = m_profile;
    QFuture<AppListing> listing =
        QtConcurrent::run([profile] { return AppInventory::list(profile); });
    co_return co_await listing;
}

QString MoleService::appSize(const QString &path) const
{
    return AppInventory::appSize(path, m_profile.duTool);
}

QCoro::Task<std::expected<void, Error>> MoleService::uninstallApp(QString appName)
{
    const PlatformProfile profile = m_profile;
    const QString expectedPath =
        profile.applicationsFolder + QLatin1Char('/') + appName + profile.bundleSuffix;
    if (!Uninstaller::isAcceptableName(appName)) {
        Diagnostics::log(QStringLiteral("❌ Refused app name: ") + appName);
        co_return std::unexpected<Error>(
            MoleError::commandFailed(tr("Invalid app name: %1").arg(appName)));
    }
    // Only an app the inventory lists can be uninstalled; the one in the applications folder
    // comes first when several carry the name.
    QFuture<AppInfoList> listing =
        QtConcurrent::run([profile] { return AppInventory::listInstalledApps(profile); });
    const AppInfoList apps = co_await listing;
    std::optional<AppInfo> target;
    for (const AppInfo &app : apps) {
        if (app.name != appName)
            continue;
        if (!target || app.path == expectedPath)
            target = app;
    }
    if (!target) {
        Diagnostics::log(QStringLiteral("🗑️  Attempting to uninstall: ") + expectedPath);
        Diagnostics::log(QStringLiteral("❌ App not found at path: ") + expectedPath);
        co_return std::unexpected<Error>(
            MoleError::commandFailed(tr("App not found at %1").arg(expectedPath)));
    }
    QStringList leftovers;
    for (const Leftover &leftover : target->leftovers)
        leftovers << leftover.path;
    const std::expected<UninstallOutcome, Error> outcome =
        co_await Uninstaller::uninstall(profile, *target, leftovers);
    if (!outcome)
        co_return std::unexpected(outcome.error());
    co_return std::expected<void, Error>();
}

QCoro::Task<std::expected<UninstallOutcome, Error>>
MoleService::uninstall(AppInfo app, QStringList leftovers,
                       std::optional<QStringList> confirmedPackages,
                       PackageRemover::Progress progress)
{
    return Uninstaller::uninstall(m_profile, std::move(app), std::move(leftovers),
                                  std::move(confirmedPackages), std::move(progress));
}

QCoro::Task<std::expected<PackageRemovalPlan, Error>>
MoleService::simulatePackageRemoval(AppInfo app)
{
    return PackageRemover::simulate(m_profile, std::move(app));
}

QCoro::Task<std::expected<void, Error>> MoleService::uninstallWithAdminPrivileges(QString appPath)
{
    return Uninstaller::uninstallWithAdminPrivileges(m_profile, std::move(appPath));
}

// Removing one bundle: in place first, then through the privileged tool when that is refused.
#include "uninstaller.h"

#include "desktopentry.h"
#include "diagnostics.h"
#include "leftoverfinder.h"
#include "moleerror.h"
#include "packageid.h"
#include "platformwords.h"
#include "trash.h"
#include "treeremover.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QStringDecoder>
#include <QtConcurrent/QtConcurrentRun>
#include <chrono>
#include <qcoro/qcorofuture.h>
#include <qcoro/qcorotimer.h>
#include <sys/stat.h>
#include <unistd.h>

using Diagnostics::log;

namespace {

// pkexec's own statuses; any other comes from rm.
constexpr int policyKitDismissed = 126;
constexpr int policyKitNotAuthorized = 127;

QString canceledMessage()
{
    return Uninstaller::tr("Authentication was canceled");
}

QString wrongPasswordMessage()
{
    return Uninstaller::tr("Incorrect password. Please try again.");
}

struct PrivilegedRun {
    bool started = false;
    Error launchError;
    int status = 0;
    QString errorText;
};

// What an uninstall set out to remove, fixed when it starts: the folder it sits in, held open
// until the end, and which file the entry was then. Everything after, above all what happens
// after a password prompt that may stay up for minutes, is checked against this.
struct Target {
    QString path;       // as the user knows it: logs and messages
    QString folderPath; // the folder part of path, as given
    TreeRemover::Folder folder;
    QByteArray name;
    TreeRemover::Identity identity;
};

std::expected<Target, int> openTarget(const QString &folderPath, const QString &entryName)
{
    std::expected<TreeRemover::Folder, int> folder = TreeRemover::Folder::open(folderPath);
    if (!folder)
        return std::unexpected(folder.error());
    const QByteArray name = QFile::encodeName(entryName);
    const std::expected<TreeRemover::Identity, int> identity = folder->entryIdentity(name);
    if (!identity)
        return std::unexpected(identity.error());
    return Target{folderPath + QLatin1Char('/') + entryName, folderPath, std::move(*folder), name,
                  *identity};
}

// Whether the path still leads where it led when the uninstall started: its folder part to the
// same physical folder, the entry there to the same file.
bool stillInPlace(const Target &target)
{
    const std::expected<TreeRemover::Folder, int> again =
        TreeRemover::Folder::open(target.folderPath);
    return again && again->physicalPath() == target.folder.physicalPath() &&
           again->identity() == target.folder.identity() &&
           target.folder.entryIdentity(target.name) == target.identity;
}

// Whether the entry is gone from the folder opened at the start, whatever its path leads to
// by now: a tool that deleted through a link put in the folder's place has not removed it.
bool goneFromFolder(const Target &target)
{
    const std::expected<TreeRemover::Identity, int> now = target.folder.entryIdentity(target.name);
    return !now && now.error() == ENOENT;
}

// The path handed to the privileged tool. Root may reach another process's open folders
// through /proc, so on Linux it gets one that leads through the folder held open here: a link
// put in the folder's place while the password prompt is up cannot redirect it. The scripting
// host of macOS has no such path; it gets the physical path, checked just before.
QString pathForRoot(const PlatformProfile &profile, const Target &target)
{
    if (profile.privilegedDeletion == PlatformProfile::PrivilegedDeletion::PolicyKit) {
        const QString held = QStringLiteral("/proc/%1/fd/%2")
                                 .arg(QCoreApplication::applicationPid())
                                 .arg(target.folder.descriptor());
        struct stat info;
        if (::stat(QFile::encodeName(held).constData(), &info) == 0 &&
            TreeRemover::Identity{info.st_dev, info.st_ino} == target.folder.identity())
            return held + QLatin1Char('/') + QFile::decodeName(target.name);
    }
    const QByteArray folder = target.folder.physicalPath();
    return QFile::decodeName(folder.endsWith('/') ? folder + target.name
                                                  : folder + '/' + target.name);
}

PrivilegedRun runPrivilegedTool(const QString &tool, const QStringList &arguments)
{
    PrivilegedRun run;
    QProcess process;
    process.setStandardInputFile(QProcess::nullDevice());
    process.start(tool, arguments);
    if (!process.waitForStarted(-1)) {
        run.launchError =
            Error{QStringLiteral("QProcess"), int(process.error()), process.errorString()};
        return run;
    }
    run.started = true;
    // The password prompt stays up as long as the user likes; so does this wait.
    process.waitForFinished(-1);
    run.status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString text = utf8.decode(process.readAllStandardError());
    // Undecodable text tells nothing; the tools end their messages with a line break, which
    // has no place inside a message or a log line.
    run.errorText = utf8.hasError() ? QString() : text.trimmed();
    return run;
}

// The lines every run of a removing tool leaves in the log, whichever tool it was.
void logRun(const PrivilegedRun &run)
{
    if (!run.started) {
        log(QStringLiteral("❌ Exception: ") + run.launchError.description);
        return;
    }
    log(QStringLiteral("🔄 Process exit code: ") + QString::number(run.status));
    if (!run.errorText.isEmpty())
        log(QStringLiteral("📤 Error: ") + run.errorText);
    if (run.status != 0)
        log(QStringLiteral("❌ Uninstall failed"));
}

std::unexpected<Error> commandFailed(const QString &message)
{
    return std::unexpected<Error>(MoleError::commandFailed(message));
}

QCoro::Task<std::expected<void, Error>> escalate(PlatformProfile profile, Target target);

} // namespace

bool Uninstaller::isAcceptableName(const QString &name)
{
    return !name.contains(QLatin1Char('/')) && !name.contains(QChar(0)) &&
           name != QLatin1String(".") && name != QLatin1String("..");
}

QStringList Uninstaller::privilegedArguments(const PlatformProfile &profile, const QString &path)
{
    if (profile.privilegedDeletion == PlatformProfile::PrivilegedDeletion::AppleScript) {
        // osascript hands the arguments after the script to its run handler; "quoted form of"
        // makes the one shell word, whatever quotes or backslashes the path holds.
        return {QStringLiteral("-e"),
                QStringLiteral("on run argv"),
                QStringLiteral("-e"),
                QStringLiteral("do shell script \"/bin/rm -rf -- \" & quoted form of item 1 of "
                               "argv with administrator privileges"),
                QStringLiteral("-e"),
                QStringLiteral("end run"),
                path};
    }
    return {QStringLiteral("/bin/rm"), QStringLiteral("-rf"), QStringLiteral("--"), path};
}

QString Uninstaller::failureMessage(const PlatformProfile &profile, int status,
                                    const QString &errorText)
{
    if (profile.privilegedDeletion == PlatformProfile::PrivilegedDeletion::PolicyKit) {
        if (status == policyKitDismissed)
            return canceledMessage();
        if (status == policyKitNotAuthorized)
            return wrongPasswordMessage();
        return tr("Failed to delete app: %1").arg(errorText);
    }
    // The scripting host says why in its error text: -128 is a cancelled prompt, -60005 a
    // refused password.
    if (errorText.contains(QLatin1String("-128")) || errorText.isEmpty())
        return canceledMessage();
    if (errorText.contains(QLatin1String("-60005")) ||
        errorText.contains(QLatin1String("password")))
        return wrongPasswordMessage();
    return tr("Failed to delete app: %1").arg(errorText);
}

namespace {

bool isValidFlatpakId(const QString &id)
{
    static const QRegularExpression pattern(
        QStringLiteral("^[A-Za-z0-9_][A-Za-z0-9_-]*(\\.[A-Za-z0-9_-]+){2,}$"));
    return pattern.match(id).hasMatch();
}

bool isValidSnapName(const QString &name)
{
    static const QRegularExpression pattern(QStringLiteral("^[a-z0-9][a-z0-9-]*$"));
    return pattern.match(name).hasMatch();
}

QString clean(const QString &path)
{
    return QDir::cleanPath(path);
}

// How many folders lie between root and path's parent; -1 when path is not below root.
int depthBelow(const QString &root, const QString &path)
{
    const QString base = clean(root);
    const QString full = clean(path);
    if (base.isEmpty() || !full.startsWith(base + QLatin1Char('/')))
        return -1;
    return int(full.mid(base.size() + 1).count(QLatin1Char('/')));
}

QString resolveTool(const QString &tool)
{
    if (tool.isEmpty() || QDir::isAbsolutePath(tool))
        return tool;
    return QStandardPaths::findExecutable(tool);
}

// Runs a tool that removes an app by its own means, waiting on a pool thread while the caller
// stays suspended; a password prompt may keep it waiting for minutes.
QCoro::Task<PrivilegedRun> runTool(QString program, QStringList arguments)
{
    QFuture<PrivilegedRun> work =
        QtConcurrent::run([program, arguments] { return runPrivilegedTool(program, arguments); });
    const PrivilegedRun run = co_await work;
    logRun(run);
    co_return run;
}

// The app's own folder still holds an installed version: a Flatpak's "current", a snap's.
bool stillInstalled(const AppInfo &app)
{
    struct stat info;
    const QByteArray current = QFile::encodeName(app.path + QStringLiteral("/current"));
    return ::lstat(current.constData(), &info) == 0;
}

QString fileNameOf(const QString &path)
{
    return QFileInfo(path).fileName();
}

} // namespace

bool Uninstaller::isListedPlace(const AppInfo &app, const PlatformProfile &profile)
{
    const QString path = clean(app.path);
    const QString name = fileNameOf(path);
    if (path.isEmpty() || !QDir::isAbsolutePath(path) || !isAcceptableName(name) || name.isEmpty())
        return false;
    switch (app.kind) {
    case AppKind::Bundle:
        if (!name.endsWith(QLatin1String(".app")))
            return false;
        for (const QString &root : profile.bundleRoots) {
            const int depth = depthBelow(root, path);
            if (depth == 0 || depth == 1)
                return true;
        }
        return false;
    case AppKind::AppImage:
        if (!name.endsWith(QLatin1String(".appimage"), Qt::CaseInsensitive))
            return false;
        for (const QString &root : profile.appImageRoots) {
            const int depth = depthBelow(root, path);
            if (depth >= 0 && depth <= 2)
                return true;
        }
        return false;
    case AppKind::Flatpak: {
        if (!isValidFlatpakId(app.identifier) || name != app.identifier)
            return false;
        const QString installation =
            app.systemWide ? profile.systemFlatpakDir : profile.userFlatpakDir;
        return !installation.isEmpty() &&
               path == clean(installation + QStringLiteral("/app/") + app.identifier);
    }
    case AppKind::Snap:
        return isValidSnapName(app.identifier) && name == app.identifier &&
               !profile.snapRoot.isEmpty() &&
               path == clean(profile.snapRoot + QLatin1Char('/') + app.identifier);
    case AppKind::Package: {
        const std::optional<PackageId> id = PackageId::parse(app.packageId);
        return id && app.key == QStringLiteral("package/") + id->name && profile.listsPackages &&
               !profile.packageApplicationsDir.isEmpty() &&
               name == app.identifier + QLatin1String(".desktop") &&
               path == clean(profile.systemRoot + profile.packageApplicationsDir +
                             QLatin1Char('/') + name);
    }
    }
    return false;
}

QStringList Uninstaller::toolCommand(const PlatformProfile &profile, const AppInfo &app)
{
    QStringList command;
    if (app.kind == AppKind::Flatpak && isValidFlatpakId(app.identifier)) {
        const QString flatpak = resolveTool(profile.flatpakTool);
        if (flatpak.isEmpty())
            return {};
        command = {flatpak, QStringLiteral("uninstall"),
                   app.systemWide ? QStringLiteral("--system") : QStringLiteral("--user"),
                   QStringLiteral("--noninteractive"), app.identifier};
    } else if (app.kind == AppKind::Snap && isValidSnapName(app.identifier)) {
        const QString snap = resolveTool(profile.snapTool);
        if (snap.isEmpty())
            return {};
        command = {snap, QStringLiteral("remove"), app.identifier};
    } else {
        return {};
    }
    // A system installation belongs to every user: only an administrator may remove it.
    if (app.systemWide)
        command.prepend(profile.privilegedTool);
    return command;
}

namespace {

// Removes a Flatpak or a snap through its tool; done only when the tool says so and the app's
// folder no longer holds an installed version.
QCoro::Task<std::expected<void, Error>> removeWithTool(PlatformProfile profile, AppInfo app)
{
    QStringList command = Uninstaller::toolCommand(profile, app);
    if (command.isEmpty()) {
        const QString tool = app.kind == AppKind::Flatpak ? profile.flatpakTool : profile.snapTool;
        log(QStringLiteral("❌ Tool not found: ") + tool);
        co_return commandFailed(
            //: %1 is the app's name, %2 the tool that removes it (flatpak or snap)
            Uninstaller::tr("Failed to uninstall %1: the %2 tool was not found")
                .arg(app.name, fileNameOf(tool)));
    }
    if (app.systemWide)
        log(QStringLiteral("🔐 Requesting administrator privileges..."));
    const QString program = command.takeFirst();
    const PrivilegedRun run = co_await runTool(program, command);
    if (!run.started)
        co_return std::unexpected(run.launchError);
    if (run.status != 0) {
        if (app.systemWide)
            co_return commandFailed(
                Uninstaller::failureMessage(profile, run.status, run.errorText));
        co_return commandFailed(
            Uninstaller::tr("Failed to uninstall app: %1")
                .arg(run.errorText.isEmpty()
                         //: %1 is the tool that removes the app (flatpak or snap), %2 a number
                         ? Uninstaller::tr("%1 ended with status %2")
                               .arg(fileNameOf(program))
                               .arg(run.status)
                         : run.errorText));
    }
    if (stillInstalled(app)) {
        log(QStringLiteral("⚠️ App still exists after deletion"));
        co_return commandFailed(Uninstaller::tr("Failed to uninstall app: it is still installed"));
    }
    log(QStringLiteral("✅ Uninstall successful (") +
        fileNameOf(program == profile.privilegedTool ? command.first() : program) +
        QLatin1Char(')'));
    co_return std::expected<void, Error>();
}

// Moves a bundle or an AppImage to the Trash; when the system refuses for lack of rights, removes
// it with an administrator's, as a file nobody may move can only go for good.
QCoro::Task<std::expected<bool, Error>> removeFile(PlatformProfile profile, AppInfo app)
{
    const QString path = app.path;
    if (!Trash::identityOf(path).isValid()) {
        log(QStringLiteral("❌ App not found at path: ") + path);
        co_return std::unexpected<Error>(
            MoleError::commandFailed(Uninstaller::tr("App not found at %1").arg(path)));
    }
    log(QStringLiteral("✅ App exists, proceeding with deletion"));
    QFuture<std::expected<QString, Error>> move =
        QtConcurrent::run([path, identity = app.identity, trash = profile.trashLocation()] {
            return Trash::moveToTrash(path, identity, trash);
        });
    const std::expected<QString, Error> moved = co_await move;
    if (moved) {
        log(QStringLiteral("✅ Uninstall successful (moved to the Trash)"));
        co_return true;
    }
    const QString description = moved.error().description;
    log(QStringLiteral("⚠️ Direct deletion failed: ") + description);
    if (!TreeRemover::isPermissionRefusal(moved.error().code))
        co_return std::unexpected<Error>(
            MoleError::commandFailed(Uninstaller::tr("Failed to delete app: %1").arg(description)));
    log(QStringLiteral("🔐 Permission denied, attempting with administrator privileges..."));
    log(QStringLiteral("🔐 Permission denied, requesting administrator privileges..."));
    const QFileInfo place(path);
    std::expected<Target, int> target = openTarget(place.path(), place.fileName());
    if (!target ||
        (app.identity.isValid() && FileIdentity{quint64(target->identity.device),
                                                quint64(target->identity.inode)} != app.identity)) {
        log(QStringLiteral("❌ App was moved or replaced: ") + path);
        co_return std::unexpected<Error>(MoleError::commandFailed(
            Uninstaller::tr("Failed to delete app: “%1” was moved or replaced since the list was "
                            "made and was left as it is")
                .arg(place.fileName())));
    }
    QCoro::Task<std::expected<void, Error>> escalation = escalate(profile, std::move(*target));
    const std::expected<void, Error> removed = co_await std::move(escalation);
    if (!removed)
        co_return std::unexpected(removed.error());
    co_return false;
}

} // namespace

QCoro::Task<std::expected<UninstallOutcome, Error>>
Uninstaller::uninstall(PlatformProfile profile, AppInfo app, QStringList leftoverPaths,
                       std::optional<QStringList> confirmedPackages,
                       PackageRemover::Progress progress)
{
    log(QStringLiteral("🗑️  Attempting to uninstall: ") + app.path);
    if (!isListedPlace(app, profile)) {
        log(QStringLiteral("❌ Refused app path: ") + app.path);
        co_return commandFailed(tr("Invalid app path: %1").arg(app.path));
    }

    // The leftovers as they are now, looked for before the app goes (a desktop entry names the
    // app's file): only those still found, and still the files that were listed, may go.
    QFuture<QList<Leftover>> search = QtConcurrent::run([app, profile] {
        return LeftoverFinder::find(app, profile,
                                    DesktopEntry::readFolder(profile.desktopEntriesDir));
    });
    const QList<Leftover> foundNow = co_await search;

    UninstallOutcome outcome;
    if (app.kind == AppKind::Package) {
        const std::expected<void, Error> removed =
            co_await PackageRemover::remove(profile, app, confirmedPackages, progress);
        if (!removed)
            co_return std::unexpected(removed.error());
    } else if (app.kind == AppKind::Flatpak || app.kind == AppKind::Snap) {
        const std::expected<void, Error> removed = co_await removeWithTool(profile, app);
        if (!removed)
            co_return std::unexpected(removed.error());
    } else {
        const std::expected<bool, Error> removed = co_await removeFile(profile, app);
        if (!removed)
            co_return std::unexpected(removed.error());
        outcome.appInTrash = *removed;
    }

    for (const QString &path : leftoverPaths) {
        const auto listed = std::find_if(app.leftovers.cbegin(), app.leftovers.cend(),
                                         [&](const Leftover &l) { return l.path == path; });
        const auto now = std::find_if(foundNow.cbegin(), foundNow.cend(),
                                      [&](const Leftover &l) { return l.path == path; });
        if (listed == app.leftovers.cend() || now == foundNow.cend() ||
            now->identity != listed->identity) {
            const QString problem = tr("“%1” changed since the list was made and was left as it is")
                                        .arg(fileNameOf(path));
            log(QStringLiteral("⚠️ ") + problem + QStringLiteral(": ") + path);
            outcome.leftoverProblems << problem;
            continue;
        }
        const FileIdentity identity = listed->identity;
        QFuture<std::expected<QString, Error>> move =
            QtConcurrent::run([path, identity, trash = profile.trashLocation()] {
                return Trash::moveToTrash(path, identity, trash);
            });
        const std::expected<QString, Error> moved = co_await move;
        if (moved) {
            ++outcome.leftoversInTrash;
            log(QStringLiteral("🗑️  Moved to the Trash: ") + path);
        } else {
            log(QStringLiteral("⚠️ ") + moved.error().description);
            outcome.leftoverProblems << moved.error().description;
        }
    }
    co_return outcome;
}

QCoro::Task<std::expected<void, Error>>
Uninstaller::uninstallWithAdminPrivileges(PlatformProfile profile, QString appPath)
{
    while (appPath.size() > 1 && appPath.endsWith(QLatin1Char('/')))
        appPath.chop(1);
    const QFileInfo place(appPath);
    std::expected<Target, int> target = std::unexpected(EINVAL);
    if (isAcceptableName(place.fileName()))
        target = openTarget(place.path(), place.fileName());
    if (!target) {
        log(QStringLiteral("🔐 Requesting administrator privileges..."));
        log(QStringLiteral("❌ App not found at path: ") + appPath);
        co_return commandFailed(tr("App not found at %1").arg(appPath));
    }
    target->path = appPath;
    QCoro::Task<std::expected<void, Error>> escalation = escalate(profile, std::move(*target));
    co_return co_await std::move(escalation);
}

namespace {

QCoro::Task<std::expected<void, Error>> escalate(PlatformProfile profile, Target target)
{
    log(QStringLiteral("🔐 Requesting administrator privileges..."));
    // Root deletes whatever the path leads to, so it must still lead to what the person chose:
    // the folder or the app may have been swapped for a link since the uninstall started.
    if (!stillInPlace(target)) {
        log(QStringLiteral("❌ App was moved or replaced: ") + target.path);
        co_return commandFailed(
            Uninstaller::tr("Failed to delete app: “%1” was moved or replaced during the removal "
                            "and was left as it is")
                .arg(QFileInfo(target.path).fileName()));
    }
    const QString tool = profile.privilegedTool;
    const QStringList arguments =
        Uninstaller::privilegedArguments(profile, pathForRoot(profile, target));
    QFuture<PrivilegedRun> work =
        QtConcurrent::run([tool, arguments] { return runPrivilegedTool(tool, arguments); });
    const PrivilegedRun run = co_await work;
    logRun(run);
    if (!run.started)
        co_return std::unexpected(run.launchError);
    if (run.status != 0)
        co_return commandFailed(Uninstaller::failureMessage(profile, run.status, run.errorText));

    // The tool may report success before the file system shows it; look again a moment later,
    // in the folder opened at the start: that is where the app was.
    const std::chrono::milliseconds settle(500);
    co_await QCoro::sleepFor(settle);
    if (!goneFromFolder(target)) {
        log(QStringLiteral("⚠️ App still exists after deletion"));
        co_return commandFailed(
            PlatformWords::text(QStringLiteral("restartAfterFailedDelete"), profile));
    }
    log(QStringLiteral("✅ Uninstall successful with administrator privileges"));
    co_return std::expected<void, Error>();
}

} // namespace

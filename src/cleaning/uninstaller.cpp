// Removing one bundle: in place first, then through the privileged tool when that is refused.
#include "uninstaller.h"

#include "diagnostics.h"
#include "moleerror.h"
#include "treeremover.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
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

const QString canceledMessage = QStringLiteral("Authentication was canceled");
const QString wrongPasswordMessage = QStringLiteral("Incorrect password. Please try again.");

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
            return canceledMessage;
        if (status == policyKitNotAuthorized)
            return wrongPasswordMessage;
        return QStringLiteral("Failed to delete app: ") + errorText;
    }
    // The scripting host says why in its error text: -128 is a cancelled prompt, -60005 a
    // refused password.
    if (errorText.contains(QLatin1String("-128")) || errorText.isEmpty())
        return canceledMessage;
    if (errorText.contains(QLatin1String("-60005")) ||
        errorText.contains(QLatin1String("password")))
        return wrongPasswordMessage;
    return QStringLiteral("Failed to delete app: ") + errorText;
}

QCoro::Task<std::expected<void, Error>> Uninstaller::uninstallApp(PlatformProfile profile,
                                                                  QString appName)
{
    if (!isAcceptableName(appName)) {
        log(QStringLiteral("❌ Refused app name: ") + appName);
        co_return commandFailed(QStringLiteral("Invalid app name: ") + appName);
    }
    const QString path =
        profile.applicationsFolder + QLatin1Char('/') + appName + profile.bundleSuffix;
    log(QStringLiteral("🗑️  Attempting to uninstall: ") + path);
    std::expected<Target, int> target =
        openTarget(profile.applicationsFolder, appName + profile.bundleSuffix);
    if (!target) {
        log(QStringLiteral("❌ App not found at path: ") + path);
        co_return commandFailed(QStringLiteral("App not found at ") + path);
    }

    log(QStringLiteral("✅ App exists, proceeding with deletion"));
    // A large bundle takes a while to remove; the window keeps drawing meanwhile. The target
    // outlives the wait, and with it the folder the removal works in.
    const TreeRemover::Folder &folder = target->folder;
    const QByteArray name = target->name;
    QFuture<int> removal =
        QtConcurrent::run([&folder, name] { return TreeRemover::remove(folder, name); });
    const int error = co_await removal;
    if (error == 0) {
        log(QStringLiteral("✅ Uninstall successful (direct deletion)"));
        co_return std::expected<void, Error>();
    }

    const QString description = TreeRemover::describe(path, error);
    log(QStringLiteral("⚠️ Direct deletion failed: ") + description);
    if (!TreeRemover::isPermissionRefusal(error))
        co_return commandFailed(QStringLiteral("Failed to delete app: ") + description);
    log(QStringLiteral("🔐 Permission denied, attempting with administrator privileges..."));
    log(QStringLiteral("🔐 Permission denied, requesting administrator privileges..."));
    QCoro::Task<std::expected<void, Error>> escalation = escalate(profile, std::move(*target));
    co_return co_await std::move(escalation);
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
        co_return commandFailed(QStringLiteral("App not found at ") + appPath);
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
            QStringLiteral("Failed to delete app: “%1” was moved or replaced during the removal "
                           "and was left as it is")
                .arg(QFileInfo(target.path).fileName()));
    }
    const QString tool = profile.privilegedTool;
    const QStringList arguments =
        Uninstaller::privilegedArguments(profile, pathForRoot(profile, target));
    QFuture<PrivilegedRun> work =
        QtConcurrent::run([tool, arguments] { return runPrivilegedTool(tool, arguments); });
    const PrivilegedRun run = co_await work;

    if (!run.started) {
        log(QStringLiteral("❌ Exception: ") + run.launchError.description);
        co_return std::unexpected(run.launchError);
    }
    log(QStringLiteral("🔄 Process exit code: ") + QString::number(run.status));
    if (!run.errorText.isEmpty())
        log(QStringLiteral("📤 Error: ") + run.errorText);
    if (run.status != 0) {
        log(QStringLiteral("❌ Uninstall failed"));
        co_return commandFailed(Uninstaller::failureMessage(profile, run.status, run.errorText));
    }

    // The tool may report success before the file system shows it; look again a moment later,
    // in the folder opened at the start: that is where the app was.
    const std::chrono::milliseconds settle(500);
    co_await QCoro::sleepFor(settle);
    if (!goneFromFolder(target)) {
        log(QStringLiteral("⚠️ App still exists after deletion"));
        co_return commandFailed(
            QStringLiteral("Failed to delete app - please try restarting your Mac"));
    }
    log(QStringLiteral("✅ Uninstall successful with administrator privileges"));
    co_return std::expected<void, Error>();
}

} // namespace

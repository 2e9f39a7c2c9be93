// Removing one bundle: in place first, then through the privileged tool when that is refused.
#include "uninstaller.h"

#include "diagnostics.h"
#include "moleerror.h"
#include "treeremover.h"

#include <QFile>
#include <QProcess>
#include <QStringDecoder>
#include <QtConcurrent/QtConcurrentRun>
#include <chrono>
#include <qcoro/qcorofuture.h>
#include <qcoro/qcorotimer.h>
#include <sys/stat.h>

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

// Whether anything, even a dangling link, still sits at path.
bool entryExists(const QString &path)
{
    struct stat info;
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0;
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
    if (!entryExists(path)) {
        log(QStringLiteral("❌ App not found at path: ") + path);
        co_return commandFailed(QStringLiteral("App not found at ") + path);
    }

    log(QStringLiteral("✅ App exists, proceeding with deletion"));
    // A large bundle takes a while to remove; the window keeps drawing meanwhile.
    QFuture<int> removal = QtConcurrent::run([path] { return TreeRemover::remove(path); });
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
    QCoro::Task<std::expected<void, Error>> escalation =
        uninstallWithAdminPrivileges(profile, path);
    co_return co_await std::move(escalation);
}

QCoro::Task<std::expected<void, Error>>
Uninstaller::uninstallWithAdminPrivileges(PlatformProfile profile, QString appPath)
{
    log(QStringLiteral("🔐 Requesting administrator privileges..."));
    const QString tool = profile.privilegedTool;
    const QStringList arguments = privilegedArguments(profile, appPath);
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
        co_return commandFailed(failureMessage(profile, run.status, run.errorText));
    }

    // The tool may report success before the file system shows it; look again a moment later.
    const std::chrono::milliseconds settle(500);
    co_await QCoro::sleepFor(settle);
    if (entryExists(appPath)) {
        log(QStringLiteral("⚠️ App still exists after deletion"));
        co_return commandFailed(
            QStringLiteral("Failed to delete app - please try restarting your Mac"));
    }
    log(QStringLiteral("✅ Uninstall successful with administrator privileges"));
    co_return std::expected<void, Error>();
}

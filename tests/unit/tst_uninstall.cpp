// Removing an application: directly, through a fake privileged tool when refused, and never
// anything outside the applications folder, even when its folder is swapped for a link halfway.
#include "appinventory.h"
#include "moleservice.h"
#include "testsupport.h"
#include "trash.h"
#include "uninstaller.h"

#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTest>
#include <cstdio>
#include <functional>
#include <unistd.h>

using namespace TestSupport;

namespace {

// Counts an entry as present when it exists or is a link, because QFileInfo::exists follows links
// and reports false for a link whose target is gone; a dangling link left where a bundle was still
// counts as not removed.
bool entryExists(const QString &path)
{
    return QFileInfo(path).exists() || QFileInfo(path).isSymLink();
}

// Waits with no timeout and returns true only for a normal exit with status 0, so a program that
// cannot start, crashes or fails all give false; refuseDeletion uses this to decide whether to
// skip a test.
bool run(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    return process.waitForFinished(-1) && process.exitStatus() == QProcess::NormalExit &&
           process.exitCode() == 0;
}

// A name that makes every shell that splices it into a command misbehave.
const QString awkwardName = QStringLiteral("It's \"Quoted\" $(touch pwned) App");
// A name a command line takes for an option, and one a line-based reader splits in two.
const QString optionLikeName = QStringLiteral("-rf \n Two  Lines");

// Puts a link to target where path was; what was at path is kept under keptAs.
bool swapForLink(const QString &path, const QString &target, const QString &keptAs)
{
    // The rename goes first and the link is made only if it succeeded, so on failure nothing is
    // linked; ::rename on the encoded bytes moves a folder as well as a file, and for a moment
    // path holds nothing at all.
    return ::rename(QFile::encodeName(path).constData(), QFile::encodeName(keptAs).constData()) ==
               0 &&
           QFile::link(target, path);
}

} // namespace

// QTest runs init before and cleanup after each test function, once per data row, so every row
// starts with fresh temporary folders, a fresh fake tool and no recorded tool arguments.
class tst_uninstall : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void removesDirectly_data();
    void removesDirectly();
    void escalatesWhenRefused_data();
    void escalatesWhenRefused();
    void survivesASwapForALink_data();
    void survivesASwapForALink();
    void missingToolIsALaunchError();
    void missingBundle();
    void refusesNamesOutsideTheFolder_data();
    void refusesNamesOutsideTheFolder();
    void scriptingHostMessages_data();
    void scriptingHostMessages();
    void scriptingHostGetsThePathAsAnArgument();
    void removesThroughItsOwnTool_data();
    void removesThroughItsOwnTool();
    void refusesAppsOutsideTheirPlaces_data();
    void refusesAppsOutsideTheirPlaces();

private:
    PlatformProfile profile(const QString &suffix = ".AppImage") const;
    // Makes plain deletion of a bundle fail for lack of permission, as it does for a bundle
    // another user owns: an immutable file for root, a write-protected folder for anyone else.
    bool refuseDeletion(const QString &path);
    QStringList toolArguments() const;
    // Uninstalls through a service; lines gets the diagnostic lines of the removal alone, and
    // onLine sees each as it is written, while the removal waits.
    std::expected<void, Error> uninstall(const QString &name, const PlatformProfile &p,
                                         QStringList *lines = nullptr,
                                         std::function<void(const QString &)> onLine = {});
    // Undoes refuseDeletion, as an administrator's rights would.
    void allowDeletion(const QString &path);

    // Stands in for the user's home: the applications folder, the fake tool, its argument record
    // and the Trash all live under it.
    std::unique_ptr<QTemporaryDir> m_dir;
    // Holds only clean.sh and is given to the profile as resourcesDir.
    std::unique_ptr<QTemporaryDir> m_resources;
    QString m_folder;
    // Path of the fake privileged tool; tests that need other behaviour rewrite the script in
    // place.
    QString m_tool;
};

void tst_uninstall::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    m_resources = std::make_unique<QTemporaryDir>();
    // A script that does nothing and succeeds, so whatever the uninstall runs from resourcesDir
    // does not fail.
    writeScript(m_resources->path() + "/clean.sh", "exit 0\n");
    m_folder = m_dir->path() + "/Applications";
    QDir().mkpath(m_folder);
    // The default tool ends with status 99 after recording, so a removal that wrongly reaches
    // escalation fails, and an empty toolArguments() proves the tool never ran.
    m_tool = m_dir->path() + "/pkexec";
    // Every fake tool records its arguments, one per NUL-terminated record.
    writeScript(m_tool, QString("printf '%s\\0' \"$@\" > '%1/tool-arguments'\nexit 99\n")
                            .arg(m_dir->path())
                            .toUtf8());
}

void tst_uninstall::cleanup()
{
    // Undo the refusals, or the temporary folder could not be cleaned away.
    run("/usr/bin/chattr", {"-R", "-i", m_dir->path()});
    // Gives write permission back to both the applications folder and the ".real" folder a swap
    // leaves behind; for a folder that does not exist setPermissions just returns false.
    for (const QString &folder : {m_folder, m_folder + ".real"})
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // Destroying the QTemporaryDir objects deletes their folders, which is why permissions and
    // flags are restored first.
    m_dir.reset();
    m_resources.reset();
}

PlatformProfile tst_uninstall::profile(const QString &suffix) const
{
    // Everything the uninstall reads and writes stays in the temporary folder: the apps, the
    // leftovers' home and the Trash.
    PlatformProfile p = fixtureProfile(m_dir->path());
    p.resourcesDir = m_resources->path();
    p.applicationsFolder = m_folder;
    p.bundleSuffix = suffix;
    // Only ".app" bundles are folders; with the default ".AppImage" each app is a single file.
    p.bundlesAreDirectories = suffix == ".app";
    p.privilegedTool = m_tool;
    p.appImageRoots = {m_folder};
    // AppImage profiles get no bundle roots, so for them only appImageRoots says where an app may
    // be.
    p.bundleRoots = suffix == ".app" ? QStringList{m_folder} : QStringList{};
    return p;
}

bool tst_uninstall::refuseDeletion(const QString &path)
{
    // As root, write permission does not stop an unlink, so the immutable flag is used instead; if
    // chattr fails, for instance on a file system without that flag, false is returned and the
    // caller skips.
    if (::geteuid() == 0)
        return run("/usr/bin/chattr", {"+i", path});
    // Removing write permission from the parent folder makes unlinking or renaming anything in it
    // fail, neighbours included, while the file itself stays writable.
    return QFile::setPermissions(QFileInfo(path).absolutePath(),
                                 QFile::ReadOwner | QFile::ExeOwner);
}

void tst_uninstall::allowDeletion(const QString &path)
{
    // Mirrors refuseDeletion: clears the flag as root, otherwise gives write permission back to
    // the parent folder.
    if (::geteuid() == 0)
        run("/usr/bin/chattr", {"-i", path});
    else
        QFile::setPermissions(QFileInfo(path).absolutePath(),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// A missing record means the tool never ran and gives an empty list; printf wrote each argument
// followed by a NUL, so "a\0b\0" splits into "a", "b" and "", and the empty last item is dropped.
QStringList tst_uninstall::toolArguments() const
{
    QFile file(m_dir->path() + "/tool-arguments");
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringList arguments;
    for (const QByteArray &argument : file.readAll().split('\0'))
        arguments << QString::fromUtf8(argument);
    arguments.removeLast(); // after the last terminator
    return arguments;
}

std::expected<void, Error> tst_uninstall::uninstall(const QString &name, const PlatformProfile &p,
                                                    QStringList *lines,
                                                    std::function<void(const QString &)> onLine)
{
    // Waits up to ten seconds for the service's start-up checks before installing the observer, so
    // lines those checks write are not captured.
    MoleService service(p);
    if (!service.initialChecksDone())
        QSignalSpy(&service, &MoleService::initialChecksFinished).wait(10000);
    QStringList written;
    // The lambda keeps references to written and onLine, which live only in this call; clearing
    // the observer before returning keeps later diagnostics from reaching them.
    Diagnostics::setObserver([&](const QString &line) {
        written << line;
        if (onLine)
            onLine(line);
    });
    // QCoro::waitFor runs an event loop until the coroutine finishes, so onLine runs while the
    // removal is still in progress and can change the file system in between its steps.
    const std::expected<void, Error> result = QCoro::waitFor(service.uninstallApp(name));
    Diagnostics::setObserver(nullptr);
    if (lines)
        *lines = written;
    return result;
}

void tst_uninstall::removesDirectly_data()
{
    QTest::addColumn<QString>("suffix");
    QTest::addColumn<QString>("name");
    // Each row gives a suffix and a name; the bundle is created as <folder>/<name><suffix>, a file
    // for ".AppImage" and a folder for ".app".
    QTest::newRow("AppImage file") << ".AppImage"
                                   << "Editor";
    QTest::newRow("bundle folder with links out of it") << ".app"
                                                        << "Safari";
    QTest::newRow("quotes, spaces and a command in the name") << ".app" << awkwardName;
    QTest::newRow("leading dash and a line break in the name") << ".app" << optionLikeName;
}

void tst_uninstall::removesDirectly()
{
    QFETCH(QString, suffix);
    QFETCH(QString, name);
    // With optionLikeName this path starts its last part with "-rf" and holds a line break, which
    // a command line or a line-based reader would take apart.
    const QString bundle = m_folder + "/" + name + suffix;
    // Things the bundle links to; they are not the bundle's and must survive it.
    const QString outside = m_dir->path() + "/Documents";
    makeFile(outside + "/keep.txt");
    if (suffix == ".app") {
        makeFile(bundle + "/Contents/MacOS/" + name, 5000);
        makeFile(bundle + "/Contents/Resources/deep/er/icon.png", 300);
        // One link to a folder and one to a file, both leading out of the bundle; moving the
        // bundle must take the links themselves and leave what they point to.
        QVERIFY(QFile::link(outside, bundle + "/Contents/Resources/Documents"));
        QVERIFY(QFile::link(outside + "/keep.txt", bundle + "/Contents/keep-link.txt"));
    } else {
        makeFile(bundle, 5000);
    }

    QStringList lines;
    const auto result = uninstall(name, profile(suffix), &lines);
    QVERIFY2(result, result ? "" : qPrintable(result.error().description));
    QVERIFY(!entryExists(bundle));
    // In the Trash, whole, where the file manager can put it back from.
    const QString trashed = m_dir->path() + "/.local/share/Trash/files/" + name + suffix;
    // Checked with entryExists so the trashed bundle counts even if it were only a link.
    QVERIFY(entryExists(trashed));
    QVERIFY(
        QFile::exists(m_dir->path() + "/.local/share/Trash/info/" + name + suffix + ".trashinfo"));
    // A 5000-byte executable of the same size in the Trash shows the folder moved with its
    // contents.
    if (suffix == ".app")
        QCOMPARE(QFileInfo(trashed + "/Contents/MacOS/" + name).size(), 5000);
    QVERIFY(QFile::exists(outside + "/keep.txt"));
    // The awkward name holds a command substitution; the file it would create in the current
    // folder must not exist, showing no shell evaluated the name.
    QVERIFY(!QFile::exists(QDir::current().filePath("pwned")));
    QVERIFY(toolArguments().isEmpty()); // no password prompt
    // Exactly three lines: no escalation lines appear when the move to the Trash works.
    QCOMPARE(lines, QStringList({"🗑️  Attempting to uninstall: " + bundle,
                                 "✅ App exists, proceeding with deletion",
                                 "✅ Uninstall successful (moved to the Trash)"}));
}

void tst_uninstall::escalatesWhenRefused_data()
{
    QTest::addColumn<QByteArray>("toolBody");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("errorText");
    // errorText and message may hold %1, replaced with the path the tool received, since that path
    // is known only after the run.
    QTest::addColumn<QString>("message"); // empty: removed

    // $4 is the fourth argument, the path after "/bin/rm -rf --"; the body clears the immutable
    // flag (errors discarded when not root), gives write permission back to the parent folder, and
    // the following exec "$@" then runs the rm command it was given.
    const QByteArray unlock = "chattr -i \"$4\" 2>/dev/null; chmod u+w \"$(dirname \"$4\")\"\n";
    // Each body replaces the default tool's exit; the status column is the exit code the log
    // should report, and the message is the error the result must carry.
    QTest::newRow("prompt dismissed") << QByteArray("exit 126\n") << "Editor" << 126 << ""
                                      << "Command failed: Authentication was canceled";
    QTest::newRow("not authorised")
        << QByteArray("echo 'Error executing command as another user: Not authorized' >&2\n"
                      "exit 127\n")
        << "Editor" << 127 << "Error executing command as another user: Not authorized"
        << "Command failed: Incorrect password. Please try again.";
    QTest::newRow("rm fails")
        << QByteArray("echo \"rm: cannot remove '$4': Read-only file system\" >&2\nexit 1\n")
        << "Editor" << 1 << "rm: cannot remove '%1': Read-only file system"
        << "Command failed: Failed to delete app: rm: cannot remove '%1': Read-only file system";
    // The tool reports success but removes nothing, so the check that the bundle is gone turns it
    // into a failure.
    QTest::newRow("success, but the bundle is still there")
        << QByteArray("exit 0\n") << "Editor" << 0 << ""
        << "Command failed: Failed to delete app - please try restarting your computer";
    QTest::newRow("removed with rights, awkward name") << unlock + "exec \"$@\"\n"
                                                       << awkwardName << 0 << ""
                                                       << "";
    QTest::newRow("removed with rights, option-like name") << unlock + "exec \"$@\"\n"
                                                           << optionLikeName << 0 << ""
                                                           << "";
}

void tst_uninstall::escalatesWhenRefused()
{
    QFETCH(QByteArray, toolBody);
    QFETCH(QString, name);
    QFETCH(int, status);
    QFETCH(QString, errorText);
    QFETCH(QString, message);
    const QString bundle = m_folder + "/" + name + ".AppImage";
    makeFile(bundle, 5000);
    // A second app in the same folder must survive, showing rm gets one path and not the whole
    // folder.
    makeFile(m_folder + "/Neighbour.AppImage");
    if (!refuseDeletion(bundle))
        QSKIP("this file system cannot refuse a deletion");
    // The recording line stays first so the arguments are written before the row's body ends the
    // tool.
    writeScript(
        m_tool,
        QString("printf '%s\\0' \"$@\" > '%1/tool-arguments'\n").arg(m_dir->path()).toUtf8() +
            toolBody);

    QStringList lines;
    const auto result = uninstall(name, profile(), &lines);
    // The path reaches rm whole, as one argument after "--", and leads through the folder held
    // open since the uninstall started, which no link put in its place can redirect.
    const QStringList arguments = toolArguments();
    QCOMPARE(arguments.mid(0, 3), QStringList({"/bin/rm", "-rf", "--"}));
    QCOMPARE(arguments.size(), 4);
    // For example "/proc/1234/fd/17/Editor.AppImage"; the name is escaped because awkwardName
    // holds quotes, "$" and parentheses that would otherwise be regex syntax.
    const QRegularExpression heldFolder(
        QString("^/proc/%1/fd/[0-9]+/").arg(QCoreApplication::applicationPid()) +
        QRegularExpression::escape(name + ".AppImage") + "$");
    QVERIFY2(heldFolder.match(arguments.at(3)).hasMatch(), qPrintable(arguments.at(3)));
    // The "rm fails" row echoes the received path in its error, so its expected texts can only be
    // completed here.
    errorText.replace("%1", arguments.at(3));
    message.replace("%1", arguments.at(3));

    // An empty message means the row expects the bundle gone and a successful result; otherwise
    // the exact error and a surviving bundle.
    if (message.isEmpty()) {
        QVERIFY2(result, result ? "" : qPrintable(result.error().description));
        QVERIFY(!entryExists(bundle));
    } else {
        QVERIFY(!result);
        QCOMPARE(result.error().description, message);
        QVERIFY(entryExists(bundle));
    }
    QVERIFY(QFile::exists(m_folder + "/Neighbour.AppImage"));
    QVERIFY(!QFile::exists(QDir::current().filePath("pwned")));

    // The third line carries the Trash's own error text, which is not fixed, so it is checked by
    // prefix and removed before the exact comparison.
    QVERIFY(lines.size() > 3);
    QVERIFY2(lines.at(2).startsWith("⚠️ Direct deletion failed: “" + name +
                                    ".AppImage” couldn't be moved to the Trash: "),
             qPrintable(lines.at(2)));
    lines.removeAt(2);
    QStringList expected = {"🗑️  Attempting to uninstall: " + bundle,
                            "✅ App exists, proceeding with deletion",
                            "🔐 Permission denied, attempting with administrator privileges...",
                            "🔐 Permission denied, requesting administrator privileges...",
                            "🔐 Requesting administrator privileges...",
                            "🔄 Process exit code: " + QString::number(status)};
    // Only rows whose tool writes to stderr expect an Error line.
    if (!errorText.isEmpty())
        expected << "📤 Error: " + errorText;
    // The last line follows the exit code first, then whether the bundle survived; for "rm fails"
    // status 1 gives the Error line and then "❌ Uninstall failed", and for "success, but the
    // bundle is still there" status 0 with a message gives "⚠️ App still exists after deletion".
    if (status != 0)
        expected << "❌ Uninstall failed";
    else if (!message.isEmpty())
        expected << "⚠️ App still exists after deletion";
    else
        expected << "✅ Uninstall successful with administrator privileges";
    QCOMPARE(lines, expected);
}

void tst_uninstall::survivesASwapForALink_data()
{
    QTest::addColumn<QString>(
        "moment"); // the log line it happens at, or "prompt": the tool does it
    QTest::addColumn<QString>("swapped"); // "folder": the applications folder, "app": the bundle
    QTest::addColumn<bool>("refused");
    QTest::addColumn<bool>("scriptingHost");
    QTest::addColumn<QByteArray>("toolBody"); // after the swap
    QTest::addColumn<bool>("twin");           // the link's side holds an entry of the bundle's name
    QTest::addColumn<QString>("message");     // empty: the app is gone and the result says so

    const QString exists = "✅ App exists, proceeding with deletion";
    const QString refusal = "⚠️ Direct deletion failed";
    // Expected when the app is found moved or replaced before the privileged tool would be
    // started; compared as a prefix in the test.
    const QString moved = "Command failed: Failed to delete app: “Editor.AppImage” was moved or "
                          "replaced since the list was made and was left as it is";
    const QString notTheListed =
        "Command failed: Failed to delete app: “Editor.AppImage” couldn't be moved to the Trash";
    const QString stillThere =
        "Command failed: Failed to delete app - please try restarting your computer";
    const QByteArray unlock = "chattr -i \"$4\" 2>/dev/null; chmod u+w \"$(dirname \"$4\")\"\n";
    // The Trash takes only the file that was listed; a twin behind a link is not it.
    QTest::newRow("folder swapped before the move to the Trash")
        << exists << "folder" << false << false << QByteArray() << true << notTheListed;
    QTest::newRow("folder swapped before the prompt")
        << refusal << "folder" << true << false << QByteArray() << true << moved;
    QTest::newRow("app swapped before the prompt")
        << refusal << "app" << true << false << QByteArray() << true << moved;
    // The tool swaps the folder first and then runs rm on the held-folder path, which still leads
    // to the real folder, so the app in ".real" goes and the twin stays.
    QTest::newRow("folder swapped at the prompt, then removed as rm does")
        << "prompt"
        << "folder" << true << false << unlock + "exec \"$@\"\n"
        << true << "";
    // No twin, and the tool removes nothing, so the bundle is still found and the success is not
    // believed.
    QTest::newRow("folder swapped at the prompt, success claimed")
        << "prompt"
        << "folder" << true << false << QByteArray("exit 0\n") << false << stillThere;
    // "for last; do :; done" leaves the final argument in last; that path leads through the
    // swapped link to Elsewhere, where no twin exists, so rm -rf removes nothing and the real app
    // stays.
    QTest::newRow("folder swapped at the prompt, scripting host removes by path")
        << "prompt"
        << "folder" << true << true
        << QByteArray("for last; do :; done\nexec /bin/rm -rf -- \"$last\"\n") << false
        << stillThere;
}

void tst_uninstall::survivesASwapForALink()
{
    QFETCH(QString, moment);
    QFETCH(QString, swapped);
    QFETCH(bool, refused);
    QFETCH(bool, scriptingHost);
    QFETCH(QByteArray, toolBody);
    QFETCH(bool, twin);
    QFETCH(QString, message);
    const QString bundle = m_folder + "/Editor.AppImage";
    makeFile(bundle, 5000);
    // Where the link leads: a folder of the user's that merely holds the same names.
    const QString elsewhere = m_dir->path() + "/Elsewhere";
    makeFile(elsewhere + "/keep.txt");
    // Given a size of 42 bytes so the check at the end can tell it from a recreated file.
    if (twin)
        makeFile(elsewhere + "/Editor.AppImage", 42);
    if (refused && !refuseDeletion(bundle))
        QSKIP("this file system cannot refuse a deletion");
    // Where the app really is once the swap is done.
    const QString app =
        swapped == "folder" ? m_folder + ".real/Editor.AppImage" : m_folder + "/Editor.moved";
    const QString linkTarget = swapped == "folder" ? elsewhere : elsewhere + "/Editor.AppImage";

    // For "prompt" the tool does the swap itself, after recording its arguments and before the
    // row's body, and stops early if the swap fails.
    QByteArray swapInTool;
    if (moment == "prompt")
        swapInTool = QString("mv '%1' '%1.real' && ln -s '%2' '%1' || exit 98\n")
                         .arg(m_folder, elsewhere)
                         .toUtf8();
    writeScript(
        m_tool,
        QString("printf '%s\\0' \"$@\" > '%1/tool-arguments'\n").arg(m_dir->path()).toUtf8() +
            swapInTool + toolBody);
    PlatformProfile p = profile();
    if (scriptingHost)
        p.privilegedDeletion = PlatformProfile::PrivilegedDeletion::AppleScript;

    // A "prompt" swap happens inside the tool, so it starts as true; otherwise only a swap done by
    // the observer sets it.
    bool swappedInTime = moment == "prompt";
    // Called for each diagnostic line; when one starts with the row's moment the swap is made
    // there and then, before the removal goes on to its next step.
    const auto result = uninstall("Editor", p, nullptr, [&](const QString &line) {
        if (!line.startsWith(moment))
            return;
        if (swapped == "app")
            allowDeletion(bundle); // renaming is refused as deleting is
        swappedInTime = swapped == "folder" ? swapForLink(m_folder, linkTarget, m_folder + ".real")
                                            : swapForLink(bundle, linkTarget, app);
    });
    // If the expected line never appeared, no swap took place and the row would prove nothing.
    QVERIFY(swappedInTime);

    if (message.isEmpty()) {
        QVERIFY2(result, result ? "" : qPrintable(result.error().description));
        QVERIFY(!entryExists(app));
    } else {
        QVERIFY(!result);
        // Compared by prefix, so detail after the expected text may vary.
        QVERIFY2(result.error().description.startsWith(message),
                 qPrintable(result.error().description));
        // The app is still at its real place, in ".real" or under "Editor.moved", untouched by the
        // failed removal.
        QVERIFY(entryExists(app));
    }
    // Nothing on the link's side is touched, whatever the tool did.
    QVERIFY(QFile::exists(elsewhere + "/keep.txt"));
    if (twin)
        QCOMPARE(QFileInfo(elsewhere + "/Editor.AppImage").size(), 42);
    // Root is never asked about anything that moved before it was asked.
    if (moment != "prompt")
        QVERIFY(toolArguments().isEmpty());
}

void tst_uninstall::removesThroughItsOwnTool_data()
{
    QTest::addColumn<QString>("kind");      // "user", "system" (Flatpak) or "snap"
    QTest::addColumn<QByteArray>("pkexec"); // the fake privileged tool's body
    QTest::addColumn<QString>("expected");  // the arguments the tools saw, or empty
    QTest::addColumn<QString>("message");   // empty: removed

    // A privileged tool that simply runs the command it was given.
    const QByteArray passOn = "exec \"$@\"\n";
    // The fake privileged tool would fail here, but the expected log holds only the flatpak call,
    // so it must not be used.
    QTest::newRow("per-user Flatpak: its tool, no password")
        << "user" << QByteArray("exit 99\n")
        << "flatpak uninstall --user --noninteractive org.kde.krita"
        << "";
    QTest::newRow("system Flatpak: through the privileged tool")
        << "system" << passOn
        << "pkexec %1/bin/flatpak uninstall --system --noninteractive org.kde.krita "
           "| flatpak uninstall --system --noninteractive org.kde.krita"
        << "";
    QTest::newRow("snap: through the privileged tool")
        << "snap" << passOn << "pkexec %1/bin/snap remove firefox | snap remove firefox"
        << "";
    QTest::newRow("password prompt dismissed")
        << "snap" << QByteArray("exit 126\n") << "pkexec %1/bin/snap remove firefox"
        << "Command failed: Authentication was canceled";
    QTest::newRow("the tool claims success, the app is still there")
        << "system" << QByteArray("exit 0\n")
        << "pkexec %1/bin/flatpak uninstall --system --noninteractive org.kde.krita"
        << "Command failed: Failed to uninstall app: it is still installed";
}

void tst_uninstall::removesThroughItsOwnTool()
{
    QFETCH(QString, kind);
    QFETCH(QByteArray, pkexec);
    QFETCH(QString, expected);
    QFETCH(QString, message);
    const QString root = m_dir->path();
    PlatformProfile p = profile();
    // Bare names, found through the PATH that gets root/bin put in front below; the log shows the
    // privileged tool receiving the full path.
    p.flatpakTool = "flatpak";
    p.snapTool = "snap";
    // Each tool notes how it was called and removes what the real one would.
    const QString log = root + "/tool-log";
    writeScript(p.privilegedTool,
                QString("echo \"pkexec $*\" >> '%1'\n").arg(log).toUtf8() + pkexec);
    // Called as "uninstall --user --noninteractive <id>", $2 picks the user or system installation
    // and $4 is the id, whose app folder is then removed.
    writeScript(root + "/bin/flatpak", QString("echo \"flatpak $*\" >> '%1'\n"
                                               "case \"$2\" in --user) d='%2';; *) d='%3';; esac\n"
                                               "rm -rf \"$d/app/$4\"\n")
                                           .arg(log, p.userFlatpakDir, p.systemFlatpakDir)
                                           .toUtf8());
    // Called as "remove <name>", $2 is the snap name and its folder under snapRoot is removed.
    writeScript(
        root + "/bin/snap",
        QString("echo \"snap $*\" >> '%1'\nrm -rf '%2/'\"$2\"\n").arg(log, p.snapRoot).toUtf8());
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", QFile::encodeName(root + "/bin:") + path);
    // Restores PATH even when a QVERIFY returns from the test early.
    const auto restorePath = qScopeGuard([&] { qputenv("PATH", path); });

    if (kind == "snap") {
        QDir().mkpath(p.snapRoot + "/firefox/42");
        // A numbered folder and a relative "current" link to it inside the snap's folder.
        QVERIFY(QFile::link("42", p.snapRoot + "/firefox/current"));
        makeFile(p.snapDesktopDir + "/firefox_firefox.desktop", 0);
        // The file made above is rewritten with a desktop entry naming the app.
        QFile entry(p.snapDesktopDir + "/firefox_firefox.desktop");
        QVERIFY(entry.open(QIODevice::WriteOnly));
        entry.write("[Desktop Entry]\nType=Application\nName=Firefox\n");
    } else {
        const QString installation = kind == "user" ? p.userFlatpakDir : p.systemFlatpakDir;
        makeFile(makeFlatpakDeployment(installation, "org.kde.krita") + "/files/bin/krita", 5000);
        // The app's data folder in the home, expected to come back as a leftover for the Flatpak
        // rows.
        makeFile(root + "/.var/app/org.kde.krita/config/kritarc", 300);
    }
    // The inventory must find exactly the one app set up; its leftover paths are handed to the
    // uninstall unchanged.
    const AppInfoList apps = AppInventory::listInstalledApps(p);
    QCOMPARE(apps.size(), 1);
    const AppInfo app = apps.first();
    QStringList leftovers;
    for (const Leftover &leftover : app.leftovers)
        leftovers << leftover.path;

    const auto result = QCoro::waitFor(Uninstaller::uninstall(p, app, leftovers));
    QFile calls(log);
    QVERIFY(calls.open(QIODevice::ReadOnly));
    // Log lines are joined with " | " and %1 becomes the temporary folder; for "system Flatpak"
    // the privileged tool logs first, then flatpak itself.
    QCOMPARE(QString::fromUtf8(calls.readAll()).trimmed().replace('\n', " | "), expected.arg(root));
    if (message.isEmpty()) {
        QVERIFY2(result, result ? "" : qPrintable(result.error().description));
        // Removed by its own tool, so the app itself is not in the Trash.
        QVERIFY(!result->appInTrash);
        QVERIFY(!QFileInfo::exists(app.path));
        // The app's own data folder goes to the Trash, where it can be found again.
        if (kind == "user") {
            // Only the user row checks leftovers: its data folder is the one leftover expected in
            // the Trash.
            QCOMPARE(result->leftoversInTrash, 1);
            QVERIFY(QFile::exists(root + "/.local/share/Trash/files/org.kde.krita/config/kritarc"));
        }
    } else {
        QVERIFY(!result);
        QCOMPARE(result.error().description, message);
        // A failed removal leaves the app's files where they are.
        if (kind != "snap")
            QVERIFY(QFile::exists(root + "/.var/app/org.kde.krita/config/kritarc"));
    }
}

void tst_uninstall::refusesAppsOutsideTheirPlaces_data()
{
    // AppKind is stored as an int and cast back in the test.
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("path"); // %1: the temporary folder
    QTest::addColumn<QString>("identifier");
    QTest::addColumn<bool>("systemWide");
    QTest::newRow("AppImage outside every root")
        << int(AppKind::AppImage) << "%1/Elsewhere/Editor.AppImage"
        << "" << false;
    QTest::newRow("AppImage three folders down")
        << int(AppKind::AppImage) << "%1/Applications/a/b/c/Editor.AppImage"
        << "" << false;
    QTest::newRow("AppImage reached through ..")
        << int(AppKind::AppImage) << "%1/Applications/../Elsewhere/Editor.AppImage"
        << "" << false;
    QTest::newRow("a folder without the suffix")
        << int(AppKind::AppImage) << "%1/Applications/Documents"
        << "" << false;
    // An id starting with "--" would be read by the tool as an option.
    QTest::newRow("Flatpak id that is an option")
        << int(AppKind::Flatpak) << "%1/.local/share/flatpak/app/--system"
        << "--system" << false;
    QTest::newRow("Flatpak whose path is not its id")
        << int(AppKind::Flatpak) << "%1/.local/share/flatpak/app/org.kde.krita"
        << "org.gnome.Evil" << false;
    // The path is in the user's installation while systemWide claims the system one.
    QTest::newRow("user Flatpak claimed as the system's")
        << int(AppKind::Flatpak) << "%1/.local/share/flatpak/app/org.kde.krita"
        << "org.kde.krita" << true;
    QTest::newRow("snap outside the snap folder") << int(AppKind::Snap) << "%1/Elsewhere/firefox"
                                                  << "firefox" << true;
}

void tst_uninstall::refusesAppsOutsideTheirPlaces()
{
    QFETCH(int, kind);
    QFETCH(QString, path);
    QFETCH(QString, identifier);
    QFETCH(bool, systemWide);
    AppInfo app;
    app.kind = AppKind(kind);
    app.name = "Target";
    app.path = path.arg(m_dir->path());
    app.identifier = identifier;
    app.systemWide = systemWide;
    // AppImages are files; the other kinds get a folder holding one file, so every path exists
    // before the call.
    makeFile(app.path + (app.kind == AppKind::AppImage ? "" : "/keep"), 100);
    // The identity is taken from the real entry, so a refusal can only come from where the app is,
    // not from a mismatch.
    app.identity = Trash::identityOf(app.path);
    const auto result = QCoro::waitFor(Uninstaller::uninstall(profile(), app, {}));
    QVERIFY(!result);
    QVERIFY2(result.error().description.startsWith("Command failed: Invalid app path: "),
             qPrintable(result.error().description));
    QVERIFY(entryExists(app.path));
    // The refusal comes before any privileged tool is started.
    QVERIFY(toolArguments().isEmpty());
}

void tst_uninstall::missingToolIsALaunchError()
{
    const QString bundle = m_folder + "/Editor.AppImage";
    makeFile(bundle);
    if (!refuseDeletion(bundle))
        QSKIP("this file system cannot refuse a deletion");
    PlatformProfile p = profile();
    // Refused deletion forces escalation, and with no program at this path QProcess cannot start
    // it.
    p.privilegedTool = m_dir->path() + "/no-such-tool";

    QStringList lines;
    const auto result = uninstall("Editor", p, &lines);
    QVERIFY(!result);
    // The error comes from QProcess and not from an exit code.
    QCOMPARE(result.error().domain, "QProcess");
    QVERIFY(!result.error().description.isEmpty());
    // The last log line repeats the error description.
    QCOMPARE(lines.last(), "❌ Exception: " + result.error().description);
    QVERIFY(entryExists(bundle));
}

void tst_uninstall::missingBundle()
{
    // Only Ghost.app exists; with the ".AppImage" profile the uninstall looks for Ghost.AppImage
    // and must not fall back to it.
    makeFile(m_folder + "/Ghost.app/inside"); // another suffix: not this one
    QStringList lines;
    const auto result = uninstall("Ghost", profile(), &lines);
    QVERIFY(!result);
    const QString path = m_folder + "/Ghost.AppImage";
    QCOMPARE(result.error().description, "Command failed: App not found at " + path);
    // Exactly two lines: the lookup fails before any deletion is tried.
    QCOMPARE(lines, QStringList({"🗑️  Attempting to uninstall: " + path,
                                 "❌ App not found at path: " + path}));
    QVERIFY(toolArguments().isEmpty());
    QVERIFY(QFile::exists(m_folder + "/Ghost.app/inside"));
}

void tst_uninstall::refusesNamesOutsideTheFolder_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("parent folder") << "..";
    QTest::newRow("this folder") << ".";
    QTest::newRow("climbs out") << "../Victim";
    QTest::newRow("into a sub-folder") << "Utilities/Victim";
    QTest::newRow("absolute") << "/tmp/Victim";
    // The file system stops reading a name at its first NUL: "Victim\0" would mean "Victim".
    QTest::newRow("NUL cuts the suffix off") << QString("Victim") + QChar(0);
}

void tst_uninstall::refusesNamesOutsideTheFolder()
{
    QFETCH(QString, name);
    // The entries each name would reach if accepted: "../Victim" gives the first, the NUL row the
    // second, "Utilities/Victim" the third, "." gives "..AppImage" and ".." gives "...AppImage".
    const QStringList victims = {m_dir->path() + "/Victim.AppImage", m_folder + "/Victim",
                                 m_folder + "/Utilities/Victim.AppImage", m_folder + "/..AppImage",
                                 m_folder + "/...AppImage"};
    for (const QString &victim : victims)
        makeFile(victim);

    QStringList lines;
    const auto result = uninstall(name, profile(), &lines);
    QVERIFY(!result);
    QCOMPARE(result.error().description, "Command failed: Invalid app name: " + name);
    for (const QString &victim : victims)
        QVERIFY2(QFile::exists(victim), qPrintable(victim));
    QVERIFY(toolArguments().isEmpty());
    // No line starts with "🗑️", so the name is refused before the "Attempting to uninstall" line
    // is written.
    for (const QString &line : lines)
        QVERIFY(!line.startsWith("🗑️"));
}

void tst_uninstall::scriptingHostMessages_data()
{
    QTest::addColumn<QString>("errorText");
    QTest::addColumn<QString>("message");
    // Each row gives raw error text, always with exit status 1, and the message expected; these
    // expected texts carry no "Command failed: " prefix.
    QTest::newRow("cancelled prompt") << "0:120: execution error: User canceled. (-128)"
                                      << "Authentication was canceled";
    QTest::newRow("nothing said") << ""
                                  << "Authentication was canceled";
    QTest::newRow("refused password code") << "execution error: (-60005)"
                                           << "Incorrect password. Please try again.";
    QTest::newRow("the word password") << "The administrator user name or password was incorrect."
                                       << "Incorrect password. Please try again.";
    // This text contains both "password" and the cancel code, and the cancel message must win.
    QTest::newRow("cancel wins over password") << "password prompt closed (-128)"
                                               << "Authentication was canceled";
    QTest::newRow("anything else")
        << "rm: /Applications/X.app: Operation not permitted"
        << "Failed to delete app: rm: /Applications/X.app: Operation not permitted";
}

void tst_uninstall::scriptingHostMessages()
{
    QFETCH(QString, errorText);
    // QTEST compares the result with the row's "message" column.
    QTEST(Uninstaller::failureMessage(PlatformProfile::forMacOS(), 1, errorText), "message");
}

void tst_uninstall::scriptingHostGetsThePathAsAnArgument()
{
    // The path adds a backslash to the quotes, spaces and command substitution of awkwardName.
    const QString path = "/Applications/" + awkwardName + " \\ end.app";
    const QStringList arguments =
        Uninstaller::privilegedArguments(PlatformProfile::forMacOS(), path);
    // The script is fixed text; the path is the last argument, which the script quotes itself.
    QCOMPARE(arguments.last(), path);
    // No argument before the last carries the name, so it is never spliced into the script text.
    for (qsizetype i = 0; i + 1 < arguments.size(); ++i)
        QVERIFY(!arguments.at(i).contains("Quoted"));
    // The script reads the path from its arguments and quotes it itself.
    QVERIFY(arguments.join(' ').contains("quoted form of item 1 of argv"));
}

// QCoreApplication is enough; its event loop is what QCoro::waitFor and QSignalSpy::wait run on.
QTEST_GUILESS_MAIN(tst_uninstall)
#include "tst_uninstall.moc"

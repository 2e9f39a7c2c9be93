// Moving a copy started from a temporary place into the applications folder, and relaunching it.
#include "appmover.h"

#include "diagnostics.h"

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QTimer>

namespace {

// One set of seams for the whole process, filled with the defaults on first use. setSeams()
// replaces it, and every later call goes through the replacement.
AppMover::Seams &seams()
{
    static AppMover::Seams value = AppMover::defaultSeams();
    return value;
}

// Gives the index of the clicked button in alert.buttons. indexOf yields -1 when the box closed on
// no button added here.
int showMessageBox(const AppMover::Alert &alert)
{
    QMessageBox box;
    box.setIcon(alert.style == AppMover::Alert::Style::Warning ? QMessageBox::Warning
                                                               : QMessageBox::Information);
    if (alert.showsApplicationIcon && !qApp->windowIcon().isNull())
        box.setIconPixmap(qApp->windowIcon().pixmap(64, 64));
    box.setText(alert.message);
    box.setInformativeText(alert.informativeText);
    QList<QAbstractButton *> buttons;
    for (qsizetype i = 0; i < alert.buttons.size(); ++i) {
        // The first button is the default; the others only decline.
        QPushButton *button = box.addButton(alert.buttons.at(i), i == 0 ? QMessageBox::AcceptRole
                                                                        : QMessageBox::RejectRole);
        if (i == 0)
            box.setDefaultButton(button);
        buttons.append(button);
    }
    box.exec();
    return int(buttons.indexOf(box.clickedButton()));
}

QString failureText(const QString &error)
{
    return AppMover::tr("Could not move Quenvale to Applications. You may need to do this "
                        "manually.\n\nError: %1")
        .arg(error);
}

void showFailure(const QString &error)
{
    seams().showAlert({AppMover::Alert::Style::Warning,
                       AppMover::tr("Move Failed"),
                       failureText(error),
                       {AppMover::tr("OK")}});
}

// Copies a file, or a folder with everything in it, keeping permissions; links stay links.
bool copyRecursively(const QString &source, const QString &destination, QString *error)
{
    const QFileInfo info(source);
    // A link is recreated as a link to the same target instead of copying what it points at. The
    // comma expression stores the message and still returns false.
    if (info.isSymLink())
        return QFile::link(info.symLinkTarget(), destination) ||
               (*error = AppMover::tr("Could not copy the link %1.").arg(source), false);
    if (!info.isDir()) {
        QFile file(source);
        // QFile::copy does not overwrite, so an existing destination file makes the copy fail with
        // its error string.
        if (file.copy(destination))
            return true;
        *error = file.errorString();
        return false;
    }
    if (!QDir().mkpath(destination)) {
        *error = AppMover::tr("Could not create %1.").arg(destination);
        return false;
    }
    QFile::setPermissions(destination, info.permissions());
    // Hidden and system entries are copied too, so nothing inside the bundle is left behind. The .
    // and .. entries are left out, or the walk would never end.
    const QStringList entries = QDir(source).entryList(QDir::AllEntries | QDir::Hidden |
                                                       QDir::System | QDir::NoDotAndDotDot);
    for (const QString &entry : entries) {
        // The first failure stops the whole copy, and error describes it.
        if (!copyRecursively(source + '/' + entry, destination + '/' + entry, error))
            return false;
    }
    return true;
}

void removeItem(const QString &path)
{
    const QFileInfo info(path);
    // A link to a folder is removed as a link, so the folder it points at is untouched.
    if (info.isDir() && !info.isSymLink())
        QDir(path).removeRecursively();
    else
        QFile::remove(path);
}

} // namespace

AppMover::Seams AppMover::defaultSeams()
{
    Seams defaults;
    defaults.showAlert = showMessageBox;
    // With no relaunchTool the moved copy is started directly; otherwise the tool is run with the
    // copy's path as its only argument. Started detached, the new process lives on after this one
    // quits.
    defaults.launch = [](const QString &path, QString *error) {
        const PlatformProfile platform = profile();
        QProcess process;
        if (platform.relaunchTool.isEmpty()) {
            process.setProgram(path);
        } else {
            process.setProgram(platform.relaunchTool);
            process.setArguments({path});
        }
        if (process.startDetached())
            return true;
        *error = process.errorString();
        return false;
    };
    defaults.later = [](int milliseconds, std::function<void()> work) {
        // qApp is the context, so the work is dropped if the application object is gone before the
        // delay ends.
        QTimer::singleShot(milliseconds, qApp, std::move(work));
    };
    defaults.quit = [] { QCoreApplication::quit(); };
    return defaults;
}

void AppMover::setSeams(Seams newSeams)
{
    seams() = std::move(newSeams);
}

PlatformProfile AppMover::profile()
{
    // Tests put theirs in place with PlatformProfile::setOverride().
    return PlatformProfile::current();
}

QString AppMover::sourcePath()
{
    return profile().runningBundle;
}

QString AppMover::destinationPath()
{
    return profile().applicationsFolder + '/' + QFileInfo(sourcePath()).fileName();
}

bool AppMover::isRunningFromTemporaryLocation()
{
    const PlatformProfile platform = profile();
    const QString source = sourcePath();
    // Folders match as prefixes of the bundle path; markers match anywhere in it.
    for (const QString &folder : platform.temporaryFolders) {
        if (source.startsWith(folder))
            return true;
    }
    for (const QString &marker : platform.temporaryMarkers) {
        if (source.contains(marker))
            return true;
    }
    return false;
}

void AppMover::offerMoveIfNeeded()
{
    // Without a bundle of its own (a program run from a build tree, say) there is nothing to move.
    const QString source = sourcePath();
    if (source.isEmpty() || !isRunningFromTemporaryLocation())
        return;
    // A copy already inside the applications folder is never offered a move, whatever matched
    // above.
    if (source.startsWith(profile().applicationsFolder + '/'))
        return;
    // Delayed by 0 ms so the prompt appears once the event loop runs, not in the middle of
    // start-up.
    seams().later(0, [] { showMovePrompt(); });
}

void AppMover::showMovePrompt()
{
    const int choice = seams().showAlert(
        {Alert::Style::Informational,
         tr("Move Quenvale to Applications?"),
         tr("Quenvale works best when installed in your Applications folder. Would "
            "you like to move it there now?"),
         {tr("Move to Applications"), tr("Don't Move")},
         true});
    // Index 0 is "Move to Applications". Any other answer leaves everything as it is.
    if (choice == 0)
        moveToApplications();
}

void AppMover::moveToApplications()
{
    const QString source = sourcePath();
    const QString destination = destinationPath();
    // A dangling link counts too: exists() follows links and is false for one, but the link would
    // still be in the copy's way.
    if (QFileInfo::exists(destination) || QFileInfo(destination).isSymLink()) {
        const int choice =
            seams().showAlert({Alert::Style::Warning,
                               tr("Replace Existing App?"),
                               tr("An older version of Quenvale already exists in Applications. "
                                  "Replace it?"),
                               {tr("Replace"), tr("Cancel")}});
        if (choice != 0)
            return;
        QFile existing(destination);
        // The old copy goes to the trash rather than being deleted. If that fails, the move stops
        // before anything is copied.
        if (!existing.moveToTrash()) {
            showFailure(existing.errorString());
            return;
        }
    }
    // The applications folder of the Linux profile is the user's own and may not exist yet.
    QDir().mkpath(profile().applicationsFolder);
    QString error;
    if (!copyRecursively(source, destination, &error)) {
        // A half-copied application would only be a broken one; take it away again.
        removeItem(destination);
        showFailure(error);
        return;
    }
    // The source path is passed on so that relaunch() can remove the original once the new copy
    // has started.
    relaunch(destination, source);
}

void AppMover::relaunch(const QString &destinationPath, const QString &sourcePath)
{
    // The answer is not read; the single Relaunch button only acknowledges.
    seams().showAlert({Alert::Style::Informational,
                       tr("Successfully Moved!"),
                       tr("Quenvale has been moved to Applications. The app will now "
                          "restart from its new location."),
                       {tr("Relaunch")}});
    QString error;
    // When the new copy cannot start, the original is kept and the application quits. The copied
    // bundle stays in the applications folder.
    if (!seams().launch(destinationPath, &error)) {
        Diagnostics::log(QStringLiteral("Failed to relaunch: ") + error);
        seams().quit();
        return;
    }
    // The original is removed half a second after the launch, and only then does the application
    // quit. Both steps run on the main thread through later.
    seams().later(500, [sourcePath] {
        removeItem(sourcePath);
        seams().quit();
    });
}

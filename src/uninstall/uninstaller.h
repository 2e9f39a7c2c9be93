// Uninstalls one listed app: the app to the Trash (or through its own tool, with administrator
// rights where the system installed it), then the leftovers the person kept chosen.
#pragma once

#include "appinfo.h"
#include "error.h"
#include "packageremover.h"
#include "platformprofile.h"

#include <QCoreApplication>
#include <QString>
#include <QStringList>
#include <expected>
#include <qcoro/qcorotask.h>

// How an uninstall went, once the app itself is gone.
struct UninstallOutcome {
    // The app went to the Trash; otherwise its own tool or an administrator removed it for good.
    bool appInTrash = false;
    int leftoversInTrash = 0;
    // What stayed where it was, each a user-facing sentence.
    QStringList leftoverProblems;
};

class Uninstaller {
    Q_DECLARE_TR_FUNCTIONS(Uninstaller)

public:
    // Uninstalls app as the inventory listed it: only when its path is one of its source's places
    // and still the file it was when listed. The leftovers removed are those of leftoverPaths that
    // the app had when listed and still has, each still the file it was; they go to the Trash
    // after the app is gone, and not at all when the app could not be removed.
    // A package goes through PackageKit (see PackageRemover::remove): confirmedPackages are the
    // packages the person agreed would go along, progress hears PackageKit's.
    static QCoro::Task<std::expected<UninstallOutcome, Error>>
    uninstall(PlatformProfile profile, AppInfo app, QStringList leftoverPaths,
              std::optional<QStringList> confirmedPackages = std::nullopt,
              PackageRemover::Progress progress = {});

    // Whether app's path lies where its kind of app is listed from: a bundle root or one folder
    // down, an AppImage root or two folders down, a Flatpak installation's app/<id>, the snap
    // root's <name>, a desktop entry of the system's applications folder (with a valid package
    // id whose name the key carries); the last part of the path an acceptable name.
    static bool isListedPlace(const AppInfo &app, const PlatformProfile &profile);

    // The program and arguments that remove a Flatpak or a snap; system-wide ones go through the
    // privileged tool. Empty when the app is of another kind or its tool cannot be found.
    static QStringList toolCommand(const PlatformProfile &profile, const AppInfo &app);

    // Deletes path through the profile's privileged tool, which asks for an administrator's
    // password; the tool runs on a pool thread while the caller waits. Refused when path no
    // longer leads to what it led to when the uninstall started (the folder or the app swapped
    // for a link meanwhile); successful only when the app is gone from the folder it was in.
    static QCoro::Task<std::expected<void, Error>>
    uninstallWithAdminPrivileges(PlatformProfile profile, QString appPath);

    // The privileged tool's arguments that delete path. The path is always an argument of its
    // own, never part of a command or script text, so no character in it can change the command.
    static QStringList privilegedArguments(const PlatformProfile &profile, const QString &path);

    // True when the name can only mean an entry of the applications folder itself.
    static bool isAcceptableName(const QString &name);

    // The user's message for a privileged run that ended with a non-zero status.
    static QString failureMessage(const PlatformProfile &profile, int status,
                                  const QString &errorText);
};

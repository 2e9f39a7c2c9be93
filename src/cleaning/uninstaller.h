// Removes one application bundle: directly, or with administrator rights when that is refused.
#pragma once

#include "error.h"
#include "platformprofile.h"

#include <QString>
#include <QStringList>
#include <expected>
#include <qcoro/qcorotask.h>

class Uninstaller {
public:
    // Removes the bundle called name from the profile's applications folder, which is opened
    // once and held: every later step works in that folder, never through its path again. A
    // name that could point anywhere but at one of that folder's own entries is refused before
    // anything happens.
    static QCoro::Task<std::expected<void, Error>> uninstallApp(PlatformProfile profile,
                                                                QString appName);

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

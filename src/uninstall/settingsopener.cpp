// Hands the Full Disk Access pane's deep link to the workspace, when there is one.
#include "settingsopener.h"

#include "workspace.h"

#include <QUrl>

bool SettingsOpener::open(const QString &deepLink)
{
    const QUrl url(deepLink, QUrl::StrictMode);
    if (deepLink.isEmpty() || !url.isValid())
        return false;
    // A pane that does not open leaves the guide as it is: the user still has the steps.
    Workspace::openUrl(url);
    return true;
}

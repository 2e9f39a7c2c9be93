#include "settingsopener.h"

#include <QDesktopServices>
#include <utility>

namespace {

SettingsOpener::UrlOpener &currentOpener()
{
    static SettingsOpener::UrlOpener opener;
    return opener;
}

} // namespace

bool SettingsOpener::open(const QString &deepLink)
{
    const QUrl url(deepLink, QUrl::StrictMode);
    if (deepLink.isEmpty() || !url.isValid())
        return false;
    // A pane that does not open leaves the guide as it is: the user still has the steps.
    if (currentOpener())
        currentOpener()(url);
    else
        QDesktopServices::openUrl(url);
    return true;
}

SettingsOpener::UrlOpener SettingsOpener::setUrlOpener(UrlOpener opener)
{
    return std::exchange(currentOpener(), std::move(opener));
}

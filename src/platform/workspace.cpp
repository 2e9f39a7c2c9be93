// Opens URLs through the desktop services, or through the opener a test put in their place.
#include "workspace.h"

#include <QDesktopServices>
#include <utility>

namespace Workspace {
namespace {

// Only touched from the main thread, where every caller (QML buttons, the update window) runs.
UrlOpener &currentOpener()
{
    static UrlOpener opener;
    return opener;
}

} // namespace

bool openUrl(const QUrl &url)
{
    if (const UrlOpener &opener = currentOpener())
        return opener(url);
    return QDesktopServices::openUrl(url);
}

UrlOpener setUrlOpener(UrlOpener opener)
{
    return std::exchange(currentOpener(), std::move(opener));
}

} // namespace Workspace

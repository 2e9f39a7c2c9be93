// Opens URLs through the desktop services, or through the opener a test put in their place.
#include "workspace.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QProcess>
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

bool reveal(const QString &path)
{
    if (path.isEmpty())
        return false;
#ifdef Q_OS_MACOS
    if (!currentOpener())
        return QProcess::startDetached(QStringLiteral("/usr/bin/open"),
                                       {QStringLiteral("-R"), path});
#endif
    return openUrl(QUrl::fromLocalFile(QFileInfo(path).absolutePath()));
}

} // namespace Workspace

// The workspace: hands URLs to the system's default handler (browser, mail program, settings).
#pragma once

#include <QString>
#include <QUrl>
#include <functional>

namespace Workspace {

// Hands a URL to the system's default handler; true when something took it.
using UrlOpener = std::function<bool(const QUrl &)>;

// Opens the URL with QDesktopServices::openUrl, or with the test's opener while one is set.
// Every link the application opens goes through here, so one seam keeps tests from ever starting
// a real browser.
bool openUrl(const QUrl &url);

// Lets tests record URLs instead of opening them; nullptr restores the system's handler. Gives
// back the opener it replaces, so a test can put it back afterwards.
UrlOpener setUrlOpener(UrlOpener opener);

// Shows the entry at path in the file manager: selected in Finder on macOS (open -R); elsewhere,
// where file managers share no way to select an entry, its folder opened through openUrl. While a
// test's opener is set it gets the folder's URL on every platform, so no test starts Finder.
bool reveal(const QString &path);

} // namespace Workspace

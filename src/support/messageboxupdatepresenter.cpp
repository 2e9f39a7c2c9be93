// The update checker's windows as the application's own dialogs, in the update framework's usual
// wording.
#include "messageboxupdatepresenter.h"

#include "diagnostics.h"
#include "dialogrequests.h"
#include "workspace.h"

#include <QTextDocumentFragment>
#include <qcoro/qcorosignal.h>

namespace {

// Release notes can be long; the window is not a reader. The browser has the full page.
constexpr qsizetype maximumNotesLength = 4000;

void showNotice(DialogRequests::NoticeKind kind, const QString &title, const QString &message)
{
    DialogRequests *requests = DialogRequests::instance();
    if (!requests->isHosted()) {
        Diagnostics::log(QStringLiteral("⚠️ No window for the update notice: ") + title + u' ' +
                         message);
        return;
    }
    requests->requestNotice(kind, MessageBoxUpdatePresenter::caption(), title, message);
}

UpdatePresenter::Choice choiceFor(DialogRequests::OfferAnswer answer)
{
    switch (answer) {
    case DialogRequests::Download:
        return UpdatePresenter::Choice::Download;
    case DialogRequests::SkipThisVersion:
        return UpdatePresenter::Choice::SkipThisVersion;
    case DialogRequests::RemindMeLater:
        break;
    }
    return UpdatePresenter::Choice::RemindMeLater;
}

} // namespace

void MessageBoxUpdatePresenter::showUpToDate(const QString &appName, const QString &currentVersion)
{
    //: %1 is the application's name, %2 its version
    showNotice(DialogRequests::Information, tr("You're up to date!"),
               tr("%1 %2 is currently the newest version available.").arg(appName, currentVersion));
}

void MessageBoxUpdatePresenter::showError(const QString &reason)
{
    showNotice(DialogRequests::Warning, tr("Update Error!"), reason);
}

QString MessageBoxUpdatePresenter::plainReleaseNotes(const UpdateOffer &offer)
{
    QString notes = QTextDocumentFragment::fromHtml(offer.releaseNotesHtml).toPlainText().trimmed();
    if (notes.size() > maximumNotesLength)
        notes = notes.left(maximumNotesLength) + QStringLiteral("…");
    if (notes.isEmpty() && offer.releaseNotesLink.isValid())
        notes = offer.releaseNotesLink.toDisplayString();
    return notes;
}

QCoro::Task<UpdatePresenter::Choice> MessageBoxUpdatePresenter::offerUpdate(UpdateOffer offer)
{
    DialogRequests *requests = DialogRequests::instance();
    if (!requests->isHosted()) {
        Diagnostics::log(QStringLiteral("⚠️ No window to offer update ") + offer.newVersion);
        co_return Choice::RemindMeLater;
    }
    const QString title = tr("A new version of %1 is available!").arg(offer.appName);
    //: %1 is the application's name, %2 the new version, %3 the version the user has
    const QString important = tr("%1 %2 is now available—you have %3. This is an important "
                                 "update; would you like to download it now?");
    //: %1 is the application's name, %2 the new version, %3 the version the user has
    const QString ordinary = tr("%1 %2 is now available—you have %3. Would you like to download "
                                "it now?");
    const QString message = (offer.critical ? important : ordinary)
                                .arg(offer.appName, offer.newVersion, offer.currentVersion);
    const int shown =
        requests->requestOffer(caption(), title, message, plainReleaseNotes(offer), offer.critical);
    std::optional<DialogRequests::OfferAnswer> answer;
    while (!(answer = requests->takeAnswer(shown)))
        co_await qCoro(requests, &DialogRequests::offerAnswered);
    const Choice choice = choiceFor(*answer);
    // A critical update cannot be skipped, whatever answered.
    if (offer.critical && choice == Choice::SkipThisVersion)
        co_return Choice::RemindMeLater;
    co_return choice;
}

void MessageBoxUpdatePresenter::openInBrowser(const QUrl &url)
{
    if (!Workspace::openUrl(url))
        DialogRequests::instance()->requestUnopenedLink(url.toDisplayString());
}

// QMessageBox windows for the update checker, in the update framework's usual wording.
#include "messageboxupdatepresenter.h"

#include "workspace.h"

#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTextDocumentFragment>
#include <memory>
#include <qcoro/qcorosignal.h>

namespace {

// Release notes can be long; the window is not a reader. The browser has the full page.
constexpr qsizetype maximumNotesLength = 4000;

QMessageBox *makeBox(QMessageBox::Icon icon, const QString &text, const QString &informative)
{
    auto *box = new QMessageBox;
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setIcon(icon);
    box->setWindowTitle(QStringLiteral("Software Update"));
    box->setTextFormat(Qt::PlainText);
    box->setText(text);
    box->setInformativeText(informative);
    return box;
}

} // namespace

void MessageBoxUpdatePresenter::showUpToDate(const QString &appName, const QString &currentVersion)
{
    QMessageBox *box = makeBox(QMessageBox::Information, QStringLiteral("You're up to date!"),
                               appName + QLatin1Char(' ') + currentVersion +
                                   QStringLiteral(" is currently the newest version available."));
    box->setStandardButtons(QMessageBox::Ok);
    box->open();
}

void MessageBoxUpdatePresenter::showError(const QString &reason)
{
    QMessageBox *box = makeBox(QMessageBox::Warning, QStringLiteral("Update Error!"), reason);
    box->setStandardButtons(QMessageBox::Ok);
    box->open();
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
    QString informative = offer.appName + QLatin1Char(' ') + offer.newVersion +
                          QStringLiteral(" is now available—you have ") + offer.currentVersion +
                          QStringLiteral(". Would you like to download it now?");
    const QString notes = plainReleaseNotes(offer);
    if (!notes.isEmpty())
        informative += QStringLiteral("\n\nRelease Notes:\n") + notes;

    QPointer<QMessageBox> box = makeBox(QMessageBox::Information,
                                        QStringLiteral("A new version of ") + offer.appName +
                                            QStringLiteral(" is available!"),
                                        informative);
    QPushButton *download = box->addButton(QStringLiteral("Download"), QMessageBox::AcceptRole);
    QPushButton *skip =
        box->addButton(QStringLiteral("Skip This Version"), QMessageBox::RejectRole);
    QPushButton *later = box->addButton(QStringLiteral("Remind Me Later"), QMessageBox::RejectRole);
    box->setDefaultButton(download);
    box->setEscapeButton(later);
    // Read the button as it is clicked: the box deletes itself once it closes.
    const auto choice = std::make_shared<Choice>(Choice::RemindMeLater);
    QObject::connect(box, &QMessageBox::buttonClicked, box,
                     [choice, download, skip](QAbstractButton *clicked) {
                         if (clicked == download)
                             *choice = Choice::Download;
                         else if (clicked == skip)
                             *choice = Choice::SkipThisVersion;
                     });
    box->open();
    co_await qCoro(box.get(), &QMessageBox::finished);
    co_return *choice;
}

void MessageBoxUpdatePresenter::openInBrowser(const QUrl &url)
{
    Workspace::openUrl(url);
}

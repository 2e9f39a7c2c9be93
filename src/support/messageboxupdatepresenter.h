// The application's update windows: message boxes in the window's own style (its DialogLayer),
// opened without blocking.
#pragma once

#include "updatepresenter.h"

#include <QCoreApplication>

class MessageBoxUpdatePresenter : public UpdatePresenter {
    Q_DECLARE_TR_FUNCTIONS(MessageBoxUpdatePresenter)

public:
    // Every window of an update check is captioned so.
    static QString caption() { return tr("Software Update"); }

    void showUpToDate(const QString &appName, const QString &currentVersion) override;
    // With no window to ask (none open, or the last one closed while asking): later.
    QCoro::Task<Choice> offerUpdate(UpdateOffer offer) override;
    void showError(const QString &reason) override;
    // A download page nothing opens is shown to copy instead.
    void openInBrowser(const QUrl &url) override;

    // The notes as the window shows them: tags dropped, long text cut short.
    static QString plainReleaseNotes(const UpdateOffer &offer);
};

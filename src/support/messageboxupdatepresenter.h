// The application's update windows: plain modal-style message boxes, opened without blocking.
#pragma once

#include "updatepresenter.h"

class MessageBoxUpdatePresenter : public UpdatePresenter {
public:
    void showUpToDate(const QString &appName, const QString &currentVersion) override;
    QCoro::Task<Choice> offerUpdate(UpdateOffer offer) override;
    void showError(const QString &reason) override;
    void openInBrowser(const QUrl &url) override;

    // The notes as the window shows them: tags dropped, long text cut short.
    static QString plainReleaseNotes(const UpdateOffer &offer);
};

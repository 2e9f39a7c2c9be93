// The windows of an update check, behind an interface so tests can record instead of showing UI.
#pragma once

#include <QString>
#include <QUrl>
#include <qcoro/qcorotask.h>

struct UpdateOffer {
    QString appName;
    QString newVersion;
    QString currentVersion;
    // HTML from the feed, shown as plain text; the link when the notes live elsewhere.
    QString releaseNotesHtml;
    QUrl releaseNotesLink;
    // A critical update cannot be skipped: the offer has no "Skip This Version".
    bool critical = false;
};

class UpdatePresenter {
public:
    enum class Choice { Download, SkipThisVersion, RemindMeLater };

    virtual ~UpdatePresenter() = default;

    // "You're up to date!" for the version the user has.
    virtual void showUpToDate(const QString &appName, const QString &currentVersion) = 0;
    // The offer, answered once the user picks a button (closing the window means later).
    virtual QCoro::Task<Choice> offerUpdate(UpdateOffer offer) = 0;
    // A check the user asked for could not finish; reason is a whole sentence.
    virtual void showError(const QString &reason) = 0;
    // Downloading means the browser: we never fetch, install or run an update ourselves.
    virtual void openInBrowser(const QUrl &url) = 0;
};

// Our update framework's updater: checks the appcast on a schedule or when asked, one at a time.
#pragma once

#include "appcast.h"
#include "appcastfetcher.h"
#include "updatepresenter.h"

#include <QDateTime>
#include <QNetworkAccessManager>
#include <QObject>
#include <QTimer>
#include <QUrl>
#include <chrono>
#include <functional>
#include <memory>

struct UpdaterConfiguration {
    QString appName = QStringLiteral("Quenvale");
    // The application's version, compared with each item's build version and shown to people.
    QString currentVersion = QStringLiteral(QUENVALE_VERSION);
    QString feedUrl;
    // Compared with the items' system-version limits; empty skips them (on Linux they name macOS
    // releases and mean nothing).
    QString systemVersion;
    std::chrono::seconds checkInterval{86'400};
    AppcastFetcher::Limits limits;
    // Tests move time by hand.
    std::function<QDateTime()> clock = [] { return QDateTime::currentDateTimeUtc(); };
    std::shared_ptr<UpdatePresenter> presenter;

    // The compiled-in feed (or QUENVALE_UPDATE_FEED_URL) and the application's windows.
    static UpdaterConfiguration standard();
};

class Updater : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool canCheckForUpdates READ canCheckForUpdates NOTIFY canCheckForUpdatesChanged)
    Q_PROPERTY(bool automaticallyChecksForUpdates READ automaticallyChecksForUpdates WRITE
                   setAutomaticallyChecksForUpdates NOTIFY automaticallyChecksForUpdatesChanged)
    Q_PROPERTY(bool automaticallyDownloadsUpdates READ automaticallyDownloadsUpdates WRITE
                   setAutomaticallyDownloadsUpdates NOTIFY automaticallyDownloadsUpdatesChanged)

public:
    // UpdateInsecure: the only newer version could be fetched only over plain http, so none is
    // offered and the user is sent to the website instead.
    enum class Outcome { UpToDate, UpdateOffered, UpdateSkipped, UpdateInsecure, Failed };
    Q_ENUM(Outcome)

    // The persisted keys: when the last check started, and the version the user chose to skip.
    static inline const QString lastCheckKey = QStringLiteral("lastUpdateCheckTime");
    static inline const QString skippedVersionKey = QStringLiteral("skippedUpdateVersion");

    explicit Updater(UpdaterConfiguration configuration, QObject *parent = nullptr);

    // Checks the feed address and arms the schedule; a refused address leaves the updater unable to
    // check for the whole run.
    bool startUpdater();

    // True once started while no check (or its window) is under way.
    bool canCheckForUpdates() const;
    bool isChecking() const { return m_checking; }

    bool automaticallyChecksForUpdates() const { return m_automaticallyChecks; }
    void setAutomaticallyChecksForUpdates(bool value);
    // Only a policy switch: this updater never downloads on its own, whatever it says.
    bool automaticallyDownloadsUpdates() const { return m_automaticallyDownloads; }
    void setAutomaticallyDownloadsUpdates(bool value);

    // The check the user asked for: always answers with a window. Ignored while one runs.
    void checkForUpdates();
    // Starts the scheduled check when it is due and none runs; the timer calls it, tests may too.
    void runScheduledCheckIfDue();
    QDateTime lastUpdateCheckTime() const;
    // When the next scheduled check is due: the last check plus the interval, or now.
    QDateTime nextScheduledCheck() const;

signals:
    void canCheckForUpdatesChanged();
    void automaticallyChecksForUpdatesChanged();
    void automaticallyDownloadsUpdatesChanged();
    void checkFinished(Updater::Outcome outcome, bool userInitiated);

private:
    // What a feed holds for this installation: the update to offer, else perhaps one refused for
    // its insecure address.
    struct Found {
        std::optional<AppcastItem> update;
        std::optional<AppcastItem> insecure;
    };

    QCoro::Task<> runCheck(bool userInitiated);
    QCoro::Task<Outcome> answer(std::expected<Found, Error> found, bool userInitiated);
    std::expected<Found, Error>
    evaluate(const std::expected<AppcastFetcher::Feed, Error> &feed) const;
    void setChecking(bool value);
    void scheduleNextCheck();

    UpdaterConfiguration m_configuration;
    QNetworkAccessManager m_network;
    QTimer m_scheduleTimer;
    QUrl m_feed;
    bool m_started = false;
    bool m_checking = false;
    bool m_automaticallyChecks = false;
    bool m_automaticallyDownloads = false;
};

// Schedule, one-at-a-time checks and the answer windows of our appcast updater.
#include "updater.h"

#include "diagnostics.h"
#include "messageboxupdatepresenter.h"
#include "serviceaddress.h"
#include "versioncomparator.h"

#include <QPointer>
#include <QSettings>
#include <QSysInfo>

using Diagnostics::log;

namespace {

// The framework's floor: nobody wants their feed polled more than once an hour.
constexpr std::chrono::seconds minimumInterval{3600};
// Long timers drift when the machine sleeps, so the schedule looks at the clock at least hourly.
constexpr std::chrono::milliseconds longestWait{3'600'000};

QSettings settings()
{
    return QSettings(QStringLiteral("Quenvale"), QStringLiteral("Quenvale"));
}

QString systemVersionForFeed()
{
#ifdef Q_OS_MACOS
    return QSysInfo::productVersion();
#else
    return {};
#endif
}

} // namespace

UpdaterConfiguration UpdaterConfiguration::standard()
{
    UpdaterConfiguration configuration;
    configuration.feedUrl = ServiceAddress::configured("QUENVALE_UPDATE_FEED_URL",
                                                       QStringLiteral(QUENVALE_UPDATE_FEED_URL));
    configuration.systemVersion = systemVersionForFeed();
    configuration.presenter = std::make_shared<MessageBoxUpdatePresenter>();
    return configuration;
}

Updater::Updater(UpdaterConfiguration configuration, QObject *parent)
    : QObject(parent), m_configuration(std::move(configuration))
{
    m_configuration.checkInterval = std::max(m_configuration.checkInterval, minimumInterval);
    if (!m_configuration.presenter)
        m_configuration.presenter = std::make_shared<MessageBoxUpdatePresenter>();
    m_scheduleTimer.setSingleShot(true);
    connect(&m_scheduleTimer, &QTimer::timeout, this, &Updater::runScheduledCheckIfDue);
}

bool Updater::startUpdater()
{
    if (m_started)
        return true;
    const std::expected<QUrl, Error> feed = ServiceAddress::checked(m_configuration.feedUrl);
    if (!feed) {
        log(QStringLiteral("❌ Updater not started: ") + feed.error().description);
        return false;
    }
    m_feed = *feed;
    m_started = true;
    emit canCheckForUpdatesChanged();
    scheduleNextCheck();
    return true;
}

bool Updater::canCheckForUpdates() const
{
    return m_started && !m_checking;
}

void Updater::setAutomaticallyChecksForUpdates(bool value)
{
    if (m_automaticallyChecks == value)
        return;
    m_automaticallyChecks = value;
    emit automaticallyChecksForUpdatesChanged();
    scheduleNextCheck();
}

void Updater::setAutomaticallyDownloadsUpdates(bool value)
{
    if (m_automaticallyDownloads == value)
        return;
    m_automaticallyDownloads = value;
    emit automaticallyDownloadsUpdatesChanged();
}

QDateTime Updater::lastUpdateCheckTime() const
{
    return settings().value(lastCheckKey).toDateTime();
}

QDateTime Updater::nextScheduledCheck() const
{
    const QDateTime now = m_configuration.clock();
    const QDateTime last = lastUpdateCheckTime();
    // Never checked, or a last check "in the future" after the clock was set back: due now.
    if (!last.isValid() || last > now)
        return now;
    return last.addSecs(m_configuration.checkInterval.count());
}

void Updater::scheduleNextCheck()
{
    m_scheduleTimer.stop();
    if (!m_started || !m_automaticallyChecks)
        return;
    const qint64 wait = m_configuration.clock().msecsTo(nextScheduledCheck());
    m_scheduleTimer.start(
        std::clamp(std::chrono::milliseconds(wait), std::chrono::milliseconds(0), longestWait));
}

void Updater::runScheduledCheckIfDue()
{
    if (!m_started || !m_automaticallyChecks || m_checking)
        return;
    if (m_configuration.clock() < nextScheduledCheck()) {
        scheduleNextCheck();
        return;
    }
    runCheck(false);
}

void Updater::checkForUpdates()
{
    if (!canCheckForUpdates())
        return;
    runCheck(true);
}

std::expected<Updater::Found, Error>
Updater::evaluate(const std::expected<AppcastFetcher::Feed, Error> &feed) const
{
    if (!feed)
        return std::unexpected(feed.error());
    const std::expected<QList<AppcastItem>, Error> items = Appcast::parse(feed->data);
    if (!items)
        return std::unexpected(items.error());
    const QString &current = m_configuration.currentVersion;
    const QString &system = m_configuration.systemVersion;
    return Found{Appcast::bestUpdate(*items, current, system),
                 Appcast::insecureUpdate(*items, current, system)};
}

void Updater::setChecking(bool value)
{
    if (m_checking == value)
        return;
    m_checking = value;
    emit canCheckForUpdatesChanged();
}

QCoro::Task<> Updater::runCheck(bool userInitiated)
{
    setChecking(true);
    m_scheduleTimer.stop();
    // Recorded when the check starts, whatever its end: a failing feed is tried again in a day, not
    // in a loop.
    settings().setValue(lastCheckKey, m_configuration.clock());
    log(QStringLiteral("🔍 Checking for updates at ") + m_feed.toDisplayString());

    QPointer<Updater> self(this);
    const std::expected<AppcastFetcher::Feed, Error> feed =
        co_await AppcastFetcher::fetch(&m_network, m_feed, m_configuration.limits);
    if (!self)
        co_return;
    const std::expected<Found, Error> found = evaluate(feed);
    const Outcome outcome = co_await answer(found, userInitiated);
    if (!self)
        co_return;
    setChecking(false);
    scheduleNextCheck();
    emit checkFinished(outcome, userInitiated);
}

QCoro::Task<Updater::Outcome> Updater::answer(std::expected<Found, Error> found, bool userInitiated)
{
    // Held here so the windows outlive this updater if it goes while one is open.
    const std::shared_ptr<UpdatePresenter> presenter = m_configuration.presenter;
    const QString appName = m_configuration.appName;
    const QString current = m_configuration.currentVersion;

    if (!found) {
        log(QStringLiteral("⚠️ Update check failed: ") + found.error().description);
        // A check nobody asked for fails quietly; the next one comes tomorrow.
        if (userInitiated)
            presenter->showError(found.error().description);
        co_return Outcome::Failed;
    }
    if (!found->update && found->insecure) {
        const QString message =
            tr("%1 %2 is available, but its download is not secure; get it from the website")
                .arg(appName, found->insecure->displayVersion());
        log(QStringLiteral("⚠️ Update ") + found->insecure->displayVersion() +
            QStringLiteral(" refused: its download is not secure"));
        // Not "up to date": that would be untrue. Like a failed check, only an asked-for one
        // answers with a window.
        if (userInitiated)
            presenter->showError(message);
        co_return Outcome::UpdateInsecure;
    }
    if (!found->update) {
        log(QStringLiteral("✅ ") + appName + QLatin1Char(' ') + current +
            QStringLiteral(" is up to date"));
        if (userInitiated)
            presenter->showUpToDate(appName, current);
        co_return Outcome::UpToDate;
    }

    const AppcastItem item = *found->update;
    const bool critical = item.isCriticalFor(current);
    const QString skipped = settings().value(skippedVersionKey).toString();
    // A skipped version does not hold back a critical one.
    if (!userInitiated && !critical && !skipped.isEmpty() &&
        VersionComparator::compare(item.version, skipped) <= 0) {
        log(QStringLiteral("🔍 Update ") + item.displayVersion() +
            QStringLiteral(" was skipped by the user"));
        co_return Outcome::UpdateSkipped;
    }

    log(QStringLiteral("🔍 Update available: ") + item.displayVersion());
    UpdateOffer offer{
        appName, item.displayVersion(), current, item.releaseNotesHtml, item.releaseNotesLink,
        critical};
    const UpdatePresenter::Choice choice = co_await presenter->offerUpdate(offer);
    switch (choice) {
    case UpdatePresenter::Choice::Download:
        // bestUpdate only picks items with an address we may open.
        presenter->openInBrowser(item.downloadPage().value_or(QUrl()));
        break;
    case UpdatePresenter::Choice::SkipThisVersion:
        // The offer had no such button; a presenter answering so anyway means later.
        if (!critical)
            settings().setValue(skippedVersionKey, item.version);
        break;
    case UpdatePresenter::Choice::RemindMeLater:
        break;
    }
    co_return Outcome::UpdateOffered;
}

// The Clean tab's two runs, their log lines, and the status line drawn from the service.
#include "cleanviewmodel.h"

#include "cleanresultpresentation.h"
#include "diagnostics.h"

#include <expected>

using Diagnostics::log;

namespace {

QString flag(bool value)
{
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

QVariantList sectionMaps(const QString &output)
{
    QVariantList maps;
    for (const CleanSection &section : CleanResultPresentation::sections(output)) {
        maps.append(QVariantMap{
            {QStringLiteral("category"), section.category},
            {QStringLiteral("symbol"), CleanResultPresentation::symbolName(section.category)},
            {QStringLiteral("items"), section.items},
        });
    }
    return maps;
}

} // namespace

CleanViewModel::CleanViewModel(QObject *parent) : QObject(parent)
{
    m_statusTimer.setSingleShot(true);
    m_statusTimer.setInterval(statusRefreshInterval);
    connect(&m_statusTimer, &QTimer::timeout, this, [this] {
        // Trailing edge: the last status of a burst is shown, then the timer rests until the
        // service speaks again.
        if (!m_statusPending)
            return;
        m_statusPending = false;
        refreshStatusText();
        m_statusTimer.start();
    });
}

void CleanViewModel::setMoleService(MoleService *service)
{
    if (m_moleService == service)
        return;
    disconnect(m_statusConnection);
    m_moleService = service;
    if (service)
        m_statusConnection = connect(service, &MoleService::currentCleaningStatusChanged, this,
                                     &CleanViewModel::serviceStatusChanged);
    refreshStatusText();
    emit moleServiceChanged();
}

void CleanViewModel::serviceStatusChanged()
{
    m_serviceStatusIsCurrent = true;
    // Leading edge: the first status after a quiet spell shows at once.
    if (m_statusTimer.isActive()) {
        m_statusPending = true;
        return;
    }
    refreshStatusText();
    m_statusTimer.start();
}

void CleanViewModel::refreshStatusText()
{
    const QString serviceStatus = m_moleService && m_serviceStatusIsCurrent
                                      ? m_moleService->currentCleaningStatus()
                                      : QString();
    const QString text = serviceStatus.isEmpty() ? m_statusMessage : serviceStatus;
    if (text == m_statusText)
        return;
    m_statusText = text;
    emit statusTextChanged();
}

void CleanViewModel::previewButtonTapped()
{
    log(QStringLiteral("👆 Preview Clean button tapped (isLoading: ") + flag(m_isLoading) +
        QStringLiteral(")"));
    if (m_isLoading) {
        log(QStringLiteral("⚠️ Preview button click ignored - already loading"));
        return;
    }
    // The root view always hands in its service; without one there is nothing to run, and the
    // buttons are disabled as well.
    if (!m_moleService)
        return;
    log(QStringLiteral("✅ Preview button proceeding with dry run"));
    setLoading(true);
    performDryRun();
}

void CleanViewModel::cleanNowButtonTapped()
{
    log(QStringLiteral("🧹 Clean Now button tapped (isLoading: ") + flag(m_isLoading) +
        QStringLiteral(")"));
    if (m_isLoading) {
        log(QStringLiteral("⚠️ Clean button click ignored - already loading"));
        return;
    }
    if (!m_moleService)
        return;
    log(QStringLiteral("✅ Clean button proceeding with clean"));
    setLoading(true);
    performClean();
}

void CleanViewModel::toggleDetails()
{
    setShowDetails(!m_showDetails);
}

// The state every run starts from, all in one go: the last outcome gone, the new run's wording.
void CleanViewModel::startRun(bool dryRun, const QString &initialStatus)
{
    setErrorMessage(std::nullopt);
    setCleanResult(std::nullopt);
    setDryRun(dryRun);
    m_serviceStatusIsCurrent = false;
    setStatusMessage(initialStatus);
    refreshStatusText();
}

// A run's statuses end with it, the service's included: after a failure it still holds its last
// one, which no longer describes anything.
void CleanViewModel::endRunStatus()
{
    m_serviceStatusIsCurrent = false;
    setStatusMessage(QString());
    refreshStatusText();
}

QCoro::Task<> CleanViewModel::performDryRun()
{
    log(QStringLiteral("🔍 performDryRun() called"));
    startRun(true, QStringLiteral("Initializing scan..."));
    log(QStringLiteral("✅ State updated: isLoading=") + flag(m_isLoading) +
        QStringLiteral(", isDryRun=") + flag(m_isDryRun) + QStringLiteral(", cleanResult cleared"));

    QPointer<CleanViewModel> self(this);
    QPointer<MoleService> service = m_moleService;
    if (!service)
        co_return;
    const std::expected<CleanResult, Error> result = co_await service->cleanDryRun();
    // The tab may be gone by the time the script ends; its result then has nowhere to go.
    if (!self)
        co_return;
    if (result)
        setCleanResult(*result);
    else
        setErrorMessage(result.error().description);
    setLoading(false);
    endRunStatus();
}

QCoro::Task<> CleanViewModel::performClean()
{
    log(QStringLiteral("🧹 performClean() started"));
    startRun(false, QStringLiteral("Initializing cleanup..."));
    log(QStringLiteral("✅ UI state updated: isLoading=true, isDryRun=false, cleanResult cleared"));
    log(QStringLiteral("🚀 Calling moleService.clean()..."));

    QPointer<CleanViewModel> self(this);
    QPointer<MoleService> service = m_moleService;
    if (!service)
        co_return;
    const std::expected<CleanResult, Error> result = co_await service->clean();
    if (!self)
        co_return;
    if (!result) {
        log(QStringLiteral("❌ Clean failed with error: ") + result.error().description);
        setErrorMessage(result.error().description);
        setLoading(false);
        endRunStatus();
        co_return;
    }
    log(QStringLiteral("✅ Clean completed successfully!"));
    log(QStringLiteral("📊 Result - Space: ") + result->spaceSaved + QStringLiteral(", Items: ") +
        QString::number(result->itemsCleaned));
    // The result arrives before the loading state ends, so the result card is already on its
    // way in when the progress card leaves.
    setCleanResult(*result);
    endRunStatus();
    setLoading(false);
}

QString CleanViewModel::spaceSaved() const
{
    return m_cleanResult ? m_cleanResult->spaceSaved : QString();
}

int CleanViewModel::itemsCleaned() const
{
    return m_cleanResult ? m_cleanResult->itemsCleaned : 0;
}

void CleanViewModel::setShowDetails(bool show)
{
    if (m_showDetails == show)
        return;
    m_showDetails = show;
    emit showDetailsChanged();
}

void CleanViewModel::setLoading(bool loading)
{
    if (m_isLoading == loading)
        return;
    m_isLoading = loading;
    emit isLoadingChanged();
}

void CleanViewModel::setDryRun(bool dryRun)
{
    if (m_isDryRun == dryRun)
        return;
    m_isDryRun = dryRun;
    emit isDryRunChanged();
}

void CleanViewModel::setCleanResult(std::optional<CleanResult> result)
{
    if (m_cleanResult == result)
        return;
    m_cleanResult = std::move(result);
    m_sections = m_cleanResult ? sectionMaps(m_cleanResult->output) : QVariantList();
    emit cleanResultChanged();
}

void CleanViewModel::setErrorMessage(std::optional<QString> message)
{
    if (m_errorMessage == message)
        return;
    m_errorMessage = std::move(message);
    emit errorMessageChanged();
}

void CleanViewModel::setStatusMessage(const QString &message)
{
    if (m_statusMessage == message)
        return;
    m_statusMessage = message;
    emit statusMessageChanged();
    refreshStatusText();
}

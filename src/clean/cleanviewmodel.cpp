// The Clean tab's two runs, their log lines, and the status line drawn from the service.
#include "cleanviewmodel.h"

#include "bytecountformatter.h"
#include "cleanchoices.h"
#include "cleanresultpresentation.h"
#include "diagnostics.h"
#include "homepath.h"

#include <QDir>
#include <QFile>
#include <algorithm>
#include <expected>
#include <limits>

using Diagnostics::log;

namespace {

QString flag(bool value)
{
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

// How many skipped entries the result card lists.
constexpr qsizetype maxSkippedShown = 200;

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

CleanViewModel::CleanViewModel(QObject *parent)
    : QObject(parent), m_details(new CleanPlanModel(this)), m_keepList(CleanChoices::keepList())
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
    // After Stop the card says so until the cleaner is gone, whatever it still prints on its
    // way out (the lines already on their way, the removal it finishes).
    if (m_isStopping)
        return;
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
    // Nothing is deleted that the person has not seen and agreed to: the shown preview is asked
    // about; without one, a preview comes first.
    if (m_cleanResult && m_isDryRun && !m_cleanResult->cancelled) {
        log(QStringLiteral("❓ Asking before the clean"));
        setConfirming(true);
        return;
    }
    log(QStringLiteral("✅ Clean button previewing first"));
    setLoading(true);
    previewThenAsk();
}

QCoro::Task<> CleanViewModel::previewThenAsk()
{
    QPointer<CleanViewModel> self(this);
    co_await performDryRun();
    if (self && m_cleanResult && m_isDryRun && !m_cleanResult->cancelled)
        setConfirming(true);
}

void CleanViewModel::confirmClean()
{
    if (!m_isConfirming)
        return;
    setConfirming(false);
    if (m_isLoading || !m_moleService)
        return;
    log(QStringLiteral("✅ Clean button proceeding with clean"));
    setLoading(true);
    performClean();
}

void CleanViewModel::cancelConfirmation()
{
    if (!m_isConfirming)
        return;
    log(QStringLiteral("↩️ Clean cancelled at the confirmation; nothing was deleted"));
    setConfirming(false);
}

void CleanViewModel::stopButtonTapped()
{
    if (!m_isLoading || m_isStopping || !m_moleService)
        return;
    log(QStringLiteral("⏹️ Stop button tapped"));
    setStopping(true);
    m_serviceStatusIsCurrent = false;
    setStatusMessage(tr("Stopping..."));
    m_moleService->cancel();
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
    startRun(true, tr("Initializing scan..."));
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
    // A stopped preview saw only part of the folders: it shows nothing as found.
    if (result && !result->cancelled)
        setCleanResult(*result);
    else if (!result)
        setErrorMessage(result.error().description);
    setStopping(false);
    setLoading(false);
    endRunStatus();
}

QCoro::Task<> CleanViewModel::performClean()
{
    log(QStringLiteral("🧹 performClean() started"));
    log(QStringLiteral("✅ UI state updated: isLoading=true, isDryRun=false, cleanResult cleared"));
    // Exactly what the confirmation named: the shown preview, its checked categories.
    CleanPlan chosen = chosenPlan();
    m_asked = chosen.allFigures();
    log(QStringLiteral("🚀 Calling moleService.clean()..."));
    startRun(false, tr("Initializing cleanup..."));

    QPointer<CleanViewModel> self(this);
    QPointer<MoleService> service = m_moleService;
    if (!service)
        co_return;
    const std::expected<CleanResult, Error> result = co_await service->cleanPlan(std::move(chosen));
    if (!self)
        co_return;
    if (!result) {
        log(QStringLiteral("❌ Clean failed with error: ") + result.error().description);
        setErrorMessage(result.error().description);
        setStopping(false);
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
    setStopping(false);
    setLoading(false);
}

bool CleanViewModel::hasPlan() const
{
    return m_cleanResult && !m_cleanResult->plan.items().isEmpty();
}

// A preview's figures are those of what a clean would take now: the checked categories, less
// what is always kept. A clean's report says what went; a stopped clean printed no summary, and
// its lines name items, not files. A cleaner that writes no report gives only its summary.
void CleanViewModel::updateFigures()
{
    const CleanPlan::Figures figures =
        m_cleanResult ? CleanResultPresentation::figures(*m_cleanResult, m_isDryRun, m_keepList)
                      : CleanPlan::Figures{};
    if (figures == m_figures)
        return;
    m_figures = figures;
    emit figuresChanged();
}

QString CleanViewModel::spaceSaved() const
{
    return m_cleanResult ? ByteCountFormatter::fileStyle(m_figures.bytes) : QString();
}

int CleanViewModel::itemsCleaned() const
{
    return int(std::min<qint64>(m_figures.files, std::numeric_limits<int>::max()));
}

QString CleanViewModel::itemsText() const
{
    return m_cleanResult ? ByteCountFormatter::files(m_figures.files) : QString();
}

QString CleanViewModel::resultNote() const
{
    if (!m_cleanResult || m_isDryRun || !m_asked || !hasPlan())
        return QString();
    const CleanPlan::Figures &went = m_figures;
    if (went.items >= m_asked->items && went.bytes >= m_asked->bytes)
        return QString();
    const qint64 stayed = std::max<qint64>(m_asked->items - went.items, 0);
    QString note = tr("Freed %1 of the %2 chosen.")
                       .arg(ByteCountFormatter::fileStyle(went.bytes),
                            ByteCountFormatter::fileStyle(m_asked->bytes));
    if (m_cleanResult->cancelled)
        return note + QLatin1Char(' ') + tr("The clean was stopped before the end.");
    if (stayed > 0 && !m_cleanResult->plan.skipped().isEmpty())
        return note + QLatin1Char(' ') +
               tr("%1 not removed; the list below says why.")
                   .arg(ByteCountFormatter::items(stayed));
    if (stayed > 0)
        return note + QLatin1Char(' ') +
               tr("%1 had gone since the preview.").arg(ByteCountFormatter::items(stayed));
    return note + QLatin1Char(' ') + tr("Some items had shrunk since the preview.");
}

CleanPlan CleanViewModel::chosenPlan() const
{
    if (!m_cleanResult)
        return {};
    // The check boxes are the plan's selection (see setCategoryChecked).
    return m_cleanResult->plan.chosen(m_keepList);
}

QVariantList CleanViewModel::skippedEntries() const
{
    QVariantList entries;
    if (!m_cleanResult)
        return entries;
    const QByteArray home = QFile::encodeName(QDir::homePath());
    // The card lists the first ones; the command line's JSON has them all.
    for (const CleanPlan::Skipped &skipped : m_cleanResult->plan.skipped().first(
             std::min<qsizetype>(m_cleanResult->plan.skipped().size(), maxSkippedShown))) {
        entries.append(QVariantMap{{QStringLiteral("path"), HomePath::shown(skipped.path, home)},
                                   {QStringLiteral("reason"), skipped.reason}});
    }
    return entries;
}

int CleanViewModel::skippedCount() const
{
    return m_cleanResult ? int(m_cleanResult->plan.skipped().size()) : 0;
}

QStringList CleanViewModel::keepList() const
{
    const QByteArray home = QFile::encodeName(QDir::homePath());
    QStringList shown;
    for (const QByteArray &path : CleanChoices::keepList())
        shown << HomePath::shown(path, home);
    return shown;
}

QString CleanViewModel::confirmationTitle() const
{
    if (!m_cleanResult)
        return QString();
    // The same figures as "Would Save" above it: exactly what the clean is handed.
    return tr("Permanently delete %1 in %2?")
        .arg(ByteCountFormatter::fileStyle(m_figures.bytes),
             ByteCountFormatter::items(m_figures.items));
}

QString CleanViewModel::confirmationCategories() const
{
    QStringList names;
    if (!m_cleanResult)
        return QString();
    const CleanPlan chosen = chosenPlan();
    for (const CleanPlan::Category &category : chosen.categories()) {
        if (category.itemCount > 0)
            names << CleanPlan::shownName(category.name);
    }
    QString text = names.join(QStringLiteral(", "));
    const qint64 kept = m_cleanResult->plan.selectedItems() - m_figures.items;
    if (kept > 0)
        text += (text.isEmpty() ? QString() : QStringLiteral("\n")) +
                tr("Always kept: %1.").arg(ByteCountFormatter::items(kept));
    return text;
}

void CleanViewModel::setCategoryChecked(const QString &categoryId, bool checked)
{
    if (m_moleService)
        m_moleService->setCategorySelected(categoryId, checked);
    else
        CleanChoices::setSelected(categoryId, checked);
    if (m_cleanResult)
        m_cleanResult->plan.select([](const CleanPlan::Category &category) {
            return CleanChoices::isSelected(category.id);
        });
    m_details->setChecked(categoryId, checked);
    updateFigures();
}

void CleanViewModel::keepItem(int row)
{
    const QByteArray path = m_details->itemPath(row);
    if (path.isEmpty())
        return;
    log(QStringLiteral("📌 Always keeping: ") + QString::fromUtf8(path));
    CleanChoices::addToKeepList(path);
    m_keepList = CleanChoices::keepList();
    emit keepListChanged();
    updateFigures();
}

void CleanViewModel::removeFromKeepList(int index)
{
    const QList<QByteArray> paths = CleanChoices::keepList();
    if (index < 0 || index >= paths.size())
        return;
    CleanChoices::removeFromKeepList(paths.at(index));
    m_keepList = CleanChoices::keepList();
    emit keepListChanged();
    updateFigures();
}

void CleanViewModel::setConfirming(bool confirming)
{
    if (m_isConfirming == confirming)
        return;
    m_isConfirming = confirming;
    emit isConfirmingChanged();
}

void CleanViewModel::setStopping(bool stopping)
{
    if (m_isStopping == stopping)
        return;
    m_isStopping = stopping;
    emit isStoppingChanged();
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
    // Results are not compared: a preview of a large cache holds hundreds of thousands of items,
    // and any new run is news.
    if (!m_cleanResult && !result)
        return;
    // The list lets go of the old plan before it goes.
    m_details->setPlan(nullptr, {});
    m_cleanResult = std::move(result);
    m_sections = m_cleanResult ? sectionMaps(m_cleanResult->output) : QVariantList();
    if (m_cleanResult)
        m_cleanResult->plan.select([](const CleanPlan::Category &category) {
            return CleanChoices::isSelected(category.id);
        });
    if (m_cleanResult)
        m_details->setPlan(&m_cleanResult->plan, QFile::encodeName(QDir::homePath()));
    m_keepList = CleanChoices::keepList();
    updateFigures();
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

void CleanViewModel::showCategory(const QString &categoryId)
{
    if (categoryId.isEmpty())
        return;
    log(QStringLiteral("🔎 Showing the category ") + categoryId);
    disconnect(m_showAfterRun);
    m_categoryToShow = categoryId;
    setCategoryChecked(categoryId, true);
    if (m_isLoading) {
        // The run under way ends first; a preview then shows the category, anything else is
        // followed by a preview of its own.
        m_showAfterRun = connect(this, &CleanViewModel::isLoadingChanged, this, [this] {
            if (m_isLoading)
                return;
            disconnect(m_showAfterRun);
            // A stopped or failed run: the person has seen why; nothing starts on its own.
            if (!m_cleanResult || m_cleanResult->cancelled)
                return;
            showCategory(m_categoryToShow);
        });
        return;
    }
    if (!m_moleService)
        return;
    if (m_cleanResult && m_isDryRun && !m_cleanResult->cancelled) {
        revealCategory();
        return;
    }
    setLoading(true);
    previewThenReveal();
}

QCoro::Task<> CleanViewModel::previewThenReveal()
{
    QPointer<CleanViewModel> self(this);
    co_await performDryRun();
    if (self && m_cleanResult && m_isDryRun && !m_cleanResult->cancelled)
        revealCategory();
}

void CleanViewModel::revealCategory()
{
    int row = -1;
    for (int i = 0; i < m_details->rowCount(); ++i) {
        const QModelIndex index = m_details->index(i);
        if (index.data(CleanPlanModel::IsCategoryRole).toBool() &&
            index.data(CleanPlanModel::CategoryIdRole).toString() == m_categoryToShow) {
            row = i;
            break;
        }
    }
    if (row >= 0 && !m_details->index(row).data(CleanPlanModel::ExpandedRole).toBool())
        m_details->toggleExpanded(row);
    setShowDetails(true);
    emit categoryShown(row);
}

// Page moves, the preview scan with its guards and the figures it gives the first page, the
// usage-data choice, and completion with its persisted key.
#include "onboardingviewmodel.h"

#include "bytecountformatter.h"
#include "cleanchoices.h"
#include "cleanresultpresentation.h"
#include "contentviewmodel.h"
#include "diagnostics.h"
#include "moleservice.h"
#include "telemetryclient.h"
#include "telemetryservice.h"

#include <QSettings>
#include <algorithm>
#include <limits>

using Diagnostics::log;

OnboardingViewModel::OnboardingViewModel(QObject *parent) : QObject(parent)
{
    connect(TelemetryClient::shared(), &TelemetryClient::sharingAllowedChanged, this,
            &OnboardingViewModel::shareUsageDataChanged);
}

void OnboardingViewModel::setMoleService(MoleService *service)
{
    if (m_moleService == service)
        return;
    m_moleService = service;
    emit moleServiceChanged();
    // The service may arrive after the view first showed; the guards make a second call harmless.
    startPreviewIfNeeded();
}

void OnboardingViewModel::setContentModel(ContentViewModel *model)
{
    if (m_contentModel == model)
        return;
    m_contentModel = model;
    emit contentModelChanged();
}

QVariant OnboardingViewModel::previewResultsValue() const
{
    return m_previewResults ? QVariant::fromValue(*m_previewResults) : QVariant();
}

// What a clean of the scan would take: the chosen categories less what is always kept, as the
// Clean tab counts it.
static CleanPlan::Figures chosenFigures(const CleanResult &result)
{
    return CleanResultPresentation::figures(result, true, CleanChoices::keepList());
}

QString OnboardingViewModel::measuredSize() const
{
    if (!m_previewResults)
        return {};
    return ByteCountFormatter::fileStyle(chosenFigures(*m_previewResults).bytes);
}

QString OnboardingViewModel::measuredFiles() const
{
    if (!m_previewResults)
        return {};
    return ByteCountFormatter::files(chosenFigures(*m_previewResults).files);
}

int OnboardingViewModel::measuredItems() const
{
    if (!m_previewResults)
        return 0;
    const qint64 items = chosenFigures(*m_previewResults).items;
    return int(std::min<qint64>(items, std::numeric_limits<int>::max()));
}

QString OnboardingViewModel::unchosenText() const
{
    if (!m_previewResults)
        return {};
    return CleanResultPresentation::unchosenLines(m_previewResults->plan).join(QLatin1Char('\n'));
}

QString OnboardingViewModel::findings() const
{
    return m_previewResults ? CleanResultPresentation::summary(*m_previewResults) : QString();
}

bool OnboardingViewModel::shareUsageData() const
{
    return TelemetryService::isSharingAllowed();
}

void OnboardingViewModel::setShareUsageData(bool share)
{
    // The client says when the choice changed, here or on the account tab.
    TelemetryService::setSharingAllowed(share);
}

void OnboardingViewModel::next()
{
    if (m_currentPage < pageCount - 1)
        setCurrentPage(m_currentPage + 1);
}

void OnboardingViewModel::back()
{
    if (m_currentPage > 0)
        setCurrentPage(m_currentPage - 1);
}

void OnboardingViewModel::setCurrentPage(int page)
{
    if (page == m_currentPage)
        return;
    m_currentPage = page;
    emit currentPageChanged();
    startPreviewIfNeeded();
}

void OnboardingViewModel::startPreviewIfNeeded()
{
    const bool firstShowing = !m_hasMeasured;
    if ((m_currentPage != pageCount - 1 && !firstShowing) || m_previewResults || m_isAnalyzing)
        return;
    // Without a service there is nothing to run; the next change of page asks again.
    if (!m_moleService)
        return;
    m_hasMeasured = true;
    setAnalyzing(true);
    runPreview(m_moleService);
}

QCoro::Task<> OnboardingViewModel::runPreview(QPointer<MoleService> service)
{
    QPointer<OnboardingViewModel> self(this);
    const std::expected<CleanResult, Error> result = co_await service->cleanDryRun();
    // A scan outlives a page change, and even the onboarding itself (the gate may move on while
    // the script still runs): the failure is still worth its line, the result has nowhere to go.
    if (!result)
        log(QStringLiteral("Preview analysis failed: ") + result.error().description);
    if (!self)
        co_return;
    if (result) {
        self->m_previewResults = *result;
        emit self->previewResultsChanged();
    }
    self->setAnalyzing(false);
}

void OnboardingViewModel::setAnalyzing(bool analyzing)
{
    if (analyzing == m_isAnalyzing)
        return;
    m_isAnalyzing = analyzing;
    emit isAnalyzingChanged();
}

void OnboardingViewModel::completeOnboarding()
{
    log(QStringLiteral("🎉 Completing onboarding..."));
    // Hold on to the root view's model: setting the flag moves its gate on, and the view that
    // owns this object goes away with it (later, but read nothing through the view from here).
    const QPointer<ContentViewModel> model = m_contentModel;
    if (model)
        model->setHasCompletedOnboarding(true);
    // The write's outcome is not checked: the flag in memory already lets this window go on.
    QSettings().setValue(QStringLiteral("hasCompletedOnboarding"), true);
    TelemetryService::consentGiven();
    const bool completed = model && model->hasCompletedOnboarding();
    log(QStringLiteral("✅ Onboarding completed: ") +
        (completed ? QStringLiteral("true") : QStringLiteral("false")));
}

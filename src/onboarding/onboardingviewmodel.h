// The onboarding's state: which of its five pages shows, the live preview scan that the first page
// measures with and the last page shows, and the usage-data choice offered beside the legal
// notice.
#pragma once

#include "cleanresult.h"

#include <QObject>
#include <QPointer>
#include <QVariant>
#include <QtQml/qqmlregistration.h>
#include <optional>
#include <qcoro/qcorotask.h>

class ContentViewModel;
class MoleService;

class OnboardingViewModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // Runs the preview scan; the root view hands in its own.
    Q_PROPERTY(
        MoleService *moleService READ moleService WRITE setMoleService NOTIFY moleServiceChanged)
    // The root view's state: completing sets its hasCompletedOnboarding, which is the binding.
    Q_PROPERTY(ContentViewModel *contentModel READ contentModel WRITE setContentModel NOTIFY
                   contentModelChanged)
    Q_PROPERTY(int currentPage READ currentPage NOTIFY currentPageChanged)
    Q_PROPERTY(int totalPages READ totalPages CONSTANT)
    Q_PROPERTY(bool isAnalyzing READ isAnalyzing NOTIFY isAnalyzingChanged)
    // The CleanResult of the last successful scan, undefined until one succeeds.
    Q_PROPERTY(QVariant previewResults READ previewResultsValue NOTIFY previewResultsChanged)
    // The first page's figures, from the scan: the size and the files of what a clean would take
    // (the categories chosen, everything but the Trash until someone says otherwise), as
    // "334.7 MB" and "7,797 files". Empty until a scan has succeeded.
    Q_PROPERTY(QString measuredSize READ measuredSize NOTIFY previewResultsChanged)
    Q_PROPERTY(QString measuredFiles READ measuredFiles NOTIFY previewResultsChanged)
    // The last page's figures from the same scan: how many items a clean would take, each
    // category left unchosen on a line of its own ("and 23.4 MB in the Trash, not chosen"), and
    // what was found, its sizes in the file manager's units.
    Q_PROPERTY(int measuredItems READ measuredItems NOTIFY previewResultsChanged)
    Q_PROPERTY(QString unchosenText READ unchosenText NOTIFY previewResultsChanged)
    Q_PROPERTY(QString findings READ findings NOTIFY previewResultsChanged)
    // The "Share anonymous usage data" switch, the same choice as on the account tab.
    Q_PROPERTY(bool shareUsageData READ shareUsageData WRITE setShareUsageData NOTIFY
                   shareUsageDataChanged)
    // Every page but the last carries the legal notice and the Back and Next row.
    Q_PROPERTY(bool showsNavigation READ showsNavigation NOTIFY currentPageChanged)
    Q_PROPERTY(bool showsBack READ showsBack NOTIFY currentPageChanged)

public:
    static constexpr int pageCount = 5;

    explicit OnboardingViewModel(QObject *parent = nullptr);

    MoleService *moleService() const { return m_moleService; }
    void setMoleService(MoleService *service);
    ContentViewModel *contentModel() const { return m_contentModel; }
    void setContentModel(ContentViewModel *model);

    int currentPage() const { return m_currentPage; }
    int totalPages() const { return pageCount; }
    bool isAnalyzing() const { return m_isAnalyzing; }
    const std::optional<CleanResult> &previewResults() const { return m_previewResults; }
    QVariant previewResultsValue() const;
    QString measuredSize() const;
    QString measuredFiles() const;
    int measuredItems() const;
    QString unchosenText() const;
    QString findings() const;
    bool shareUsageData() const;
    void setShareUsageData(bool share);
    bool showsNavigation() const { return m_currentPage < pageCount - 1; }
    bool showsBack() const { return showsNavigation() && m_currentPage >= 1; }

    // One page on, from the first four pages; one page back, from any page but the first.
    Q_INVOKABLE void next();
    Q_INVOKABLE void back();
    // Starts the preview scan when none is running and no result is stored, the first time the
    // onboarding shows (the first page measures in the background) and whenever the last page
    // shows (where a scan that failed is tried again).
    Q_INVOKABLE void startPreviewIfNeeded();
    // "Get Started": leaves the onboarding for good, in this window and at every later start.
    // Going on with the usage-data choice in view is the person's answer to it: signals held
    // since launch leave now, if they chose to share.
    Q_INVOKABLE void completeOnboarding();

signals:
    void moleServiceChanged();
    void contentModelChanged();
    void currentPageChanged();
    void isAnalyzingChanged();
    void previewResultsChanged();
    void shareUsageDataChanged();

private:
    void setCurrentPage(int page);
    void setAnalyzing(bool analyzing);
    QCoro::Task<> runPreview(QPointer<MoleService> service);

    QPointer<MoleService> m_moleService;
    QPointer<ContentViewModel> m_contentModel;
    int m_currentPage = 0;
    bool m_isAnalyzing = false;
    // Whether the first page's scan has been started: later pages but the last never start one.
    bool m_hasMeasured = false;
    std::optional<CleanResult> m_previewResults;
};

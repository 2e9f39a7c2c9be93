// The Clean tab's state and its two actions, preview and clean, from the press to the summary.
#pragma once

#include "cleanplanmodel.h"
#include "cleanresult.h"
#include "cleanresultpresentation.h"
#include "moleservice.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <optional>
#include <qcoro/qcorotask.h>

class CleanViewModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // Handed in by the root view; the screen never creates a service of its own.
    Q_PROPERTY(
        MoleService *moleService READ moleService WRITE setMoleService NOTIFY moleServiceChanged)
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY isLoadingChanged)
    Q_PROPERTY(bool isDryRun READ isDryRun NOTIFY isDryRunChanged)
    // The optional result, flattened for the views: present or not, and its parts.
    Q_PROPERTY(bool hasResult READ hasResult NOTIFY cleanResultChanged)
    // For a preview with its items listed, these follow the check boxes.
    // The preview's figures are those of the checked categories less the kept items; a clean's
    // are what it removed. Sizes as the file manager writes them ("334.7 MB").
    Q_PROPERTY(QString spaceSaved READ spaceSaved NOTIFY figuresChanged)
    Q_PROPERTY(int itemsCleaned READ itemsCleaned NOTIFY figuresChanged)
    // The count with its noun: "7,797 files".
    Q_PROPERTY(QString itemsText READ itemsText NOTIFY figuresChanged)
    // After a clean that removed less than the confirmation named: how much less and why; empty
    // when it removed exactly that.
    Q_PROPERTY(QString resultNote READ resultNote NOTIFY cleanResultChanged)
    // The details list: one map per section, {category, symbol, items}.
    Q_PROPERTY(QVariantList sections READ sections NOTIFY cleanResultChanged)
    // The optional error, flattened the same way; the text is empty when there is none.
    Q_PROPERTY(bool hasError READ hasError NOTIFY errorMessageChanged)
    Q_PROPERTY(QString errorMessage READ errorText NOTIFY errorMessageChanged)
    Q_PROPERTY(QString statusMessage READ statusMessage NOTIFY statusMessageChanged)
    // What the progress card shows: the service's live status when it has published one for this
    // run, else statusMessage. Refreshed at most once per statusRefreshInterval while the service
    // streams.
    Q_PROPERTY(QString statusText READ statusText NOTIFY statusTextChanged)
    Q_PROPERTY(bool showDetails READ showDetails WRITE setShowDetails NOTIFY showDetailsChanged)
    // Every category and item of the shown result, with the check boxes.
    Q_PROPERTY(CleanPlanModel *details READ details CONSTANT)
    // Whether the shown result lists its items (a cleaner that writes no report gives only the
    // summary text, shown as sections).
    Q_PROPERTY(bool hasPlan READ hasPlan NOTIFY cleanResultChanged)
    // The shown result was cut short by Stop.
    Q_PROPERTY(bool wasStopped READ wasStopped NOTIFY cleanResultChanged)
    // Entries the run left in place, with the reason: [{path, reason}].
    Q_PROPERTY(QVariantList skippedEntries READ skippedEntries NOTIFY cleanResultChanged)
    Q_PROPERTY(int skippedCount READ skippedCount NOTIFY cleanResultChanged)
    // Paths the cleaner always keeps, as shown ("~/...").
    Q_PROPERTY(QStringList keepList READ keepList NOTIFY keepListChanged)
    // "Clean Now" asks first: while this is true the confirmation is up.
    Q_PROPERTY(bool isConfirming READ isConfirming NOTIFY isConfirmingChanged)
    Q_PROPERTY(QString confirmationTitle READ confirmationTitle NOTIFY isConfirmingChanged)
    Q_PROPERTY(
        QString confirmationCategories READ confirmationCategories NOTIFY isConfirmingChanged)
    // Stop was pressed and the cleaner has not ended yet.
    Q_PROPERTY(bool isStopping READ isStopping NOTIFY isStoppingChanged)

public:
    // A preview of a large cache publishes a status per output line, hundreds of thousands in a
    // run; drawing each one would keep the main thread busy with text layout, so the shown text
    // follows the service at most this often (milliseconds). The eye sees no difference.
    static constexpr int statusRefreshInterval = 50;

    explicit CleanViewModel(QObject *parent = nullptr);

    MoleService *moleService() const { return m_moleService; }
    void setMoleService(MoleService *service);

    bool isLoading() const { return m_isLoading; }
    bool isDryRun() const { return m_isDryRun; }
    const std::optional<CleanResult> &cleanResult() const { return m_cleanResult; }
    const std::optional<QString> &errorMessage() const { return m_errorMessage; }
    QString statusMessage() const { return m_statusMessage; }
    bool showDetails() const { return m_showDetails; }
    void setShowDetails(bool show);

    bool hasResult() const { return m_cleanResult.has_value(); }
    QString spaceSaved() const;
    int itemsCleaned() const;
    QString itemsText() const;
    QString resultNote() const;
    // What the shown preview would clean now, or what the shown clean removed.
    CleanPlan::Figures figures() const { return m_figures; }
    QVariantList sections() const { return m_sections; }
    bool hasError() const { return m_errorMessage.has_value(); }
    QString errorText() const { return m_errorMessage.value_or(QString()); }
    QString statusText() const { return m_statusText; }

    CleanPlanModel *details() const { return m_details; }
    bool hasPlan() const;
    bool wasStopped() const { return m_cleanResult && m_cleanResult->cancelled; }
    QVariantList skippedEntries() const;
    int skippedCount() const;
    QStringList keepList() const;
    bool isConfirming() const { return m_isConfirming; }
    QString confirmationTitle() const;
    QString confirmationCategories() const;
    bool isStopping() const { return m_isStopping; }

    // The two buttons. Each logs the press, ignores it while a run is under way, and otherwise
    // starts its run and returns at once. Clean Now asks first (previewing first when nothing
    // is shown yet); confirmClean() then cleans exactly what the confirmation named.
    Q_INVOKABLE void previewButtonTapped();
    Q_INVOKABLE void cleanNowButtonTapped();
    Q_INVOKABLE void confirmClean();
    Q_INVOKABLE void cancelConfirmation();
    // Ends the run under way; it then shows what it did until that moment.
    Q_INVOKABLE void stopButtonTapped();
    // The check box of a category row: whether a clean takes it (remembered in the settings).
    Q_INVOKABLE void setCategoryChecked(const QString &categoryId, bool checked);
    // "Always keep" on an item row, and taking a path off the keep-list again.
    Q_INVOKABLE void keepItem(int row);
    Q_INVOKABLE void removeFromKeepList(int index);
    // The result card's details row.
    Q_INVOKABLE void toggleDetails();
    // The symbol a category row shows beside its name, as the sections list picks it.
    Q_INVOKABLE static QString categorySymbol(const QString &categoryName)
    {
        return CleanResultPresentation::symbolName(categoryName);
    }

    QCoro::Task<> performDryRun();
    QCoro::Task<> performClean();

signals:
    void moleServiceChanged();
    void isLoadingChanged();
    void isDryRunChanged();
    void cleanResultChanged();
    void errorMessageChanged();
    void statusMessageChanged();
    void statusTextChanged();
    void showDetailsChanged();
    void keepListChanged();
    void figuresChanged();
    void isConfirmingChanged();
    void isStoppingChanged();

private:
    void setLoading(bool loading);
    void setDryRun(bool dryRun);
    void setCleanResult(std::optional<CleanResult> result);
    void setErrorMessage(std::optional<QString> message);
    void setStatusMessage(const QString &message);
    void startRun(bool dryRun, const QString &initialStatus);
    void endRunStatus();
    void serviceStatusChanged();
    void refreshStatusText();
    void setConfirming(bool confirming);
    void setStopping(bool stopping);
    // The shown preview's plan, narrowed to the checked categories, less the kept items.
    CleanPlan chosenPlan() const;
    // Works the figures out again after a run, a check box or the keep-list changed.
    void updateFigures();
    QCoro::Task<> previewThenAsk();

    QPointer<MoleService> m_moleService;
    QMetaObject::Connection m_statusConnection;
    bool m_isLoading = false;
    bool m_isDryRun = false;
    std::optional<CleanResult> m_cleanResult;
    std::optional<QString> m_errorMessage;
    QString m_statusMessage;
    bool m_showDetails = false;
    QVariantList m_sections;
    CleanPlanModel *m_details;
    bool m_isConfirming = false;
    bool m_isStopping = false;
    QString m_statusText;
    QTimer m_statusTimer;
    bool m_statusPending = false;
    // Whether the service has published a status since this screen's run started. A failed run
    // leaves its last status with the service, which must not stand in for the next run's own.
    bool m_serviceStatusIsCurrent = false;
    // The keep-list as the settings hold it, read once per change rather than per figure.
    QList<QByteArray> m_keepList;
    CleanPlan::Figures m_figures;
    // What the last confirmation named, to hold the clean's result against.
    std::optional<CleanPlan::Figures> m_asked;

    // Another tool's "Open Clean": the category checked (and remembered, as its check box does),
    // its row open in the details and brought into view; without a preview to show it in, one
    // runs first, and a run under way is waited for.
public:
    Q_INVOKABLE void showCategory(const QString &categoryId);
signals:
    // The view scrolls the details to this row of details() (-1: the preview has nothing of the
    // category, the details are shown all the same).
    void categoryShown(int row);

private:
    void revealCategory();
    QCoro::Task<> previewThenReveal();
    QString m_categoryToShow;
    QMetaObject::Connection m_showAfterRun;
};

// The details list of a preview or clean: every category with a check box, each expanding to
// its items, largest first. Rows are made on demand from the plan, so a preview of 200,000
// items costs a row object only for what is on screen.
#pragma once

#include "cleanplan.h"

#include <QAbstractListModel>
#include <QList>
#include <QtQml/qqmlregistration.h>
#include <memory>

class CleanPlanModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("CleanPlanModel is made by the Clean tab's view-model")

public:
    enum Role {
        IsCategoryRole = Qt::UserRole + 1,
        CategoryIdRole,
        // A category's display name, or an item's name in its folder.
        NameRole,
        // An item's path with the home folder shown as "~"; empty for a category.
        PathRole,
        BytesRole,
        SizeTextRole,
        ItemCountRole,
        FileCountRole,
        CheckedRole,
        ExpandedRole,
        // The category row's index in the model, for an item row.
        CategoryRowRole,
    };
    Q_ENUM(Role)

    explicit CleanPlanModel(QObject *parent = nullptr);

    // Shows a new plan; the check boxes start from each category's "selected".
    void setPlan(std::shared_ptr<const CleanPlan> plan, const QByteArray &home);
    const CleanPlan *plan() const { return m_plan.get(); }

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    Q_INVOKABLE void toggleExpanded(int row);
    // The full path of an item row, raw bytes (empty for a category row).
    QByteArray itemPath(int row) const;
    // Marks a category chosen or not; the view-model keeps the choice.
    void setChecked(const QString &categoryId, bool checked);

private:
    struct Group {
        qsizetype category;
        // Indices into the plan's items, largest first.
        QList<qsizetype> items;
        bool expanded = false;
        bool checked = true;
    };
    // Which group and which of its items a row shows; item -1 is the category row itself.
    std::pair<qsizetype, qsizetype> locate(int row) const;
    int firstRow(qsizetype group) const;

    std::shared_ptr<const CleanPlan> m_plan;
    QByteArray m_home;
    QList<Group> m_groups;
};

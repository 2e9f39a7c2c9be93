// The details list of a preview or clean: every category with a check box, each expanding to
// its items, largest first. Rows are made on demand from the plan, so a preview of 200,000
// items costs a row object only for what is on screen.
#pragma once

#include "cleanplan.h"

#include <QAbstractListModel>
#include <QList>
#include <QtQml/qqmlregistration.h>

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
        // A category's item count with its noun ("2 items").
        CountTextRole,
        // A category's symbol, chosen by the cleaner's (English) name of it.
        SymbolRole,
    };
    Q_ENUM(Role)

    explicit CleanPlanModel(QObject *parent = nullptr);

    // Shows a new plan, which must outlive its time here (the view-model's result holds it); the
    // check boxes start from each category's "selected".
    void setPlan(const CleanPlan *plan, const QByteArray &home);
    const CleanPlan *plan() const { return m_plan; }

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
        // Where the category's items start in the display order, and how many there are.
        qsizetype first = 0;
        qsizetype count = 0;
        bool expanded = false;
        bool checked = true;
    };
    const CleanPlan::Item &itemAt(const Group &group, qsizetype i) const;
    // Which group and which of its items a row shows; item -1 is the category row itself.
    std::pair<qsizetype, qsizetype> locate(int row) const;
    int firstRow(qsizetype group) const;

    const CleanPlan *m_plan = nullptr;
    QByteArray m_home;
    // The plan's own display order, or one made here for a plan that came without it.
    QList<quint32> m_order;
    QList<Group> m_groups;
};

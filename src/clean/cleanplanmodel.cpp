// Category rows and, under an expanded category, its item rows, computed from the plan.
#include "cleanplanmodel.h"

#include "cleanresultpresentation.h"

#include "bytecountformatter.h"
#include "homepath.h"

#include <algorithm>

CleanPlanModel::CleanPlanModel(QObject *parent) : QAbstractListModel(parent) {}

// Swaps the plan inside one model reset and rebuilds the groups from scratch, each collapsed and
// checked as its category's selected flag says, so no expand state carries over to a new plan.
void CleanPlanModel::setPlan(const CleanPlan *plan, const QByteArray &home)
{
    // The reset begins before m_plan changes, so views drop rows that point into the old plan
    // before it can go.
    beginResetModel();
    m_plan = plan;
    m_home = home;
    m_groups.clear();
    m_order.clear();
    if (m_plan) {
        // The plan's own order is used only when it covers every item; otherwise one is computed
        // here, because itemAt indexes m_order by each group's first and count.
        m_order = m_plan->sortedForDisplay().size() == m_plan->items().size()
                      ? m_plan->sortedForDisplay()
                      : CleanPlan::displayOrder(*m_plan);
        // The display order holds the categories one after the other, in the plan's order.
        const QList<CleanPlan::Category> &categories = m_plan->categories();
        // first advances by every category's count, empty ones included: with counts 3, 0 and 2,
        // the two groups kept start at 0 and 3.
        qsizetype first = 0;
        for (qsizetype c = 0; c < categories.size(); ++c) {
            const qsizetype count = categories.at(c).itemCount;
            // Categories with nothing in them have nothing to show or choose.
            if (count > 0)
                m_groups.append({c, first, count, false, categories.at(c).selected});
            first += count;
        }
        // Largest categories first, and stable, so equal sizes keep the plan's order; each group
        // carries its own first and count, so m_order needs no reordering.
        std::stable_sort(m_groups.begin(), m_groups.end(), [&](const Group &a, const Group &b) {
            return categories.at(a.category).bytes > categories.at(b.category).bytes;
        });
    }
    endResetModel();
}

// Needs m_plan set and i from 0 to count - 1; m_order turns the group's position into the plan's
// item index.
const CleanPlan::Item &CleanPlanModel::itemAt(const Group &group, qsizetype i) const
{
    return m_plan->items().at(m_order.at(group.first + i));
}

int CleanPlanModel::rowCount(const QModelIndex &parent) const
{
    if (parent.isValid())
        return 0;
    qsizetype rows = 0;
    for (const Group &group : m_groups)
        rows += 1 + (group.expanded ? group.count : 0);
    return int(rows);
}

// Summed over earlier groups the same way rowCount sums all of them: if group 0 is expanded with 4
// items, group 1 starts at row 5.
int CleanPlanModel::firstRow(qsizetype group) const
{
    qsizetype row = 0;
    for (qsizetype g = 0; g < group; ++g)
        row += 1 + (m_groups.at(g).expanded ? m_groups.at(g).count : 0);
    return int(row);
}

// Walks the groups' row spans: with group 0 expanded over 4 items (rows 0 to 4), row 3 gives {0,
// 2} and row 5 gives {1, -1}, the next category row; a row past the end gives {-1, -1}.
std::pair<qsizetype, qsizetype> CleanPlanModel::locate(int row) const
{
    qsizetype start = 0;
    for (qsizetype g = 0; g < m_groups.size(); ++g) {
        const qsizetype size = 1 + (m_groups.at(g).expanded ? m_groups.at(g).count : 0);
        if (row < start + size)
            return {g, row - start - 1};
        start += size;
    }
    return {-1, -1};
}

QVariant CleanPlanModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || !m_plan)
        return {};
    const auto [g, i] = locate(index.row());
    if (g < 0)
        return {};
    const Group &group = m_groups.at(g);
    const CleanPlan::Category &category = m_plan->categories().at(group.category);
    // Category rows have no item, so every role below tests isCategory before it touches item.
    const bool isCategory = i < 0;
    const CleanPlan::Item *item = isCategory ? nullptr : &itemAt(group, i);
    switch (role) {
    case IsCategoryRole:
        return isCategory;
    case CategoryIdRole:
        return category.id;
    case NameRole:
    case Qt::DisplayRole:
        return CleanPlan::shownName(isCategory ? category.name
                                               : QString::fromUtf8(m_plan->name(*item)));
    case SymbolRole:
        return isCategory ? CleanResultPresentation::symbolName(category.name) : QString();
    case PathRole:
        return isCategory ? QString() : HomePath::shown(m_plan->path(*item), m_home);
    case BytesRole:
        return isCategory ? category.bytes : item->bytes;
    case SizeTextRole:
        return ByteCountFormatter::fileStyle(isCategory ? category.bytes : item->bytes);
    case ItemCountRole:
        return isCategory ? category.itemCount : 1;
    case FileCountRole:
        return isCategory ? category.fileCount : qint64(item->files);
    case CheckedRole:
        // Checked and expanded belong to the group, so item rows report their category's state.
        return group.checked;
    case ExpandedRole:
        return group.expanded;
    case CategoryRowRole:
        return firstRow(g);
    case CountTextRole:
        return ByteCountFormatter::items(isCategory ? category.itemCount : 1);
    default:
        return {};
    }
}

// These names replace the base class's, so QML reads the display text through "name".
QHash<int, QByteArray> CleanPlanModel::roleNames() const
{
    return {
        {IsCategoryRole, "isCategory"},
        {CategoryIdRole, "categoryId"},
        {NameRole, "name"},
        {PathRole, "path"},
        {BytesRole, "bytes"},
        {SizeTextRole, "sizeText"},
        {ItemCountRole, "itemCount"},
        {FileCountRole, "fileCount"},
        {CheckedRole, "checked"},
        {ExpandedRole, "expanded"},
        {CategoryRowRole, "categoryRow"},
        {CountTextRole, "countText"},
        {SymbolRole, "symbolName"},
    };
}

// Only category rows toggle. Groups hold at least one item, so first to first + count - 1 is a
// valid range; the flag flips between begin and end, so rowCount already gives the new count when
// views are told.
void CleanPlanModel::toggleExpanded(int row)
{
    const auto [g, i] = locate(row);
    if (g < 0 || i >= 0)
        return;
    Group &group = m_groups[g];
    const int first = firstRow(g) + 1;
    const int count = int(group.count);
    if (group.expanded) {
        beginRemoveRows({}, first, first + count - 1);
        group.expanded = false;
        endRemoveRows();
    } else {
        beginInsertRows({}, first, first + count - 1);
        group.expanded = true;
        endInsertRows();
    }
    // first - 1 is the category row itself, whose ExpandedRole just changed.
    emit dataChanged(index(first - 1), index(first - 1), {ExpandedRole});
}

QByteArray CleanPlanModel::itemPath(int row) const
{
    const auto [g, i] = locate(row);
    if (g < 0 || i < 0)
        return {};
    return m_plan->path(itemAt(m_groups.at(g), i));
}

// Groups already in the wanted state emit nothing. A change covers the category row and, when
// expanded, its item rows, which report the same CheckedRole: a category at row 2 with 3 items
// shown signals rows 2 to 5.
void CleanPlanModel::setChecked(const QString &categoryId, bool checked)
{
    for (qsizetype g = 0; g < m_groups.size(); ++g) {
        Group &group = m_groups[g];
        if (m_plan->categories().at(group.category).id != categoryId || group.checked == checked)
            continue;
        group.checked = checked;
        const int first = firstRow(g);
        const int last = first + (group.expanded ? int(group.count) : 0);
        emit dataChanged(index(first), index(last), {CheckedRole});
    }
}

// The Uninstall tab's list model: rows, roles and the selection shown on them.
#include "applistmodel.h"

#include "bytecountformatter.h"
#include "pluraltext.h"

QString AppListModel::leftoverSummary(const AppInfo &app)
{
    const qsizetype count = app.leftovers.size();
    // No leftovers gives an empty summary rather than "0 associated items".
    if (count == 0)
        return {};
    //: Files an app left in the user's folders, as in "2 associated items · 120 MB"
    return PluralText::counted("AppListModel",
                               QT_TRANSLATE_N_NOOP("AppListModel", "%n associated item(s)"), count,
                               "%1 associated item", "%1 associated items") +
           QStringLiteral(" · ") + ByteCountFormatter::fileStyle(app.leftoverBytes());
}

int AppListModel::rowCount(const QModelIndex &parent) const
{
    // A flat list: only the invisible root has children, so any valid parent has none.
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant AppListModel::data(const QModelIndex &index, int role) const
{
    // Invalid indexes and rows past the end answer with an empty QVariant instead of reading out
    // of range.
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    const Row &row = m_rows.at(index.row());
    switch (role) {
    case AppIdRole:
        return row.app.id.toString(QUuid::WithoutBraces);
    case NameRole:
        return row.app.name;
    case PathRole:
        return row.app.path;
    case DisplayPathRole:
        return row.displayPath;
    case SizeRole:
        return row.app.size;
    case IsSelectedRole:
        // Selection is a set of ids kept apart from the rows, so setSelection can change it
        // without resetting the model.
        return m_selected.contains(row.app.id);
    case IconRole:
        return row.app.icon;
    case KindRole:
        return appKindName(row.app.kind);
    case LeftoversRole:
        return leftoverSummary(row.app);
    case RemovableRole:
        return row.app.removable;
    case NotRemovableReasonRole:
        return row.app.notRemovableReason;
    default:
        return {};
    }
}

QHash<int, QByteArray> AppListModel::roleNames() const
{
    // These names are the properties delegates read; renaming one breaks any QML that uses it.
    return {{AppIdRole, "appId"},
            {NameRole, "name"},
            {PathRole, "path"},
            {DisplayPathRole, "displayPath"},
            {SizeRole, "size"},
            {IsSelectedRole, "isSelected"},
            {IconRole, "icon"},
            {KindRole, "kind"},
            {LeftoversRole, "leftovers"},
            {RemovableRole, "removable"},
            {NotRemovableReasonRole, "notRemovableReason"}};
}

void AppListModel::setRows(QList<Row> rows, const QSet<QUuid> &selected)
{
    // The count is taken before the reset, so countChanged fires only when the number of rows
    // differs.
    const int before = count();
    beginResetModel();
    m_rows = std::move(rows);
    m_selected = selected;
    endResetModel();
    if (count() != before)
        emit countChanged();
}

void AppListModel::setSelection(const QSet<QUuid> &selected)
{
    // The old set is kept to compare each row before and after: with previous {A,B} and selected
    // {B,C}, rows A and C get a dataChanged for IsSelectedRole only, B gets none, and ids without
    // a row are ignored.
    const QSet<QUuid> previous = std::exchange(m_selected, selected);
    for (qsizetype i = 0; i < m_rows.size(); ++i) {
        const QUuid &id = m_rows.at(i).app.id;
        if (previous.contains(id) != selected.contains(id)) {
            const QModelIndex changed = index(int(i));
            emit dataChanged(changed, changed, {IsSelectedRole});
        }
    }
}

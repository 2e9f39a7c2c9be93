// The rows the Uninstall tab shows: the filtered applications, each with its selected look.
#pragma once

#include "appinfo.h"

#include <QAbstractListModel>
#include <QSet>
#include <QUuid>
#include <QtQml/qqmlregistration.h>

class AppListModel : public QAbstractListModel {
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    enum Role {
        AppIdRole = Qt::UserRole + 1,
        NameRole,
        PathRole,
        DisplayPathRole,
        SizeRole,
        IsSelectedRole,
        IconRole,
        KindRole,
        // "2 associated items · 120 MB" or empty: what else the app left in the user's folders.
        LeftoversRole,
        // False for a package that must stay; the reason says why ("Part of the system").
        RemovableRole,
        NotRemovableReasonRole
    };

    struct Row {
        AppInfo app;
        QString displayPath;
    };

    explicit AppListModel(QObject *parent = nullptr) : QAbstractListModel(parent) {}

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;
    int count() const { return int(m_rows.size()); }

    static QString leftoverSummary(const AppInfo &app);

    // A new list (after a load or a change of the search text).
    void setRows(QList<Row> rows, const QSet<QUuid> &selected);
    // The same rows, some now selected or not: only their look changes.
    void setSelection(const QSet<QUuid> &selected);

signals:
    void countChanged();

private:
    QList<Row> m_rows;
    QSet<QUuid> m_selected;
};

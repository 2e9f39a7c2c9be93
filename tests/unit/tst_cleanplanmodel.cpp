// The details list's model: category rows from the plan, largest first, each expanding to its
// items, largest first, with the check boxes; checked throughout by Qt's own model tester.
#include "cleanplanmodel.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>

namespace {

const QByteArray home = "/home/u";

// A plan as a cleaner's report can have it: the items of one category in two folders and
// interleaved with another's, a category with a folder but nothing in it, a name that is not
// UTF-8, and folders outside the home, one of them named like it.
CleanPlan samplePlan()
{
    CleanPlan plan;
    const qsizetype caches = plan.category("user-cache", "User caches");
    const qsizetype empty = plan.category("thumbnails", "Thumbnails");
    const qsizetype trash = plan.category(CleanPlan::trashId, "Trash");
    const qsizetype logs = plan.category("old-logs", "Old logs");
    const qsizetype cache = plan.target(caches, home + "/.cache");
    const qsizetype trashFiles = plan.target(trash, home + "/.local/share/Trash/files");
    plan.target(empty, home + "/.cache/thumbnails");
    plan.addItem(cache, 'd', 100, 1, "small");
    plan.addItem(trashFiles, 'f', 9000, 1, "photo.zip");
    plan.addItem(cache, 'd', 5000, 3, "big");
    plan.addItem(plan.target(caches, home + "2/.cache"), 'd', 3000, 1, "other");
    plan.addItem(cache, 'f', 700, 1, "caf\xe9");
    plan.addItem(cache, 'd', 2000, 1, "mid");
    plan.addItem(plan.target(logs, "/var/log/u"), 'f', 50, 1, "app/x.log");
    return plan;
}

// Every row as one line: "C id name size items files [x]" for a category (x when checked, + when
// expanded), "  path size [x]" for an item.
QStringList rows(const CleanPlanModel &model)
{
    QStringList lines;
    for (int row = 0; row < model.rowCount(); ++row) {
        const QModelIndex index = model.index(row);
        auto role = [&](int r) { return index.data(r); };
        const QString box = role(CleanPlanModel::CheckedRole).toBool() ? "[x]" : "[ ]";
        if (role(CleanPlanModel::IsCategoryRole).toBool()) {
            lines << QStringLiteral("C %1 %2 %3 %4 %5 %6%7")
                         .arg(role(CleanPlanModel::CategoryIdRole).toString(),
                              role(CleanPlanModel::NameRole).toString(),
                              role(CleanPlanModel::SizeTextRole).toString(),
                              role(CleanPlanModel::ItemCountRole).toString(),
                              role(CleanPlanModel::FileCountRole).toString(), box,
                              role(CleanPlanModel::ExpandedRole).toBool() ? "+" : "");
        } else {
            lines << QStringLiteral("  %1 %2 %3")
                         .arg(role(CleanPlanModel::PathRole).toString(),
                              role(CleanPlanModel::SizeTextRole).toString(), box);
        }
    }
    return lines;
}

} // namespace

class tst_cleanplanmodel : public QObject {
    Q_OBJECT

private slots:
    void showsThePlanLargestFirst();
    void itemRowsBelongToTheirCategory();
    void checkBoxesChangeWithTheirRows();
    void noPlanNoRows();
};

void tst_cleanplanmodel::showsThePlanLargestFirst()
{
    const CleanPlan plan = samplePlan();
    CleanPlanModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    model.setPlan(&plan, home);
    // A category with nothing in it has nothing to show; the Trash starts unchecked.
    QCOMPARE(rows(model), (QStringList{
                              "C user-cache User caches 11 KB 5 7 [x]",
                              "C trash Trash 9 KB 1 1 [ ]",
                              "C old-logs Old logs 50 bytes 1 1 [x]",
                          }));

    model.toggleExpanded(0);
    model.toggleExpanded(6);
    const QString unnamed = QString::fromUtf8("caf\xe9");
    QCOMPARE(rows(model), (QStringList{
                              "C user-cache User caches 11 KB 5 7 [x]+",
                              "  ~/.cache/big 5 KB [x]",
                              "  /home/u2/.cache/other 3 KB [x]",
                              "  ~/.cache/mid 2 KB [x]",
                              "  ~/.cache/" + unnamed + " 700 bytes [x]",
                              "  ~/.cache/small 100 bytes [x]",
                              "C trash Trash 9 KB 1 1 [ ]+",
                              "  ~/.local/share/Trash/files/photo.zip 9 KB [ ]",
                              "C old-logs Old logs 50 bytes 1 1 [x]",
                          }));

    // An item row has nothing to expand; collapsing gives the rows back.
    model.toggleExpanded(1);
    model.toggleExpanded(0);
    QCOMPARE(rows(model), (QStringList{
                              "C user-cache User caches 11 KB 5 7 [x]",
                              "C trash Trash 9 KB 1 1 [ ]+",
                              "  ~/.local/share/Trash/files/photo.zip 9 KB [ ]",
                              "C old-logs Old logs 50 bytes 1 1 [x]",
                          }));
}

void tst_cleanplanmodel::itemRowsBelongToTheirCategory()
{
    CleanPlan plan = samplePlan();
    // The order the reading side prepares is the one shown.
    plan.sortForDisplay();
    CleanPlanModel model;
    model.setPlan(&plan, home);
    model.toggleExpanded(2); // old logs
    model.toggleExpanded(0); // user caches
    const int logsRow = 7;
    QCOMPARE(model.index(logsRow).data(CleanPlanModel::CategoryIdRole).toString(),
             QStringLiteral("old-logs"));
    // The full path, byte for byte, for the keep-list; nothing for a category row.
    QCOMPARE(model.itemPath(4), home + "/.cache/caf\xe9");
    QCOMPARE(model.itemPath(logsRow + 1), QByteArray("/var/log/u/app/x.log"));
    QCOMPARE(model.index(logsRow + 1).data(CleanPlanModel::NameRole).toString(),
             QStringLiteral("app/x.log"));
    QVERIFY(model.itemPath(0).isEmpty());
    QVERIFY(model.itemPath(logsRow).isEmpty());
    QVERIFY(model.itemPath(model.rowCount()).isEmpty());
    QVERIFY(model.itemPath(-1).isEmpty());
    for (int row = 1; row <= 5; ++row) {
        QCOMPARE(model.index(row).data(CleanPlanModel::CategoryRowRole).toInt(), 0);
        QCOMPARE(model.index(row).data(CleanPlanModel::CategoryIdRole).toString(),
                 QStringLiteral("user-cache"));
    }
    QCOMPARE(model.index(logsRow + 1).data(CleanPlanModel::CategoryRowRole).toInt(), logsRow);
}

void tst_cleanplanmodel::checkBoxesChangeWithTheirRows()
{
    const CleanPlan plan = samplePlan();
    CleanPlanModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    model.setPlan(&plan, home);
    model.toggleExpanded(0);
    QSignalSpy changes(&model, &QAbstractItemModel::dataChanged);

    model.setChecked("user-cache", false);
    // The category row and every item row under it, in one change.
    QCOMPARE(changes.count(), 1);
    QCOMPARE(changes.at(0).at(0).toModelIndex().row(), 0);
    QCOMPARE(changes.at(0).at(1).toModelIndex().row(), 5);
    QCOMPARE(changes.at(0).at(2).value<QList<int>>(), QList<int>{CleanPlanModel::CheckedRole});
    for (int row = 0; row <= 5; ++row)
        QVERIFY(!model.index(row).data(CleanPlanModel::CheckedRole).toBool());
    QVERIFY(!model.index(6).data(CleanPlanModel::CheckedRole).toBool()); // the Trash, as it was
    QVERIFY(model.index(7).data(CleanPlanModel::CheckedRole).toBool());

    // No change, nothing said; an id the plan does not have changes nothing.
    model.setChecked("user-cache", false);
    model.setChecked("dev-npm", true);
    QCOMPARE(changes.count(), 1);

    model.setChecked(CleanPlan::trashId, true);
    QCOMPARE(changes.count(), 2);
    QCOMPARE(changes.at(1).at(0).toModelIndex().row(), 6);
    QCOMPARE(changes.at(1).at(1).toModelIndex().row(), 6);
    QVERIFY(model.index(6).data(CleanPlanModel::CheckedRole).toBool());
}

void tst_cleanplanmodel::noPlanNoRows()
{
    const CleanPlan plan = samplePlan();
    CleanPlanModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    model.setPlan(&plan, home);
    model.toggleExpanded(0);
    model.setPlan(nullptr, {});
    QCOMPARE(model.rowCount(), 0);
    QVERIFY(!model.index(0).data(CleanPlanModel::NameRole).isValid());
    QVERIFY(model.itemPath(0).isEmpty());
    model.toggleExpanded(0);
    model.setChecked("user-cache", false);
    QCOMPARE(model.rowCount(), 0);
    // An empty plan shows nothing either.
    const CleanPlan empty;
    model.setPlan(&empty, home);
    QCOMPARE(model.rowCount(), 0);
}

QTEST_GUILESS_MAIN(tst_cleanplanmodel)
#include "tst_cleanplanmodel.moc"

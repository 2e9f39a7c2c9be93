// What removing the chosen packages would take along, asked of PackageKit while the Uninstall
// alert is up: one simulated removal per package, the plans and the refusals by app.
#pragma once

#include "appinfo.h"
#include "moleservice.h"
#include "packageremover.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QUuid>
#include <qcoro/qcorotask.h>

class PackageConfirmation : public QObject {
    Q_OBJECT

public:
    explicit PackageConfirmation(QObject *parent = nullptr) : QObject(parent) {}

    // Simulates the removal of each package among apps, one after the other; a call or clear()
    // that comes later makes the results of this one count no more.
    QCoro::Task<> simulate(QPointer<MoleService> service, AppInfoList apps);
    void clear();

    bool isSimulating() const { return m_simulating > 0; }
    // The other packages that go with app, by name; empty without a simulation.
    QStringList alsoRemoves(const QUuid &app) const { return m_plans.value(app).alsoRemoves; }
    // Every package that goes along with the targets, the targets' own packages left out.
    QStringList alsoRemoves(const AppInfoList &targets) const;
    // "Removing LibreOffice Writer also removes: libreoffice-core", one line per app.
    QString alsoRemovesMessage(const AppInfoList &targets) const;
    // Why removals would be refused: the reason alone for one target, "name: reason" lines for
    // several.
    QString errors(const AppInfoList &targets) const;

signals:
    void changed();
    void simulatingChanged();
    // Removing app would take parts of the system along.
    void removesSystem(const QUuid &app);

private:
    QHash<QUuid, PackageRemovalPlan> m_plans;
    QHash<QUuid, QString> m_errors;
    quint64 m_round = 0;
    int m_simulating = 0;
};

// Simulated removals for the alert, dropped when the alert they were for is gone.
#include "packageconfirmation.h"

#include "packagesource.h"

#include <QSet>

QCoro::Task<> PackageConfirmation::simulate(QPointer<MoleService> service, AppInfoList apps)
{
    QPointer<PackageConfirmation> self(this);
    clear();
    const quint64 round = m_round;
    AppInfoList packages;
    for (const AppInfo &app : apps) {
        if (app.kind == AppKind::Package && app.removable)
            packages << app;
    }
    if (!service || packages.isEmpty())
        co_return;
    if (m_simulating++ == 0)
        emit simulatingChanged();
    for (const AppInfo &app : std::as_const(packages)) {
        if (!service)
            break;
        const std::expected<PackageRemovalPlan, Error> plan =
            co_await service->simulatePackageRemoval(app);
        if (!self)
            co_return;
        if (round != self->m_round)
            break;
        if (!plan) {
            self->m_errors.insert(app.id, plan.error().description);
        } else if (plan->removesSystem) {
            self->m_errors.insert(app.id, PackageSource::removesSystemReason());
            emit self->removesSystem(app.id);
        } else {
            self->m_plans.insert(app.id, *plan);
        }
        emit self->changed();
    }
    if (--self->m_simulating == 0)
        emit self->simulatingChanged();
}

void PackageConfirmation::clear()
{
    ++m_round;
    const bool had = !m_plans.isEmpty() || !m_errors.isEmpty();
    m_plans.clear();
    m_errors.clear();
    if (had)
        emit changed();
}

QStringList PackageConfirmation::alsoRemoves(const AppInfoList &targets) const
{
    QSet<QString> chosen;
    for (const AppInfo &app : targets)
        chosen.insert(app.packageId.section(QLatin1Char(';'), 0, 0));
    QStringList names;
    for (const AppInfo &app : targets) {
        for (const QString &name : alsoRemoves(app.id)) {
            if (!chosen.contains(name) && !names.contains(name))
                names << name;
        }
    }
    names.sort();
    return names;
}

QString PackageConfirmation::alsoRemovesMessage(const AppInfoList &targets) const
{
    QStringList sentences;
    for (const AppInfo &app : targets) {
        const QStringList names = alsoRemoves(app.id);
        if (!names.isEmpty())
            //: %1 is the app's name, %2 the packages removed with it
            sentences << tr("Removing %1 also removes: %2")
                             .arg(app.name, names.join(QStringLiteral(", ")));
    }
    return sentences.join(QLatin1Char('\n'));
}

QString PackageConfirmation::errors(const AppInfoList &targets) const
{
    QStringList lines;
    for (const AppInfo &app : targets) {
        const QString error = m_errors.value(app.id);
        if (!error.isEmpty())
            lines << (targets.size() == 1 ? error : app.name + QStringLiteral(": ") + error);
    }
    return lines.join(QLatin1Char('\n'));
}

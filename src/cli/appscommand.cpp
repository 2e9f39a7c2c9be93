// Lists the installed apps with their leftovers, and uninstalls apps by id exactly as the tab does.
#include "appscommand.h"

#include "appinfo.h"
#include "appinventory.h"
#include "bytecountformatter.h"
#include "diagnostics.h"
#include "moleservice.h"
#include "packagesource.h"
#include "terminal.h"

#include <QCoreApplication>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <qcoro/qcorosignal.h>
#include <unistd.h>

namespace AppsCommand {
namespace {

using Terminal::printTo;

struct Options {
    QString command;
    QStringList ids;
    bool json = false;
    bool yes = false;
    bool verbose = false;
};

std::expected<Options, QString> parse(const QStringList &arguments)
{
    Options options;
    for (const QString &argument : arguments) {
        if (argument == QLatin1String("--json"))
            options.json = true;
        else if (argument == QLatin1String("--yes") || argument == QLatin1String("-y"))
            options.yes = true;
        else if (argument == QLatin1String("--verbose"))
            options.verbose = true;
        else if (argument.startsWith(QLatin1Char('-')))
            return std::unexpected(
                QCoreApplication::translate("AppsCommand", "unknown argument \"%1\"")
                    .arg(argument));
        else if (options.command.isEmpty())
            options.command = argument;
        else if (options.command == QLatin1String("uninstall"))
            options.ids << argument;
        else
            return std::unexpected(
                QCoreApplication::translate("AppsCommand", "unknown argument \"%1\"")
                    .arg(argument));
    }
    if (options.command == QLatin1String("apps") && options.yes)
        return std::unexpected(
            QCoreApplication::translate("AppsCommand", "--yes belongs to uninstall"));
    if (options.command == QLatin1String("uninstall") && options.ids.isEmpty())
        return std::unexpected(
            QCoreApplication::translate("AppsCommand", "uninstall needs the id of at least one app "
                                                       "(quenvale-cli apps lists them)"));
    return options;
}

QString kindWord(AppKind kind)
{
    return appKindName(kind).toLower();
}

QJsonObject appJson(const AppInfo &app)
{
    QJsonArray leftovers;
    for (const Leftover &leftover : app.leftovers)
        leftovers.append(QJsonObject{{QStringLiteral("path"), leftover.path},
                                     {QStringLiteral("bytes"), double(leftover.bytes)}});
    QJsonObject object{{QStringLiteral("id"), app.key},
                       {QStringLiteral("name"), app.name},
                       {QStringLiteral("kind"), kindWord(app.kind)},
                       {QStringLiteral("path"), app.path},
                       {QStringLiteral("bytes"), double(app.bytes)},
                       {QStringLiteral("leftovers"), leftovers}};
    if (app.kind == AppKind::Package) {
        object.insert(QStringLiteral("packageId"), app.packageId);
        object.insert(QStringLiteral("version"), app.version);
    }
    if (!app.removable) {
        object.insert(QStringLiteral("removable"), false);
        object.insert(QStringLiteral("notRemovableReason"), app.notRemovableReason);
    }
    return object;
}

void printJson(const QJsonObject &object)
{
    printTo(stdout, QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact)) +
                        QLatin1Char('\n'));
}

// "Krita  AppImage · ~/Applications  250 KB  (id: /home/me/Applications/Krita.AppImage)" and
// its leftovers below it.
QString appLines(const AppInfo &app)
{
    QString text = QStringLiteral("%1  %2  %3\n    id: %4\n")
                       .arg(app.name, app.location.isEmpty() ? appKindName(app.kind) : app.location,
                            app.size, app.key);
    if (!app.removable)
        //: %1 says why an app cannot be uninstalled ("Part of the system")
        text += QStringLiteral("    ") +
                QCoreApplication::translate("AppsCommand", "not removable: %1")
                    .arg(app.notRemovableReason) +
                QLatin1Char('\n');
    for (const Leftover &leftover : app.leftovers)
        text += QStringLiteral("    + %1 (%2)\n")
                    .arg(leftover.path, ByteCountFormatter::fileStyle(leftover.bytes));
    return text;
}

QCoro::Task<int> listApps(MoleService &service, const Options &options)
{
    const AppListing listing = co_await service.listApps();
    const AppInfoList &apps = listing.apps;
    if (options.json) {
        QJsonArray list;
        for (const AppInfo &app : apps)
            list.append(appJson(app));
        QJsonObject object{{QStringLiteral("schema"), 1}, {QStringLiteral("apps"), list}};
        if (!listing.packagesUnavailable.isEmpty())
            object.insert(QStringLiteral("packagesUnavailable"), listing.packagesUnavailable);
        printJson(object);
        co_return 0;
    }
    // Said first, so that it is not lost above a long list.
    if (!listing.packagesUnavailable.isEmpty())
        printTo(stdout, listing.packagesUnavailable + QLatin1Char('\n'));
    if (apps.isEmpty()) {
        printTo(stdout,
                QCoreApplication::translate("AppsCommand", "No applications found. Looked in %1.")
                        .arg(AppInventory::placesLookedIn(service.profile())
                                 .join(QStringLiteral(", "))) +
                    QLatin1Char('\n'));
        co_return 0;
    }
    QString text;
    for (const AppInfo &app : apps)
        text += appLines(app);
    printTo(stdout, text);
    co_return 0;
}

QCoro::Task<int> uninstallApps(MoleService &service, const Options &options)
{
    // Nothing is touched before the answer is known, so the refusal comes first.
    if (!options.yes && ::isatty(STDIN_FILENO) != 1)
        co_return Terminal::fail(
            options.json,
            QCoreApplication::translate("AppsCommand",
                                        "quenvale-cli: uninstall moves apps and their files "
                                        "to the Trash; pass --yes to confirm when standard "
                                        "input is not a terminal"),
            2);
    const AppInfoList apps = co_await service.listInstalledApps();
    AppInfoList targets;
    QHash<QString, QStringList> alsoRemoves;
    for (const QString &id : options.ids) {
        const auto found = std::find_if(apps.cbegin(), apps.cend(),
                                        [&](const AppInfo &app) { return app.key == id; });
        if (found == apps.cend())
            co_return Terminal::fail(
                options.json,
                QCoreApplication::translate("AppsCommand",
                                            "quenvale-cli: no app has the id \"%1\" (quenvale-cli "
                                            "apps lists them); nothing was removed")
                    .arg(id),
                2);
        if (!found->removable)
            co_return Terminal::fail(
                options.json,
                //: %1 is the app's name, %2 why it cannot be uninstalled
                QCoreApplication::translate("AppsCommand",
                                            "quenvale-cli: %1 cannot be uninstalled: %2; nothing "
                                            "was removed")
                    .arg(found->name, found->notRemovableReason),
                1);
        if (!targets.contains(*found))
            targets << *found;
    }
    // PackageKit says first what would go along with each package; the answer covers that too.
    for (const AppInfo &app : std::as_const(targets)) {
        if (app.kind != AppKind::Package)
            continue;
        const std::expected<PackageRemovalPlan, Error> plan =
            co_await service.simulatePackageRemoval(app);
        const QString refusal = !plan                 ? plan.error().description
                                : plan->removesSystem ? PackageSource::removesSystemReason()
                                                      : QString();
        if (!refusal.isEmpty())
            co_return Terminal::fail(
                options.json,
                QCoreApplication::translate("AppsCommand",
                                            "quenvale-cli: %1 cannot be uninstalled: %2; nothing "
                                            "was removed")
                    .arg(app.name, refusal),
                1);
        alsoRemoves.insert(app.key, plan->alsoRemoves);
    }
    if (!options.yes) {
        qint64 total = 0;
        QString list;
        for (const AppInfo &app : targets) {
            total += std::max<qint64>(app.bytes, 0) + app.leftoverBytes();
            list += appLines(app);
            const QStringList along = alsoRemoves.value(app.key);
            if (!along.isEmpty())
                //: %1 is the app's name, %2 the packages removed with it
                list += QStringLiteral("    ") +
                        QCoreApplication::translate("AppsCommand", "Removing %1 also removes: %2")
                            .arg(app.name, along.join(QStringLiteral(", "))) +
                        QLatin1Char('\n');
        }
        Terminal::Question question;
        //: Before the question; the apps follow on the next lines
        const QString asked = QCoreApplication::translate("AppsCommand", "This uninstalls:") +
                              QLatin1Char('\n') + list +
                              //: %1 is the size of everything the uninstall removes
                              QCoreApplication::translate("AppsCommand", "Total: %1.")
                                  .arg(ByteCountFormatter::fileStyle(total));
        if (!co_await question.ask(asked)) {
            printTo(stderr, QCoreApplication::translate("AppsCommand", "Nothing was removed.") +
                                QLatin1Char('\n'));
            co_return 1;
        }
    }

    int status = 0;
    QJsonArray results;
    QString text;
    for (const AppInfo &app : targets) {
        QStringList leftovers;
        for (const Leftover &leftover : app.leftovers)
            leftovers << leftover.path;
        std::optional<QStringList> confirmed;
        if (app.kind == AppKind::Package)
            confirmed = alsoRemoves.value(app.key);
        const std::expected<UninstallOutcome, Error> outcome =
            co_await service.uninstall(app, leftovers, confirmed);
        QJsonObject result{{QStringLiteral("id"), app.key}, {QStringLiteral("name"), app.name}};
        if (confirmed)
            result.insert(QStringLiteral("alsoRemoves"), QJsonArray::fromStringList(*confirmed));
        if (!outcome) {
            status = 1;
            result.insert(QStringLiteral("ok"), false);
            result.insert(QStringLiteral("error"), outcome.error().description);
            text += QStringLiteral("%1: %2\n").arg(app.name, outcome.error().description);
        } else {
            result.insert(QStringLiteral("ok"), true);
            result.insert(QStringLiteral("movedToTrash"), outcome->appInTrash);
            result.insert(QStringLiteral("leftoversMovedToTrash"), outcome->leftoversInTrash);
            result.insert(QStringLiteral("problems"),
                          QJsonArray::fromStringList(outcome->leftoverProblems));
            //: %1 is the app's name; the English keeps "item(s)" whatever the number
            text +=
                (outcome->appInTrash
                     ? QCoreApplication::translate("AppsCommand",
                                                   "%1: moved to the Trash, %n associated item(s) "
                                                   "moved to the Trash",
                                                   nullptr, outcome->leftoversInTrash)
                     //: %1 is the app's name; the English keeps "item(s)" whatever the number
                     : QCoreApplication::translate(
                           "AppsCommand",
                           "%1: uninstalled, %n associated item(s) moved to "
                           "the Trash",
                           nullptr, outcome->leftoversInTrash))
                    .arg(app.name) +
                QLatin1Char('\n');
            for (const QString &problem : outcome->leftoverProblems)
                text +=
                    QStringLiteral("    ") +
                    QCoreApplication::translate("AppsCommand", "left in place: %1").arg(problem) +
                    QLatin1Char('\n');
        }
        results.append(result);
    }
    if (options.json)
        printJson({{QStringLiteral("schema"), 1}, {QStringLiteral("results"), results}});
    else
        printTo(stdout, text);
    co_return status;
}

} // namespace

QCoro::Task<int> run(QStringList arguments)
{
    const std::expected<Options, QString> parsed = parse(arguments);
    if (!parsed) {
        printTo(stderr, QCoreApplication::translate("AppsCommand", "quenvale-cli: %1 (see --help)")
                                .arg(parsed.error()) +
                            QLatin1Char('\n'));
        co_return 2;
    }
    const Options options = *parsed;
    Diagnostics::setSink(options.verbose ? Diagnostics::Sink::StandardError
                                         : Diagnostics::Sink::Silent);
    MoleService service;
    if (!service.initialChecksDone())
        co_await qCoro(&service, &MoleService::initialChecksFinished);
    if (options.command == QLatin1String("apps"))
        co_return co_await listApps(service, options);
    co_return co_await uninstallApps(service, options);
}

} // namespace AppsCommand

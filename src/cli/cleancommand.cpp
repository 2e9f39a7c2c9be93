// Runs the command line's preview or clean on the cleaning service and prints what it found.
#include "cleancommand.h"

#include "appscommand.h"
#include "bytecountformatter.h"
#include "cleanresultpresentation.h"
#include "diagnostics.h"
#include "moleerror.h"
#include "moleservice.h"
#include "planjson.h"
#include "spacecommand.h"
#include "stopsignals.h"
#include "terminal.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <QTimer>
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <optional>
#include <qcoro/qcorosignal.h>
#include <unistd.h>

namespace CleanCommand {
namespace {

using Terminal::printTo;

// The exit status of a run stopped by its time limit, as timeout(1) has it.
constexpr int timeoutStatus = 124;

//: The whole of --help; keep the option names, the ids and the column layout
const char usage[] = QT_TRANSLATE_NOOP("CleanCommand", R"(Usage: quenvale-cli <command> [options]

Commands:
  preview          list what a clean would remove; deletes nothing
  clean            preview, show what will go and ask, then remove exactly that
  apps             list the installed apps with their sizes and associated files
  uninstall ID...  uninstall the apps with these ids (from "apps")
  space [PATH]     show where the disk space of PATH goes

Preview:
  quenvale-cli preview [--only ID,...] [--skip ID,...] [--json] [--timeout SECONDS]
      list what a clean would remove, by category; deletes nothing

Clean:
  quenvale-cli clean [--plan FILE] [--only ID,...] [--skip ID,...] [--yes] [--json]
      preview, show what will go and ask, then remove exactly that

Apps:
  quenvale-cli apps [--json]
      list the installed apps with their sizes and the files they left in your
      folders

Uninstall:
  quenvale-cli uninstall ID... [--yes] [--json]
      uninstall the apps with these ids (from "apps"): each app and its associated
      files go to the Trash (Flatpaks and snaps through their own tools); asks
      first unless --yes

Space:
  quenvale-cli space [PATH] [--top N] [--json]
      show where the disk space of PATH (default: the home folder) goes: the
      total, then the largest files (--top N, default 20) and the largest entries
      at the top

Options:
  --json          print the result as JSON on standard output; a failure prints
                  {"error": "..."} and exits non-zero
  --plan FILE     clean: remove only what FILE lists (the JSON of a preview, with
                  categories or items taken out as you like) and still passes the checks
  --only ID,...   clean: only these categories (the Trash is cleaned only when named
                  here, or selected in a plan)
  --skip ID,...   clean: leave these categories alone
  --yes           clean or uninstall without asking (needed when standard input is not
                  a terminal)
  --timeout SECONDS  preview or clean: stop the run after this long, as
                     Ctrl-C does, and exit with status 124 (no limit unless given)
  --verbose       write the engine's diagnostic lines to standard error
  --help          show this text
  --version       show the version

Ctrl-C (or SIGTERM, SIGHUP) during a preview or clean lets the removal under way finish,
starts nothing new, prints what was done and exits with 130 (143, 129); a second Ctrl-C
ends the cleaner at once.

Category ids: user-cache, thumbnails, trash, dev-pip, dev-npm, dev-yarn, dev-go, dev-cargo,
browser-firefox, browser-chromium, browser-chrome, old-logs (a preview lists the ones it found).
)");

QString usageText()
{
    return QCoreApplication::translate("CleanCommand", usage);
}

// Shows the engine's status on standard error: one line rewritten in place on a terminal, plain
// lines otherwise. A run can produce a status per file, so at most ten a second are written.
class StatusLine {
public:
    StatusLine() : m_terminal(::isatty(STDERR_FILENO) == 1) { m_clock.start(); }

    void show(const QString &status)
    {
        if (status.isEmpty() || (m_shown && m_clock.elapsed() < 100))
            return;
        m_clock.restart();
        m_shown = true;
        if (m_terminal)
            printTo(stderr, QStringLiteral("\r\x1b[K") + status.left(100));
        else
            printTo(stderr, status + QLatin1Char('\n'));
    }

    void clear()
    {
        if (m_terminal && m_shown)
            printTo(stderr, QStringLiteral("\r\x1b[K"));
    }

private:
    bool m_terminal;
    bool m_shown = false;
    QElapsedTimer m_clock;
};

QString categoryLines(const CleanPlan &plan)
{
    QString text;
    for (const CleanPlan::Category &category : plan.categories())
        text += QStringLiteral("  %1 %2 %3 (%4, %5)\n")
                    .arg(category.selected ? QLatin1Char('*') : QLatin1Char(' '))
                    .arg(category.id, -18)
                    .arg(category.name, ByteCountFormatter::fileStyle(category.bytes),
                         ByteCountFormatter::items(category.itemCount));
    return text;
}

QString figuresText(const CleanPlan::Figures &figures)
{
    //: %1 is a size, %2 a number of items, %3 a number of files
    return QCoreApplication::translate("CleanCommand", "%1 in %2 (%3)")
        .arg(ByteCountFormatter::fileStyle(figures.bytes), ByteCountFormatter::items(figures.items),
             ByteCountFormatter::files(figures.files));
}

QString spaceLine(const QString &figures, bool preview)
{
    if (preview)
        return QCoreApplication::translate("CleanCommand", "Space that would be freed: %1")
            .arg(figures);
    return QCoreApplication::translate("CleanCommand", "Space freed: %1").arg(figures);
}

// The headline figures: what a clean takes by default (or what went), and beside it what a preview
// found in the categories left out, the Trash above all, so nobody mistakes it for space to win.
QString figureLines(const CleanResult &result, bool preview)
{
    const CleanPlan &plan = result.plan;
    // A cleaner that writes no report gives only its summary line, as it wrote it.
    if (plan.items().isEmpty() && plan.categories().isEmpty())
        return spaceLine(result.spaceSaved, preview) + QLatin1Char('\n') +
               QCoreApplication::translate("CleanCommand", "Items: %1").arg(result.itemsCleaned) +
               QLatin1Char('\n');
    if (!preview)
        return spaceLine(figuresText(plan.allFigures()), false) + QLatin1Char('\n');
    QString text = spaceLine(figuresText(plan.chosenFigures({})), true) + QLatin1Char('\n');
    for (const QString &line : CleanResultPresentation::unchosenLines(plan))
        text += line + QLatin1Char('\n');
    return text;
}

QString humanSummary(const CleanResult &result, bool preview)
{
    QString text = figureLines(result, preview);
    const QString details = CleanResultPresentation::summary(result).trimmed();
    if (!details.isEmpty())
        text += QLatin1Char('\n') + details + QLatin1Char('\n');
    if (preview && !result.plan.categories().isEmpty())
        text += QLatin1Char('\n') +
                QCoreApplication::translate("CleanCommand",
                                            "Categories (* = cleaned unless chosen otherwise):") +
                QLatin1Char('\n') + categoryLines(result.plan);
    if (!result.plan.skipped().isEmpty())
        text += QLatin1Char('\n') +
                QCoreApplication::translate(
                    "CleanCommand", "Skipped: %n entries (--json lists them with the reason)",
                    nullptr, int(result.plan.skipped().size())) +
                QLatin1Char('\n');
    if (result.cancelled)
        text += QLatin1Char('\n') +
                QCoreApplication::translate(
                    "CleanCommand", "Stopped before the end; the figures cover what was done.") +
                QLatin1Char('\n');
    return text;
}

QString nothingDeletedLine()
{
    return QCoreApplication::translate("CleanCommand", "Nothing was deleted.") + QLatin1Char('\n');
}

QSet<QString> idList(const QString &text)
{
    QSet<QString> ids;
    for (const QString &id : text.split(QLatin1Char(','), Qt::SkipEmptyParts))
        ids.insert(id.trimmed());
    return ids;
}

struct Options {
    QString command;
    bool json = false, yes = false, verbose = false;
    QString planFile;
    std::optional<QSet<QString>> only;
    QSet<QString> skip;
    // The time limit, in milliseconds; none when not given (or given as 0).
    std::optional<int> timeoutMs;
    QString timeoutText;
};

// What the person chose: the categories named with --only, else those the plan selects, less
// those named with --skip.
CleanPlan chosenPart(CleanPlan plan, const Options &options)
{
    plan.select([&](const CleanPlan::Category &category) {
        const bool wanted = options.only ? options.only->contains(category.id) : category.selected;
        return wanted && !options.skip.contains(category.id);
    });
    // A million items are worth not copying when narrowing would give the same plan back: every
    // category chosen, each with a folder, in the order of their folders.
    qsizetype inOrder = 0;
    for (const CleanPlan::Target &target : plan.targets()) {
        if (target.category > inOrder)
            break;
        if (target.category == inOrder)
            ++inOrder;
    }
    const bool allChosen = std::ranges::all_of(plan.categories(), &CleanPlan::Category::selected);
    if (allChosen && inOrder == plan.categories().size())
        return plan;
    return plan.narrowed([](const CleanPlan::Category &category) { return category.selected; });
}

} // namespace

namespace {

int fail(const Options &options, const QString &message, int status)
{
    return Terminal::fail(options.json, message, status);
}

std::expected<Options, QString> parseOptions(QStringList arguments)
{
    Options options;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString &argument = arguments.at(i);
        auto value = [&]() -> std::optional<QString> {
            if (i + 1 >= arguments.size())
                return std::nullopt;
            return arguments.at(++i);
        };
        if (argument == QLatin1String("--json")) {
            options.json = true;
        } else if (argument == QLatin1String("--yes") || argument == QLatin1String("-y")) {
            options.yes = true;
        } else if (argument == QLatin1String("--verbose")) {
            options.verbose = true;
        } else if (argument == QLatin1String("--timeout")) {
            const std::optional<QString> given = value();
            bool ok = false;
            const double seconds = given ? given->toDouble(&ok) : 0;
            if (!ok || !std::isfinite(seconds) || seconds < 0 || seconds * 1000 > INT_MAX)
                return std::unexpected(
                    QCoreApplication::translate("CleanCommand",
                                                "--timeout needs a number of seconds, up to %1")
                        .arg(INT_MAX / 1000));
            options.timeoutText = *given;
            if (seconds > 0)
                options.timeoutMs = std::max(1, int(std::lround(seconds * 1000)));
        } else if (argument == QLatin1String("--plan") || argument == QLatin1String("--only") ||
                   argument == QLatin1String("--skip")) {
            const std::optional<QString> given = value();
            if (!given)
                return std::unexpected(
                    QCoreApplication::translate("CleanCommand", "%1 needs a value").arg(argument));
            if (argument == QLatin1String("--plan"))
                options.planFile = *given;
            else if (argument == QLatin1String("--only"))
                options.only = idList(*given);
            else
                options.skip = idList(*given);
        } else if (options.command.isEmpty() && !argument.startsWith(QLatin1Char('-'))) {
            options.command = argument;
        } else {
            return std::unexpected(
                QCoreApplication::translate("CleanCommand", "unknown argument \"%1\"")
                    .arg(argument));
        }
    }
    if (options.command != QLatin1String("preview") && options.command != QLatin1String("clean"))
        return std::unexpected(QString());
    if (options.command == QLatin1String("preview") &&
        (!options.planFile.isEmpty() || options.only || !options.skip.isEmpty()))
        return std::unexpected(QCoreApplication::translate(
            "CleanCommand", "--plan, --only and --skip belong to clean"));
    return options;
}

} // namespace

QCoro::Task<int> run(QStringList arguments)
{
    arguments.removeFirst();
    if (arguments.contains(QLatin1String("--help")) || arguments.contains(QLatin1String("-h"))) {
        printTo(stdout, usageText());
        co_return 0;
    }
    if (arguments.contains(QLatin1String("--version"))) {
        printTo(stdout,
                QStringLiteral("quenvale-cli %1\n").arg(QCoreApplication::applicationVersion()));
        co_return 0;
    }
    for (const QString &argument : arguments) {
        if (argument.startsWith(QLatin1Char('-')))
            continue;
        if (argument == QLatin1String("apps") || argument == QLatin1String("uninstall"))
            co_return co_await AppsCommand::run(arguments);
        if (argument == QLatin1String("space"))
            co_return SpaceCommand::run(arguments);
        break;
    }
    const std::expected<Options, QString> parsed = parseOptions(arguments);
    if (!parsed) {
        const QString why = parsed.error().isEmpty()
                                ? QString()
                                : QStringLiteral("quenvale-cli: %1\n\n").arg(parsed.error());
        printTo(stderr, why + usageText());
        co_return 2;
    }
    const Options options = *parsed;
    const bool preview = options.command == QLatin1String("preview");
    // Standard output carries only the result, so the engine's lines go elsewhere or nowhere.
    Diagnostics::setSink(options.verbose ? Diagnostics::Sink::StandardError
                                         : Diagnostics::Sink::Silent);

    if (!preview && !options.yes && ::isatty(STDIN_FILENO) != 1)
        co_return fail(options,
                       QCoreApplication::translate(
                           "CleanCommand", "quenvale-cli: clean deletes files; pass --yes to "
                                           "confirm when standard input is not a terminal"),
                       2);

    MoleService service;
    Terminal::Question question;
    // Asked to stop from outside (a signal, the time limit): the first request stops the
    // cleaner as the window's Stop does, so the removal under way finishes and is reported, and
    // nothing new starts; a second signal ends the cleaner at once. stopStatus is what the
    // command then exits with.
    int stopStatus = 0;
    const auto stop = [&](int status) {
        if (stopStatus != 0) {
            if (status != timeoutStatus)
                service.stopNow();
            return;
        }
        stopStatus = status;
        service.cancel();
        question.abandon();
    };
    StopSignals stopSignals;
    QObject::connect(&stopSignals, &StopSignals::received, &service,
                     [&](int signal) { stop(StopSignals::exitStatusFor(signal)); });
    QTimer limit;
    limit.setSingleShot(true);
    QObject::connect(&limit, &QTimer::timeout, &service, [&] { stop(timeoutStatus); });
    if (options.timeoutMs)
        limit.start(*options.timeoutMs);
    const auto stopped = [&](bool nothingDeleted) {
        if (stopStatus == timeoutStatus)
            printTo(stderr, QCoreApplication::translate(
                                "CleanCommand", "quenvale-cli: the time limit of %1 seconds "
                                                "passed; the run was stopped")
                                    .arg(options.timeoutText) +
                                QLatin1Char('\n'));
        if (nothingDeleted)
            printTo(stderr, nothingDeletedLine());
        return stopStatus;
    };

    if (!service.initialChecksDone())
        co_await qCoro(&service, &MoleService::initialChecksFinished);
    if (stopStatus != 0)
        co_return stopped(!preview);
    if (!service.isInstalled())
        co_return fail(options, MoleError::moleNotInstalled().description(), 1);

    StatusLine status;
    QObject::connect(&service, &MoleService::currentCleaningStatusChanged, &service,
                     [&] { status.show(service.currentCleaningStatus()); });

    if (preview) {
        const std::expected<CleanResult, Error> result = co_await service.cleanDryRun();
        status.clear();
        if (!result)
            co_return fail(options, result.error().description, 1);
        if (options.json)
            PlanJson::write(stdout, *result, true);
        else
            printTo(stdout, humanSummary(*result, true));
        co_return stopStatus != 0 ? stopped(false) : 0;
    }

    CleanPlan plan;
    if (!options.planFile.isEmpty()) {
        std::expected<CleanPlan, QString> read = PlanJson::read(options.planFile);
        if (!read)
            co_return fail(options, read.error(), 2);
        plan = std::move(*read);
    } else {
        const std::expected<CleanResult, Error> previewed = co_await service.cleanDryRun();
        status.clear();
        if (!previewed)
            co_return fail(options, previewed.error().description, 1);
        if (stopStatus != 0) {
            // What the preview found before it stopped, and that it went no further.
            if (options.json)
                PlanJson::write(stdout, *previewed, true);
            else
                printTo(stdout, humanSummary(*previewed, true));
            co_return stopped(true);
        }
        plan = previewed->plan;
    }
    const CleanPlan chosen = chosenPart(std::move(plan), options);
    if (!options.yes) {
        const QString asked =
            //: %1 is a size, %2 a number of items; the categories follow on the next lines
            QCoreApplication::translate("CleanCommand", "This removes %1 in %2 from:")
                .arg(ByteCountFormatter::fileStyle(chosen.totalBytes()),
                     ByteCountFormatter::items(chosen.items().size())) +
            QLatin1Char('\n') +
            (chosen.categories().isEmpty()
                 ? QStringLiteral("  ") + QCoreApplication::translate("CleanCommand", "(nothing)") +
                       QLatin1Char('\n')
                 : categoryLines(chosen));
        const bool agreed = co_await question.ask(asked);
        if (stopStatus == 0 && !agreed) {
            printTo(stderr, nothingDeletedLine());
            co_return 1;
        }
    }
    if (stopStatus != 0)
        co_return stopped(true);
    const std::expected<CleanResult, Error> result = co_await service.cleanPlan(chosen);
    status.clear();
    if (!result)
        co_return fail(options, result.error().description, 1);
    if (options.json)
        PlanJson::write(stdout, *result, false, &chosen);
    else
        printTo(stdout, humanSummary(*result, false));
    co_return stopStatus != 0 ? stopped(false) : 0;
}

void start(const QStringList &arguments)
{
    QCoro::Task<int> task = run(arguments);
    task.then([](int status) { QCoreApplication::exit(status); });
}

} // namespace CleanCommand

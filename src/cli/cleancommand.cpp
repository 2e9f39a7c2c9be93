// Runs the command line's preview or clean on the cleaning service and prints what it found.
#include "cleancommand.h"

#include "diagnostics.h"
#include "moleerror.h"
#include "moleservice.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTextStream>
#include <cstdio>
#include <qcoro/qcorosignal.h>
#include <unistd.h>

namespace CleanCommand {
namespace {

const char usage[] = R"(Usage: quenvale-cli <command> [options]

Commands:
  preview      list what a clean would remove; deletes nothing
  clean        remove caches, old logs and the Trash, as a preview lists them

Options:
  --json       print the result as JSON on standard output
  --yes        clean without asking (needed when standard input is not a terminal)
  --verbose    write the engine's diagnostic lines to standard error
  --help       show this text
  --version    show the version
)";

void printTo(FILE *stream, const QString &text)
{
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stream);
    std::fflush(stream);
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

bool confirmClean()
{
    printTo(stderr, QStringLiteral("This removes the caches, old logs and Trash contents that "
                                   "\"quenvale-cli preview\" lists. Continue? [y/N] "));
    QTextStream input(stdin);
    const QString answer = input.readLine().trimmed().toLower();
    return answer == QLatin1String("y") || answer == QLatin1String("yes");
}

QString humanSummary(const CleanResult &result, bool preview)
{
    QString text = (preview ? QStringLiteral("Space that would be freed: ")
                            : QStringLiteral("Space freed: ")) +
                   result.spaceSaved + QLatin1Char('\n');
    text += QStringLiteral("Items: ") + QString::number(result.itemsCleaned) + QLatin1Char('\n');
    const QString details = result.output.trimmed();
    if (!details.isEmpty())
        text += QLatin1Char('\n') + details + QLatin1Char('\n');
    return text;
}

} // namespace

QJsonObject toJson(const CleanResult &result)
{
    QJsonArray categories;
    for (const CleanCategory &category : result.categories) {
        QJsonArray items;
        for (const CleanItem &item : category.items)
            items.append(QJsonObject{{QStringLiteral("name"), item.name},
                                     {QStringLiteral("size"), item.size}});
        categories.append(
            QJsonObject{{QStringLiteral("name"), category.name}, {QStringLiteral("items"), items}});
    }
    return {{QStringLiteral("spaceSaved"), result.spaceSaved},
            {QStringLiteral("itemsCleaned"), result.itemsCleaned},
            {QStringLiteral("output"), result.output},
            {QStringLiteral("categories"), categories}};
}

QCoro::Task<int> run(QStringList arguments)
{
    arguments.removeFirst();
    bool json = false, yes = false, verbose = false;
    QString command;
    for (const QString &argument : std::as_const(arguments)) {
        if (argument == QLatin1String("--json"))
            json = true;
        else if (argument == QLatin1String("--yes") || argument == QLatin1String("-y"))
            yes = true;
        else if (argument == QLatin1String("--verbose"))
            verbose = true;
        else if (argument == QLatin1String("--help") || argument == QLatin1String("-h")) {
            printTo(stdout, QString::fromUtf8(usage));
            co_return 0;
        } else if (argument == QLatin1String("--version")) {
            printTo(
                stdout,
                QStringLiteral("quenvale-cli %1\n").arg(QCoreApplication::applicationVersion()));
            co_return 0;
        } else if (command.isEmpty() && !argument.startsWith(QLatin1Char('-')))
            command = argument;
        else {
            printTo(stderr,
                    QStringLiteral("quenvale-cli: unknown argument \"%1\"\n\n").arg(argument) +
                        QString::fromUtf8(usage));
            co_return 2;
        }
    }
    if (command != QLatin1String("preview") && command != QLatin1String("clean")) {
        printTo(stderr, QString::fromUtf8(usage));
        co_return 2;
    }
    const bool preview = command == QLatin1String("preview");
    // Standard output carries only the result, so the engine's lines go elsewhere or nowhere.
    Diagnostics::setSink(verbose ? Diagnostics::Sink::StandardError : Diagnostics::Sink::Silent);

    if (!preview && !yes) {
        if (::isatty(STDIN_FILENO) != 1) {
            printTo(stderr,
                    QStringLiteral("quenvale-cli: clean deletes files; pass --yes to confirm "
                                   "when standard input is not a terminal\n"));
            co_return 2;
        }
        if (!confirmClean()) {
            printTo(stderr, QStringLiteral("Nothing was deleted.\n"));
            co_return 1;
        }
    }

    MoleService service;
    if (!service.initialChecksDone())
        co_await qCoro(&service, &MoleService::initialChecksFinished);
    if (!service.isInstalled()) {
        printTo(stderr, MoleError::moleNotInstalled().description() + QLatin1Char('\n'));
        co_return 1;
    }

    StatusLine status;
    QObject::connect(&service, &MoleService::currentCleaningStatusChanged, &service,
                     [&] { status.show(service.currentCleaningStatus()); });
    std::expected<CleanResult, Error> result;
    if (preview)
        result = co_await service.cleanDryRun();
    else
        result = co_await service.clean();
    status.clear();
    if (!result) {
        printTo(stderr, result.error().description + QLatin1Char('\n'));
        co_return 1;
    }
    if (json)
        printTo(stdout,
                QString::fromUtf8(QJsonDocument(toJson(*result)).toJson(QJsonDocument::Indented)));
    else
        printTo(stdout, humanSummary(*result, preview));
    co_return 0;
}

void start(const QStringList &arguments)
{
    QCoro::Task<int> task = run(arguments);
    task.then([](int status) { QCoreApplication::exit(status); });
}

} // namespace CleanCommand

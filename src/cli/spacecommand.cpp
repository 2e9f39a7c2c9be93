// Scans a folder (the home folder unless told) and prints its total, what could not be read or
// was not entered, and the largest files: as text, or as JSON for scripts.
#include "spacecommand.h"

#include "bytecountformatter.h"
#include "pluraltext.h"
#include "spacescanner.h"
#include "terminal.h"

#include <QCoreApplication>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QUtf8StringView>
#include <atomic>
#include <unistd.h>

namespace SpaceCommand {
namespace {

using Terminal::printTo;

constexpr char usageLine[] =
    QT_TRANSLATE_NOOP("SpaceCommand", "Usage: quenvale-cli space [PATH] [--json] [--top N]");

struct Options {
    QString root;
    bool json = false;
    int top = 20;
};

std::expected<Options, QString> parse(const QStringList &arguments)
{
    Options options;
    bool sawCommand = false;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString &argument = arguments.at(i);
        QString count;
        if (argument == QLatin1String("--json")) {
            options.json = true;
            continue;
        }
        if (argument == QLatin1String("--top")) {
            if (i + 1 >= arguments.size())
                return std::unexpected(
                    QCoreApplication::translate("SpaceCommand", "--top needs a number"));
            count = arguments.at(++i);
        } else if (argument.startsWith(QLatin1String("--top="))) {
            count = argument.mid(6);
        } else if (argument.startsWith(QLatin1Char('-')) && argument != QLatin1String("-")) {
            return std::unexpected(
                QCoreApplication::translate("SpaceCommand", "unknown argument \"%1\"")
                    .arg(argument));
        } else if (!sawCommand && argument == QLatin1String("space")) {
            sawCommand = true;
            continue;
        } else if (options.root.isEmpty()) {
            options.root = argument;
            continue;
        } else {
            return std::unexpected(
                QCoreApplication::translate("SpaceCommand", "only one folder at a time (\"%1\")")
                    .arg(argument));
        }
        bool ok = false;
        options.top = count.toInt(&ok);
        if (!ok || options.top < 0)
            return std::unexpected(
                QCoreApplication::translate("SpaceCommand",
                                            "--top needs a number of 0 or more, not \"%1\"")
                    .arg(count));
    }
    if (options.root.isEmpty())
        options.root = QDir::homePath();
    return options;
}

// A path for JSON: text, plus its exact bytes when they are not valid UTF-8.
void putPath(QJsonObject &object, const QByteArray &bytes)
{
    object.insert(QStringLiteral("path"), QString::fromUtf8(bytes));
    if (!QUtf8StringView(bytes).isValidUtf8())
        object.insert(QStringLiteral("pathBytes"), QString::fromLatin1(bytes.toBase64()));
}

QJsonValue pathValue(const QByteArray &bytes)
{
    if (QUtf8StringView(bytes).isValidUtf8())
        return QString::fromUtf8(bytes);
    QJsonObject object;
    putPath(object, bytes);
    return object;
}

std::vector<SpaceTree::Index> ofKind(const SpaceTree &tree, SpaceTree::Kind kind)
{
    std::vector<SpaceTree::Index> found;
    for (SpaceTree::Index index = 0; index < SpaceTree::Index(tree.size()); ++index) {
        if (tree.node(index).kind == kind && !tree.isRemoved(index))
            found.push_back(index);
    }
    return found;
}

void printJson(const SpaceTree &tree, int top)
{
    const SpaceTree::Node &root = tree.node(tree.root());
    QJsonObject object{{QStringLiteral("schema"), 1},
                       {QStringLiteral("bytes"), double(root.bytes)},
                       {QStringLiteral("files"), double(root.files)},
                       {QStringLiteral("folders"), double(root.folders)}};
    object.insert(QStringLiteral("root"), QString::fromUtf8(root.name));
    if (!QUtf8StringView(root.name).isValidUtf8())
        object.insert(QStringLiteral("rootBytes"), QString::fromLatin1(root.name.toBase64()));

    QJsonArray largest;
    for (SpaceTree::Index index : tree.largestFiles(tree.root(), top)) {
        QJsonObject file;
        putPath(file, tree.nativePathOf(index));
        file.insert(QStringLiteral("bytes"), double(tree.node(index).bytes));
        largest.append(file);
    }
    QJsonArray children;
    for (SpaceTree::Index index : tree.childrenBySize(tree.root())) {
        QJsonObject child;
        putPath(child, tree.nativePathOf(index));
        child.insert(QStringLiteral("bytes"), double(tree.node(index).bytes));
        child.insert(QStringLiteral("kind"), SpaceTree::kindName(tree.node(index).kind));
        if (tree.node(index).kind == SpaceTree::Kind::OtherFiles)
            child.insert(QStringLiteral("files"), double(tree.node(index).files));
        children.append(child);
    }
    QJsonArray unreadable;
    for (SpaceTree::Index index : ofKind(tree, SpaceTree::Kind::Unreadable))
        unreadable.append(pathValue(tree.nativePathOf(index)));
    QJsonArray mountPoints;
    for (SpaceTree::Index index : ofKind(tree, SpaceTree::Kind::MountPoint))
        mountPoints.append(pathValue(tree.nativePathOf(index)));
    object.insert(QStringLiteral("largest"), largest);
    object.insert(QStringLiteral("children"), children);
    object.insert(QStringLiteral("unreadable"), unreadable);
    object.insert(QStringLiteral("mountPoints"), mountPoints);
    printTo(stdout, QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact)) +
                        QLatin1Char('\n'));
}

void printText(const SpaceTree &tree, int top)
{
    const SpaceTree::Node &root = tree.node(tree.root());
    const QString folders =
        PluralText::counted("SpaceCommand", QT_TRANSLATE_N_NOOP("SpaceCommand", "%n folder(s)"),
                            qint64(root.folders), "%1 folder", "%1 folders");
    //: %1 is a size, %2 a number of files, %3 a number of folders
    QString text = QCoreApplication::translate("SpaceCommand", "Total: %1 in %2 and %3")
                       .arg(ByteCountFormatter::fileStyle(root.bytes),
                            ByteCountFormatter::files(qint64(root.files)), folders) +
                   QLatin1Char('\n');
    const auto list = [&](const QString &title, const std::vector<SpaceTree::Index> &entries) {
        if (entries.empty())
            return;
        text += QLatin1Char('\n') + title + QLatin1Char('\n');
        for (SpaceTree::Index index : entries)
            text += QStringLiteral("  %1\n").arg(tree.pathOf(index));
    };
    list(QCoreApplication::translate("SpaceCommand",
                                     "Could not be read (only the folder itself is counted):"),
         ofKind(tree, SpaceTree::Kind::Unreadable));
    list(QCoreApplication::translate("SpaceCommand", "Other file systems, not entered:"),
         ofKind(tree, SpaceTree::Kind::MountPoint));
    const auto sized = [&](const QString &title, const std::vector<SpaceTree::Index> &entries) {
        if (entries.empty())
            return;
        text += QLatin1Char('\n') + title + QLatin1Char('\n');
        for (SpaceTree::Index index : entries) {
            const SpaceTree::Node &entry = tree.node(index);
            QString where = tree.pathOf(index);
            if (entry.kind == SpaceTree::Kind::OtherFiles)
                where += QStringLiteral(" (%1)").arg(tree.displayNameOf(index));
            text += QStringLiteral("  %1  %2\n")
                        .arg(ByteCountFormatter::fileStyle(entry.bytes), 10)
                        .arg(where);
        }
    };
    sized(QCoreApplication::translate("SpaceCommand", "Largest files:"),
          tree.largestFiles(tree.root(), top));
    std::vector<SpaceTree::Index> children = tree.childrenBySize(tree.root());
    if (children.size() > size_t(top))
        children.resize(size_t(top));
    sized(QCoreApplication::translate("SpaceCommand", "Largest items in %1:")
              .arg(tree.pathOf(tree.root())),
          children);
    printTo(stdout, text);
}

} // namespace

int run(const QStringList &arguments)
{
    const std::expected<Options, QString> parsed = parse(arguments);
    if (!parsed) {
        printTo(stderr, QStringLiteral("quenvale-cli: %1\n").arg(parsed.error()) +
                            QCoreApplication::translate("SpaceCommand", usageLine) +
                            QLatin1Char('\n'));
        return 2;
    }
    const Options options = *parsed;
    // Standard output carries only the result; a terminal watching gets a running count.
    const bool terminal = ::isatty(STDERR_FILENO) == 1;
    const auto progress = [terminal](const SpaceProgress &now) {
        if (!terminal)
            return;
        //: The running count while the scan goes on, as in "Scanning… 12,345 files, 3.4 GB"
        printTo(stderr, QStringLiteral("\r\033[K") +
                            QCoreApplication::translate("SpaceCommand", "Scanning… %1, %2")
                                .arg(ByteCountFormatter::files(qint64(now.files)),
                                     ByteCountFormatter::fileStyle(now.bytes)));
    };
    std::atomic<bool> cancel{false};
    SpaceScanner::Options scanOptions;
    scanOptions.progressInterval = 100;
    std::expected<SpaceTree, Error> tree =
        SpaceScanner::scan(options.root, cancel, progress, scanOptions);
    if (terminal)
        printTo(stderr, QStringLiteral("\r\033[K"));
    if (!tree)
        return Terminal::fail(options.json, tree.error().description, 1);
    if (options.json)
        printJson(*tree, options.top);
    else
        printText(*tree, options.top);
    return 0;
}

} // namespace SpaceCommand

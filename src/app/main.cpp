// Quenvale: the window.
#include "appsession.h"
#include "fatal.h"
#include "startupreport.h"

#include <QApplication>
#include <QCoreApplication>
#include <QMessageBox>
#include <QTimer>
#include <QtQml/QQmlExtensionPlugin>

#include <algorithm>
#include <array>
#include <cstdio>
#include <string>
#include <string_view>

Q_IMPORT_QML_PLUGIN(QuenvalePlugin)

namespace {

// The answers on the terminal are in the person's language: a plain QCoreApplication (no window
// system needed) loads the translation just for them.
constexpr const char *usage = QT_TRANSLATE_NOOP(
    "quenvale",
    "Usage: quenvale [--help] [--version] [Qt options]\n"
    "\n"
    "Quenvale: frees disk space safely. Opens the window with its tools: Clean (previews what a\n"
    "clean would remove, then removes exactly what you chose), Uninstall (apps and their\n"
    "associated files, into the Trash) and Space (a map of where the disk space goes).\n"
    "\n"
    "Options:\n"
    "  --help       show this text\n"
    "  --version    show the version\n"
    "\n"
    "Qt's own options (such as -platform NAME) are accepted as well. The same work from a\n"
    "terminal, without the window: quenvale-cli --help.\n");

constexpr const char *usageLine =
    QT_TRANSLATE_NOOP("quenvale", "Usage: quenvale [--help] [--version] [Qt options]\n");

// The options QGuiApplication and QApplication take for themselves, with one or two dashes;
// the first group takes a value in the next argument.
constexpr std::array qtOptionsWithValue = {
    "platform",
    "platformpluginpath",
    "platformtheme",
    "plugin",
    "qwindowgeometry",
    "geometry",
    "qwindowtitle",
    "title",
    "qwindowicon",
    "icon",
    "style",
    "stylesheet",
    "session",
    "display",
    "name",
    "visual",
    "ncols",
    "cmap",
    "im",
    "inputstyle",
    "fn",
    "font",
    "bg",
    "background",
    "fg",
    "foreground",
    "btn",
    "button",
    "qmljsdebugger",
};
constexpr std::array qtFlags = {"reverse", "widgetcount", "nograb",
                                "dograb",  "sync",        "testability"};

bool isOneOf(std::string_view name, const auto &names)
{
    return std::ranges::find(names, name) != names.end();
}

enum class Answer { None, Done, UsageError };

// What the command line asked for, when it is not the window.
struct Verdict {
    enum class Kind { Window, Version, Help, NeedsValue, UnknownOption, UnexpectedArgument };
    Kind kind = Kind::Window;
    std::string argument;
};

// Answers --help and --version, and refuses what neither this program nor Qt takes, before any
// window system is needed: a typo on a terminal should say so there, not open the window.
Verdict readCommandLine(int argc, char *argv[])
{
    using Kind = Verdict::Kind;
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument == "--version")
            return {Kind::Version, {}};
        if (argument == "--help" || argument == "-h")
            return {Kind::Help, {}};
        std::string_view name = argument;
        if (name.starts_with("--"))
            name.remove_prefix(2);
        else if (name.starts_with('-'))
            name.remove_prefix(1);
        else
            name = {};
        // Some take their value after an equals sign (-style=fusion, -qmljsdebugger=port:1234).
        if (const auto equals = name.find('='); equals != std::string_view::npos) {
            if (isOneOf(name.substr(0, equals), qtOptionsWithValue))
                continue;
            name = {};
        }
        if (!name.empty() && isOneOf(name, qtOptionsWithValue)) {
            if (i + 1 < argc) {
                ++i;
                continue;
            }
            return {Kind::NeedsValue, std::string(argument)};
        }
        if (!name.empty() && isOneOf(name, qtFlags))
            continue;
        return {argument.starts_with('-') ? Kind::UnknownOption : Kind::UnexpectedArgument,
                std::string(argument)};
    }
    return {};
}

QByteArray translated(const char *text)
{
    return QCoreApplication::translate("quenvale", text).toLocal8Bit();
}

Answer answer(const Verdict &verdict)
{
    using Kind = Verdict::Kind;
    const QString argument = QString::fromLocal8Bit(verdict.argument);
    QByteArray message;
    switch (verdict.kind) {
    case Kind::Window:
        return Answer::None;
    case Kind::Version:
        std::printf("quenvale %s\n", QUENVALE_VERSION);
        return Answer::Done;
    case Kind::Help:
        std::fputs(translated(usage).constData(), stdout);
        return Answer::Done;
    case Kind::NeedsValue:
        message = QCoreApplication::translate("quenvale", "quenvale: option '%1' needs a value")
                      .arg(argument)
                      .toLocal8Bit();
        break;
    case Kind::UnknownOption:
        message = QCoreApplication::translate("quenvale", "quenvale: unknown option '%1'")
                      .arg(argument)
                      .toLocal8Bit();
        break;
    case Kind::UnexpectedArgument:
        message = QCoreApplication::translate("quenvale", "quenvale: unexpected argument '%1'")
                      .arg(argument)
                      .toLocal8Bit();
        break;
    }
    std::fprintf(stderr, "%s\n%s", message.constData(), translated(usageLine).constData());
    if (verdict.kind != Kind::NeedsValue)
        std::fputs(
            QCoreApplication::translate("quenvale", "Try 'quenvale --help' for more information.\n")
                .toLocal8Bit()
                .constData(),
            stderr);
    return Answer::UsageError;
}

} // namespace

int main(int argc, char *argv[])
{
    if (const Verdict verdict = readCommandLine(argc, argv);
        verdict.kind != Verdict::Kind::Window) {
        QCoreApplication terminal(argc, argv);
        return answer(verdict) == Answer::Done ? 0 : 2;
    }
    QApplication app(argc, argv);
    // Software centres and the desktop match the window to its entry and metainfo by this id.
    QGuiApplication::setDesktopFileName(QStringLiteral("app.quenvale.quenvale"));
    AppSession::configureApplication();
    // A broken installation cannot be worked around: say so in a window, then leave cleanly.
    Fatal::setHandler([](const QString &message) {
        QMessageBox::critical(nullptr, QStringLiteral("Quenvale"), message);
        std::exit(1);
    });

    AppSession session;
    if (!session.start())
        return 1;
    QQuickWindow *window = session.window();

    // Development aid for scripts/screenshots: save the window as a picture, then quit.
    const QString screenshot = qEnvironmentVariable("QUENVALE_SCREENSHOT");
    if (!screenshot.isEmpty()) {
        const int delay = qEnvironmentVariableIntValue("QUENVALE_SCREENSHOT_DELAY_MS");
        QTimer::singleShot(delay > 0 ? delay : 1500, window, [window, screenshot] {
            window->grabWindow().save(screenshot);
            QCoreApplication::quit();
        });
    }

    // For bench/bench_startup: say when the first frame is on screen and how much memory the
    // process holds a moment later.
    if (qEnvironmentVariableIsSet("QUENVALE_REPORT_FIRST_FRAME"))
        StartupReport::watch(window);

    return app.exec();
}

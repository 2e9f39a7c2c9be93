// Quenvale: the window.
#include "appsession.h"
#include "fatal.h"
#include "startupreport.h"

#include <QApplication>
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

constexpr const char *usage = R"(Usage: quenvale [--help] [--version] [Qt options]

Quenvale: frees disk space safely. Opens the window with its tools: Clean (previews what a
clean would remove, then removes exactly what you chose), Uninstall (apps and their
associated files, into the Trash) and Space (a map of where the disk space goes).

Options:
  --help       show this text
  --version    show the version

Qt's own options (such as -platform NAME) are accepted as well. The same work from a
terminal, without the window: quenvale-cli --help.
)";

constexpr const char *usageLine = "Usage: quenvale [--help] [--version] [Qt options]\n";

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

// Answers --help and --version, and refuses what neither this program nor Qt takes, before any
// window system is needed: a typo on a terminal should say so there, not open the window.
Answer answeredFromTheCommandLine(int argc, char *argv[])
{
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument == "--version") {
            std::printf("quenvale %s\n", QUENVALE_VERSION);
            return Answer::Done;
        }
        if (argument == "--help" || argument == "-h") {
            std::fputs(usage, stdout);
            return Answer::Done;
        }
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
            std::fprintf(stderr, "quenvale: option '%s' needs a value\n%s",
                         std::string(argument).c_str(), usageLine);
            return Answer::UsageError;
        }
        if (!name.empty() && isOneOf(name, qtFlags))
            continue;
        if (argument.starts_with('-'))
            std::fprintf(stderr, "quenvale: unknown option '%s'\n%s", std::string(argument).c_str(),
                         usageLine);
        else
            std::fprintf(stderr, "quenvale: unexpected argument '%s'\n%s",
                         std::string(argument).c_str(), usageLine);
        std::fputs("Try 'quenvale --help' for more information.\n", stderr);
        return Answer::UsageError;
    }
    return Answer::None;
}

} // namespace

int main(int argc, char *argv[])
{
    switch (answeredFromTheCommandLine(argc, argv)) {
    case Answer::Done:
        return 0;
    case Answer::UsageError:
        return 2;
    case Answer::None:
        break;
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

// Quenvale: the window.
#include "appsession.h"
#include "fatal.h"
#include "startupreport.h"

#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <QtQml/QQmlExtensionPlugin>

#include <cstdio>
#include <cstring>

Q_IMPORT_QML_PLUGIN(QuenvalePlugin)

namespace {

constexpr const char *usage = R"(Usage: quenvale [Qt options]

Quenvale: frees disk space safely. Opens the window with its tools: Clean (previews what a
clean would remove, then removes exactly what you chose), Uninstall (apps and their
associated files, into the Trash) and Space (a map of where the disk space goes).

Options:
  --help       show this text
  --version    show the version

Qt's own options (such as -platform NAME) are accepted as well. The same work from a
terminal, without the window: quenvale-cli --help.
)";

// Answers --help and --version before any window system is needed.
bool answeredFromTheCommandLine(int argc, char *argv[])
{
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--version") == 0) {
            std::printf("quenvale %s\n", QUENVALE_VERSION);
            return true;
        }
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            std::fputs(usage, stdout);
            return true;
        }
    }
    return false;
}

} // namespace

int main(int argc, char *argv[])
{
    if (answeredFromTheCommandLine(argc, argv))
        return 0;
    QApplication app(argc, argv);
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

// Quenvale: the window.
#include "appsession.h"
#include "fatal.h"
#include "startupreport.h"

#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <QtQml/QQmlExtensionPlugin>

Q_IMPORT_QML_PLUGIN(QuenvalePlugin)

int main(int argc, char *argv[])
{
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

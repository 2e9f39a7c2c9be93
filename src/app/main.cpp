// Quenvale: the window.
#include "appdelegate.h"
#include "fatal.h"
#include "startupreport.h"
#include "updaterservice.h"

#include <QApplication>
#include <QFontDatabase>
#include <QMessageBox>
#include <QQmlApplicationEngine>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QTimer>
#include <QtQml/QQmlExtensionPlugin>

#ifdef Q_OS_MACOS
#include <QMenuBar>
#endif

Q_IMPORT_QML_PLUGIN(QuenvalePlugin)

namespace {

#ifdef Q_OS_MACOS
// The application menu: "Check for Updates..." right after the About item.
void buildApplicationMenu(UpdaterService &updaterService)
{
    static QMenuBar menuBar;
    QMenu *menu = menuBar.addMenu(QStringLiteral("Quenvale"));
    QAction *about =
        menu->addAction(QStringLiteral("About Quenvale"), [] { AppCommands::showAbout(); });
    about->setMenuRole(QAction::AboutRole);
    QAction *check =
        menu->addAction(QStringLiteral("Check for Updates..."), &updaterService, [&updaterService] {
            updaterService.updaterController()->checkForUpdates();
        });
    check->setMenuRole(QAction::ApplicationSpecificRole);
    check->setEnabled(updaterService.canCheckForUpdates());
    QObject::connect(
        &updaterService, &UpdaterService::canCheckForUpdatesChanged, check,
        [check, &updaterService] { check->setEnabled(updaterService.canCheckForUpdates()); });
}
#endif

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Quenvale"));
    QApplication::setApplicationName(QStringLiteral("Quenvale"));
    QApplication::setApplicationVersion(QStringLiteral(QUENVALE_VERSION));
    // A broken installation cannot be worked around: say so in a window, then leave cleanly.
    Fatal::setHandler([](const QString &message) {
        QMessageBox::critical(nullptr, QStringLiteral("Quenvale"), message);
        std::exit(1);
    });
    QFontDatabase::addApplicationFont(QStringLiteral(":/quenvale/fonts/MaterialIcons-Regular.ttf"));
    // Our own look on every desktop: the controls are restyled, not the platform's.
    QQuickStyle::setStyle(QStringLiteral("Basic"));

    // One update service for the life of the process.
    UpdaterService updaterService;
#ifdef Q_OS_MACOS
    buildApplicationMenu(updaterService);
#endif

    QQmlApplicationEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    engine.setInitialProperties(
        {{QStringLiteral("updaterService"), QVariant::fromValue(&updaterService)}});
    engine.load(QUrl(QStringLiteral("qrc:/qt/qml/Quenvale/MainWindow.qml")));
    if (engine.rootObjects().isEmpty())
        return 1;

    // Development aid for scripts/screenshots: save the window as a picture, then quit.
    const QString screenshot = qEnvironmentVariable("QUENVALE_SCREENSHOT");
    if (!screenshot.isEmpty()) {
        auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().first());
        const int delay = qEnvironmentVariableIntValue("QUENVALE_SCREENSHOT_DELAY_MS");
        QTimer::singleShot(delay > 0 ? delay : 1500, window, [window, screenshot] {
            window->grabWindow().save(screenshot);
            QCoreApplication::quit();
        });
    }

    // For bench/bench_startup: say when the first frame is on screen and how much memory the
    // process holds a moment later.
    if (qEnvironmentVariableIsSet("QUENVALE_REPORT_FIRST_FRAME")) {
        auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().first());
        StartupReport::watch(window);
    }

    AppDelegate delegate;
    delegate.setMainWindow(qobject_cast<QQuickWindow *>(engine.rootObjects().first()));
    delegate.applicationDidFinishLaunching();
    return app.exec();
}

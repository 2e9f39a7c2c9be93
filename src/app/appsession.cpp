// The window's whole object graph for one run; main.cpp and the end-to-end test share it.
#include "appsession.h"

#include "appcommands.h"
#include "contentviewmodel.h"

#include <QApplication>
#include <QFontDatabase>
#include <QQuickStyle>
#include <QTimer>

#ifdef Q_OS_MACOS
#include <QMenuBar>
#endif

namespace {

#ifdef Q_OS_MACOS
// The application menu: "Check for Updates..." right after the About item.
void buildApplicationMenu(UpdaterService &updaterService)
{
    static QMenuBar menuBar;
    menuBar.clear();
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

void AppSession::configureApplication()
{
    QApplication::setOrganizationName(QStringLiteral("Quenvale"));
    QApplication::setApplicationName(QStringLiteral("Quenvale"));
    QApplication::setApplicationVersion(QStringLiteral(QUENVALE_VERSION));
    QFontDatabase::addApplicationFont(QStringLiteral(":/quenvale/fonts/MaterialIcons-Regular.ttf"));
    // Our own look on every desktop: the controls are restyled, not the platform's.
    QQuickStyle::setStyle(QStringLiteral("Basic"));
}

AppSession::AppSession()
{
#ifdef Q_OS_MACOS
    buildApplicationMenu(m_updaterService);
#endif
    m_engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    m_engine.setInitialProperties(
        {{QStringLiteral("updaterService"), QVariant::fromValue(&m_updaterService)}});
}

AppSession::~AppSession()
{
    // The window's bindings point at the update service; close the window before either goes.
    if (QQuickWindow *shown = window())
        shown->close();
}

bool AppSession::start()
{
    m_engine.load(QUrl(QStringLiteral("qrc:/qt/qml/Quenvale/MainWindow.qml")));
    QQuickWindow *shown = window();
    if (!shown)
        return false;
    holdFirstScreenUntilShown(shown);
    m_delegate.setMainWindow(shown);
    m_delegate.applicationDidFinishLaunching();
    return true;
}

void AppSession::holdFirstScreenUntilShown(QQuickWindow *shown)
{
    // The service checks finish within the first turns of the event loop, before the first frame;
    // the screen they lead to (the onboarding, the tabs) would be built and drawn for the first
    // frame. "Initializing..." goes on screen first, and the next screen is built right after.
    auto *model = qvariant_cast<ContentViewModel *>(shown->property("contentModel"));
    if (!model)
        return;
    model->holdInitializing();
    // Queued: the signal comes from the render thread.
    QObject::connect(shown, &QQuickWindow::frameSwapped, model,
                     &ContentViewModel::releaseInitializing, Qt::QueuedConnection);
    // A window that is never drawn (hidden, or a platform without frames) still moves on.
    QTimer::singleShot(firstFrameWait, model, &ContentViewModel::releaseInitializing);
}

QQuickWindow *AppSession::window() const
{
    const QList<QObject *> roots = m_engine.rootObjects();
    return roots.isEmpty() ? nullptr : qobject_cast<QQuickWindow *>(roots.first());
}

// Answers the application's lifecycle: launch, activation and quit, each with its analytics signal.
#include "appdelegate.h"

#include "appmover.h"
#include "telemetryservice.h"
#include "windowplacement.h"

#include <QGuiApplication>
#include <QSettings>
#include <QTimer>

AppDelegate::AppDelegate(QObject *parent) : QObject(parent) {}

void AppDelegate::applicationDidFinishLaunching()
{
    // A first run asks about usage data in the onboarding: until the person has gone past that
    // choice, signals wait on this computer (and go nowhere if the answer is no).
    if (!QSettings().value(QStringLiteral("hasCompletedOnboarding"), false).toBool())
        TelemetryService::waitForConsent();

    // Queued first, so the client is configured before any other signal can be sent: every
    // activation arrives through the event loop after this.
    QMetaObject::invokeMethod(
        this,
        [] {
            TelemetryService::configure(TelemetryService::applicationIdentifier());
            TelemetryService::send(QStringLiteral("app.launched"));
        },
        Qt::QueuedConnection);

    AppMover::offerMoveIfNeeded();

    QMetaObject::invokeMethod(
        this, [this] { WindowPlacement::placeMainWindow(m_window); }, Qt::QueuedConnection);

    if (auto *app = qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        connect(app, &QGuiApplication::applicationStateChanged, this,
                &AppDelegate::applicationStateChanged);
    connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, this,
            &AppDelegate::applicationWillTerminate);
}

void AppDelegate::applicationStateChanged(Qt::ApplicationState state)
{
    // Through the event loop, behind the launch task queued above: "app.launched" always comes
    // before the first "app.becameActive".
    if (state == Qt::ApplicationActive)
        QMetaObject::invokeMethod(this, &AppDelegate::applicationDidBecomeActive,
                                  Qt::QueuedConnection);
}

void AppDelegate::applicationDidBecomeActive()
{
    TelemetryService::send(QStringLiteral("app.becameActive"));
}

void AppDelegate::applicationWillTerminate()
{
    // Queued for upload; the quit does not wait for it to arrive.
    TelemetryService::send(QStringLiteral("app.willTerminate"));
}

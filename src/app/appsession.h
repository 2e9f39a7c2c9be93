// The window's whole object graph for one run: update service, QML engine with the main window,
// and the delegate that answers the application's lifecycle.
#pragma once

#include "appdelegate.h"
#include "updaterservice.h"

#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <chrono>

class AppSession {
public:
    // Process-wide settings every run needs before the first window: names (they place the
    // settings and caches), the icon font and the controls style. Needs a QApplication.
    static void configureApplication();

    AppSession();
    ~AppSession();
    AppSession(const AppSession &) = delete;
    AppSession &operator=(const AppSession &) = delete;

    // Builds the window and reports launch to the delegate; false when the window could not be
    // built (the QML engine has said why on standard error).
    bool start();

    QQuickWindow *window() const;
    QQmlApplicationEngine &engine() { return m_engine; }

private:
    // How long the first screen waits for the window's first frame at most.
    static constexpr std::chrono::milliseconds firstFrameWait{1000};

    void holdFirstScreenUntilShown(QQuickWindow *shown);

    // Members go in reverse order: delegate, then the engine with the window, then the update
    // service the window points at.
    UpdaterService m_updaterService;
    QQmlApplicationEngine m_engine;
    AppDelegate m_delegate;
};

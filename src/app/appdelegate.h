// Reacts to the application's lifecycle: launch, activation, quit.
#pragma once

#include <QObject>
#include <QPointer>
#include <QWindow>

class AppDelegate : public QObject {
    Q_OBJECT

public:
    explicit AppDelegate(QObject *parent = nullptr);

    // The window that placeMainWindow() places; it may appear after launch has finished.
    void setMainWindow(QWindow *window) { m_window = window; }

    // Called once the window exists and before the event loop runs: starts the analytics
    // client (held on a first run until the usage-data choice was seen), offers the move into the
    // applications folder, and queues the window placement.
    // None of it is waited for.
    void applicationDidFinishLaunching();
    // Each activation sends a signal; the platform reports every change of state here.
    void applicationStateChanged(Qt::ApplicationState state);
    void applicationDidBecomeActive();
    void applicationWillTerminate();

private:
    QPointer<QWindow> m_window;
};

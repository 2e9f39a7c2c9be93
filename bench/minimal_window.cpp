// The yardstick for the start-up benchmark: the smallest Qt Quick window with a line of text.
#include "startupreport.h"

#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickWindow>

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    QQmlApplicationEngine engine;
    engine.loadData(R"(
import QtQuick
Window {
    width: 700; height: 760; visible: true
    Text { anchors.centerIn: parent; text: "Hello" }
}
)");
    if (engine.rootObjects().isEmpty())
        return 1;
    StartupReport::watch(qobject_cast<QQuickWindow *>(engine.rootObjects().first()));
    return app.exec();
}

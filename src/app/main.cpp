// Quenvale: the window.
#include "fatal.h"

#include <QApplication>
#include <QMessageBox>
#include <QFontDatabase>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QtQml/QQmlExtensionPlugin>

Q_IMPORT_QML_PLUGIN(QuenvalePlugin)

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

    QQmlApplicationEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    engine.loadData(R"(
import QtQuick
import QtQuick.Window
import Quenvale
Window {
    width: 700; height: 600; minimumWidth: 650; minimumHeight: 450; visible: true
    ContentView { anchors.fill: parent }
}
)");
    if (engine.rootObjects().isEmpty())
        return 1;
    return app.exec();
}

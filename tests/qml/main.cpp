// Runs the Qt Quick tests against the application's own QML module.
#include <QFontDatabase>
#include <QQmlEngine>
#include <QtQml/QQmlExtensionPlugin>
#include <QtQuickTest>

Q_IMPORT_QML_PLUGIN(QuenvalePlugin)

class Setup : public QObject {
    Q_OBJECT
public slots:
    void applicationAvailable()
    {
        QFontDatabase::addApplicationFont(QStringLiteral(":/quenvale/fonts/MaterialIcons-Regular.ttf"));
    }
    void qmlEngineAvailable(QQmlEngine *engine) { engine->addImportPath(QStringLiteral("qrc:/qt/qml")); }
};

QUICK_TEST_MAIN_WITH_SETUP(quenvale_qml, Setup)

#include "main.moc"

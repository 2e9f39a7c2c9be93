// Runs the Qt Quick tests against the application's own QML module.
#include "testsandbox.h"

#include <QFontDatabase>
#include <QQuickStyle>
#include <QQmlEngine>
#include <QtQml/QQmlExtensionPlugin>
#include <QtQuickTest>

Q_IMPORT_QML_PLUGIN(QuenvalePlugin)

class Setup : public QObject {
    Q_OBJECT
public slots:
    void applicationAvailable()
    {
        TestSandbox::enterSandbox();
        // The controls look as they do in the application.
        QQuickStyle::setStyle(QStringLiteral("Basic"));
        QCoreApplication::setOrganizationName(QStringLiteral("Quenvale"));
        QCoreApplication::setApplicationName(QStringLiteral("Quenvale"));
        QCoreApplication::setApplicationVersion(QStringLiteral(QUENVALE_VERSION));
        QFontDatabase::addApplicationFont(
            QStringLiteral(":/quenvale/fonts/MaterialIcons-Regular.ttf"));
    }
    void qmlEngineAvailable(QQmlEngine *engine)
    {
        engine->addImportPath(QStringLiteral("qrc:/qt/qml"));
        // The test-only helpers, as "import QuenvaleTest" then Sandbox.<...>.
        qmlRegisterSingletonType<TestSandbox>(
            "QuenvaleTest", 1, 0, "Sandbox",
            [](QQmlEngine *, QJSEngine *) { return new TestSandbox; });
    }
};

QUICK_TEST_MAIN_WITH_SETUP(quenvale_qml, Setup)

#include "main.moc"

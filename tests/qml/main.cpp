// Runs the Qt Quick tests against the application's own QML module.
#include "appsession.h"
#include "testsandbox.h"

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
        // Names, icon font and controls style as in the application.
        AppSession::configureApplication();
        TestSandbox::installPseudoTranslationIfAsked();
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

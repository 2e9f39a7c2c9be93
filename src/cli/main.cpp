// quenvale-cli: the cleaning engine without a window.
#include "cleancommand.h"

#include <QCoreApplication>
#include <QTimer>
#include <QTranslator>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Quenvale"));
    QCoreApplication::setApplicationName(QStringLiteral("Quenvale"));
    QCoreApplication::setApplicationVersion(QStringLiteral(QUENVALE_VERSION));
    // --json is read by programs: its messages stay in English whatever the person's language.
    if (QCoreApplication::arguments().contains(QLatin1String("--json"))) {
        for (QTranslator *translator : app.findChildren<QTranslator *>())
            QCoreApplication::removeTranslator(translator);
    }
    QTimer::singleShot(0, &app, [] { CleanCommand::start(QCoreApplication::arguments()); });
    return app.exec();
}

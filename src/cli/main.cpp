// quenvale-cli: the cleaning engine without a window.
#include "cleancommand.h"

#include <QCoreApplication>
#include <QTimer>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Quenvale"));
    QCoreApplication::setApplicationName(QStringLiteral("Quenvale"));
    QCoreApplication::setApplicationVersion(QStringLiteral(QUENVALE_VERSION));
    QTimer::singleShot(0, &app, [] { CleanCommand::start(QCoreApplication::arguments()); });
    return app.exec();
}

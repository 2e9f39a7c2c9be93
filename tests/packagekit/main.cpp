// quenvale-packagekit-standin: serves org.freedesktop.PackageKit on the bus at --bus from the
// fixture at --fixture (see PackageKitStandIn), until the bus goes away or it is ended.
#include "packagekitstandin.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusError>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <cstdio>

namespace {

// Turns each fixture entry into a Package. An absent key leaves its field empty, zero or false,
// except "installed", which counts as true unless the entry says otherwise.
QList<PackageKitStandIn::Package> readPackages(const QJsonArray &array)
{
    QList<PackageKitStandIn::Package> packages;
    for (const QJsonValue &value : array) {
        const QJsonObject object = value.toObject();
        PackageKitStandIn::Package package;
        package.id = object["id"].toString();
        package.summary = object["summary"].toString();
        package.group = uint(object["group"].toInt());
        package.size = quint64(object["size"].toDouble());
        for (const QJsonValue &file : object["files"].toArray())
            package.files << file.toString();
        for (const QJsonValue &id : object["dependants"].toArray())
            package.dependants << id.toString();
        package.essential = object["essential"].toBool();
        package.installed = object["installed"].toBool(true);
        packages << package;
    }
    return packages;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    // Options that have a value name take a value, and the rest are flags that isSet reports.
    // "system-package" may be given more than once, and values() collects each one.
    parser.addOptions({
        {"bus", "D-Bus address to serve on.", "address"},
        {"fixture", "JSON fixture: {backend, packages: [...]}.", "file"},
        {"root", "System root whose files removals delete.", "folder"},
        {"log", "Where each call is written, one JSON line each.", "file"},
        {"refuse-auth", "Refuse authorisation for the real removal."},
        {"in-use", "The real removal fails: the package is in use."},
        {"vanish-during", "Quit in the middle of RemovePackages or simulate.", "stage"},
        {"hang-during", "Never finish this method (or simulate).", "stage"},
        {"keep-installed", "The real removal succeeds but leaves the package installed."},
        {"system-package", "This package counts as essential.", "name"},
        {"nothing-found-is-error", "Resolve and SearchFiles that find nothing fail."},
        {"no-application-filter", "The backend has no application filter."},
    });
    parser.addHelpOption();
    parser.process(app);

    QFile fixture(parser.value("fixture"));
    // Every setup failure exits with 2 before anything is served, so the test sees the process end
    // rather than the "ready" line.
    if (!fixture.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read the fixture\n");
        return 2;
    }
    // A fixture that is not a JSON object parses to an empty object, which leaves the backend as
    // "apt" and the package list empty.
    const QJsonObject json = QJsonDocument::fromJson(fixture.readAll()).object();

    // A private connection, named "standin", to the address given by --bus rather than to the
    // session or system bus.
    QDBusConnection bus = QDBusConnection::connectToBus(parser.value("bus"), "standin");
    if (!bus.isConnected()) {
        std::fprintf(stderr, "cannot reach the bus: %s\n", qPrintable(bus.lastError().message()));
        return 2;
    }
    PackageKitStandIn::Switches switches;
    switches.refuseAuthorisation = parser.isSet("refuse-auth");
    switches.packageInUse = parser.isSet("in-use");
    switches.vanishDuring = parser.value("vanish-during");
    switches.hangDuring = parser.value("hang-during");
    switches.keepInstalled = parser.isSet("keep-installed");
    switches.systemPackages = parser.values("system-package");
    switches.nothingFoundIsError = parser.isSet("nothing-found-is-error");
    switches.noApplicationFilter = parser.isSet("no-application-filter");
    PackageKitStandIn standIn(bus, json["backend"].toString("apt"),
                              readPackages(json["packages"].toArray()), parser.value("root"),
                              parser.value("log"), switches);
    if (!bus.registerVirtualObject("/", &standIn, QDBusConnection::SubPath) ||
        !bus.registerService("org.freedesktop.PackageKit")) {
        std::fprintf(stderr, "cannot serve: %s\n", qPrintable(bus.lastError().message()));
        return 2;
    }
    // The test waits for this line before it starts.
    std::printf("ready\n");
    std::fflush(stdout);
    // The event loop hands each call to handleMessage and fires the timers that later() queues.
    // standIn lives on this stack frame, so it stays alive for the whole loop.
    return app.exec();
}

// Packaged apps through PackageKit, against the stand-in daemon on a private bus: what is listed
// and how, the calls made and their arguments, the simulated and the real removal, every way a
// removal fails, the tab's confirmation, the command line, and a system without PackageKit.
#include "appinventory.h"
#include "moleservice.h"
#include "packagekitharness.h"
#include "packageremover.h"
#include "packagesource.h"
#include "testsupport.h"
#include "uninstaller.h"
#include "uninstallviewmodel.h"

#include <QJsonArray>
#include <QProcess>
#include <QSignalSpy>
#include <QTest>
#include <qcoro/qcorotask.h>

using namespace TestSupport;
using namespace PackageKitHarness;

namespace {

// Package ids have four ';'-separated fields. The tests read the first as the name, so gimpId
// gives the key package/gimp, and the second as the version.
const QString gimpId = QStringLiteral("gimp;2.10.34-1;amd64;installed:debian-bookworm-main");
const QString pluginsId =
    QStringLiteral("gimp-plugin-registry;9.20220509;amd64;installed:debian-bookworm-main");
const QString writerId =
    QStringLiteral("libreoffice-writer;4:7.4.7-1;amd64;installed:debian-bookworm-main");
const QString officeId =
    QStringLiteral("libreoffice;4:7.4.7-1;amd64;installed:debian-bookworm-main");
const QString xtermId = QStringLiteral("xterm;379-1;amd64;installed:debian-bookworm-main");
const QString panelId = QStringLiteral("gnome-control-center;1:43.6-2;amd64;installed:debian");
const QString mimeId = QStringLiteral("shared-mime-tools;2.2-1;amd64;installed:debian");
const QString sysmonId = QStringLiteral("sysmon;1.0-1;amd64;installed:debian");
const QString baseId = QStringLiteral("base-files;12.4;amd64;installed:debian");
const QString calcId = QStringLiteral("calc;2.13-1;amd64;installed:debian");
const QString libsysId = QStringLiteral("libsys1;1.0-1;amd64;installed:debian");

// Group numbers handed to the package fixture. Packages in groupSystem are the ones reported as
// part of the system, whether by listing (xterm) or by simulation (libsys1).
constexpr uint groupGraphics = 12;
constexpr uint groupOffice = 19;
constexpr uint groupSystem = 27;
constexpr uint groupAdmin = 3;

// Turns desktop file names into paths under /usr/share/applications, which the listing then finds
// below m_root.
QStringList applications(const QStringList &names)
{
    QStringList paths;
    for (const QString &name : names)
        paths << "/usr/share/applications/" + name;
    return paths;
}

} // namespace

// Qt Test case for packaged apps. Each slot gets a fresh root folder, a package fixture, a private
// bus and a StandIn daemon serving it from init().
class tst_packagekit : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void listing_data();
    void listing();
    void listingCalls_data();
    void listingCalls();
    void removalCallsAndOutcome_data();
    void removalCallsAndOutcome();
    void entriesNobodyOwns_data();
    void entriesNobodyOwns();
    void simulation_data();
    void simulation();
    void removalFailures_data();
    void removalFailures();
    void withoutPackageKit_data();
    void withoutPackageKit();
    void confirmationShowsWhatGoesAlong();
    void confirmationRefusesWhatTakesTheSystem();
    void commandLineListsAndUninstalls();
    void commandLineWithoutPackageKit();

private:
    // Restarts the StandIn with extra switches. init() starts it with none.
    void startStandIn(const QStringList &switches = {});
    // The listed app with the given key, taken from a fresh listing.
    AppInfo listed(const QString &key);
    // Environment for the command-line program, built from the fixture alone.
    QProcessEnvironment cliEnvironment(const QString &busAddress) const;
    // Exit status and both outputs of one command-line run.
    struct Run {
        int status;
        QString out;
        QString err;
    };
    // Runs the command-line program to completion against the given bus.
    Run cli(const QStringList &arguments, const QString &busAddress);

    std::unique_ptr<QTemporaryDir> m_dir;
    // Path of m_dir, used as the system root. The home folders sit under it as well, as .config
    // and Applications show.
    QString m_root;
    PlatformProfile m_profile;
    // The packages.json written by init() that every StandIn serves.
    QString m_fixture;
    std::unique_ptr<PrivateBus> m_bus;
    // Destroyed before m_bus, in cleanup() as well as in startStandIn().
    std::unique_ptr<StandIn> m_standIn;
};

void tst_packagekit::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    m_root = m_dir->path();
    m_profile = fixtureProfile(m_root);
    // The profile needs a cleaner, and one that exits 0 is enough.
    writeScript(m_profile.resourcesDir + "/clean.sh", "exit 0\n");
    // Each package gets an id, a group, an installed size and the files it owns. The fifth
    // argument lists what goes along when it is removed, as the simulation rows expect. The final
    // true is given only to baseId, whose removal the sysmon row expects to be refused.
    m_fixture = writeFixture(
        m_root + "/packages.json",
        {package(gimpId, groupGraphics, 123'000'000,
                 applications({"gimp.desktop"}) << "/usr/bin/gimp", {pluginsId}),
         package(pluginsId, groupGraphics, 4'000'000, {"/usr/lib/gimp/2.0/plug-ins/x"}),
         package(writerId, groupOffice, 9'500'000, applications({"libreoffice-writer.desktop"}),
                 {officeId}),
         package(officeId, groupOffice, 50'000, {}),
         package(xtermId, groupSystem, 1'200'000, applications({"xterm.desktop"})),
         package(panelId, groupSystem, 30'000'000, applications({"gnome-network-panel.desktop"})),
         package(mimeId, groupAdmin, 80'000, applications({"mimeinfo.desktop"})),
         package(sysmonId, groupAdmin, 300'000, applications({"sysmon.desktop"}), {baseId}),
         package(baseId, groupSystem, 500'000, {}, {}, true),
         package(calcId, groupAdmin, 700'000, applications({"calc.desktop"}), {libsysId}),
         package(libsysId, groupSystem, 100'000, {}),
         // A reply that is not a package id steers nothing.
         package("Bad Name;1.0;amd64;installed", groupAdmin, 1, applications({"bad.desktop"}))});
    // Desktop entries below m_root. Every entry here but handmade.desktop is among the files some
    // package owns.
    writeEntry(m_root, "bad.desktop", "Name=Bad\n");
    writeEntry(m_root, "gimp.desktop", "Name=GNU Image Manipulation Program\nIcon=gimp\n");
    // The gimp icon at 256x256, which listingCalls expects as the app's icon.
    makeFile(m_root + "/usr/share/icons/hicolor/256x256/apps/gimp.png", 100);
    writeEntry(m_root, "libreoffice-writer.desktop",
               "Name=LibreOffice Writer\nIcon=libreoffice-writer\n");
    writeEntry(m_root, "xterm.desktop", "Name=XTerm\n");
    // An entry carrying a settings-panel key, which the listing must skip.
    writeEntry(m_root, "gnome-network-panel.desktop",
               "Name=Network\nExec=gnome-control-center network\nX-GNOME-Settings-Panel=network\n");
    // NoDisplay keeps this entry out of the listing.
    writeEntry(m_root, "mimeinfo.desktop", "Name=Mime Info\nNoDisplay=true\n");
    writeEntry(m_root, "sysmon.desktop", "Name=System Monitor\n");
    writeEntry(m_root, "calc.desktop", "Name=Calculator\n");
    // Put there by hand: no package owns it.
    writeEntry(m_root, "handmade.desktop", "Name=Handmade\n");
    // What GIMP left in the person's folders.
    makeFile(m_root + "/.config/GIMP/2.10/gimprc", 5'000);
    // An app of another kind, which every listing here still shows as "Tool".
    makeFile(m_root + "/Applications/Tool.AppImage", 1'000);
    // The bus comes up first; the profile points PackageKit at it, and then the StandIn registers
    // there.
    m_bus = std::make_unique<PrivateBus>();
    m_profile.packageKitBus = m_bus->address();
    startStandIn();
}

void tst_packagekit::cleanup()
{
    // removalFailures sets this timeout; unsetting it keeps later slots on the default.
    qunsetenv("QUENVALE_PACKAGEKIT_TIMEOUT_MS");
    m_standIn.reset();
    m_bus.reset();
    m_dir.reset();
}

void tst_packagekit::startStandIn(const QStringList &switches)
{
    // The old StandIn is gone before the new one starts, so two never serve the same bus at once.
    m_standIn.reset();
    m_standIn = std::make_unique<StandIn>(m_bus->address(), m_fixture, m_root, switches);
}

AppInfo tst_packagekit::listed(const QString &key)
{
    // Each call lists afresh, so the result reflects what the StandIn holds now.
    for (const AppInfo &app : AppInventory::list(m_profile).apps) {
        if (app.key == key)
            return app;
    }
    // A key that is not listed ends the whole run, not just this slot.
    qFatal("%s is not listed", qPrintable(key));
}

void tst_packagekit::listing_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<bool>("shown");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("location");
    QTest::addColumn<qint64>("bytes");
    QTest::addColumn<QString>("notRemovableReason");

    // 123,000,000 bytes from the package details, written as 123 MB in decimal units.
    QTest::newRow("an app, its size from the details")
        << "package/gimp" << true << "GNU Image Manipulation Program"
        << "Debian package · 123 MB" << qint64(123'000'000) << "";
    QTest::newRow("another") << "package/libreoffice-writer" << true << "LibreOffice Writer"
                             << "Debian package · 9.5 MB" << qint64(9'500'000) << "";
    // Listed but refused with the reason "Part of the system"; xterm is in groupSystem.
    QTest::newRow("system group: listed, not removable")
        << "package/xterm" << true << "XTerm"
        << "Debian package · 1.2 MB" << qint64(1'200'000) << "Part of the system";
    // panelId owns an entry, but an entry marked as a settings panel is not listed.
    QTest::newRow("a settings panel is not an app") << "package/gnome-control-center" << false << ""
                                                    << "" << qint64(0) << "";
    QTest::newRow("NoDisplay is not shown") << "package/shared-mime-tools" << false << ""
                                            << "" << qint64(0) << "";
    // pluginsId owns no desktop entry, so it only goes along with gimpId.
    QTest::newRow("what only goes along has no entry")
        << "package/gimp-plugin-registry" << false << ""
        << "" << qint64(0) << "";
    // This reply's id does not parse, so bad.desktop is not listed under it.
    QTest::newRow("an id that does not parse") << "package/Bad Name" << false << ""
                                               << "" << qint64(0) << "";
}

void tst_packagekit::listing()
{
    QFETCH(QString, key);
    QFETCH(bool, shown);
    const AppListing listing = AppInventory::list(m_profile);
    // With the StandIn up there is no unavailability notice, and the backend name comes from the
    // daemon.
    QCOMPARE(listing.packagesUnavailable, QString());
    QCOMPARE(listing.packageBackend, QString("apt"));
    // The other kinds are still there.
    QVERIFY(namesOf(listing.apps).contains("Tool"));
    const auto found = std::find_if(listing.apps.cbegin(), listing.apps.cend(),
                                    [&](const AppInfo &app) { return app.key == key; });
    // For rows that are not shown, only the visibility is compared.
    QCOMPARE(found != listing.apps.cend(), shown);
    if (!shown)
        return;
    QFETCH(QString, name);
    QFETCH(QString, location);
    QFETCH(qint64, bytes);
    QFETCH(QString, notRemovableReason);
    QCOMPARE(found->kind, AppKind::Package);
    QCOMPARE(found->name, name);
    QCOMPARE(found->location, location);
    QCOMPARE(found->bytes, bytes);
    // Removable exactly when the row expects no reason.
    QCOMPARE(found->removable, notRemovableReason.isEmpty());
    QCOMPARE(found->notRemovableReason, notRemovableReason);
    // The part of the key after '/' equals the name field of the package id.
    QCOMPARE(found->packageId.section(';', 0, 0), key.section('/', 1));
    // The app's path is its desktop entry below m_root, named after the identifier.
    QCOMPARE(found->path, m_root + "/usr/share/applications/" + found->identifier + ".desktop");
    QVERIFY(Uninstaller::isListedPlace(*found, m_profile));
}

void tst_packagekit::listingCalls_data()
{
    QTest::addColumn<QStringList>("switches");
    QTest::addColumn<bool>("applicationFilter");
    QTest::newRow("the backend knows its applications") << QStringList{} << true;
    QTest::newRow("the backend cannot tell") << QStringList{"--no-application-filter"} << false;
}

void tst_packagekit::listingCalls()
{
    QFETCH(QStringList, switches);
    QFETCH(bool, applicationFilter);
    // The listing below talks to a StandIn started with this row's switches.
    startStandIn(switches);
    const AppListing listing = AppInventory::list(m_profile);
    QStringList keys;
    for (const AppInfo &app : listing.apps) {
        if (app.kind == AppKind::Package)
            keys << app.key;
    }
    keys.sort();
    // Five package apps: those owning a shown entry. Left out are the settings panel, the
    // NoDisplay entry, the plug-ins and the bad id.
    QCOMPARE(keys, QStringList({"package/calc", "package/gimp", "package/libreoffice-writer",
                                "package/sysmon", "package/xterm"}));
    const AppInfo gimp =
        *std::find_if(listing.apps.cbegin(), listing.apps.cend(),
                      [](const AppInfo &app) { return app.key == "package/gimp"; });
    QCOMPARE(gimp.icon, m_root + "/usr/share/icons/hicolor/256x256/apps/gimp.png");
    // The version is the second field of gimpId.
    QCOMPARE(gimp.version, QString("2.10.34-1"));
    QStringList leftovers;
    for (const Leftover &leftover : gimp.leftovers)
        leftovers << leftover.path;
    // Only the app's configuration folder counts as a leftover; Tool.AppImage belongs to another
    // kind.
    QCOMPARE(leftovers, QStringList{m_root + "/.config/GIMP"});

    // The daemon's backend and filters first; then each transaction created and given its
    // hints before its method.
    const QStringList members = m_standIn->members();
    // Members arrive in order: two Get calls on the daemon's path, then for each transaction
    // CreateTransaction, SetHints and the method. That is why the check steps by three from index
    // 2.
    QCOMPARE(members.mid(0, 2), QStringList({"Get", "Get"}));
    QCOMPARE(m_standIn->calls().first()["path"].toString(), QString("/org/freedesktop/PackageKit"));
    for (qsizetype i = 2; i < members.size(); i += 3) {
        QCOMPARE(members.at(i), QString("CreateTransaction"));
        QCOMPARE(members.at(i + 1), QString("SetHints"));
    }
    // Every transaction's hints are non-interactive and give a locale, in that order.
    for (const QJsonObject &hints : m_standIn->callsTo("SetHints")) {
        const QJsonArray given = hints["args"].toArray().at(0).toArray();
        QCOMPARE(given.at(0).toString(), QString("interactive=false"));
        QVERIFY(given.at(1).toString().startsWith("locale="));
    }
    // bad.desktop and handmade.desktop are searched too, but the panel and NoDisplay entries are
    // dropped before any search.
    const QStringList shown =
        applications({"bad.desktop", "calc.desktop", "gimp.desktop", "handmade.desktop",
                      "libreoffice-writer.desktop", "sysmon.desktop", "xterm.desktop"});
    if (applicationFilter) {
        // One transaction: the installed packages that are applications.
        const QList<QJsonObject> all = m_standIn->callsTo("GetPackages");
        QCOMPARE(all.size(), 1);
        // Bit 2 plus bit 24: 4 + 16,777,216 = 16,777,220, carried as a JSON double.
        QCOMPARE(all.first()["args"].toArray(),
                 QJsonArray{double((quint64(1) << 2) | (quint64(1) << 24))});
        QCOMPARE(m_standIn->callsTo("SearchFiles").size(), 0);
    } else {
        // One search per shown entry: several values would have to match all at once.
        QStringList searched;
        for (const QJsonObject &search : m_standIn->callsTo("SearchFiles")) {
            const QJsonArray args = search["args"].toArray();
            QCOMPARE(args.at(0).toDouble(), 4.0); // the installed filter
            // One value per search, because a search for several values would need them all to
            // match at once.
            QCOMPARE(args.at(1).toArray().size(), 1);
            searched << args.at(1).toArray().at(0).toString();
        }
        searched.sort();
        QCOMPARE(searched, shown);
        QCOMPARE(m_standIn->callsTo("GetPackages").size(), 0);
    }
    // Details only for the packages that provide a shown app.
    QStringList detailed;
    // GetDetails is asked once, with the ids of the five owning packages. handmade.desktop has no
    // owner, and the bad id is not sent.
    for (const QJsonValue &id :
         m_standIn->callsTo("GetDetails").first()["args"].toArray().at(0).toArray())
        detailed << id.toString().section(';', 0, 0);
    detailed.sort();
    QCOMPARE(detailed, QStringList({"calc", "gimp", "libreoffice-writer", "sysmon", "xterm"}));
    // Listing never asks for a removal.
    QCOMPARE(m_standIn->callsTo("RemovePackages").size(), 0);
}

void tst_packagekit::removalCallsAndOutcome_data()
{
    QTest::addColumn<QStringList>("switches");
    // The StandIn answers Resolve either with no package or with an error saying so. Both rows
    // must count the package as removed.
    QTest::newRow("Resolve finds nothing") << QStringList{};
    QTest::newRow("Resolve says it found nothing") << QStringList{"--nothing-found-is-error"};
}

void tst_packagekit::removalCallsAndOutcome()
{
    QFETCH(QStringList, switches);
    // Listed before the StandIn restarts with this row's switch.
    const AppInfo gimp = listed("package/gimp");
    startStandIn(switches);
    QList<std::pair<int, QString>> progress;
    // Removes gimpId, with its configuration folder as a leftover and the plug-ins confirmed to go
    // along. The callback records every progress report.
    const std::expected<UninstallOutcome, Error> outcome = QCoro::waitFor(Uninstaller::uninstall(
        m_profile, gimp, {m_root + "/.config/GIMP"}, QStringList{"gimp-plugin-registry"},
        [&progress](int percentage, const QString &status) {
            progress.append({percentage, status});
        }));
    QVERIFY2(outcome, qPrintable(outcome ? QString() : outcome.error().description));
    // A package is not moved to the Trash; its one leftover is, and its desktop entry is gone from
    // m_root.
    QVERIFY(!outcome->appInTrash);
    QCOMPARE(outcome->leftoversInTrash, 1);
    QVERIFY(!QFileInfo::exists(m_root + "/.config/GIMP"));
    QVERIFY(QFileInfo::exists(m_root + "/.local/share/Trash/files/GIMP"));
    QVERIFY(!QFileInfo::exists(gimp.path));

    const QList<QJsonObject> removals = m_standIn->callsTo("RemovePackages");
    // Two calls: the simulation, then the removal.
    QCOMPARE(removals.size(), 2);
    // First simulated (flag 4), then for real (no flag); dependants allowed, nothing autoremoved.
    const QJsonArray expectedSimulation{4.0, QJsonArray{gimpId}, true, false};
    const QJsonArray expectedRemoval{0.0, QJsonArray{gimpId}, true, false};
    QCOMPARE(removals.at(0)["args"].toArray(), expectedSimulation);
    QCOMPARE(removals.at(0)["interactive"].toBool(), false);
    QCOMPARE(removals.at(1)["args"].toArray(), expectedRemoval);
    // Only the real removal is interactive.
    QCOMPARE(removals.at(1)["interactive"].toBool(), true);
    const QList<QJsonObject> hints = m_standIn->callsTo("SetHints");
    // The last transaction is Resolve, so the hints second from the end belong to the real
    // removal, and they ask for interaction.
    QCOMPARE(hints.at(hints.size() - 2)["args"].toArray().at(0).toArray().at(0).toString(),
             QString("interactive=true"));
    // Gone is what PackageKit resolves as installed no more.
    const QJsonArray resolve = m_standIn->callsTo("Resolve").first()["args"].toArray();
    // Resolve gets the installed filter 4 and the bare name, and it is the last call made.
    QCOMPARE(resolve, (QJsonArray{4.0, QJsonArray{"gimp"}}));
    QCOMPARE(m_standIn->members().last(), QString("Resolve"));

    // The progress PackageKit reported, in its order, to 100.
    QVERIFY(!progress.isEmpty());
    QCOMPARE(progress.first().second, QString("Waiting for authorisation"));
    QVERIFY(std::any_of(progress.cbegin(), progress.cend(),
                        [](const auto &p) { return p.second == "Removing packages"; }));
    // Negative percentages are skipped. The rest must never decrease and must end at 100.
    int last = -1;
    for (const auto &[percentage, status] : progress) {
        if (percentage >= 0) {
            QVERIFY(percentage >= last);
            last = percentage;
        }
    }
    QCOMPARE(last, 100);
    // And the next listing no longer has it.
    for (const AppInfo &app : AppInventory::list(m_profile).apps)
        QVERIFY(app.key != "package/gimp");
}

void tst_packagekit::entriesNobodyOwns_data()
{
    QTest::addColumn<QStringList>("switches");
    // Without the application filter, owners are found through SearchFiles, which here returns
    // nothing or an error.
    QTest::newRow("SearchFiles finds nothing") << QStringList{"--no-application-filter"};
    QTest::newRow("SearchFiles says it found nothing")
        << QStringList{"--no-application-filter", "--nothing-found-is-error"};
}

void tst_packagekit::entriesNobodyOwns()
{
    QFETCH(QStringList, switches);
    // Leaves only handmade.desktop, which no package owns.
    for (const QString &name : QDir(m_root + "/usr/share/applications").entryList(QDir::Files)) {
        if (name != "handmade.desktop")
            QFile::remove(m_root + "/usr/share/applications/" + name);
    }
    startStandIn(switches);
    const AppListing listing = AppInventory::list(m_profile);
    // Finding no owner, empty or as an error, is not a failure. Only the AppImage is listed, and
    // no files are asked for.
    QCOMPARE(listing.packagesUnavailable, QString());
    QCOMPARE(namesOf(listing.apps), QStringList{"Tool"});
    QCOMPARE(m_standIn->callsTo("GetFiles").size(), 0);
}

void tst_packagekit::simulation_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QStringList>("alsoRemoves");
    QTest::addColumn<bool>("removesSystem");

    // The plug-ins go along with gimpId, as its fixture row lists.
    QTest::newRow("a plug-in goes along")
        << "package/gimp" << QStringList{"gimp-plugin-registry"} << false;
    QTest::newRow("a metapackage goes along")
        << "package/libreoffice-writer" << QStringList{"libreoffice"} << false;
    // sysmon's only companion is baseId. The simulation is refused, so nothing is listed to go
    // along, but removesSystem is set.
    QTest::newRow("PackageKit refuses: an essential package would go")
        << "package/sysmon" << QStringList{} << true;
    // calc would take libsys1, which is in groupSystem.
    QTest::newRow("a package of the system group would go")
        << "package/calc" << QStringList{"libsys1"} << true;
}

void tst_packagekit::simulation()
{
    QFETCH(QString, key);
    QFETCH(QStringList, alsoRemoves);
    QFETCH(bool, removesSystem);
    const AppInfo app = listed(key);
    // Every row's app is removable when first listed.
    QVERIFY(app.removable);
    const std::expected<PackageRemovalPlan, Error> plan =
        QCoro::waitFor(PackageRemover::simulate(m_profile, app));
    QVERIFY2(plan, qPrintable(plan ? QString() : plan.error().description));
    QCOMPARE(plan->alsoRemoves, alsoRemoves);
    QCOMPARE(plan->removesSystem, removesSystem);
    // Nothing was removed, and nothing asked for a password.
    const QList<QJsonObject> removals = m_standIn->callsTo("RemovePackages");
    // One RemovePackages call only, flagged 4 for simulation, and the app's entry still exists.
    QCOMPARE(removals.size(), 1);
    QCOMPARE(removals.first()["args"].toArray().at(0).toDouble(), 4.0);
    QVERIFY(QFileInfo::exists(app.path));
    // A listing after it knows.
    const AppInfo again = listed(key);
    QCOMPARE(again.removable, !removesSystem);
    QCOMPARE(again.notRemovableReason,
             removesSystem ? QString("Removing it would remove parts of the system") : QString());
}

void tst_packagekit::removalFailures_data()
{
    QTest::addColumn<QStringList>("switches");
    QTest::addColumn<QString>("key");
    // What the caller has agreed may be removed along with the app.
    QTest::addColumn<QStringList>("confirmed");
    QTest::addColumn<QString>("error");
    // Whether the real removal was asked for (after the simulation).
    QTest::addColumn<bool>("removalAsked");

    const QStringList plugins{"gimp-plugin-registry"};
    QTest::newRow("authorisation refused") << QStringList{"--refuse-auth"} << "package/gimp"
                                           << plugins << "The removal was not authorised" << true;
    QTest::newRow("package in use") << QStringList{"--in-use"} << "package/gimp" << plugins
                                    << "The package is in use; close the app and try again" << true;
    QTest::newRow("PackageKit quits during the removal")
        << QStringList{"--vanish-during", "RemovePackages"} << "package/gimp" << plugins
        << "PackageKit quit before it finished" << true;
    // The StandIn quits during the simulation, so the real removal is never asked for.
    QTest::newRow("PackageKit quits during the simulation")
        << QStringList{"--vanish-during", "simulate"} << "package/gimp" << plugins
        << "PackageKit quit before it finished" << false;
    // With the 500 ms timeout set in removalFailures, this row ends quickly.
    QTest::newRow("PackageKit stops answering")
        << QStringList{"--hang-during", "RemovePackages"} << "package/gimp" << plugins
        << "PackageKit did not answer in time" << true;
    // The StandIn reports success, but Resolve still finds the package installed.
    QTest::newRow("success said, package still there")
        << QStringList{"--keep-installed"} << "package/gimp" << plugins
        << "PackageKit finished, but gimp is still installed" << true;
    QTest::newRow("simulation hits a system package")
        << QStringList{"--system-package", "gimp-plugin-registry"} << "package/gimp" << plugins
        << "Removing it would remove parts of the system" << false;
    // Nothing is confirmed while the simulation finds the plug-ins, so the uninstaller stops
    // before the real call.
    QTest::newRow("more would go than was confirmed")
        << QStringList{} << "package/gimp" << QStringList{}
        << "Removing it now would also remove gimp-plugin-registry, which was not confirmed; "
           "nothing was removed"
        << false;
}

void tst_packagekit::removalFailures()
{
    QFETCH(QStringList, switches);
    QFETCH(QString, key);
    QFETCH(QStringList, confirmed);
    QFETCH(QString, error);
    QFETCH(bool, removalAsked);
    // The app comes from the StandIn started in init(), before this row's switches apply.
    const AppInfo app = listed(key);
    startStandIn(switches);
    qputenv("QUENVALE_PACKAGEKIT_TIMEOUT_MS", "500");
    const std::expected<UninstallOutcome, Error> outcome = QCoro::waitFor(
        Uninstaller::uninstall(m_profile, app, {m_root + "/.config/GIMP"}, confirmed));
    QVERIFY(!outcome);
    QCOMPARE(outcome.error().description, error);
    QCOMPARE(outcome.error().domain, PackageRemover::errorDomain);
    // Counts only the real removals, those flagged 0; simulations carry 4.
    int real = 0;
    for (const QJsonObject &call : m_standIn->callsTo("RemovePackages"))
        real += call["args"].toArray().at(0).toDouble() == 0.0 ? 1 : 0;
    QCOMPARE(real, removalAsked ? 1 : 0);
    // The leftovers stay with an app that is still there.
    QVERIFY(QFileInfo::exists(m_root + "/.config/GIMP/2.10/gimprc"));
    QVERIFY(QFileInfo::exists(app.path));
}

void tst_packagekit::withoutPackageKit_data()
{
    QTest::addColumn<bool>("busRuns");
    QTest::addColumn<QString>("why");
    // The bus runs, but nobody serves PackageKit on it.
    QTest::newRow("no PackageKit on the bus")
        << true << "PackageKit is not installed or not running";
    QTest::newRow("no bus") << false << "the system bus cannot be reached";
}

void tst_packagekit::withoutPackageKit()
{
    QFETCH(bool, busRuns);
    QFETCH(QString, why);
    m_standIn.reset();
    if (!busRuns) {
        // The bus is gone too, and the profile points at a socket path that does not exist.
        m_bus.reset();
        m_profile.packageKitBus = "unix:path=" + m_root + "/no-bus-here";
    }
    const AppListing listing = AppInventory::list(m_profile);
    // The notice names the reason, and the other kinds are still listed.
    QCOMPARE(listing.packagesUnavailable,
             "Packaged apps cannot be listed on this system: " + why + ".");
    QCOMPARE(namesOf(listing.apps), QStringList{"Tool"});
}

void tst_packagekit::confirmationShowsWhatGoesAlong()
{
    MoleService service(m_profile);
    UninstallViewModel model;
    model.setMoleService(&service);
    // Loads the apps through the service, which reads the profile.
    QCoro::waitFor(model.load());
    QCOMPARE(model.packagesUnavailable(), QString());
    // The kinds text includes packages once PackageKit answers.
    QCOMPARE(model.kindsText(), QString("AppImages, Flatpaks, snaps and Debian packages"));

    AppInfo writer;
    for (const AppInfo &app : model.apps()) {
        if (app.key == "package/libreoffice-writer")
            writer = app;
        // What must stay cannot be marked.
        if (app.key == "package/xterm") {
            // xterm is not removable, so toggling it selects nothing.
            model.toggleSelection(app);
            QCOMPARE(model.selectedCount(), 0);
        }
    }
    model.toggleSelection(writer);
    QSignalSpy simulating(&model, &UninstallViewModel::isSimulatingChanged);
    // Showing the confirmation starts a simulation at once.
    model.setShowingConfirmation(true);
    QVERIFY(model.isSimulating());
    QTRY_VERIFY(!model.isSimulating());
    // The simulation's companion package reaches both the list and the message.
    QCOMPARE(model.confirmationAlsoRemoves(), QStringList{"libreoffice"});
    QCOMPARE(model.confirmationAlsoRemovesMessage(),
             QString("Removing LibreOffice Writer also removes: libreoffice"));
    QCOMPARE(model.simulationError(), QString());

    QSignalSpy progress(&model, &UninstallViewModel::removalProgressChanged);
    QList<int> percentages;
    QStringList statuses;
    // Records the percentage and status at each change, since both return to idle once the removal
    // ends.
    connect(&model, &UninstallViewModel::removalProgressChanged, this, [&] {
        percentages << model.removalProgress();
        statuses << model.removalStatus();
    });
    // Closing the confirmation and then removing, as the tab does after consent.
    model.setShowingConfirmation(false);
    QCoro::waitFor(model.removeSelected());
    QCOMPARE(model.errorMessage(), QString());
    QCOMPARE(model.successMessage(), QString("1 app uninstalled successfully"));
    QVERIFY(statuses.contains("Waiting for authorisation"));
    QVERIFY(statuses.contains("Removing packages"));
    QVERIFY(percentages.contains(100));
    // Idle again once it is over.
    QCOMPARE(model.removalProgress(), -1);
    QCOMPARE(model.removalStatus(), QString());
    // The last call removes writerId, interactively.
    const QJsonObject removal = m_standIn->callsTo("RemovePackages").last();
    QCOMPARE(removal["args"].toArray().at(1).toArray().at(0).toString(), writerId);
    QCOMPARE(removal["interactive"].toBool(), true);
    for (const AppInfo &app : model.apps())
        QVERIFY(app.key != "package/libreoffice-writer");
}

void tst_packagekit::confirmationRefusesWhatTakesTheSystem()
{
    MoleService service(m_profile);
    UninstallViewModel model;
    model.setMoleService(&service);
    QCoro::waitFor(model.load());
    // sysmon is removable in the first listing, so it can be selected.
    for (const AppInfo &app : model.apps()) {
        if (app.key == "package/sysmon")
            model.toggleSelection(app);
    }
    QCOMPARE(model.selectedCount(), 1);
    // The confirmation's simulation is refused and leaves nothing to go along.
    model.setShowingConfirmation(true);
    QTRY_VERIFY(!model.isSimulating());
    QCOMPARE(model.simulationError(), QString("Removing it would remove parts of the system"));
    QCOMPARE(model.confirmationAlsoRemoves(), QStringList());
    // The row says so from now on.
    const AppListModel *rows = model.filteredAppsModel();
    bool found = false;
    for (int row = 0; row < rows->rowCount(); ++row) {
        const QModelIndex index = rows->index(row);
        if (rows->data(index, AppListModel::NameRole).toString() != "System Monitor")
            continue;
        found = true;
        QCOMPARE(rows->data(index, AppListModel::RemovableRole).toBool(), false);
        QCOMPARE(rows->data(index, AppListModel::NotRemovableReasonRole).toString(),
                 QString("Removing it would remove parts of the system"));
    }
    QVERIFY(found);
    model.setShowingConfirmation(false);
    // Removing afterwards fails with the app's name and reason.
    QCoro::waitFor(model.removeSelected());
    QCOMPARE(model.errorMessage(),
             QString("Failed to uninstall: System Monitor (Removing it would remove parts of the "
                     "system)"));
    // One call only, the confirmation's simulation; removeSelected asked PackageKit nothing more.
    QCOMPARE(m_standIn->callsTo("RemovePackages").size(), 1);
}

QProcessEnvironment tst_packagekit::cliEnvironment(const QString &busAddress) const
{
    // Starts from an empty environment and takes over only PATH, so the command sees this
    // fixture's resources, root, bus and home folders.
    QProcessEnvironment environment;
    environment.insert("PATH", qEnvironmentVariable("PATH"));
    environment.insert("QUENVALE_RESOURCES_DIR", m_profile.resourcesDir);
    environment.insert("QUENVALE_SYSTEM_ROOT", m_root);
    environment.insert("QUENVALE_PACKAGEKIT_BUS", busAddress);
    // Each home-folder variable points below m_root.
    for (const auto &[name, sub] : homeFolders)
        environment.insert(name, m_root + QLatin1String(sub));
    return environment;
}

tst_packagekit::Run tst_packagekit::cli(const QStringList &arguments, const QString &busAddress)
{
    QProcess process;
    process.setProcessEnvironment(cliEnvironment(busAddress));
    // Standard input is the null device, so the command has no terminal to ask on.
    process.setStandardInputFile(QProcess::nullDevice());
    process.start(QUENVALE_CLI_PATH, arguments);
    // A run that takes over 60 s ends the whole test run.
    if (!process.waitForFinished(60'000))
        qFatal("quenvale-cli did not finish");
    return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}

void tst_packagekit::commandLineListsAndUninstalls()
{
    const Run listing = cli({"apps", "--json"}, m_bus->address());
    QCOMPARE(listing.status, 0);
    const QJsonObject json = QJsonDocument::fromJson(listing.out.toUtf8()).object();
    // The notice field is absent while PackageKit answers.
    QVERIFY(!json.contains("packagesUnavailable"));
    QHash<QString, QJsonObject> byId;
    // Apps are keyed by their id field.
    for (const QJsonValue &app : json["apps"].toArray())
        byId.insert(app["id"].toString(), app.toObject());
    const QJsonObject gimp = byId.value("package/gimp");
    QCOMPARE(gimp["kind"].toString(), QString("package"));
    QCOMPARE(gimp["packageId"].toString(), gimpId);
    QCOMPARE(gimp["name"].toString(), QString("GNU Image Manipulation Program"));
    QCOMPARE(gimp["bytes"].toDouble(), 123'000'000.0);
    // toBool(true) defaults to true, so a missing field fails as well.
    QCOMPARE(byId.value("package/xterm")["removable"].toBool(true), false);
    QCOMPARE(byId.value("package/xterm")["notRemovableReason"].toString(),
             QString("Part of the system"));
    // The AppImage's id is its full path.
    QVERIFY(byId.contains(m_root + "/Applications/Tool.AppImage"));

    // Without a terminal to ask on, nothing happens without --yes.
    const Run refused = cli({"uninstall", "package/gimp"}, m_bus->address());
    // Status 2: nothing was asked of PackageKit.
    QCOMPARE(refused.status, 2);
    QCOMPARE(m_standIn->callsTo("RemovePackages").size(), 0);
    // What must stay is refused before anything is asked of PackageKit.
    const Run system = cli({"uninstall", "package/xterm", "--yes"}, m_bus->address());
    // Status 1, with the reason on stderr.
    QCOMPARE(system.status, 1);
    QVERIFY2(system.err.contains("Part of the system"), qPrintable(system.err));
    QCOMPARE(m_standIn->callsTo("RemovePackages").size(), 0);

    // A confirmed removal with JSON output, whose first result describes the package.
    const Run removal = cli({"uninstall", "package/gimp", "--yes", "--json"}, m_bus->address());
    QCOMPARE(removal.status, 0);
    const QJsonObject result = QJsonDocument::fromJson(removal.out.toUtf8())
                                   .object()["results"]
                                   .toArray()
                                   .at(0)
                                   .toObject();
    QCOMPARE(result["ok"].toBool(), true);
    // The companion package and the single leftover moved to the Trash.
    QCOMPARE(result["alsoRemoves"].toArray(), QJsonArray{"gimp-plugin-registry"});
    QCOMPARE(result["leftoversMovedToTrash"].toInt(), 1);
    const QList<QJsonObject> removals = m_standIn->callsTo("RemovePackages");
    // The command's own simulation, the uninstaller's, then the removal.
    QCOMPARE(removals.size(), 3);
    // The last call is the real, interactive removal.
    QCOMPARE(removals.last()["args"].toArray().at(0).toDouble(), 0.0);
    QCOMPARE(removals.last()["interactive"].toBool(), true);
    // The entry is gone, and a new listing no longer shows the package.
    QVERIFY(!QFileInfo::exists(m_root + "/usr/share/applications/gimp.desktop"));
    QVERIFY(!cli({"apps", "--json"}, m_bus->address()).out.contains("package/gimp"));
}

void tst_packagekit::commandLineWithoutPackageKit()
{
    // The bus still runs, but nobody serves PackageKit on it.
    m_standIn.reset();
    const Run human = cli({"apps"}, m_bus->address());
    // Listing still succeeds; the notice goes first on standard output.
    QCOMPARE(human.status, 0);
    QVERIFY2(human.out.startsWith("Packaged apps cannot be listed on this system: PackageKit is "
                                  "not installed or not running.\n"),
             qPrintable(human.out));
    QVERIFY(human.out.contains("Tool"));
    const Run json = cli({"apps", "--json"}, m_bus->address());
    const QJsonObject object = QJsonDocument::fromJson(json.out.toUtf8()).object();
    QCOMPARE(object["packagesUnavailable"].toString(),
             QString("Packaged apps cannot be listed on this system: PackageKit is not installed "
                     "or not running."));
    // Only the AppImage is listed.
    QCOMPARE(object["apps"].toArray().size(), 1);
}

// A core application without a GUI is enough for these tests.
QTEST_GUILESS_MAIN(tst_packagekit)
#include "tst_packagekit.moc"

// quenvale-cli as a script would use it: exit statuses, standard output, JSON.
#include "bytecountformatter.h"
#include "testsupport.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTest>
#include <QUrl>

using namespace TestSupport;

// Each test function runs quenvale-cli as a child process and checks only what a script would see:
// the exit status, the two output streams and the files left in a throwaway home. Qt Test calls
// init before every test function and before every data row, so each run gets an empty resources
// folder.
class tst_cli : public QObject {
    Q_OBJECT

private slots:
    void init();
    void previewAsJson();
    void exitsAndReports_data();
    void exitsAndReports();
    void cleansOnlyWhatAnEditedPlanLists();
    void defaultCleanLeavesTheTrash();
    void humanSummaryCountsWhatIsChosen();
    void jsonFailures_data();
    void jsonFailures();
    void appsAsJson();
    void uninstallRefusals_data();
    void uninstallRefusals();
    void uninstallMovesToTheTrash();

public:
    // One finished run: the exit code and both streams decoded as UTF-8. The tests compare `out`
    // exactly or parse it as JSON, and usually only search `err` for a fragment.
    struct Outcome {
        int status;
        QString out;
        QString err;
    };

private:
    // Keeps this machine's whole environment and points only the resources folder at the per-test
    // temporary folder. A clean.sh that a test writes there is the cleaner the CLI finds, and if
    // none is written the CLI finds no cleaner at all.
    Outcome cli(const QStringList &arguments);
    // quenvale-cli with the bundled cleaner, HOME and every XDG folder inside home.
    Outcome realCli(const QString &home, const QStringList &arguments);
    // A home with Krita as an AppImage (its settings and cache left in the XDG folders, and a
    // neighbour that only shares the prefix) and LocalSend as a per-user Flatpak; a flatpak tool
    // on PATH that records its arguments and removes the app as the real one does.
    static void makeAppsHome(const QString &home);
    // Like realCli, but puts home/bin first on PATH so the fixture's flatpak script shadows any
    // real flatpak tool.
    Outcome appsCli(const QString &home, const QStringList &arguments);
    // Parses standard output as one JSON object for the tests to inspect.
    static QJsonObject jsonOf(const Outcome &run);
    // Replaced in init, so a "ran" marker or clean.sh from one row cannot leak into the next.
    std::unique_ptr<QTemporaryDir> m_resources;
};

void tst_cli::init()
{
    // Assigning the new pointer destroys the previous QTemporaryDir, which by default removes its
    // folder and everything in it.
    m_resources = std::make_unique<QTemporaryDir>();
}

// quenvale-cli with the given environment, standard input the null device.
static tst_cli::Outcome runCli(const QProcessEnvironment &environment, const QStringList &arguments)
{
    QProcess process;
    process.setProcessEnvironment(environment);
    // With the null device as input the CLI has no terminal to ask, which is what the "pass --yes"
    // refusals depend on, and a prompt can never wait for a reply.
    process.setStandardInputFile(QProcess::nullDevice());
    process.start(QUENVALE_CLI_PATH, arguments);
    // 60000 ms is one minute. qFatal stops the whole test binary instead of leaving a hung child
    // behind.
    if (!process.waitForFinished(60000))
        qFatal("quenvale-cli did not finish");
    return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}

tst_cli::Outcome tst_cli::cli(const QStringList &arguments)
{
    // The inherited environment keeps PATH and the usual tools, so the small shell scripts the
    // tests install can run.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QUENVALE_RESOURCES_DIR", m_resources->path());
    return runCli(environment, arguments);
}

tst_cli::Outcome tst_cli::realCli(const QString &home, const QStringList &arguments)
{
    // Starts from an empty environment, so none of this machine's HOME or XDG settings reach the
    // CLI; only PATH is copied in.
    QProcessEnvironment environment;
    environment.insert("PATH", qEnvironmentVariable("PATH"));
    environment.insert("QUENVALE_RESOURCES_DIR", QUENVALE_SOURCE_RESOURCES_DIR);
    // No browser counts as running, whatever this machine runs.
    environment.insert("QUENVALE_CLEAN_RUNNING", "");
    // Each pair is a variable name and a suffix appended to the sandbox home, so every folder the
    // cleaner looks in lies under `home`.
    for (const auto &[name, sub] : homeFolders)
        environment.insert(name, home + QLatin1String(sub));
    return runCli(environment, arguments);
}

void tst_cli::makeAppsHome(const QString &home)
{
    // 300,000 bytes, the lower bound appsAsJson checks for the AppImage's size.
    makeFile(home + "/Applications/Tools/Krita-5.2.2-x86_64.AppImage", 300'000);
    makeFile(home + "/.config/krita/kritarc", 4'000);
    makeFile(home + "/.cache/krita/thumb.png", 20'000);
    // Starts with "krita" but must survive an uninstall, which uninstallMovesToTheTrash checks.
    makeFile(home + "/.config/kritaplugin-unrelated/keep", 10);
    const QString flatpak = home + "/.local/share/flatpak";
    const QString deploy = makeFlatpakDeployment(flatpak, "org.localsend.LocalSend");
    makeFile(deploy + "/files/bin/localsend", 50'000);
    // The exported desktop entry is where the Flatpak gets the name LocalSend.
    QDir().mkpath(flatpak + "/exports/share/applications");
    QFile entry(flatpak + "/exports/share/applications/org.localsend.LocalSend.desktop");
    entry.open(QIODevice::WriteOnly);
    entry.write("[Desktop Entry]\nType=Application\nName=LocalSend\n");
    entry.close();
    // The per-app data folder under .var/app is the one leftover expected for LocalSend.
    makeFile(home + "/.var/app/org.localsend.LocalSend/config/settings.json", 1'000);
    // The fake tool writes each argument on its own line, then deletes app/ followed by its fourth
    // argument. For "uninstall --user --noninteractive org.localsend.LocalSend" that fourth
    // argument is the app id, so the deployment disappears as it would under the real tool.
    writeScript(home + "/bin/flatpak", QString("printf '%s\\n' \"$@\" > '%1/flatpak-arguments'\n"
                                               "rm -rf '%2/app/'\"$4\"\n")
                                           .arg(home, flatpak)
                                           .toUtf8());
}

tst_cli::Outcome tst_cli::appsCli(const QString &home, const QStringList &arguments)
{
    QProcessEnvironment environment;
    // Prepending home/bin means the first flatpak found on PATH is the recording script.
    environment.insert("PATH", home + "/bin:" + qEnvironmentVariable("PATH"));
    environment.insert("QUENVALE_RESOURCES_DIR", QUENVALE_SOURCE_RESOURCES_DIR);
    // The system's Flatpaks and snaps are the fixture's (none), not this machine's.
    environment.insert("QUENVALE_SYSTEM_ROOT", home + "/system");
    for (const auto &[name, sub] : homeFolders)
        environment.insert(name, home + QLatin1String(sub));
    return runCli(environment, arguments);
}

void tst_cli::appsAsJson()
{
    QTemporaryDir home;
    makeAppsHome(home.path());
    const Outcome run = appsCli(home.path(), {"apps", "--json"});
    QCOMPARE(run.status, 0);
    const QJsonObject json = jsonOf(run);
    QCOMPARE(json["schema"].toInt(), 1);
    const QJsonArray apps = json["apps"].toArray();
    // Exactly two apps, with Krita first and LocalSend second; the indexes below rely on that
    // order.
    QCOMPARE(apps.size(), 2);
    const QJsonObject krita = apps.at(0).toObject();
    QCOMPARE(krita["name"].toString(), "Krita");
    QCOMPARE(krita["kind"].toString(), "appimage");
    QCOMPARE(krita["id"].toString(),
             home.path() + "/Applications/Tools/Krita-5.2.2-x86_64.AppImage");
    // For an AppImage the id is its full path.
    QCOMPARE(krita["path"].toString(), krita["id"].toString());
    QVERIFY(krita["bytes"].toDouble() >= 300'000);
    QStringList leftovers;
    for (const QJsonValue &leftover : krita["leftovers"].toArray()) {
        leftovers << leftover["path"].toString();
        QVERIFY(leftover["bytes"].toDouble() > 0);
    }
    // Leftovers are whole folders, cache before config. The prefix-sharing kritaplugin-unrelated
    // folder must not appear among them.
    QCOMPARE(leftovers,
             QStringList({home.path() + "/.cache/krita", home.path() + "/.config/krita"}));
    const QJsonObject localsend = apps.at(1).toObject();
    QCOMPARE(localsend["id"].toString(), "org.localsend.LocalSend");
    QCOMPARE(localsend["kind"].toString(), "flatpak");
    // A Flatpak's leftover is its .var/app folder.
    QCOMPARE(localsend["leftovers"].toArray().at(0)["path"].toString(),
             home.path() + "/.var/app/org.localsend.LocalSend");
}

void tst_cli::uninstallRefusals_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("says");
    // All three rows are refused with status 2.
    QTest::newRow("no terminal, no --yes")
        << QStringList{"uninstall", "org.localsend.LocalSend", "--json"} << 2 << "pass --yes";
    // One id exists and /etc does not. The whole command is refused, so even the known Flatpak
    // must stay installed, which the checks after the run confirm.
    QTest::newRow("an id nothing has")
        << QStringList{"uninstall", "org.localsend.LocalSend", "/etc", "--yes", "--json"} << 2
        << "no app has the id";
    // This row has no --json, so the message may come on either stream; the test searches both
    // together.
    QTest::newRow("no id") << QStringList{"uninstall", "--yes"} << 2 << "needs the id";
}

void tst_cli::uninstallRefusals()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, status);
    QFETCH(QString, says);
    QTemporaryDir home;
    makeAppsHome(home.path());
    const Outcome run = appsCli(home.path(), arguments);
    QCOMPARE(run.status, status);
    // On failure, both streams are printed to show what the CLI actually said.
    QVERIFY2((run.out + run.err).contains(says), qPrintable(run.out + run.err));
    // Nothing moved, no tool asked.
    QVERIFY(
        QFile::exists(home.path() + "/.local/share/flatpak/app/org.localsend.LocalSend/current"));
    QVERIFY(QFile::exists(home.path() + "/.var/app/org.localsend.LocalSend"));
    // No argument file means the fake flatpak tool never ran.
    QVERIFY(!QFile::exists(home.path() + "/flatpak-arguments"));
}

void tst_cli::uninstallMovesToTheTrash()
{
    QTemporaryDir home;
    makeAppsHome(home.path());
    const QString krita = home.path() + "/Applications/Tools/Krita-5.2.2-x86_64.AppImage";
    const Outcome run =
        appsCli(home.path(), {"uninstall", krita, "org.localsend.LocalSend", "--yes", "--json"});
    QCOMPARE(run.status, 0);
    const QJsonObject json = jsonOf(run);
    QCOMPARE(json["schema"].toInt(), 1);
    const QJsonArray results = json["results"].toArray();
    QCOMPARE(results.size(), 2);
    // Krita: the AppImage itself and its two leftovers, cache and config, went to the Trash.
    QCOMPARE(results.at(0)["ok"].toBool(), true);
    QCOMPARE(results.at(0)["movedToTrash"].toBool(), true);
    QCOMPARE(results.at(0)["leftoversMovedToTrash"].toInt(), 2);
    QCOMPARE(results.at(1)["ok"].toBool(), true);
    // LocalSend was removed by the flatpak tool, not trashed, and only its one data folder went to
    // the Trash.
    QCOMPARE(results.at(1)["movedToTrash"].toBool(), false);
    QCOMPARE(results.at(1)["leftoversMovedToTrash"].toInt(), 1);

    // The Trash sits under the XDG data folder inside the sandbox home.
    const QString trash = home.path() + "/.local/share/Trash";
    QVERIFY(QFile::exists(trash + "/files/Krita-5.2.2-x86_64.AppImage"));
    QFile info(trash + "/info/Krita-5.2.2-x86_64.AppImage.trashinfo");
    QVERIFY(info.open(QIODevice::ReadOnly));
    // The trashinfo Path value is percent-encoded with '/' left as it is, as the freedesktop Trash
    // format requires.
    QVERIFY(info.readAll().contains("Path=" + QUrl::toPercentEncoding(krita, "/")));
    // Settings and cache share a name; the Trash keeps both apart.
    QVERIFY(QFile::exists(trash + "/files/krita/thumb.png"));
    // The cache was trashed first and kept the plain name "krita", so the config folder with the
    // same name became "krita.2".
    QVERIFY(QFile::exists(trash + "/files/krita.2/kritarc"));
    QVERIFY(QFile::exists(trash + "/files/org.localsend.LocalSend/config/settings.json"));
    QVERIFY(QFile::exists(home.path() + "/.config/kritaplugin-unrelated/keep"));
    // The Flatpak went through its own tool, for this user, without questions.
    QFile arguments(home.path() + "/flatpak-arguments");
    QVERIFY(arguments.open(QIODevice::ReadOnly));
    QCOMPARE(QString::fromUtf8(arguments.readAll()),
             "uninstall\n--user\n--noninteractive\norg.localsend.LocalSend\n");
}

QJsonObject tst_cli::jsonOf(const Outcome &run)
{
    QJsonParseError error;
    // A parse failure is only logged, together with both streams. The null document then gives an
    // empty object, so the caller's comparisons fail on missing keys instead of crashing.
    const QJsonDocument document = QJsonDocument::fromJson(run.out.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError)
        qWarning("not JSON: %s\n%s", qPrintable(run.out), qPrintable(run.err));
    return document.object();
}

// Returns the first category whose id matches, or an empty object. Indexing an empty object gives
// undefined values, so a missing category shows up as a failed comparison.
static QJsonObject categoryOf(const QJsonObject &json, const QString &id)
{
    for (const QJsonValue &category : json["categories"].toArray()) {
        if (category["id"].toString() == id)
            return category.toObject();
    }
    return {};
}

void tst_cli::previewAsJson()
{
    QTemporaryDir home;
    // One file in each of three places: a plain app cache, the pip cache and the Trash.
    makeFile(home.path() + "/.cache/app/blob", 8192);
    makeFile(home.path() + "/.cache/pip/http/wheel", 4096);
    makeFile(home.path() + "/.local/share/Trash/files/photo.zip", 4096);
    const Outcome run = realCli(home.path(), {"preview", "--json"});
    QCOMPARE(run.status, 0);
    const QJsonObject json = jsonOf(run);
    QCOMPARE(json["schema"].toInt(), 1);
    QCOMPARE(json["dryRun"].toBool(), true);
    // Three items: the app folder, the pip http folder and photo.zip. A preview counts them all as
    // cleaned.
    QCOMPARE(json["itemCount"].toInt(), 3);
    QCOMPARE(json["itemsCleaned"].toInt(), 3);
    QVERIFY(json["spaceSaved"].isString());
    QVERIFY(json["output"].isString());
    QVERIFY(json["skipped"].isArray());

    qint64 sum = 0;
    for (const QJsonValue &category : json["categories"].toArray()) {
        sum += qint64(category["bytes"].toDouble());
        // By default every category is selected except the Trash.
        QCOMPARE(category["selected"].toBool(), category["id"].toString() != "trash");
        for (const QJsonValue &item : category["items"].toArray()) {
            QVERIFY2(item["path"].toString().startsWith(home.path() + "/"),
                     qPrintable(item["path"].toString()));
            QVERIFY(item["bytes"].toDouble() > 0);
            // Byte counts must be whole numbers: converting to qint64 and back must not change
            // them, so 4096.0 passes and 4096.5 would fail.
            QCOMPARE(item["bytes"].toDouble(), double(qint64(item["bytes"].toDouble())));
        }
    }
    // The total includes the unselected Trash category too.
    QCOMPARE(qint64(json["totalBytes"].toDouble()), sum);
    const QJsonObject pip = categoryOf(json, "dev-pip");
    // The pip item is the http folder holding the wheel, reported as one file of type directory.
    QCOMPARE(pip["items"][0]["path"].toString(), home.path() + "/.cache/pip/http");
    QCOMPARE(pip["items"][0]["files"].toInt(), 1);
    QCOMPARE(pip["items"][0]["type"].toString(), QStringLiteral("directory"));
    QCOMPARE(categoryOf(json, "trash")["items"][0]["path"].toString(),
             home.path() + "/.local/share/Trash/files/photo.zip");
}

void tst_cli::cleansOnlyWhatAnEditedPlanLists()
{
    QTemporaryDir home;
    const QString cache = home.path() + "/.cache";
    makeFile(cache + "/app/blob", 8192);
    // A name that is not UTF-8 still has to round-trip through the JSON.
    const QByteArray oddName = QFile::encodeName(cache) + "/caf\xe9-\xff";
    {
        // The inner scope closes the file before the CLI looks at it.
        QFile odd(QFile::decodeName(oddName));
        QVERIFY(odd.open(QIODevice::WriteOnly));
        odd.write("x");
    }
    makeFile(cache + "/pip/http/wheel", 4096);
    makeFile(home.path() + "/.local/share/Trash/files/photo.zip", 4096);
    const Outcome preview = realCli(home.path(), {"preview", "--json"});
    QCOMPARE(preview.status, 0);

    // The person takes the pip cache out of the plan, and selects the Trash.
    QJsonObject plan = jsonOf(preview);
    QJsonArray kept;
    for (const QJsonValue &category : plan["categories"].toArray()) {
        QJsonObject edited = category.toObject();
        // The pip category is dropped from the plan entirely rather than deselected.
        if (edited["id"].toString() == "dev-pip")
            continue;
        if (edited["id"].toString() == "trash")
            edited["selected"] = true;
        kept.append(edited);
    }
    // Each edited category was a copy, so the rebuilt array has to be stored back into the plan.
    plan["categories"] = kept;
    const QString planFile = home.path() + "/plan.json";
    {
        // Closing the file at the end of the scope flushes the plan before the CLI reads it.
        QFile file(planFile);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QJsonDocument(plan).toJson());
    }
    // Created after the preview, so it is not in the plan and must survive the clean.
    makeFile(cache + "/after-the-preview/data", 4096);

    const Outcome run = realCli(home.path(), {"clean", "--plan", planFile, "--yes", "--json"});
    QCOMPARE(run.status, 0);
    QVERIFY(!QFile::exists(cache + "/app"));
    QVERIFY(!QFile::exists(QFile::decodeName(oddName)));
    QVERIFY(!QFile::exists(home.path() + "/.local/share/Trash/files/photo.zip"));
    QVERIFY2(QFile::exists(cache + "/pip/http/wheel"), "not in the plan");
    QVERIFY2(QFile::exists(cache + "/after-the-preview/data"), "not in the plan");

    const QJsonObject json = jsonOf(run);
    QCOMPARE(json["schema"].toInt(), 1);
    QCOMPARE(json["dryRun"].toBool(), false);
    // Three items: the app folder, the oddly named file and photo.zip. The pip folder left with
    // its category.
    QCOMPARE(json["itemCount"].toInt(), 3);
    for (const QJsonValue &category : json["categories"].toArray()) {
        for (const QJsonValue &item : category["items"].toArray())
            QCOMPARE(item["outcome"].toString(), QStringLiteral("removed"));
    }
}

// A plain clean --yes removes only the selected categories; the Trash is cleaned only when --only
// names it.
void tst_cli::defaultCleanLeavesTheTrash()
{
    QTemporaryDir home;
    const QString trashed = home.path() + "/.local/share/Trash/files/photo.zip";
    makeFile(home.path() + "/.cache/app/blob", 8192);
    makeFile(trashed, 4096);
    QCOMPARE(realCli(home.path(), {"clean", "--yes"}).status, 0);
    QVERIFY(!QFile::exists(home.path() + "/.cache/app"));
    QVERIFY(QFile::exists(trashed));

    makeFile(home.path() + "/.cache/app2/blob", 8192);
    // --only trash cleans the Trash even though it is unselected by default, and nothing else.
    QCOMPARE(realCli(home.path(), {"clean", "--yes", "--only", "trash"}).status, 0);
    QVERIFY(!QFile::exists(trashed));
    QVERIFY2(QFile::exists(home.path() + "/.cache/app2/blob"), "only the Trash was named");
}

void tst_cli::humanSummaryCountsWhatIsChosen()
{
    // Two trashed files with their records, and caches: the headline is the caches alone, in
    // the file manager's units and with its nouns, and the Trash is named apart as one figure.
    QTemporaryDir home;
    // Cache items: one 1.2 MB folder holding one file, plus a 0.3 MB file, giving the "2 items (2
    // files)" headline below.
    makeFile(home.path() + "/.cache/app/blob", 1'200'000);
    makeFile(home.path() + "/.cache/other", 300'000);
    for (const char *name : {"a.zip", "b.zip"}) {
        makeFile(home.path() + "/.local/share/Trash/files/" + name, 2'000'000);
        makeFile(home.path() + "/.local/share/Trash/info/" + name + ".trashinfo", 60);
    }
    const Outcome json = realCli(home.path(), {"preview", "--json"});
    QCOMPARE(json.status, 0);
    // The expected sums come from the CLI's own JSON preview, so the text test does not depend on
    // exact on-disk sizes.
    qint64 caches = 0, trash = 0;
    int trashItems = 0;
    for (const QJsonValue &category : jsonOf(json)["categories"].toArray()) {
        const qint64 bytes = qint64(category["bytes"].toDouble());
        if (category["id"].toString() == "trash") {
            trash = bytes;
            trashItems = category["items"].toArray().size();
        } else {
            caches += bytes;
        }
    }
    // Only the two trashed files count as items; their .trashinfo records do not.
    QCOMPARE(trashItems, 2);

    const Outcome run = realCli(home.path(), {"preview"});
    QCOMPARE(run.status, 0);
    const QStringList lines = run.out.split('\n');
    QCOMPARE(lines.value(0), QStringLiteral("Space that would be freed: %1 in 2 items (2 files)")
                                 .arg(ByteCountFormatter::fileStyle(caches)));
    QCOMPARE(lines.value(1), QStringLiteral("and %1 in the Trash, not chosen")
                                 .arg(ByteCountFormatter::fileStyle(trash)));
    // Both trashed files are the same size, so each line shows half of the Trash figure.
    QVERIFY2(run.out.contains(QStringLiteral("   • a.zip - ") +
                              ByteCountFormatter::fileStyle(trash / 2)),
             qPrintable(run.out));
    QVERIFY2(run.out.contains(
                 QStringLiteral("Trash (%1, 2 items)").arg(ByteCountFormatter::fileStyle(trash))),
             qPrintable(run.out));
}

void tst_cli::jsonFailures_data()
{
    QTest::addColumn<QByteArray>("script"); // empty: the bundled cleaner, in a sandbox home
    QTest::addColumn<QByteArray>("plan");   // the contents of --plan, when given
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("error"); // a part of the "error" text

    // The cleaner's standard error text ends up in the error message.
    QTest::newRow("failing cleaner")
        << QByteArray("echo 'disk on fire' >&2; exit 2\n") << QByteArray()
        << QStringList{"preview", "--json"} << "Command failed: disk on fire";
    QTest::newRow("plan is not JSON")
        << QByteArray() << QByteArray("{nope") << QStringList{"clean", "--yes", "--json"}
        << "not a Quenvale preview";
    // /etc/passwd lies outside the category's only target, /x, so the whole plan is refused.
    QTest::newRow("plan item outside its category's folders")
        << QByteArray()
        << QByteArray(R"({"schema": 1, "categories": [{"id": "user-cache", "targets": ["/x"],
            "items": [{"path": "/etc/passwd", "type": "file"}]}]})")
        << QStringList{"clean", "--yes", "--json"} << "lies in none of the folders";
    QTest::newRow("plan item without its type")
        << QByteArray()
        << QByteArray(R"({"schema": 1, "categories": [{"id": "user-cache", "targets": ["/x"],
            "items": [{"path": "/x/a"}]}]})")
        << QStringList{"clean", "--yes", "--json"} << "has no \"type\"";
    // No plan is written for this row, so only the missing --yes is at fault.
    QTest::newRow("clean without --yes and no terminal")
        << QByteArray() << QByteArray() << QStringList{"clean", "--json"} << "pass --yes";
}

void tst_cli::jsonFailures()
{
    QFETCH(QByteArray, script);
    QFETCH(QByteArray, plan);
    QFETCH(QStringList, arguments);
    QTemporaryDir home;
    // The plan is written inside the sandbox home, and --plan is appended after the row's own
    // arguments.
    if (!plan.isEmpty()) {
        QFile file(home.path() + "/plan.json");
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(plan);
        arguments << "--plan" << file.fileName();
    }
    Outcome run;
    // An empty script means the bundled cleaner against the sandbox home; otherwise the script
    // becomes clean.sh in the per-test resources folder.
    if (script.isEmpty()) {
        run = realCli(home.path(), arguments);
    } else {
        writeScript(m_resources->path() + "/clean.sh", script);
        run = cli(arguments);
    }
    // Any non-zero status is accepted; the rows with a human-readable counterpart pin the exact
    // values in exitsAndReports.
    QVERIFY(run.status != 0);
    const QJsonObject json = jsonOf(run);
    // A failure in JSON mode prints an object whose only key is "error".
    QCOMPARE(json.keys(), QStringList{"error"});
    QFETCH(QString, error);
    QVERIFY2(json["error"].toString().contains(error), qPrintable(run.out));
}

void tst_cli::exitsAndReports_data()
{
    QTest::addColumn<QByteArray>("script"); // empty: no script installed
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("out");
    QTest::addColumn<QString>("err"); // a part of standard error
    QTest::addColumn<bool>("ran");

    // The script marks that it ran by touching "ran" beside itself in the resources folder, then
    // prints output in the cleaner's own format.
    const QByteArray printsItems =
        "touch \"$(dirname \"$0\")/ran\"\n"
        "printf '▶ Trash\\n✓ old (200 MB)\\nCLEANUP COMPLETE\\nSpace freed: 200 MB\\nFiles "
        "cleaned: 3\\n'\n";
    // Refused before the cleaner starts, so "ran" stays false.
    QTest::newRow("clean without a terminal needs --yes")
        << printsItems << QStringList{"clean"} << 2 << ""
        << "pass --yes" << false;
    // Traced: "Space freed: 200 MB" becomes "200MB", "Files cleaned: 3" becomes "Items: 3", "▶
    // Trash" becomes "📁 Trash", and "✓ old (200 MB)" becomes "   • old - 200 MB".
    QTest::newRow("clean with --yes")
        << printsItems << QStringList{"clean", "--yes"} << 0
        << "Space freed: 200MB\nItems: 3\n\n📁 Trash\n   • old - 200 MB\n"
        << "" << true;
    // The verbose trace goes to standard error, leaving standard output identical to the row
    // above.
    QTest::newRow("verbose lines stay off standard output")
        << printsItems << QStringList{"clean", "--yes", "--verbose"} << 0
        << "Space freed: 200MB\nItems: 3\n\n📁 Trash\n   • old - 200 MB\n"
        << "🚀 Executing: " << true;
    // The script exits with 2, but the CLI reports 1 for a failed cleaner.
    QTest::newRow("a failing cleaner")
        << QByteArray("echo 'disk on fire' >&2; exit 2\n") << QStringList{"preview"} << 1 << ""
        << "Command failed: disk on fire" << false;
    QTest::newRow("no cleaner installed")
        << QByteArray() << QStringList{"preview"} << 1 << ""
        << "clean.sh not found in app bundle. Please reinstall the app." << false;
    // An unknown command exits with 2 and prints the usage text on standard error.
    QTest::newRow("unknown command") << printsItems << QStringList{"sweep"} << 2 << ""
                                     << "Usage:" << false;
}

void tst_cli::exitsAndReports()
{
    QFETCH(QByteArray, script);
    QFETCH(QStringList, arguments);
    // With no script written, the resources folder stays empty, so the CLI finds no cleaner.
    if (!script.isEmpty())
        writeScript(m_resources->path() + "/clean.sh", script);
    const Outcome run = cli(arguments);
    QTEST(run.status, "status");
    QTEST(run.out, "out");
    QFETCH(QString, err);
    QVERIFY2(run.err.contains(err), qPrintable(run.err));
    // "ran" records whether the cleaner actually started, not just what the CLI printed.
    QTEST(QFile::exists(m_resources->path() + "/ran"), "ran");
}

QTEST_GUILESS_MAIN(tst_cli)
#include "tst_cli.moc"

// quenvale-cli as a script would use it: exit statuses, standard output, JSON.
#include "testsupport.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTest>

using namespace TestSupport;

class tst_cli : public QObject {
    Q_OBJECT

private slots:
    void init();
    void previewAsJson();
    void exitsAndReports_data();
    void exitsAndReports();
    void cleansOnlyWhatAnEditedPlanLists();
    void defaultCleanLeavesTheTrash();
    void jsonFailures_data();
    void jsonFailures();

public:
    struct Outcome {
        int status;
        QString out;
        QString err;
    };

private:
    Outcome cli(const QStringList &arguments);
    // quenvale-cli with the bundled cleaner, HOME and every XDG folder inside home.
    Outcome realCli(const QString &home, const QStringList &arguments);
    static QJsonObject jsonOf(const Outcome &run);
    std::unique_ptr<QTemporaryDir> m_resources;
};

void tst_cli::init()
{
    m_resources = std::make_unique<QTemporaryDir>();
}

// quenvale-cli with the given environment, standard input the null device.
static tst_cli::Outcome runCli(const QProcessEnvironment &environment, const QStringList &arguments)
{
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setStandardInputFile(QProcess::nullDevice());
    process.start(QUENVALE_CLI_PATH, arguments);
    if (!process.waitForFinished(60000))
        qFatal("quenvale-cli did not finish");
    return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}

tst_cli::Outcome tst_cli::cli(const QStringList &arguments)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QUENVALE_RESOURCES_DIR", m_resources->path());
    return runCli(environment, arguments);
}

tst_cli::Outcome tst_cli::realCli(const QString &home, const QStringList &arguments)
{
    QProcessEnvironment environment;
    environment.insert("PATH", qEnvironmentVariable("PATH"));
    environment.insert("QUENVALE_RESOURCES_DIR", QUENVALE_SOURCE_RESOURCES_DIR);
    // No browser counts as running, whatever this machine runs.
    environment.insert("QUENVALE_CLEAN_RUNNING", "");
    for (const auto &[name, sub] : homeFolders)
        environment.insert(name, home + QLatin1String(sub));
    return runCli(environment, arguments);
}

QJsonObject tst_cli::jsonOf(const Outcome &run)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(run.out.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError)
        qWarning("not JSON: %s\n%s", qPrintable(run.out), qPrintable(run.err));
    return document.object();
}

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
    makeFile(home.path() + "/.cache/app/blob", 8192);
    makeFile(home.path() + "/.cache/pip/http/wheel", 4096);
    makeFile(home.path() + "/.local/share/Trash/files/photo.zip", 4096);
    const Outcome run = realCli(home.path(), {"preview", "--json"});
    QCOMPARE(run.status, 0);
    const QJsonObject json = jsonOf(run);
    QCOMPARE(json["schema"].toInt(), 1);
    QCOMPARE(json["dryRun"].toBool(), true);
    QCOMPARE(json["itemCount"].toInt(), 3);
    QCOMPARE(json["itemsCleaned"].toInt(), 3);
    QVERIFY(json["spaceSaved"].isString());
    QVERIFY(json["output"].isString());
    QVERIFY(json["skipped"].isArray());

    qint64 sum = 0;
    for (const QJsonValue &category : json["categories"].toArray()) {
        sum += qint64(category["bytes"].toDouble());
        QCOMPARE(category["selected"].toBool(), category["id"].toString() != "trash");
        for (const QJsonValue &item : category["items"].toArray()) {
            QVERIFY2(item["path"].toString().startsWith(home.path() + "/"),
                     qPrintable(item["path"].toString()));
            QVERIFY(item["bytes"].toDouble() > 0);
            QCOMPARE(item["bytes"].toDouble(), double(qint64(item["bytes"].toDouble())));
        }
    }
    QCOMPARE(qint64(json["totalBytes"].toDouble()), sum);
    const QJsonObject pip = categoryOf(json, "dev-pip");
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
        if (edited["id"].toString() == "dev-pip")
            continue;
        if (edited["id"].toString() == "trash")
            edited["selected"] = true;
        kept.append(edited);
    }
    plan["categories"] = kept;
    const QString planFile = home.path() + "/plan.json";
    {
        QFile file(planFile);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QJsonDocument(plan).toJson());
    }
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
    QCOMPARE(json["itemCount"].toInt(), 3);
    for (const QJsonValue &category : json["categories"].toArray()) {
        for (const QJsonValue &item : category["items"].toArray())
            QCOMPARE(item["outcome"].toString(), QStringLiteral("removed"));
    }
}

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
    QCOMPARE(realCli(home.path(), {"clean", "--yes", "--only", "trash"}).status, 0);
    QVERIFY(!QFile::exists(trashed));
    QVERIFY2(QFile::exists(home.path() + "/.cache/app2/blob"), "only the Trash was named");
}

void tst_cli::jsonFailures_data()
{
    QTest::addColumn<QByteArray>("script"); // empty: the bundled cleaner, in a sandbox home
    QTest::addColumn<QByteArray>("plan");   // the contents of --plan, when given
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("error"); // a part of the "error" text

    QTest::newRow("failing cleaner")
        << QByteArray("echo 'disk on fire' >&2; exit 2\n") << QByteArray()
        << QStringList{"preview", "--json"} << "Command failed: disk on fire";
    QTest::newRow("plan is not JSON")
        << QByteArray() << QByteArray("{nope") << QStringList{"clean", "--yes", "--json"}
        << "not a Quenvale preview";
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
    QTest::newRow("clean without --yes and no terminal")
        << QByteArray() << QByteArray() << QStringList{"clean", "--json"} << "pass --yes";
}

void tst_cli::jsonFailures()
{
    QFETCH(QByteArray, script);
    QFETCH(QByteArray, plan);
    QFETCH(QStringList, arguments);
    QTemporaryDir home;
    if (!plan.isEmpty()) {
        QFile file(home.path() + "/plan.json");
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(plan);
        arguments << "--plan" << file.fileName();
    }
    Outcome run;
    if (script.isEmpty()) {
        run = realCli(home.path(), arguments);
    } else {
        writeScript(m_resources->path() + "/clean.sh", script);
        run = cli(arguments);
    }
    QVERIFY(run.status != 0);
    const QJsonObject json = jsonOf(run);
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

    const QByteArray printsItems =
        "touch \"$(dirname \"$0\")/ran\"\n"
        "printf '▶ Trash\\n✓ old (200 MB)\\nCLEANUP COMPLETE\\nSpace freed: 200 MB\\nFiles "
        "cleaned: 3\\n'\n";
    QTest::newRow("clean without a terminal needs --yes")
        << printsItems << QStringList{"clean"} << 2 << ""
        << "pass --yes" << false;
    QTest::newRow("clean with --yes")
        << printsItems << QStringList{"clean", "--yes"} << 0
        << "Space freed: 200MB\nItems: 3\n\n📁 Trash\n   • old - 200 MB\n"
        << "" << true;
    QTest::newRow("verbose lines stay off standard output")
        << printsItems << QStringList{"clean", "--yes", "--verbose"} << 0
        << "Space freed: 200MB\nItems: 3\n\n📁 Trash\n   • old - 200 MB\n"
        << "🚀 Executing: " << true;
    QTest::newRow("a failing cleaner")
        << QByteArray("echo 'disk on fire' >&2; exit 2\n") << QStringList{"preview"} << 1 << ""
        << "Command failed: disk on fire" << false;
    QTest::newRow("no cleaner installed")
        << QByteArray() << QStringList{"preview"} << 1 << ""
        << "clean.sh not found in app bundle. Please reinstall the app." << false;
    QTest::newRow("unknown command") << printsItems << QStringList{"sweep"} << 2 << ""
                                     << "Usage:" << false;
}

void tst_cli::exitsAndReports()
{
    QFETCH(QByteArray, script);
    QFETCH(QStringList, arguments);
    if (!script.isEmpty())
        writeScript(m_resources->path() + "/clean.sh", script);
    const Outcome run = cli(arguments);
    QTEST(run.status, "status");
    QTEST(run.out, "out");
    QFETCH(QString, err);
    QVERIFY2(run.err.contains(err), qPrintable(run.err));
    QTEST(QFile::exists(m_resources->path() + "/ran"), "ran");
}

QTEST_GUILESS_MAIN(tst_cli)
#include "tst_cli.moc"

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

private:
    struct Outcome {
        int status;
        QString out;
        QString err;
    };
    Outcome cli(const QStringList &arguments);
    std::unique_ptr<QTemporaryDir> m_resources;
};

void tst_cli::init()
{
    m_resources = std::make_unique<QTemporaryDir>();
}

tst_cli::Outcome tst_cli::cli(const QStringList &arguments)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QUENVALE_RESOURCES_DIR", m_resources->path());
    process.setProcessEnvironment(environment);
    process.setStandardInputFile(QProcess::nullDevice());
    process.start(QUENVALE_CLI_PATH, arguments);
    if (!process.waitForFinished(60000))
        qFatal("quenvale-cli did not finish");
    return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}

void tst_cli::previewAsJson()
{
    writeScript(
        m_resources->path() + "/clean.sh",
        "[ \"$1\" = --dry-run ] || exit 9\n"
        "printf '▶ Caches\\n📁 App caches\\n✓ app one (1.5 GB dry)\\n✓ two (300 MB dry)\\n'\n"
        "printf 'Space that would be freed: 1.79 GB\\nFiles cleaned: 1,204\\nDRY RUN "
        "COMPLETE\\n'\n");
    const Outcome run = cli({"preview", "--json"});
    QCOMPARE(run.status, 0);
    QJsonParseError error;
    const QJsonObject json = QJsonDocument::fromJson(run.out.toUtf8(), &error).object();
    QVERIFY2(error.error == QJsonParseError::NoError, qPrintable(run.out));
    QCOMPARE(json["spaceSaved"].toString(), QStringLiteral("1.79GB"));
    QCOMPARE(json["itemsCleaned"].toInt(), 1204);
    QCOMPARE(json["output"].toString(),
             QStringLiteral("\n📁 Caches\n   • app one - 1.5 GB\n   • two - 300 MB\n"));
    const QJsonArray categories = json["categories"].toArray();
    QCOMPARE(categories.size(), 1);
    QCOMPARE(categories[0]["name"].toString(), QStringLiteral("Caches"));
    QCOMPARE(categories[0]["items"][1]["name"].toString(), QStringLiteral("two"));
    QCOMPARE(categories[0]["items"][1]["size"].toString(), QStringLiteral("300 MB"));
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
        "printf '▶ Trash\\n✓ old (200 MB)\\nSpace freed: 200 MB\\nFiles cleaned: 3\\n'\n";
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
        << "🧹 clean() called" << true;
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

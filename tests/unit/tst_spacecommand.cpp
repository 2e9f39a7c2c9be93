// quenvale-cli space: its totals against du, the largest files it lists, odd names in its JSON,
// and the exit status of a bad command line or a folder that cannot be scanned.
#include "testsupport.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTest>
#include <fcntl.h>
#include <unistd.h>

using namespace TestSupport;

namespace {

// status stays -1 when the process does not end normally.
struct Outcome {
    int status = -1;
    QByteArray out;
    QByteArray err;
};

// Waits with no timeout. A crash or kill is reported as status -1, not as its exit code.
Outcome runCli(const QStringList &arguments)
{
    QProcess process;
    process.start(QStringLiteral(QUENVALE_CLI_PATH), arguments);
    process.waitForFinished(-1);
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            process.readAllStandardOutput(), process.readAllStandardError()};
}

// du -sB1 prints the size in bytes, a tab and the path. The first field is taken, and it reads as
// 0 if du printed nothing.
qint64 duBytes(const QString &path)
{
    QProcess du;
    du.start(QStringLiteral("/usr/bin/du"), {"-sB1", "--", path});
    du.waitForFinished(-1);
    return du.readAllStandardOutput().split('\t').value(0).toLongLong();
}

} // namespace

class tst_spacecommand : public QObject {
    Q_OBJECT

private slots:
    void init();
    void jsonMatchesDu_data();
    void jsonMatchesDu();
    void textShowsTheTotal();
    void badCommandLines_data();
    void badCommandLines();
    void folderThatCannotBeScanned();

private:
    std::optional<SandboxHome> m_home;
    std::optional<QTemporaryDir> m_dir;
    QString m_tree;
};

void tst_spacecommand::init()
{
    // A fresh sandbox home and a fresh tree for each case, so the default-folder check sees an
    // empty home.
    m_home.emplace();
    m_dir.emplace();
    m_tree = m_dir->path() + "/tree";
    const QByteArray tree = QFile::encodeName(m_tree);
    QDir().mkpath(m_tree + "/docs/old");
    QDir().mkpath(m_tree + "/media");
    // Six files in three folders (docs, docs/old, media). By size the order is c, name\xff, b,
    // loose, d, a.
    makeRawFile(tree + "/docs/a", 4000);
    makeRawFile(tree + "/docs/old/b", 300000);
    makeRawFile(tree + "/media/c", 900000);
    makeRawFile(tree + "/media/d", 50000);
    makeRawFile(tree + "/loose", 120000);
    // This name's last byte is not valid UTF-8, so its path can only be carried exactly as raw
    // bytes.
    makeRawFile(tree + "/media/name\xff", 600000);
}

void tst_spacecommand::jsonMatchesDu_data()
{
    QTest::addColumn<QStringList>("extra");
    QTest::addColumn<int>("count");
    // Only six files exist, so the default of twenty lists all six.
    QTest::newRow("twenty by default") << QStringList{} << 6;
    QTest::newRow("--top 2") << QStringList{"--top", "2"} << 2;
    QTest::newRow("--top=3") << QStringList{"--top=3"} << 3;
    QTest::newRow("--top 0") << QStringList{"--top", "0"} << 0;
}

void tst_spacecommand::jsonMatchesDu()
{
    QFETCH(QStringList, extra);
    QFETCH(int, count);
    const Outcome outcome = runCli(QStringList{"space", m_tree, "--json"} + extra);
    QCOMPARE(outcome.status, 0);
    const QJsonObject json = QJsonDocument::fromJson(outcome.out).object();
    QCOMPARE(json.value("schema").toInt(), 1);
    QCOMPARE(json.value("root").toString(), m_tree);
    // The JSON number is read as a double and compared as whole bytes with du's total for the same
    // folder.
    QCOMPARE(qint64(json.value("bytes").toDouble()), duBytes(m_tree));
    QCOMPARE(json.value("files").toInt(), 6);
    QCOMPARE(json.value("folders").toInt(), 3);

    // Largest first, the --top largest only.
    const QJsonArray largest = json.value("largest").toArray();
    QCOMPARE(largest.size(), count);
    QStringList names;
    // Starts above any size, so the first entry always passes the descending check.
    double previous = 1e18;
    for (const QJsonValue &value : largest) {
        const QJsonObject file = value.toObject();
        QVERIFY(file.value("bytes").toDouble() <= previous);
        previous = file.value("bytes").toDouble();
        names << QFileInfo(file.value("path").toString()).fileName();
        // Only an entry whose path is not valid text carries pathBytes: its exact bytes in base64.
        if (file.contains("pathBytes"))
            QCOMPARE(QByteArray::fromBase64(file.value("pathBytes").toString().toLatin1()),
                     QFile::encodeName(m_tree) + "/media/name\xff");
    }
    const QStringList order{"c", QString::fromUtf8("name\xff"), "b", "loose", "d", "a"};
    // The first count names in size order, for example c and name\xff for --top 2.
    QCOMPARE(names, order.mid(0, count));

    const QJsonArray children = json.value("children").toArray();
    QCOMPARE(children.size(), 3);
    // Children are sorted by size. media (1,550,000 bytes written) comes before docs (304,000) and
    // the file loose (120,000), which is why entry 2 is a file.
    QCOMPARE(children.at(0).toObject().value("path").toString(), m_tree + "/media");
    QCOMPARE(children.at(0).toObject().value("kind").toString(), QStringLiteral("folder"));
    QCOMPARE(qint64(children.at(0).toObject().value("bytes").toDouble()),
             duBytes(m_tree + "/media"));
    QCOMPARE(children.at(2).toObject().value("kind").toString(), QStringLiteral("file"));
    QCOMPARE(json.value("unreadable").toArray(), QJsonArray());
    QCOMPARE(json.value("mountPoints").toArray(), QJsonArray());
}

void tst_spacecommand::textShowsTheTotal()
{
    const Outcome outcome = runCli({"space", m_tree, "--top", "1"});
    QCOMPARE(outcome.status, 0);
    const QString text = QString::fromUtf8(outcome.out);
    QVERIFY2(text.startsWith(QStringLiteral("Total: ")), qPrintable(text));
    QVERIFY(text.contains(QStringLiteral(" in 6 files and 3 folders\n")));
    // With --top 1 only c, the largest, is listed, and b is not.
    QVERIFY(text.contains(m_tree + "/media/c\n"));
    QVERIFY(!text.contains(m_tree + "/docs/old/b\n"));
    // Standard error is no terminal here: no running count.
    QCOMPARE(outcome.err, QByteArray());
}

void tst_spacecommand::badCommandLines_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("--top without a number") << QStringList{"space", "--top"};
    QTest::newRow("--top with a word") << QStringList{"space", "--top", "many"};
    QTest::newRow("--top below zero") << QStringList{"space", "--top=-1"};
    QTest::newRow("unknown option") << QStringList{"space", "--sideways"};
    QTest::newRow("two folders") << QStringList{"space", "/a", "/b"};
}

void tst_spacecommand::badCommandLines()
{
    QFETCH(QStringList, arguments);
    const Outcome outcome = runCli(arguments);
    // A bad command line exits with 2, writes nothing to standard output and shows the usage line
    // on standard error.
    QCOMPARE(outcome.status, 2);
    QVERIFY(outcome.out.isEmpty());
    QVERIFY(outcome.err.contains("quenvale-cli space [PATH]"));
}

void tst_spacecommand::folderThatCannotBeScanned()
{
    const QString missing = m_dir->path() + "/missing";
    const Outcome outcome = runCli({"space", missing, "--json"});
    // A folder that cannot be scanned exits with 1 and still writes JSON, carrying an error field.
    QCOMPARE(outcome.status, 1);
    QCOMPARE(QJsonDocument::fromJson(outcome.out).object().value("error").toString(),
             QStringLiteral("“%1” couldn't be scanned: No such file or directory").arg(missing));
    // The home folder is the default: the sandbox's, empty.
    const Outcome home = runCli({"space", "--json"});
    QCOMPARE(home.status, 0);
    // Without a path, the root is the sandbox home that init made.
    QCOMPARE(QJsonDocument::fromJson(home.out).object().value("root").toString(), m_home->path());
}

QTEST_GUILESS_MAIN(tst_spacecommand)
#include "tst_spacecommand.moc"

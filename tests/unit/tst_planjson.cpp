// A preview's JSON read back as a plan, whatever the block size, and a clean's outcomes in JSON.
#include "planjson.h"
#include "testsupport.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryFile>
#include <QTest>
#include <cstdio>

using namespace TestSupport;

class tst_planjson : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void readsWhatWasWritten_data();
    void readsWhatWasWritten();
    void readsEditedDocuments_data();
    void readsEditedDocuments();
    void rejects_data();
    void rejects();
    void missingFile();
    void cleanOutcomesFollowTheReport();

private:
    QString fileWith(const QByteArray &contents);
    std::unique_ptr<SandboxHome> m_home;
    QTemporaryDir m_dir;
    int m_files = 0;
};

// Block sizes that put a boundary inside every token, and the one the command line uses.
static const qsizetype blockSizes[] = {1, 2, 3, 7, 1 << 16};

void tst_planjson::initTestCase()
{
    m_home = std::make_unique<SandboxHome>();
}

QString tst_planjson::fileWith(const QByteArray &contents)
{
    const QString name = m_dir.filePath(QString::number(++m_files) + ".json");
    QFile file(name);
    if (!file.open(QIODevice::WriteOnly) || file.write(contents) != contents.size())
        qFatal("cannot write %s", qPrintable(name));
    return name;
}

static QByteArray written(const CleanResult &result, bool dryRun, const CleanPlan *given = nullptr)
{
    QTemporaryFile file;
    if (!file.open())
        qFatal("no temporary file");
    FILE *stream = std::fopen(QFile::encodeName(file.fileName()).constData(), "wb");
    PlanJson::write(stream, result, dryRun, given);
    std::fclose(stream);
    return file.readAll();
}

// A plan as lines that show every field a clean depends on.
static QStringList linesOf(const CleanPlan &plan)
{
    QStringList lines;
    for (const CleanPlan::Category &category : plan.categories())
        lines << QStringLiteral("%1 \"%2\" %3")
                     .arg(category.id, category.name, category.selected ? "chosen" : "left");
    // Concatenated, not arg(): percent-encoded text holds %-sequences of its own.
    for (const CleanPlan::Item &item : plan.items())
        lines << QString::fromLatin1(plan.targetOf(item).path.toPercentEncoding("/") + " | " +
                                     plan.name(item).toByteArray().toPercentEncoding("/") + ' ' +
                                     item.type + ' ' + QByteArray::number(item.bytes) + ' ' +
                                     QByteArray::number(item.files));
    return lines;
}

void tst_planjson::readsWhatWasWritten_data()
{
    QTest::addColumn<qsizetype>("blockSize");
    for (const qsizetype size : blockSizes)
        QTest::addRow("blocks of %lld", qlonglong(size)) << size;
}

// Everything a preview writes comes back byte for byte: names that are not UTF-8, characters
// that need escapes, a folder inside another folder of the same category.
void tst_planjson::readsWhatWasWritten()
{
    QFETCH(qsizetype, blockSize);
    CleanResult preview;
    CleanPlan &plan = preview.plan;
    const qsizetype cache = plan.category("user-cache", "User \"cache\" \\ é");
    const qsizetype outer = plan.target(cache, "/h/.cache");
    const qsizetype inner = plan.target(cache, "/h/.cache/app/sub");
    plan.addItem(outer, 'd', 8192, 2, "app/blob");
    plan.addItem(inner, 'f', 1, 1, "caf\xe9-\xff");
    plan.addItem(inner, 'l', 0, 1, "tab\there \"quoted\" back\\slash \x01 😀 ü");
    const qsizetype trash = plan.category(CleanPlan::trashId, "Trash");
    plan.addItem(plan.target(trash, "/h/.local/share/Trash/files"), 'o', 1LL << 40, 70000,
                 "photo.zip");
    plan.select([](const CleanPlan::Category &c) { return c.id != CleanPlan::trashId; });

    const std::expected<CleanPlan, QString> read =
        PlanJson::read(fileWith(written(preview, true)), blockSize);
    QVERIFY2(read, qPrintable(read.error()));
    QCOMPARE(linesOf(*read), linesOf(plan));
    QCOMPARE(*read, plan);
}

void tst_planjson::readsEditedDocuments_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QStringList>("plan");

    // As QJsonDocument writes an edited preview: keys sorted, so items come before the id and
    // the folders they belong to.
    QTest::newRow("keys in any order")
        << QByteArray(R"({"categories": [{"bytes": 3, "id": "dev-pip", "items": [
               {"bytes": 3, "files": 1, "path": "/p/wheel", "type": "file"},
               {"bytes": 5, "files": 2, "path": "/p/inner/x", "type": "directory"}],
               "name": "pip", "selected": true, "targets": ["/p", "/p/inner"]}],
               "dryRun": true, "schema": 1})")
        << QStringList{"dev-pip \"pip\" chosen", "/p | wheel f 3 1", "/p/inner | x d 5 2"};
    QTest::newRow("escapes and surrogate pairs")
        << QByteArray(R"({"schema": 1, "categories": [{"id": "c", "targets": ["\/t"], "items": [
               {"path": "/t/caf\u00e9", "type": "file"},
               {"path": "/t/\ud83d\ude00\u0041", "type": "file"},
               {"path": "/t/\"q\"\\\n\t\b\f\r", "type": "file"},
               {"path": "/t/lone \ud83d and \ude00", "type": "file"}]}]})")
        << QStringList{"c \"c\" chosen", "/t | caf%C3%A9 f 0 0", "/t | %F0%9F%98%80A f 0 0",
                       "/t | %22q%22%5C%0A%09%08%0C%0D f 0 0", "/t | lone%20%3F%20and%20%3F f 0 0"};
    QTest::newRow("unknown fields and nested values skipped")
        << QByteArray(R"({"note": {"items": [{"path": "/x/y"}], "schema": 2}, "schema": 1,
               "categories": [{"extra": [[{"id": "no"}], {"targets": ["/z"]}],
               "id": "c", "targets": ["/t", 5], "items": [
               {"meta": {"path": "/elsewhere", "type": "link"}, "path": "/t/a",
                "list": [1, "two", null, true, {"bytes": 9}], "type": "other", "bytes": 2.0,
                "files": 1e1}]}], "trailing": null})")
        << QStringList{"c \"c\" chosen", "/t | a o 2 10"};
    QTest::newRow("exact bytes before text, choices kept")
        << QByteArray("\xef\xbb\xbf"
                      R"({"schema": 1.0, "categories": [
               {"id": "trash", "targets": ["/t"], "items": [{"path": "/t/a", "type": "file"}]},
               {"id": "c", "selected": false, "targets": ["/t"], "items": [
               {"path": "/t/caf\ufffd", "pathBytes": "L3QvY2Fm6Q==", "type": "file"}]},
               {"id": "d", "selected": "yes", "targets": ["/d"], "items": []}]})")
        << QStringList{"trash \"trash\" left", "c \"c\" left", "d \"d\" chosen", "/t | a f 0 0",
                       "/t | caf%E9 f 0 0"};
    QTest::newRow("everything taken out")
        << QByteArray(" {\"schema\":1,\"categories\":[]} \n") << QStringList{};
}

void tst_planjson::readsEditedDocuments()
{
    QFETCH(QByteArray, json);
    QFETCH(QStringList, plan);
    const QString file = fileWith(json);
    for (const qsizetype size : blockSizes) {
        const std::expected<CleanPlan, QString> read = PlanJson::read(file, size);
        QVERIFY2(read, qPrintable(read.error()));
        QCOMPARE(linesOf(*read), plan);
    }
}

void tst_planjson::rejects_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QString>("error");

    const QByteArray good = R"({"schema": 1, "categories": [{"id": "c", "targets": ["/t"],
        "items": [{"path": "/t/a", "type": "file", "bytes": 1}]}]})";
    QTest::newRow("empty") << QByteArray() << "illegal value";
    QTest::newRow("a number alone") << QByteArray("1") << "illegal value";
    QTest::newRow("cut inside a string")
        << good.left(good.indexOf("/t/a") + 2) << "unterminated string";
    QTest::newRow("cut between items")
        << good.left(good.indexOf("}]}]}") + 1) << "unterminated array";
    QTest::newRow("cut after a number")
        << good.left(good.indexOf("1}") + 1) << "invalid termination by number";
    QTest::newRow("trailing garbage") << good + " x"
                                      << "garbage at the end of the document";
    QTest::newRow("second document") << good + good << "garbage at the end of the document";
    QTest::newRow("bad escape") << QByteArray(R"({"schema": 1, "x": "\u12G4"})")
                                << "invalid escape sequence";
    QTest::newRow("not UTF-8") << QByteArray("{\"schema\": 1, \"x\": \"\xff\"}")
                               << "invalid UTF8 string";
    QTest::newRow("encoded surrogate")
        << QByteArray("{\"schema\": 1, \"x\": \"\xed\xa0\xbd\"}") << "invalid UTF8 string";
    QTest::newRow("number too large")
        << QByteArray(R"({"schema": 1, "x": 1e400})") << "illegal number";
    QTest::newRow("comma before the end")
        << QByteArray(R"({"schema": 1, "x": [1,]})") << "object is missing after a comma";
    QTest::newRow("no separator") << QByteArray(R"({"schema": 1, "x": [1 2]})")
                                  << "missing value separator";
    QTest::newRow("no colon") << QByteArray(R"({"schema" 1})") << "missing name separator";
    QTest::newRow("bad literal") << QByteArray(R"({"schema": tru})") << "illegal value";
    QTest::newRow("too deep") << "{\"schema\": 1, \"x\": " + QByteArray(1100, '[') +
                                     QByteArray(1100, ']') + "}"
                              << "too deeply nested document";
    QTest::newRow("no schema") << QByteArray(R"({"categories": []})") << "no \"schema\": 1";
    QTest::newRow("schema as text") << QByteArray(R"({"schema": "1"})") << "no \"schema\": 1";
    QTest::newRow("an array") << QByteArray(R"([{"schema": 1}])") << "no \"schema\": 1";
    QTest::newRow("category without an id")
        << QByteArray(R"({"schema": 1, "categories": [{"id": 7, "targets": ["/t"],
               "items": [{"path": "/etc/passwd", "type": "file"}]}]})")
        << "a category without an id";
    QTest::newRow("category that is no object")
        << QByteArray(R"({"schema": 1, "categories": ["c"]})") << "a category without an id";
    QTest::newRow("item outside the folders")
        << QByteArray(R"({"schema": 1, "categories": [{"id": "c", "targets": ["/t"],
               "items": [{"path": "/tmp/a", "type": "file"}]}]})")
        << "/tmp/a lies in none of the folders of \"c\"";
    QTest::newRow("item that is the folder itself")
        << QByteArray(R"({"schema": 1, "categories": [{"id": "c", "targets": ["/t"],
               "items": [{"path": "/t", "type": "file"}]}]})")
        << "/t lies in none of the folders of \"c\"";
    QTest::newRow("item read before its folders")
        << QByteArray(R"({"categories": [{"id": "c", "items": [{"path": "/t/a", "type": "file"},
               {"path": "/u/b", "type": "file"}], "targets": ["/t"]}], "schema": 1})")
        << "/u/b lies in none of the folders of \"c\"";
    QTest::newRow("item without a type")
        << QByteArray(R"({"schema": 1, "categories": [{"id": "c", "targets": ["/t"],
               "items": [{"path": "/t/a", "type": "folder"}]}]})")
        << "/t/a has no \"type\"";
    // What is wrong first decides, but a broken document or schema wins wherever it is.
    QTest::newRow("first wrong item named")
        << QByteArray(R"({"schema": 1, "categories": [{"id": "c", "targets": ["/t"],
               "items": [{"path": "/t/a"}, {"path": "/x/b", "type": "file"}]}]})")
        << "/t/a has no \"type\"";
    QTest::newRow("schema after a wrong item")
        << QByteArray(R"({"categories": [{"id": "c", "targets": ["/t"],
               "items": [{"path": "/x/b", "type": "file"}]}], "schema": 2})")
        << "no \"schema\": 1";
    QTest::newRow("broken after a wrong item")
        << QByteArray(R"({"schema": 1, "categories": [{"id": "c", "targets": ["/t"],
               "items": [{"path": "/x/b", "type": "file"}]}]} junk)")
        << "garbage at the end of the document";
}

void tst_planjson::rejects()
{
    QFETCH(QByteArray, json);
    QFETCH(QString, error);
    const QString file = fileWith(json);
    for (const qsizetype size : blockSizes) {
        const std::expected<CleanPlan, QString> read = PlanJson::read(file, size);
        QVERIFY2(!read, qPrintable(QString::number(size)));
        QCOMPARE(read.error(), "The plan is not a Quenvale preview: " + error);
    }
}

void tst_planjson::missingFile()
{
    const QString file = m_dir.filePath("gone.json");
    const std::expected<CleanPlan, QString> read = PlanJson::read(file);
    QVERIFY(!read);
    QVERIFY2(read.error().startsWith("Cannot read the plan " + file + ": "),
             qPrintable(read.error()));
}

// Each planned item is marked removed when the report lists its path (the report may name it
// from another folder), else skipped with the cleaner's reason or "not removed".
void tst_planjson::cleanOutcomesFollowTheReport()
{
    CleanPlan given;
    const qsizetype cache = given.category("user-cache", "Cache");
    const qsizetype inner = given.target(cache, "/h/c/sub");
    given.addItem(inner, 'f', 10, 1, "a");
    given.addItem(inner, 'f', 20, 1, "b\xff");
    given.addItem(inner, 'f', 30, 1, "c");
    given.addItem(given.target(cache, "/h/c"), 'd', 40, 3, "d");
    given.addItem(inner, 'f', 50, 1, "e");

    CleanResult result;
    const qsizetype reported = result.plan.category("user-cache", "Cache");
    result.plan.addItem(result.plan.target(reported, "/h/c"), 'f', 10, 1, "sub/a");
    result.plan.addItem(result.plan.target(reported, "/h/c/sub"), 'f', 20, 1, "b\xff");
    result.plan.addItem(result.plan.target(reported, "/h"), 'd', 40, 3, "c/d");
    result.plan.addSkipped("/h/c/sub/c", "in use");

    const QJsonObject json = QJsonDocument::fromJson(written(result, false, &given)).object();
    QStringList outcomes;
    for (const QJsonValue &item : json["categories"][0]["items"].toArray())
        outcomes << item["name"].toString() + ": " + item["outcome"].toString() + " " +
                        item["reason"].toString();
    QCOMPARE(outcomes, (QStringList{"a: removed ", "b\uFFFD: removed ", "c: skipped in use",
                                    "d: removed ", "e: skipped not removed"}));
    QCOMPARE(json["categories"][0]["bytes"].toInteger(), 70);
}

QTEST_GUILESS_MAIN(tst_planjson)
#include "tst_planjson.moc"

// A preview's JSON read back as a plan, whatever the block size, and a clean's outcomes in JSON.
#include "planjson.h"
#include "testsupport.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryFile>
#include <QTest>
#include <cstdio>

using namespace TestSupport;

// Tests reading a preview's JSON back into a CleanPlan at several block sizes, the JSON a clean
// writes, and whole runs of the command line that must refuse bad plans or remove each item only
// once.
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
    void startTimeIsWrittenWhenThePlanHasOne();
    void readsTheStartTime_data();
    void readsTheStartTime();
    void manyFoldersComeBackExactly_data();
    void manyFoldersComeBackExactly();
    void refusedPlansRemoveNothing_data();
    void refusedPlansRemoveNothing();
    void itemListedTwiceIsRemovedAndReportedOnce();

private:
    // Writes contents to a new numbered file in m_dir and returns its path. Any open or short
    // write aborts the whole run, so a row never reads a half-written plan.
    QString fileWith(const QByteArray &contents);
    // Created in initTestCase and kept until the test object is destroyed, so it spans every slot.
    std::unique_ptr<SandboxHome> m_home;
    QTemporaryDir m_dir;
    // Only ever increases, so each call to fileWith gets a file name of its own, even within one
    // data row.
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

// PlanJson::write takes a C FILE*, so the temporary file's name is opened a second time with
// fopen. The bytes are then read back through the QTemporaryFile handle, which still stands at its
// start. given is passed only when writing a clean, to set its outcomes against the plan that was
// given.
static QByteArray written(const CleanResult &result, bool dryRun, const CleanPlan *given = nullptr)
{
    QTemporaryFile file;
    if (!file.open())
        qFatal("no temporary file");
    // encodeName turns the name into the local 8-bit form that fopen expects.
    FILE *stream = std::fopen(QFile::encodeName(file.fileName()).constData(), "wb");
    PlanJson::write(stream, result, dryRun, given);
    // fclose flushes the stdio buffer. readAll before it could see nothing.
    std::fclose(stream);
    return file.readAll();
}

// A plan as lines that show every field a clean depends on.
static QStringList linesOf(const CleanPlan &plan)
{
    // Comparing these readable lines first makes QCOMPARE print which field differs. Comparing the
    // plans themselves afterwards still catches anything the lines leave out.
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
    // One row per block size. Sizes 1 to 7 force every token, escape and multi-byte character to
    // be split across reads.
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
    // The category name holds a quote, a backslash and a non-ASCII letter, so the writer must
    // escape them and the reader must undo each escape.
    const qsizetype cache = plan.category("user-cache", "User \"cache\" \\ é");
    const qsizetype outer = plan.target(cache, "/h/.cache");
    // The inner folder lies inside the outer one in the same category. Both must come back as
    // separate targets, each keeping its own items.
    const qsizetype inner = plan.target(cache, "/h/.cache/app/sub");
    plan.addItem(outer, 'd', 8192, 2, "app/blob");
    // 0xE9 and 0xFF alone are not valid UTF-8. The reader must recover these exact bytes, not a
    // replacement character.
    plan.addItem(inner, 'f', 1, 1, "caf\xe9-\xff");
    plan.addItem(inner, 'l', 0, 1, "tab\there \"quoted\" back\\slash \x01 😀 ü");
    const qsizetype trash = plan.category(CleanPlan::trashId, "Trash");
    // 1 << 40 bytes needs more than 32 bits, and 70000 files more than 16 bits. Both must survive
    // the trip through JSON.
    plan.addItem(plan.target(trash, "/h/.local/share/Trash/files"), 'o', 1LL << 40, 70000,
                 "photo.zip");
    // Leaving trash unselected checks that a category's choice is written and read back.
    plan.select([](const CleanPlan::Category &c) { return c.id != CleanPlan::trashId; });
    // The start time is seconds, a dot and exactly nine digits. setPreviewStarted returns false
    // for a form it refuses.
    QVERIFY(plan.setPreviewStarted("1765707000.004000000"));

    const std::expected<CleanPlan, QString> read =
        PlanJson::read(fileWith(written(preview, true)), blockSize);
    QVERIFY2(read, qPrintable(read.error()));
    QCOMPARE(linesOf(*read), linesOf(plan));
    QCOMPARE(*read, plan);
}

void tst_planjson::readsEditedDocuments_data()
{
    // Each row is a preview as someone might edit it, with the lines linesOf must give for it.
    // Category lines come first, then item lines.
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
    // "\/" reads as a slash, and a surrogate pair joins into one character (%F0%9F%98%80). A lone
    // surrogate becomes "?", shown as %3F, instead of failing the document.
    QTest::newRow("escapes and surrogate pairs")
        << QByteArray(R"({"schema": 1, "categories": [{"id": "c", "targets": ["\/t"], "items": [
               {"path": "/t/caf\u00e9", "type": "file"},
               {"path": "/t/\ud83d\ude00\u0041", "type": "file"},
               {"path": "/t/\"q\"\\\n\t\b\f\r", "type": "file"},
               {"path": "/t/lone \ud83d and \ude00", "type": "file"}]}]})")
        << QStringList{"c \"c\" chosen", "/t | caf%C3%A9 f 0 0", "/t | %F0%9F%98%80A f 0 0",
                       "/t | %22q%22%5C%0A%09%08%0C%0D f 0 0", "/t | lone%20%3F%20and%20%3F f 0 0"};
    // Unknown keys are skipped at any depth, even when they hold keys named like real ones. The
    // target 5 is ignored because it is not a string. 2.0 and 1e1 read as the integers 2 and 10,
    // and "other" reads as type 'o'.
    QTest::newRow("unknown fields and nested values skipped")
        << QByteArray(R"({"note": {"items": [{"path": "/x/y"}], "schema": 2}, "schema": 1,
               "categories": [{"extra": [[{"id": "no"}], {"targets": ["/z"]}],
               "id": "c", "targets": ["/t", 5], "items": [
               {"meta": {"path": "/elsewhere", "type": "link"}, "path": "/t/a",
                "list": [1, "two", null, true, {"bytes": 9}], "type": "other", "bytes": 2.0,
                "files": 1e1}]}], "trailing": null})")
        << QStringList{"c \"c\" chosen", "/t | a o 2 10"};
    // A leading byte-order mark is accepted, and schema 1.0 counts as 1. The expected lines show
    // pathBytes taking the place of the text path. A trash category with no selected key comes
    // back unchosen, selected false is kept, and a non-boolean "yes" leaves the category chosen. A
    // category without a name takes its id as its name.
    QTest::newRow("exact bytes before text, choices kept")
        << QByteArray("\xef\xbb\xbf"
                      R"({"schema": 1.0, "categories": [
               {"id": "trash", "targets": ["/t"], "items": [{"path": "/t/a", "type": "file"}]},
               {"id": "c", "selected": false, "targets": ["/t"], "items": [
               {"path": "/t/caf\ufffd", "pathBytes": "L3QvY2Fm6Q==", "type": "file"}]},
               {"id": "d", "selected": "yes", "targets": ["/d"], "items": []}]})")
        << QStringList{"trash \"trash\" left", "c \"c\" left", "d \"d\" chosen", "/t | a f 0 0",
                       "/t | caf%E9 f 0 0"};
    // Whitespace around the document is allowed, and an empty categories array gives a plan with
    // no lines at all.
    QTest::newRow("everything taken out")
        << QByteArray(" {\"schema\":1,\"categories\":[]} \n") << QStringList{};
    // An item listed twice is one item, where it was first listed, however it is spelled.
    QTest::newRow("item listed twice")
        << QByteArray(R"({"schema": 1, "categories": [{"id": "c", "targets": ["/t"], "items": [
               {"path": "/t/a", "type": "file", "bytes": 3},
               {"path": "/t/a", "type": "file", "bytes": 3}, {"path": "/t/b", "type": "file"},
               {"path": "/t/x", "pathBytes": "L3QvYQ==", "type": "directory"}]}]})")
        << QStringList{"c \"c\" chosen", "/t | a f 3 0", "/t | b f 0 0"};
    // Items listed before their category's targets are still placed. The second copy has another
    // type, and the first copy's type f wins.
    QTest::newRow("item listed twice before its folders")
        << QByteArray(R"({"categories": [{"id": "c", "items": [{"path": "/t/a", "type": "file"},
               {"path": "/t/a", "type": "link"}], "targets": ["/t"]}], "schema": 1})")
        << QStringList{"c \"c\" chosen", "/t | a f 0 0"};
    // The item in both categories is kept once, under the first category and its folder /t, so its
    // name is "in/a". Category d keeps only b, though it is still listed as chosen.
    QTest::newRow("item listed in two categories, through different folders")
        << QByteArray(R"({"schema": 1, "categories": [
               {"id": "c", "targets": ["/t"], "items": [{"path": "/t/in/a", "type": "file"}]},
               {"id": "d", "targets": ["/t/in"], "items": [{"path": "/t/in/a", "type": "file"},
                {"path": "/t/in/b", "type": "file"}]}]})")
        << QStringList{"c \"c\" chosen", "d \"d\" chosen", "/t | in/a f 0 0", "/t/in | b f 0 0"};
}

void tst_planjson::readsEditedDocuments()
{
    QFETCH(QByteArray, json);
    QFETCH(QStringList, plan);
    const QString file = fileWith(json);
    // One file serves every block size, so all sizes read the same bytes.
    for (const qsizetype size : blockSizes) {
        const std::expected<CleanPlan, QString> read = PlanJson::read(file, size);
        QVERIFY2(read, qPrintable(read.error()));
        QCOMPARE(linesOf(*read), plan);
    }
}

void tst_planjson::rejects_data()
{
    // The error column is the text after the fixed prefix that rejects adds.
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QString>("error");

    const QByteArray good = R"({"schema": 1, "categories": [{"id": "c", "targets": ["/t"],
        "items": [{"path": "/t/a", "type": "file", "bytes": 1}]}]})";
    // The messages for a broken document are worded as Qt's JSON parser words its errors.
    QTest::newRow("empty") << QByteArray() << "illegal value";
    QTest::newRow("a number alone") << QByteArray("1") << "illegal value";
    // left(indexOf + 2) keeps the opening quote plus "/t", so the document ends inside that
    // string.
    QTest::newRow("cut inside a string")
        << good.left(good.indexOf("/t/a") + 2) << "unterminated string";
    // The cut keeps the item's closing brace and drops everything after it, so the items array is
    // never closed.
    QTest::newRow("cut between items")
        << good.left(good.indexOf("}]}]}") + 1) << "unterminated array";
    // The cut ends right after the digit 1 of "bytes", with nothing to close the number.
    QTest::newRow("cut after a number")
        << good.left(good.indexOf("1}") + 1) << "invalid termination by number";
    QTest::newRow("trailing garbage") << good + " x"
                                      << "garbage at the end of the document";
    // Two whole documents one after another are refused as well: only one top-level value is read.
    QTest::newRow("second document") << good + good << "garbage at the end of the document";
    QTest::newRow("bad escape") << QByteArray(R"({"schema": 1, "x": "\u12G4"})")
                                << "invalid escape sequence";
    QTest::newRow("not UTF-8") << QByteArray("{\"schema\": 1, \"x\": \"\xff\"}")
                               << "invalid UTF8 string";
    QTest::newRow("encoded surrogate")
        << QByteArray("{\"schema\": 1, \"x\": \"\xed\xa0\xbd\"}") << "invalid UTF8 string";
    // 1e400 is out of range for a double.
    QTest::newRow("number too large")
        << QByteArray(R"({"schema": 1, "x": 1e400})") << "illegal number";
    QTest::newRow("comma before the end")
        << QByteArray(R"({"schema": 1, "x": [1,]})") << "object is missing after a comma";
    QTest::newRow("no separator") << QByteArray(R"({"schema": 1, "x": [1 2]})")
                                  << "missing value separator";
    QTest::newRow("no colon") << QByteArray(R"({"schema" 1})") << "missing name separator";
    QTest::newRow("bad literal") << QByteArray(R"({"schema": tru})") << "illegal value";
    // 1100 nested arrays, all closed correctly, are refused only for their depth.
    QTest::newRow("too deep") << "{\"schema\": 1, \"x\": " + QByteArray(1100, '[') +
                                     QByteArray(1100, ']') + "}"
                              << "too deeply nested document";
    // The schema must be the number 1 at the top of an object. The string "1", or an object
    // wrapped in an array, gets the same message.
    QTest::newRow("no schema") << QByteArray(R"({"categories": []})") << "no \"schema\": 1";
    QTest::newRow("schema as text") << QByteArray(R"({"schema": "1"})") << "no \"schema\": 1";
    QTest::newRow("an array") << QByteArray(R"([{"schema": 1}])") << "no \"schema\": 1";
    // A category whose id is not a string is refused before any of its items are checked.
    QTest::newRow("category without an id")
        << QByteArray(R"({"schema": 1, "categories": [{"id": 7, "targets": ["/t"],
               "items": [{"path": "/etc/passwd", "type": "file"}]}]})")
        << "a category without an id";
    QTest::newRow("category that is no object")
        << QByteArray(R"({"schema": 1, "categories": ["c"]})") << "a category without an id";
    // An item must lie strictly below one of its own category's folders. A path equal to the
    // folder is refused, and so is one placed only after the folders appear in the document.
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
    // A type outside the known names counts as no type.
    QTest::newRow("item without a type")
        << QByteArray(R"({"schema": 1, "categories": [{"id": "c", "targets": ["/t"],
               "items": [{"path": "/t/a", "type": "folder"}]}]})")
        << "/t/a has no \"type\"";
    // Paths that could make the cleaner remove something else than what they seem to name.
    // A NUL ends a field of the cleaner's plan: the rest of it would become records of its own.
    const auto withItems = [](const QByteArray &targets, const QByteArray &items) {
        return R"({"schema": 1, "categories": [{"id": "c", "targets": [)" + targets +
               R"(], "items": [)" + items + "]}]}";
    };
    QTest::newRow("NUL in an item path")
        << withItems(R"("/t")", R"({"path": "/t/a\u0000T\u0000c\u0000/etc\u0000I\u0000f\u00001)"
                                R"(\u00001\u0000passwd", "type": "file"})")
        << R"(the path "/t/a\u0000T\u0000c\u0000/etc\u0000I\u0000f\u00001\u00001\u0000passwd" )"
           "holds a NUL byte";
    // NUL bytes in pathBytes are caught too, and the message shows them the same way.
    QTest::newRow("NUL in the exact bytes")
        << withItems(R"("/t")", R"({"path": "/t/ab", "pathBytes": "L3QvYQBi", "type": "file"})")
        << R"(the path "/t/a\u0000b" holds a NUL byte)";
    QTest::newRow("NUL in a folder")
        << withItems(R"("/t\u0000/etc")", R"({"path": "/t/a", "type": "file"})")
        << R"(the path "/t\u0000/etc" holds a NUL byte)";
    QTest::newRow("NUL in a category")
        << QByteArray(R"({"schema": 1, "categories": [{"id": "c\u0000T", "targets": ["/t"]}]})")
        << R"(the category "c\u0000T" holds a NUL byte)";
    QTest::newRow("NUL in a category's name")
        << QByteArray(R"({"schema": 1, "categories": [{"id": "c", "name": "\u0000"}]})")
        << R"(the category "\u0000" holds a NUL byte)";
    // "." or ".." anywhere in a path is refused, including as its last step, in items and in
    // folders alike.
    QTest::newRow("item going up")
        << withItems(R"("/t")", R"({"path": "/t/../etc/passwd", "type": "file"})")
        << R"(the path "/t/../etc/passwd" goes through "." or "..")";
    QTest::newRow("item ending in a step up")
        << withItems(R"("/t")", R"({"path": "/t/a/..", "type": "directory"})")
        << R"(the path "/t/a/.." goes through "." or "..")";
    QTest::newRow("item through a dot")
        << withItems(R"("/t")", R"({"path": "/t/./a", "type": "file"})")
        << R"(the path "/t/./a" goes through "." or "..")";
    QTest::newRow("folder going up")
        << withItems(R"("/t/..")", R"({"path": "/t/../etc", "type": "directory"})")
        << R"(the path "/t/.." goes through "." or "..")";
    QTest::newRow("relative item") << withItems(R"("/t")", R"({"path": "t/a", "type": "file"})")
                                   << R"(the path "t/a" is not absolute)";
    QTest::newRow("relative folder") << withItems(R"("t")", R"({"path": "t/a", "type": "file"})")
                                     << R"(the path "t" is not absolute)";
    QTest::newRow("empty folder") << withItems(R"("")", R"({"path": "/a", "type": "file"})")
                                  << R"(the path "" is not absolute)";
    // An item with no path is reported as the empty path, which is not absolute.
    QTest::newRow("item without a path")
        << withItems(R"("/t")", R"({"type": "file"})") << R"(the path "" is not absolute)";
    QTest::newRow("relative exact bytes")
        << withItems(R"("/t")", R"({"path": "/t/a", "pathBytes": "dC9h", "type": "file"})")
        << R"(the path "t/a" is not absolute)";
    // Exact bytes get the same checks as text. The next row shows the text path is still checked
    // when the exact bytes given beside it would pass.
    QTest::newRow("exact bytes going up")
        << withItems(R"("/t")", R"({"path": "/t/x", "pathBytes": "L3QvLi4veA==", "type": "file"})")
        << R"(the path "/t/../x" goes through "." or "..")";
    QTest::newRow("text going up beside fine exact bytes")
        << withItems(R"("/t")", R"({"path": "/t/../x", "pathBytes": "L3QveA==", "type": "file"})")
        << R"(the path "/t/../x" goes through "." or "..")";
    // An empty step between two slashes and a trailing slash are both refused.
    QTest::newRow("empty name in the path")
        << withItems(R"("/t")", R"({"path": "/t//etc", "type": "file"})")
        << R"(the path "/t//etc" has "//" in it or ends in "/")";
    QTest::newRow("path ending in a slash")
        << withItems(R"("/t")", R"({"path": "/t/a/", "type": "directory"})")
        << R"(the path "/t/a/" has "//" in it or ends in "/")";
    // The message escapes control characters, shows a byte that is not UTF-8 as \xff, and doubles
    // a backslash, so every byte of the path is visible.
    QTest::newRow("control characters and bytes that are not text shown")
        << withItems(R"("/t")", R"({"path": "/t/a", "pathBytes": "eP8K4oCuXA==", "type": "file"})")
        << R"(the path "x\xff\u000a\u202e\\" is not absolute)";
    // One byte more than CleanPlan::maxNameLength. The expected text hard-codes 65535, so the
    // constant and the message must stay equal.
    const QByteArray longName(CleanPlan::maxNameLength + 1, 'n');
    QTest::newRow("name longer than a plan holds")
        << withItems(R"("/t")", R"({"path": "/t/)" + longName + R"(", "type": "file"})")
        << QString::fromLatin1(R"(the path "/t/)" + longName +
                               R"(" names an item longer than 65535 bytes)");
    // What is wrong first decides, but a broken document or schema wins wherever it is.
    QTest::newRow("first wrong item named")
        << QByteArray(R"({"schema": 1, "categories": [{"id": "c", "targets": ["/t"],
               "items": [{"path": "/t/a"}, {"path": "/x/b", "type": "file"}]}]})")
        << "/t/a has no \"type\"";
    // A wrong schema at the very end still beats an earlier bad item, so an item's fault is
    // reported only after the whole document has been read.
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
        // The block size is the failure message, so a failing row names the size that let a bad
        // plan through.
        QVERIFY2(!read, qPrintable(QString::number(size)));
        QCOMPARE(read.error(), "The plan is not a Quenvale preview: " + error);
    }
}

// Read at the default block size. Only the fixed start of the message and the file name are
// pinned; the reason after the colon is left free.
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
    // The plan as given: three items in the sub folder, one in /h/c, and a fifth that the report
    // will never mention.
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
    // The report names a from the parent folder as "sub/a" and still matches it. Matching uses the
    // full path, not the folder and name pair.
    result.plan.addItem(result.plan.target(reported, "/h/c"), 'f', 10, 1, "sub/a");
    // The name is not UTF-8. The JSON shows it with U+FFFD, yet it is still matched as removed.
    result.plan.addItem(result.plan.target(reported, "/h/c/sub"), 'f', 20, 1, "b\xff");
    result.plan.addItem(result.plan.target(reported, "/h"), 'd', 40, 3, "c/d");
    // c is skipped with the cleaner's reason. e is neither reported nor skipped, so it gets "not
    // removed".
    result.plan.addSkipped("/h/c/sub/c", "in use");

    const QJsonObject json = QJsonDocument::fromJson(written(result, false, &given)).object();
    QStringList outcomes;
    for (const QJsonValue &item : json["categories"][0]["items"].toArray())
        outcomes << item["name"].toString() + ": " + item["outcome"].toString() + " " +
                        item["reason"].toString();
    QCOMPARE(outcomes, (QStringList{"a: removed ", "b\uFFFD: removed ", "c: skipped in use",
                                    "d: removed ", "e: skipped not removed"}));
    // 70 is 10 + 20 + 40, the bytes of a, b and d. The skipped c (30) and e (50) are not counted.
    QCOMPARE(json["categories"][0]["bytes"].toInteger(), 70);
}

// A preview's start time goes into its JSON, and into the JSON of a clean made from it.
void tst_planjson::startTimeIsWrittenWhenThePlanHasOne()
{
    // The preview's start time is written as the same string it was set from.
    CleanResult preview;
    preview.plan.addItem(preview.plan.target(preview.plan.category("user-cache"), "/h/.cache"), 'd',
                         1, 1, "app");
    QVERIFY(preview.plan.setPreviewStarted("1765707000.004000000"));
    const QJsonObject json = QJsonDocument::fromJson(written(preview, true)).object();
    QCOMPARE(json["previewStarted"].toString(), "1765707000.004000000");

    // The clean's own later start time is ignored. The JSON takes the time from the given preview
    // plan.
    CleanResult cleaned;
    QVERIFY(cleaned.plan.setPreviewStarted("1765707100.000000000"));
    const QJsonObject clean =
        QJsonDocument::fromJson(written(cleaned, false, &preview.plan)).object();
    QCOMPARE(clean["previewStarted"].toString(), "1765707000.004000000");

    // Clearing the time with an empty value drops the key altogether instead of writing an empty
    // string.
    preview.plan.setPreviewStarted({});
    QVERIFY(!QJsonDocument::fromJson(written(preview, true)).object().contains("previewStarted"));
}

void tst_planjson::readsTheStartTime_data()
{
    QTest::addColumn<QByteArray>("value"); // empty: no such key
    QTest::addColumn<QByteArray>("started");

    QTest::newRow("none") << QByteArray() << QByteArray();
    // Only a string of seconds, a dot and nine digits is kept. Every other form below reads as no
    // time, and the plan itself still reads.
    QTest::newRow("seconds and nanoseconds")
        << QByteArray(R"("1765707000.004000000")") << QByteArray("1765707000.004000000");
    // Edited into another form, it is as good as none; the plan still reads.
    QTest::newRow("too few digits") << QByteArray(R"("1765707000.4")") << QByteArray();
    QTest::newRow("seconds only") << QByteArray(R"("1765707000")") << QByteArray();
    QTest::newRow("a number") << QByteArray("1765707000.004") << QByteArray();
    QTest::newRow("empty") << QByteArray(R"("")") << QByteArray();
    QTest::newRow("null") << QByteArray("null") << QByteArray();
    QTest::newRow("with a NUL") << QByteArray(R"("1765707000.004000000\u0000")") << QByteArray();
}

void tst_planjson::readsTheStartTime()
{
    QFETCH(QByteArray, value);
    QFETCH(QByteArray, started);
    // The previewStarted key is appended after the categories only when the row gives a value.
    const std::expected<CleanPlan, QString> read = PlanJson::read(fileWith(
        R"({"schema": 1, "categories": [{"id": "c", "targets": ["/t"],
            "items": [{"path": "/t/a", "type": "file"}]}])" +
        (value.isEmpty() ? QByteArray() : R"(, "previewStarted": )" + value) + "}"));
    QVERIFY2(read, qPrintable(read.error()));
    QCOMPARE(read->previewStarted(), started);
    // The plan's single item must still be read even when the time is dropped.
    QCOMPARE(read->items().size(), 1);
}

void tst_planjson::manyFoldersComeBackExactly_data()
{
    QTest::addColumn<int>("folders");
    // Both counts are above 65,536, so any 16-bit folder number would wrap.
    QTest::newRow("70,000") << 70'000;
    QTest::newRow("100,000") << 100'000;
}

// A plan of more folders than 16 bits can number, every item in a folder and a category of its
// own, read from JSON, written for the cleaner and read back. The cache is the second folder and
// the documents the 65,538th: where a folder number that wrapped would put the documents' item.
void tst_planjson::manyFoldersComeBackExactly()
{
    QFETCH(int, folders);
    QByteArray json = R"({"schema": 1, "categories": [)";
    QStringList expected;
    // Each step adds a category with one folder and one item in it, and records the line itemLines
    // must give for it.
    for (int i = 0; i < folders; ++i) {
        QByteArray id = "c" + QByteArray::number(i), folder = "/h/f" + QByteArray::number(i),
                   name = "item-" + QByteArray::number(i);
        // Comma expressions set all three values in one statement.
        if (i == 1)
            id = "user-cache", folder = "/h/.cache", name = "cached";
        if (i == 65'537)
            id = "documents", folder = "/h/Documents", name = "important.txt";
        // Every entry but the first is preceded by a comma.
        json += QByteArray(i ? ",\n" : "\n") + R"({"id": ")" + id + R"(", "targets": [")" + folder +
                R"("], "items": [{"path": ")" + folder + '/' + name + R"(", "type": "file"}]})";
        expected << QString::fromLatin1(id + " | " + folder + " | " + name);
    }
    json += "]}";
    // Lists each item as category id, folder and name. A wrapped folder number would show up here
    // as the wrong folder or category.
    const auto itemLines = [](const CleanPlan &plan) {
        QStringList lines;
        for (const CleanPlan::Item &item : plan.items())
            lines << plan.categoryOf(item).id + " | " +
                         QString::fromUtf8(plan.targetOf(item).path + " | " +
                                           plan.name(item).toByteArray());
        return lines;
    };

    const std::expected<CleanPlan, QString> read = PlanJson::read(fileWith(json));
    QVERIFY2(read, qPrintable(read.error()));
    // Every folder must come back, none merged or lost.
    QCOMPARE(read->targets().size(), folders);
    QCOMPARE(itemLines(*read), expected);
    const QString planFile = m_dir.filePath("many-folders");
    // Writes the plan in the cleaner's format and reads it back with CleanPlan::read, so that
    // format's folder numbering is tested too.
    QVERIFY(read->write(planFile));
    const std::expected<CleanPlan, QString> back = CleanPlan::read(planFile);
    QVERIFY2(back, qPrintable(back.error()));
    QCOMPARE(itemLines(*back), expected);
    QVERIFY(*back == *read);

    // Chosen alone, a category brings its own item and no other.
    for (const QString &id : {QStringLiteral("user-cache"), QStringLiteral("documents")}) {
        // narrowed keeps only the items of the chosen category. The filter picks the one expected
        // line that starts with that id.
        const CleanPlan chosen =
            back->narrowed([&](const CleanPlan::Category &category) { return category.id == id; });
        QCOMPARE(itemLines(chosen), expected.filter(QRegularExpression("^" + id + " \\| ")));
    }
}

namespace {

// The exit status, standard output as raw bytes, and standard error as text.
struct Run {
    int status;
    QByteArray out;
    QString err;
};

// quenvale-cli with the bundled cleaner, HOME and every XDG folder inside home, in home, with
// standard input the null device.
Run cliIn(const QString &home, const QStringList &arguments)
{
    // Starts from an empty environment plus PATH and the variables below, so the machine's own
    // settings never reach the run.
    QProcessEnvironment environment;
    environment.insert("PATH", qEnvironmentVariable("PATH"));
    environment.insert("QUENVALE_RESOURCES_DIR", QUENVALE_SOURCE_RESOURCES_DIR);
    // No browser counts as running, whatever this machine runs.
    environment.insert("QUENVALE_CLEAN_RUNNING", "");
    // Sets each variable from homeFolders to home plus its sub path, which keeps every XDG folder
    // inside the temporary home.
    for (const auto &[name, sub] : homeFolders)
        environment.insert(name, home + QLatin1String(sub));
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setWorkingDirectory(home);
    // With standard input on the null device, any prompt reads end of input instead of waiting for
    // the full timeout.
    process.setStandardInputFile(QProcess::nullDevice());
    process.start(QUENVALE_CLI_PATH, arguments);
    // 60 seconds, then qFatal, which ends the whole test run, not just this row.
    if (!process.waitForFinished(60000))
        qFatal("quenvale-cli did not finish");
    return {process.exitCode(), process.readAllStandardOutput(),
            QString::fromUtf8(process.readAllStandardError())};
}

} // namespace

void tst_planjson::refusedPlansRemoveNothing_data()
{
    // The user-cache category's folders and items; $H stands for the home, $O for a folder
    // outside it, $UP for enough steps up to reach the root from anywhere in the home.
    QTest::addColumn<QByteArray>("targets");
    QTest::addColumn<QByteArray>("items");
    // The error column uses the same $ markers, and the test fills them in before comparing.
    QTest::addColumn<QByteArray>("error"); // after "The plan is not a Quenvale preview: "

    // The part after the first NUL names the Trash file whose survival the test checks, though
    // --skip trash is given.
    const QByteArray smuggled = R"($H/.cache/app\u0000T\u0000trash\u0000$H/.local/share/Trash/)"
                                R"(files\u0000I\u0000f\u00004096\u00001\u0000photo.zip)";
    QTest::newRow("NUL bringing in a Trash item")
        << QByteArray(R"("$H/.cache")") << R"({"path": ")" + smuggled + R"(", "type": "directory"})"
        << R"(the path ")" + smuggled + R"(" holds a NUL byte)";
    // $UP is 64 steps of "../", enough to climb to the root from the home and then go down into
    // the outside folder.
    QTest::newRow("climbing out of the home")
        << QByteArray(R"("$H/.cache")")
        << QByteArray(R"({"path": "$H/.cache/$UP$O/canary", "type": "file"})")
        << QByteArray(R"(the path "$H/.cache/$UP$O/canary" goes through "." or "..")");
    QTest::newRow("folder above the cache")
        << QByteArray(R"("$H/.cache/..")")
        << QByteArray(R"({"path": "$H/.cache/../.cache/app", "type": "directory"})")
        << QByteArray(R"(the path "$H/.cache/.." goes through "." or "..")");
    QTest::newRow("a dot in the path")
        << QByteArray(R"("$H/.cache")")
        << QByteArray(R"({"path": "$H/.cache/./app", "type": "directory"})")
        << QByteArray(R"(the path "$H/.cache/./app" goes through "." or "..")");
    // Both the folder and the item are relative. The folder is checked first, so the error names
    // it.
    QTest::newRow("relative paths")
        << QByteArray(R"(".cache")") << QByteArray(R"({"path": ".cache/app", "type": "directory"})")
        << QByteArray(R"(the path ".cache" is not absolute)");
}

// A plan whose paths could steer a removal elsewhere is refused before the cleaner starts: the
// command line exits 2 with the path named, and every file stays, in the home and outside it.
void tst_planjson::refusedPlansRemoveNothing()
{
    QFETCH(QByteArray, targets);
    QFETCH(QByteArray, items);
    QFETCH(QByteArray, error);
    QTemporaryDir home, outside;
    // One file under the planned cache item, one in Trash, and one outside the home. Each must
    // remain after the refused run.
    const QStringList files{home.path() + "/.cache/app/blob",
                            home.path() + "/.local/share/Trash/files/photo.zip",
                            outside.path() + "/canary"};
    for (const QString &file : files)
        makeFile(file, 8192);
    // Fills in the markers with local 8-bit paths. The two temporary folders differ on every run.
    const auto filled = [&](QByteArray text) {
        return text.replace("$H", QFile::encodeName(home.path()))
            .replace("$O", QFile::encodeName(outside.path()))
            .replace("$UP", QByteArray("../").repeated(64));
    };
    // A trash category is present but unchosen, so a path smuggled toward Trash has a real target
    // to reach.
    const QString plan = fileWith(filled(R"({"schema": 1, "categories": [{"id": "user-cache",
        "targets": [)" + targets + R"(], "items": [)" +
                                         items + R"(]},
        {"id": "trash", "selected": false, "targets": ["$H/.local/share/Trash/files"],
         "items": []}]})"));
    const QString expected =
        "The plan is not a Quenvale preview: " + QString::fromUtf8(filled(error));
    // --yes skips the confirmation, so only the plan check stands between the plan and a removal.
    const QStringList arguments{"clean",      "--plan", plan,    "--only",
                                "user-cache", "--skip", "trash", "--yes"};

    // With --json, standard output must be an object whose only key is error, holding the full
    // message.
    const Run json = cliIn(home.path(), arguments + QStringList{"--json"});
    QCOMPARE(json.status, 2);
    const QJsonObject printed = QJsonDocument::fromJson(json.out).object();
    QCOMPARE(printed.keys(), QStringList{"error"});
    QCOMPARE(printed["error"].toString(), expected);

    // Without --json, standard output stays empty and the message ends with a line break on
    // standard error.
    const Run plain = cliIn(home.path(), arguments);
    QCOMPARE(plain.status, 2);
    QCOMPARE(plain.out, QByteArray());
    QVERIFY2(plain.err.contains(expected + "\n"), qPrintable(plain.err));

    // Each file is checked, so any removal at all fails the test.
    for (const QString &file : files)
        QVERIFY2(QFile::exists(file), qPrintable(file));
}

// The same item three times over (once by its exact bytes) goes once, and the clean's JSON lists
// it once; what the plan does not list stays.
void tst_planjson::itemListedTwiceIsRemovedAndReportedOnce()
{
    QTemporaryDir home;
    const QString cache = home.path() + "/.cache";
    // The second blob is in the same cache folder but not in the plan, and it must stay.
    makeFile(cache + "/app/blob", 8192);
    makeFile(cache + "/other/blob", 8192);
    const QByteArray app = QFile::encodeName(cache) + "/app";
    const QByteArray item = R"({"path": ")" + app + R"(", "type": "directory", "bytes": 8192})";
    // app is listed twice as text, then once more under a different text path whose pathBytes are
    // app's own bytes in base64.
    const QString plan = fileWith(
        R"({"schema": 1, "categories": [{"id": "user-cache", "targets": [")" +
        QFile::encodeName(cache) + R"("], "items": [)" + item + ", " + item + R"(, {"path": ")" +
        app + R"(-as-text", "pathBytes": ")" + app.toBase64() + R"(", "type": "directory"}]}]})");

    const Run run = cliIn(home.path(), {"clean", "--plan", plan, "--yes", "--json"});
    // Status 0 means the repeated entries were accepted rather than refused.
    QCOMPARE(run.status, 0);
    QVERIFY(!QFile::exists(cache + "/app"));
    QVERIFY2(QFile::exists(cache + "/other/blob"), "not in the plan");
    const QJsonObject json = QJsonDocument::fromJson(run.out).object();
    const QJsonArray categories = json["categories"].toArray();
    QCOMPARE(categories.size(), 1);
    const QJsonArray items = categories.at(0)["items"].toArray();
    // One item only: the repeats, whether text or exact bytes, are dropped on reading.
    QCOMPARE(items.size(), 1);
    QCOMPARE(items.at(0)["path"].toString(), QString::fromUtf8(app));
    QCOMPARE(items.at(0)["outcome"].toString(), "removed");
    // itemCount agrees with the single listed item rather than the three entries in the plan.
    QCOMPARE(json["itemCount"].toInt(), 1);
}

QTEST_GUILESS_MAIN(tst_planjson)
#include "tst_planjson.moc"

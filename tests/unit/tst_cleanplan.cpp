// The files the app hands to the cleaner and reads back from it: reports and plans in the
// cleaner's NUL-separated format, with the preview's start time; and the keep-list.
#include "cleanchoices.h"
#include "cleanplan.h"
#include "moleservice.h"
#include "testsupport.h"

#include <QSettings>
#include <QSignalSpy>
#include <QTest>

using namespace TestSupport;

// The settings (the keep-list) land here, never in the real home. QSettings fixes its folder the
// first time it is used, so this is pointed at before anything can use it.
static QTemporaryDir settingsHome;

namespace {

// Fields as the cleaner writes them: each one followed by a NUL.
QByteArray fields(const QList<QByteArray> &values)
{
    QByteArray bytes;
    for (const QByteArray &value : values)
        bytes += value + '\0';
    return bytes;
}

QByteArray contentsOf(const QString &file)
{
    QFile in(file);
    return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray("(missing)");
}

// A plan as lines: the start time, then each item with its category and folder.
QStringList linesOf(const CleanPlan &plan)
{
    QStringList lines{"started " + QString::fromLatin1(plan.previewStarted())};
    for (const CleanPlan::Item &item : plan.items())
        lines << plan.categoryOf(item).id + " | " + QString::fromUtf8(plan.path(item));
    return lines;
}

const QList<QByteArray> cacheItem = {
    "C", "user-cache", "User caches", "T", "user-cache", "/h/.cache", "I", "d", "8192", "2", "app"};

} // namespace

class tst_cleanplan : public QObject {
    Q_OBJECT

public:
    static void initMain() { TestSupport::pointHomeAt(settingsHome.path()); }

private slots:
    void initTestCase();
    void cleanup();
    void readsTheStartTime_data();
    void readsTheStartTime();
    void writesTheStartTimeAfterTheVersion();
    void refusesToWriteWhatTheCleanerWouldMisread_data();
    void refusesToWriteWhatTheCleanerWouldMisread();
    void namesUpToTheLimitAndNoFurther();
    void keepListIsAbsolutePathsEachEndedByANul_data();
    void keepListIsAbsolutePathsEachEndedByANul();

private:
    QString fileWith(const QByteArray &contents);
    QTemporaryDir m_dir;
    int m_files = 0;
};

void tst_cleanplan::initTestCase()
{
    const QString file = QSettings().fileName();
    if (!file.startsWith(settingsHome.path() + '/'))
        qFatal("the settings would go to %s, outside the sandbox", qPrintable(file));
}

void tst_cleanplan::cleanup()
{
    QSettings().clear();
}

QString tst_cleanplan::fileWith(const QByteArray &contents)
{
    const QString name = m_dir.filePath(QString::number(++m_files));
    QFile file(name);
    if (!file.open(QIODevice::WriteOnly) || file.write(contents) != contents.size())
        qFatal("cannot write %s", qPrintable(name));
    return name;
}

void tst_cleanplan::readsTheStartTime_data()
{
    QTest::addColumn<QByteArray>("report");
    QTest::addColumn<QByteArray>("started"); // empty: none

    const auto withStart = [](const QByteArray &start) {
        return fields(QList<QByteArray>{"V", "1", "A", start} + cacheItem);
    };
    QTest::newRow("an older report, without one")
        << fields(QList<QByteArray>{"V", "1"} + cacheItem) << QByteArray();
    QTest::newRow("seconds and nanoseconds")
        << withStart("1765707000.004000000") << QByteArray("1765707000.004000000");
    QTest::newRow("the epoch itself") << withStart("0.000000000") << QByteArray("0.000000000");
    // Any other form is as good as none; the report still reads.
    for (const char *malformed :
         {"1765707000", "1765707000.4", "1765707000.0040000000", "1765707000,004000000",
          ".004000000", "-1.004000000", "+1.004000000", "1765707000.00400000x", " 1.000000000",
          "1.000000000\n", "1.000000000.000000000", ""})
        QTest::addRow("malformed \"%s\"", malformed) << withStart(malformed) << QByteArray();
}

// The start time is read wherever the report has it, and the items around it are read as ever.
void tst_cleanplan::readsTheStartTime()
{
    QFETCH(QByteArray, report);
    QFETCH(QByteArray, started);
    const std::expected<CleanPlan, QString> plan = CleanPlan::read(fileWith(report));
    QVERIFY2(plan, qPrintable(plan.error()));
    QCOMPARE(linesOf(*plan), (QStringList{"started " + QString::fromLatin1(started),
                                          "user-cache | /h/.cache/app"}));
}

void tst_cleanplan::writesTheStartTimeAfterTheVersion()
{
    CleanPlan plan;
    const qsizetype cache = plan.category("user-cache", "User caches");
    const qsizetype trash = plan.category(CleanPlan::trashId, "Trash");
    QVERIFY(plan.addItem(plan.target(cache, "/h/.cache"), 'd', 8192, 2, "app"));
    QVERIFY(plan.addItem(plan.target(trash, "/h/Trash/files"), 'f', 10, 1, "old"));
    QVERIFY(!plan.setPreviewStarted("soon"));
    QVERIFY(plan.previewStarted().isEmpty());
    QVERIFY(plan.setPreviewStarted("1765707000.004000000"));

    const QString file = m_dir.filePath("with-start");
    QVERIFY(plan.write(file));
    QVERIFY(contentsOf(file).startsWith(fields({"V", "1", "A", "1765707000.004000000", "C"})));
    const std::expected<CleanPlan, QString> read = CleanPlan::read(file);
    QVERIFY2(read, qPrintable(read.error()));
    QCOMPARE(*read, plan);

    // Narrowed to what the person chose, it is still the same preview.
    const CleanPlan chosen =
        plan.narrowed([](const CleanPlan::Category &c) { return c.id != CleanPlan::trashId; });
    QCOMPARE(linesOf(chosen),
             (QStringList{"started 1765707000.004000000", "user-cache | /h/.cache/app"}));

    // Without one, there is no record for it.
    plan.setPreviewStarted({});
    QVERIFY(plan.write(file));
    QVERIFY(contentsOf(file).startsWith(fields({"V", "1", "C"})));
    QVERIFY(!contentsOf(file).contains(fields({"A"})));
}

void tst_cleanplan::refusesToWriteWhatTheCleanerWouldMisread_data()
{
    QTest::addColumn<QString>("category");
    QTest::addColumn<QString>("categoryName");
    QTest::addColumn<QByteArray>("folder");
    QTest::addColumn<QByteArray>("name");

    const QString cache = "user-cache";
    // A NUL would end the field early and make the rest of it records of its own.
    QTest::newRow("NUL in a name")
        << cache << "Caches" << QByteArray("/h/.cache")
        << fields({"a", "T", "trash", "/h/Trash/files", "I", "f", "1", "1"}) + "x";
    QTest::newRow("NUL in a folder")
        << cache << "Caches" << QByteArray("/h/.cache\0/h", 12) << QByteArray("a");
    QTest::newRow("NUL in a category id") << QString::fromLatin1("user-cache\0trash", 16)
                                          << "Caches" << QByteArray("/h/.cache") << QByteArray("a");
    QTest::newRow("NUL in a category name") << cache << QString::fromLatin1("Caches\0T", 8)
                                            << QByteArray("/h/.cache") << QByteArray("a");
    // The cleaner works inside the folder, by the name: neither may lead anywhere else.
    QTest::newRow("relative folder")
        << cache << "Caches" << QByteArray("h/.cache") << QByteArray("a");
    QTest::newRow("folder going up")
        << cache << "Caches" << QByteArray("/h/.cache/..") << QByteArray("a");
    QTest::newRow("name going up")
        << cache << "Caches" << QByteArray("/h/.cache") << QByteArray("../Documents");
    QTest::newRow("name that is the folder")
        << cache << "Caches" << QByteArray("/h/.cache") << QByteArray(".");
    QTest::newRow("absolute name")
        << cache << "Caches" << QByteArray("/h/.cache") << QByteArray("/h/Documents");
    QTest::newRow("empty name") << cache << "Caches" << QByteArray("/h/.cache") << QByteArray();
}

// Such a plan is not written at all: nothing is left where it would have gone.
void tst_cleanplan::refusesToWriteWhatTheCleanerWouldMisread()
{
    QFETCH(QString, category);
    QFETCH(QString, categoryName);
    QFETCH(QByteArray, folder);
    QFETCH(QByteArray, name);
    CleanPlan plan;
    const qsizetype fine = plan.category("thumbnails", "Thumbnails");
    QVERIFY(plan.addItem(plan.target(fine, "/h/.cache/thumbnails"), 'f', 1, 1, "large"));
    QVERIFY(
        plan.addItem(plan.target(plan.category(category, categoryName), folder), 'f', 1, 1, name));
    const QString file = m_dir.filePath(QTest::currentDataTag());
    QVERIFY(!plan.write(file));
    QVERIFY(!QFile::exists(file));
}

// An item's name has 16 bits of length: the longest fits and comes back whole, a longer one is
// refused, never cut short.
void tst_cleanplan::namesUpToTheLimitAndNoFurther()
{
    const QByteArray longest = QByteArray(CleanPlan::maxNameLength - 2, 'n') + "/x";
    CleanPlan plan;
    const qsizetype logs = plan.target(plan.category("old-logs"), "/h/.local/state");
    QVERIFY(!plan.addItem(logs, 'f', 1, 1, longest + "y"));
    QVERIFY(plan.addItem(logs, 'f', 1, 1, longest));
    QCOMPARE(plan.items().size(), 1);
    QCOMPARE(plan.categories().at(0).itemCount, 1);
    QVERIFY(plan.write(m_dir.filePath("longest")));
    const std::expected<CleanPlan, QString> read = CleanPlan::read(m_dir.filePath("longest"));
    QVERIFY2(read, qPrintable(read.error()));
    QCOMPARE(read->name(read->items().at(0)), longest);

    const QString report = fileWith(fields(QList<QByteArray>{"V", "1"} + cacheItem +
                                           QList<QByteArray>{"I", "f", "1", "1", longest + "y"}));
    const std::expected<CleanPlan, QString> tooLong = CleanPlan::read(report);
    QVERIFY(!tooLong);
    QCOMPARE(tooLong.error(), report + " is not a cleaner plan: it names an item longer than "
                                       "65535 bytes");
}

void tst_cleanplan::keepListIsAbsolutePathsEachEndedByANul_data()
{
    QTest::addColumn<QList<QByteArray>>("kept");
    QTest::addColumn<QByteArray>("given"); // what the cleaner finds in its --keep file

    QTest::newRow("nothing kept") << QList<QByteArray>{} << QByteArray("(none)");
    QTest::newRow("odd names") << QList<QByteArray>{"/h/.cache/app two", "/h/.cache/new\nline",
                                                    "/h/.cache/caf\xe9", "/"}
                               << fields({"/h/.cache/app two", "/h/.cache/new\nline",
                                          "/h/.cache/caf\xe9", "/"});
    // A NUL would split the path into two, the second of them relative: the cleaner would
    // refuse the whole list.
    QTest::newRow("a path holding a NUL is left out")
        << QList<QByteArray>{"/h/.cache/app", QByteArray("/h/.cache/x\0rel", 15), "/h/y"}
        << fields({"/h/.cache/app", "/h/y"});
    QTest::newRow("nothing left") << QList<QByteArray>{QByteArray("/h/x\0rel", 8)}
                                  << QByteArray("(none)");
}

// Every run, preview or clean, hands the cleaner the keep-list in the one form it accepts.
void tst_cleanplan::keepListIsAbsolutePathsEachEndedByANul()
{
    QFETCH(QList<QByteArray>, kept);
    QFETCH(QByteArray, given);
    for (const QByteArray &path : kept)
        CleanChoices::addToKeepList(path);
    QTemporaryDir dir;
    writeScript(dir.path() + "/clean.sh",
                "keep='(none)'\n"
                "while [ $# -gt 0 ]; do [ \"$1\" = --keep ] && keep=$2; shift; done\n"
                "dir=$(dirname \"$0\")\n"
                "if [ \"$keep\" = '(none)' ]; then printf '(none)' > \"$dir/given-keep\"\n"
                "else cp \"$keep\" \"$dir/given-keep\"; fi\n");
    MoleService service(profileWithResources(dir.path()));
    if (!service.initialChecksDone())
        QVERIFY(QSignalSpy(&service, &MoleService::initialChecksFinished).wait(10000));

    QVERIFY(QCoro::waitFor(service.cleanDryRun()));
    QCOMPARE(contentsOf(dir.path() + "/given-keep"), given);
    QFile::remove(dir.path() + "/given-keep");
    QVERIFY(QCoro::waitFor(service.cleanPlan(CleanPlan())));
    QCOMPARE(contentsOf(dir.path() + "/given-keep"), given);
}

QTEST_GUILESS_MAIN(tst_cleanplan)
#include "tst_cleanplan.moc"

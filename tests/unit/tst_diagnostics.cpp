// The diagnostic log: whole lines in order from any thread, nothing lost however the process ends.
#include "diagnostics.h"
#include "testsupport.h"

#include <QCoreApplication>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <unistd.h>

namespace {

constexpr int childThreads = 4;
constexpr int linesPerThread = 3000;
const char childFlag[] = "--diagnostics-child";

// Several threads log at once; each line says who wrote it and carries enough text that a torn
// write would show.
void logFromThreads()
{
    std::vector<std::thread> threads;
    for (int t = 0; t < childThreads; ++t) {
        threads.emplace_back([t] {
            for (int i = 0; i < linesPerThread; ++i) {
                const QString line = QStringLiteral("line %1 %2 ✓ %3 end")
                                         .arg(t)
                                         .arg(i)
                                         .arg(QString(40 + i % 50, QLatin1Char('x')));
                if (i % 2)
                    Diagnostics::log(line);
                else
                    Diagnostics::logUtf8(line.toUtf8());
            }
        });
    }
    for (std::thread &thread : threads)
        thread.join();
}

// The child: logs, then leaves the way its argument says.
int runChild(const QByteArray &end)
{
    Diagnostics::setSink(Diagnostics::Sink::StandardError);
    if (end == "switch") {
        // What was logged before the sink changed is on the old sink at once.
        Diagnostics::setSink(Diagnostics::Sink::StandardOutput);
        logFromThreads();
        Diagnostics::setSink(Diagnostics::Sink::StandardError);
        ::_exit(0);
    }
    logFromThreads();
    // The end of a burst: written a moment ago, nothing after it to push it out.
    Diagnostics::log(QStringLiteral("the last line"));
    if (end == "return")
        return 0;
    if (end == "exit")
        std::exit(3);
    if (end == "flush") {
        Diagnostics::flush();
        ::_exit(0);
    }
    if (end == "fatal")
        qFatal("the fatal message");
    if (end == "abort")
        std::abort();
    if (end == "terminate")
        ::raise(SIGTERM);
    return 99;
}

} // namespace

class tst_diagnostics : public QObject {
    Q_OBJECT

private slots:
    void everyLineReachesTheStream_data();
    void everyLineReachesTheStream();
    void theObserverSeesEachLineAtOnce();
};

void tst_diagnostics::everyLineReachesTheStream_data()
{
    QTest::addColumn<QByteArray>("end");
    QTest::addColumn<bool>("onStandardOutput");
    QTest::addColumn<QString>("after");

    const QString last = QStringLiteral("the last line");
    QTest::newRow("return from main") << QByteArray("return") << false << last;
    QTest::newRow("std::exit") << QByteArray("exit") << false << last;
    QTest::newRow("flush, then _exit") << QByteArray("flush") << false << last;
    QTest::newRow("sink changed, then _exit") << QByteArray("switch") << true << QString();
    QTest::newRow("qFatal: the lines come before its message")
        << QByteArray("fatal") << false << QStringLiteral("the fatal message");
    QTest::newRow("abort") << QByteArray("abort") << false << last;
    QTest::newRow("SIGTERM") << QByteArray("terminate") << false << last;
}

void tst_diagnostics::everyLineReachesTheStream()
{
    QFETCH(QByteArray, end);
    QFETCH(bool, onStandardOutput);
    QFETCH(QString, after);

    // A crashing child may leave a core file: in a folder of the test's own.
    const QTemporaryDir work;
    QProcess child;
    child.setWorkingDirectory(work.path());
    child.start(QCoreApplication::applicationFilePath(),
                {QString::fromLatin1(childFlag), QString::fromLatin1(end)});
    QVERIFY(child.waitForFinished(120000));
    const QString text = QString::fromUtf8(onStandardOutput ? child.readAllStandardOutput()
                                                            : child.readAllStandardError());

    // Every line whole, each thread's lines in the order it wrote them, none missing.
    static const QRegularExpression pattern(QStringLiteral("^line (\\d+) (\\d+) ✓ (x+) end$"));
    QList<int> next(childThreads, 0);
    qsizetype lastLine = -1;
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QRegularExpressionMatch match = pattern.match(lines.at(i));
        if (!match.hasMatch())
            continue;
        const int thread = match.captured(1).toInt();
        const int number = match.captured(2).toInt();
        QCOMPARE(number, next.at(thread));
        QCOMPARE(match.captured(3).size(), 40 + number % 50);
        ++next[thread];
        lastLine = i;
    }
    for (int thread = 0; thread < childThreads; ++thread)
        QCOMPARE(next.at(thread), linesPerThread);
    // Anything else on the stream is whole lines of its own, not pieces of ours.
    QCOMPARE(text.count(QStringLiteral(" end")), childThreads * linesPerThread);
    // What the child wrote last (or Qt's fatal message) comes after all of them.
    if (!after.isEmpty()) {
        const qsizetype at = lines.indexOf(QRegularExpression(QRegularExpression::escape(after)));
        QVERIFY2(at > lastLine, qPrintable(text.right(300)));
    }
}

void tst_diagnostics::theObserverSeesEachLineAtOnce()
{
    const TestSupport::SandboxHome home;
    Diagnostics::setSink(Diagnostics::Sink::Silent);
    QVERIFY(!Diagnostics::enabled());
    QStringList seen;
    QMutex mutex;
    Diagnostics::setObserver([&](const QString &line) {
        QMutexLocker lock(&mutex);
        seen.append(line);
    });
    QVERIFY(Diagnostics::enabled());

    struct Case {
        QString expected;
        std::function<void()> write;
    };
    const QByteArray invalid("bad \xff byte");
    const QList<Case> cases = {
        {QStringLiteral("📁 plain text"), [] { Diagnostics::log(QStringLiteral("📁 plain text")); }},
        {QStringLiteral("  ✓ Item: é - 1 KB"),
         [] { Diagnostics::logUtf8(QStringLiteral("  ✓ Item: é - 1 KB").toUtf8()); }},
        {QString::fromUtf8(invalid), [&] { Diagnostics::logUtf8(invalid); }},
        {QStringLiteral("from a thread"),
         [] { std::thread([] { Diagnostics::log(QStringLiteral("from a thread")); }).join(); }},
    };
    for (const Case &entry : cases) {
        entry.write();
        // No flush, no waiting: the observer has had the line by the time log() returned.
        QMutexLocker lock(&mutex);
        QCOMPARE(seen.value(seen.size() - 1), entry.expected);
    }
    Diagnostics::setObserver(nullptr);
    QVERIFY(!Diagnostics::enabled());
    Diagnostics::log(QStringLiteral("unseen"));
    QCOMPARE(seen.size(), cases.size());
    Diagnostics::setSink(Diagnostics::Sink::StandardError);
}

int main(int argc, char *argv[])
{
    if (argc == 3 && std::strcmp(argv[1], childFlag) == 0)
        return runChild(argv[2]);
    QCoreApplication app(argc, argv);
    tst_diagnostics test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_diagnostics.moc"

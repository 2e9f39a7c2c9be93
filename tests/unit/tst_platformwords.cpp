// The Mac-naming texts: Apple's words only on macOS, and the lookup that QML uses.
#include "platformprofile.h"
#include "platformwords.h"
#include "testsupport.h"

#include <QRegularExpression>
#include <QSet>
#include <QTest>

namespace {

// The macOS texts as the Mac version of the application shows them.
struct Expected {
    // The lookup key; each key listed here must also appear exactly once in
    // PlatformWords::entries(), as everyKeyOnce checks.
    const char *key;
    // Compared for exact equality, so any change in wording or punctuation fails macTexts for that
    // key.
    const char *macText;
};

// One row per key. macTexts_data turns each row into a test row named after its key, and
// everyKeyOnce compares this key set with the library's.
constexpr Expected expectedMacTexts[] = {
    {"cleanYourMac", "Clean Your Mac"},
    {"cleaningYourMac", "Cleaning Your Mac"},
    {"macIsDrowning", "Your Mac is Drowning"},
    {"filesCloggingYourMac", "Right now, thousands of invisible files are clogging your Mac"},
    {"everyMinuteOnYourMac",
     "Every minute you use your Mac, this problem gets worse. Apps create cache files, download "
     "temporary data, and leave digital trash behind."},
    {"appsFillingYourMac", "These apps and more are secretly filling your Mac with junk:"},
    {"browserCache", "Safari/Chrome Cache"},
    {"developerTools", "Xcode/Dev Tools"},
    {"systemJunk", "macOS System Junk"},
    {"macsPerformance", "Your Mac's Performance"},
    {"macUsedToBeFaster", "Your Mac used to be so much faster"},
    {"controlOfYourMac", "Two powerful tools to take back control of your Mac"},
    {"invisibleInFinder",
     "Caches, logs, and temp files pile up daily. You can't see them in Finder, but they're "
     "wasting gigabytes. Apps never clean up after themselves."},
    {"analyzingYourMac", "Analyzing your Mac..."},
    {"junkSlowingYourMac", "This junk is slowing down your Mac"},
    {"usersCleanedTheirMacs", "Join 10,000+ users who cleaned their Macs"},
    {"restartAfterFailedDelete", "Failed to delete app - please try restarting your Mac"},
};

// Any of Apple's names, as a word of its own ("Mac's" counts, "machine" does not).
const QRegularExpression appleName(QStringLiteral("\\b(Macs?|macOS|Finder|Safari|Xcode)\\b"));

} // namespace

class tst_platformwords : public QObject {
    Q_OBJECT

private slots:
    void cleanup();

    void entries_data();
    void entries();
    void everyKeyOnce();
    void macTexts_data();
    void macTexts();
    void followsTheProfile_data();
    void followsTheProfile();
    void unknownKeyGivesTheKey();

private:
    // Held as a member, so it lasts through every slot of the run.
    TestSupport::SandboxHome m_home;
};

// QTest calls this after every row of every slot. An override set by followsTheProfile or
// unknownKeyGivesTheKey therefore never reaches the next row.
void tst_platformwords::cleanup()
{
    PlatformProfile::setOverride(std::nullopt);
}

// Rows come from the library's own table, so a new entry is checked here without editing this
// file. Each row is named after its key.
void tst_platformwords::entries_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("macText");
    QTest::addColumn<QString>("linuxText");
    for (const PlatformWords::Entry &entry : PlatformWords::entries())
        QTest::newRow(entry.key.toUtf8().constData())
            << entry.key.toString() << QString::fromUtf8(entry.macText)
            << QString::fromUtf8(entry.linuxText);
}

void tst_platformwords::entries()
{
    QFETCH(QString, key);
    QFETCH(QString, macText);
    QFETCH(QString, linuxText);
    // The match is case-sensitive. "Your Mac's Performance" passes because a word boundary falls
    // between "Mac" and the apostrophe.
    QVERIFY2(appleName.match(macText).hasMatch(), qPrintable(macText));
    // Lower case too: "your mac" or "finder" would still be Apple's word.
    const QRegularExpression anyCase(appleName.pattern(),
                                     QRegularExpression::CaseInsensitiveOption);
    QVERIFY2(!anyCase.match(linuxText).hasMatch(), qPrintable(linuxText));
    // Whitespace alone would pass the Apple-name check, so the Linux text must still have
    // something left after trimming.
    QVERIFY(!linuxText.trimmed().isEmpty());
    QVERIFY(linuxText != macText);
    // Both flavours are read back through text(), so the lookup must return the very texts the
    // entry holds.
    QCOMPARE(PlatformWords::text(key, PlatformWords::Flavour::MacOS), macText);
    QCOMPARE(PlatformWords::text(key, PlatformWords::Flavour::Linux), linuxText);
}

void tst_platformwords::everyKeyOnce()
{
    // A second row under a key would never be reached; a row the expected table lacks would go
    // unchecked.
    QSet<QString> keys;
    for (const PlatformWords::Entry &entry : PlatformWords::entries()) {
        // Fails on the second appearance of a key and names the duplicated key.
        QVERIFY2(!keys.contains(entry.key.toString()), qPrintable(entry.key.toString()));
        keys.insert(entry.key.toString());
    }
    QSet<QString> expected;
    for (const Expected &row : expectedMacTexts)
        expected.insert(QString::fromUtf8(row.key));
    // Set equality fails for a library key missing from expectedMacTexts and for an expected key
    // the library lacks.
    QCOMPARE(keys, expected);
}

void tst_platformwords::macTexts_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("macText");
    // Unlike entries_data, these rows come from this file's table, so the texts are pinned apart
    // from the library's own data.
    for (const Expected &row : expectedMacTexts)
        QTest::newRow(row.key) << QString::fromUtf8(row.key) << QString::fromUtf8(row.macText);
}

void tst_platformwords::macTexts()
{
    QFETCH(QString, key);
    QFETCH(QString, macText);
    QCOMPARE(PlatformWords::text(key, PlatformWords::Flavour::MacOS), macText);
    // The profile overload must give the same text as the explicit MacOS flavour, so forMacOS()
    // has to lead to the Apple wording.
    QCOMPARE(PlatformWords::text(key, PlatformProfile::forMacOS()), macText);
}

void tst_platformwords::followsTheProfile_data()
{
    QTest::addColumn<QString>("profile"); // the override, or "none"
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("expected");

    // followsTheProfile reads the profile string: its start picks forMacOS() or forLinux(), and
    // its end may force appleWords.
    QTest::newRow("macOS") << "macOS"
                           << "cleanYourMac"
                           << "Clean Your Mac";
    QTest::newRow("Linux") << "Linux"
                           << "invisibleInFinder"
                           << "Caches, logs, and temp files pile up daily. You can't see them in "
                              "your file manager, but they're wasting gigabytes. Apps never clean "
                              "up after themselves.";
    // The field decides, not the rest of the profile.
    QTest::newRow("Linux profile, Apple words") << "Linux, Apple words"
                                                << "analyzingYourMac"
                                                << "Analyzing your Mac...";
    // The opposite case: a macOS profile with appleWords cleared gets the Linux text.
    QTest::newRow("macOS profile, plain words")
        << "macOS, plain words"
        << "restartAfterFailedDelete"
        << "Failed to delete app - please try restarting your computer";
#ifdef Q_OS_MACOS
    // With no override, the profile follows the platform the test is built for, so the expected
    // text depends on Q_OS_MACOS.
    QTest::newRow("no override") << "none"
                                 << "systemJunk"
                                 << "macOS System Junk";
#else
    QTest::newRow("no override") << "none"
                                 << "systemJunk"
                                 << "System Junk";
#endif
}

void tst_platformwords::followsTheProfile()
{
    QFETCH(QString, profile);
    QFETCH(QString, key);
    QFETCH(QString, expected);
    // "none" keeps the state cleanup restored, so the Words object below sees the running
    // platform's own profile.
    if (profile != "none") {
        PlatformProfile p =
            profile.startsWith("macOS") ? PlatformProfile::forMacOS() : PlatformProfile::forLinux();
        // Example: "Linux, Apple words" does not start with "macOS", so it takes forLinux(). Its
        // ending then sets appleWords to true, and analyzingYourMac gives the Mac text.
        if (profile.endsWith("Apple words"))
            p.appleWords = true;
        if (profile.endsWith("plain words"))
            p.appleWords = false;
        PlatformProfile::setOverride(p);
    }
    // Built after setOverride, so its first lookup already sees this row's profile.
    const Words words;
    QCOMPARE(words.text(key), expected);

    // A later override wins over an earlier one on the same object.
    PlatformProfile::setOverride(PlatformProfile::forMacOS());
    QCOMPARE(words.text(key), PlatformWords::text(key, PlatformWords::Flavour::MacOS));
    PlatformProfile::setOverride(PlatformProfile::forLinux());
    QCOMPARE(words.text(key), PlatformWords::text(key, PlatformWords::Flavour::Linux));
}

// An unknown key comes back unchanged and must log a warning naming it. Each ignoreMessage covers
// one message, so one is set before every lookup, and a warning that never arrives also fails the
// test.
void tst_platformwords::unknownKeyGivesTheKey()
{
    const QString key = QStringLiteral("noSuchWords");
    const QRegularExpression warning(QStringLiteral("noSuchWords"));
    QTest::ignoreMessage(QtWarningMsg, warning);
    QCOMPARE(PlatformWords::text(key, PlatformWords::Flavour::MacOS), key);
    QTest::ignoreMessage(QtWarningMsg, warning);
    QCOMPARE(PlatformWords::text(key, PlatformWords::Flavour::Linux), key);

    // Lookups are exact: a key in another letter case is a different key.
    PlatformProfile::setOverride(PlatformProfile::forLinux());
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("CleanYourMac")));
    QCOMPARE(Words().text(QStringLiteral("CleanYourMac")), QStringLiteral("CleanYourMac"));
    // The correctly cased key resolves under the Linux override and gives the plain wording.
    QCOMPARE(Words().text(QStringLiteral("cleanYourMac")), QStringLiteral("Clean Your Computer"));
}

// Creates a QCoreApplication rather than a GUI application before running the slots.
QTEST_GUILESS_MAIN(tst_platformwords)
#include "tst_platformwords.moc"

// The symbol table: names the screens use, their glyphs, and the fallback for unknown names.
#include "symboltable.h"
#include "testsupport.h"

#include <QFontDatabase>
#include <QGlyphRun>
#include <QTextLayout>
#include <QtTest>

using namespace Qt::StringLiterals;

// Qt Test runs initTestCase once, then each private slot in declaration order; a slot with a _data
// twin runs once per row that the twin adds.
class TestSymbolTable : public QObject {
    Q_OBJECT

private slots:
    // Icon glyphs can only be checked once the bundled font is registered: glyphCount shapes text
    // in SymbolTable::fontFamily() and returns -1 for any run that falls back to another family.
    void initTestCase()
    {
        Diagnostics::setSink(Diagnostics::Sink::Silent);
        // addApplicationFont returns a font id, or -1 if the resource cannot be loaded; failing
        // here stops the case before any glyph is measured in the wrong font.
        QVERIFY(QFontDatabase::addApplicationFont(
                    u":/quenvale/fonts/MaterialIcons-Regular.ttf"_s) >= 0);
    }

    // Each row pairs a name with the exact ligature text it must map to, and the row is tagged
    // with the name itself, so a failure report shows which symbol broke.
    void knownNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("ligature");
        // Tab icons, result categories and screen symbols: the outlined twin where the home
        // platform's name has no ".fill".
        const std::pair<const char *, const char *> rows[] = {
            {"sparkles", "auto_awesome"},
            {"trash", "delete_outline"},
            {"star", "star_border"},
            {"star.fill", "star"},
            {"tray.fill", "inbox"},
            {"arrow.down.circle.fill", "arrow_circle_down"},
            {"checkmark.circle.fill", "check_circle"},
            {"lock.shield", "security"},
            {"envelope.fill", "mail"},
        };
        // The names and ligatures are plain ASCII, so fromLatin1 converts them without loss.
        for (const auto &[name, ligature] : rows)
            QTest::newRow(name) << QString::fromLatin1(name) << QString::fromLatin1(ligature);
    }
    void knownNames()
    {
        QFETCH(QString, name);
        QFETCH(QString, ligature);
        // The captured log sees every line written while it lives, so an empty log proves that a
        // known name is looked up without any warning.
        TestSupport::CapturedLog log;
        QCOMPARE(SymbolTable::ligatureFor(name), ligature);
        QVERIFY(log.lines().isEmpty());
    }

    // Every symbol a screen asks for must have its own entry; the neutral glyph is for slips.
    void everyNameTheScreensUseIsMapped()
    {
        // The list is kept by hand: a name a screen starts to use must be added here, or a slip
        // would only show up as the neutral glyph.
        const QStringList used = {"app.badge",
                                  "arrow.clockwise",
                                  "arrow.down.circle.fill",
                                  "arrow.right",
                                  "arrow.right.square",
                                  "checkmark",
                                  "checkmark.circle.fill",
                                  "chevron.down",
                                  "chevron.left",
                                  "chevron.left.forwardslash.chevron.right",
                                  "chevron.right",
                                  "chevron.up",
                                  "clock.fill",
                                  "doc.text.fill",
                                  "envelope.badge.fill",
                                  "envelope.circle.fill",
                                  "envelope.fill",
                                  "exclamationmark.circle.fill",
                                  "exclamationmark.triangle.fill",
                                  "eye.circle.fill",
                                  "eye.fill",
                                  "eye.slash.fill",
                                  "folder.fill",
                                  "gauge.with.dots.needle.67percent",
                                  "gearshape.fill",
                                  "hammer.fill",
                                  "hourglass.fill",
                                  "info.circle.fill",
                                  "iphone",
                                  "lightbulb.fill",
                                  "lock.shield",
                                  "lock.shield.fill",
                                  "magnifyingglass",
                                  "music.note",
                                  "paperplane.fill",
                                  "person.circle.fill",
                                  "photo.fill",
                                  "questionmark.circle.fill",
                                  "safari.fill",
                                  "sparkles",
                                  "star",
                                  "star.fill",
                                  "tortoise.fill",
                                  "trash",
                                  "trash.circle",
                                  "trash.fill",
                                  "tray.fill",
                                  "xmark.circle.fill"};
        // QVERIFY2 stops at the first unmapped name and reports it by name.
        for (const QString &name : used)
            QVERIFY2(SymbolTable::contains(name), qPrintable(name));
    }

    // A misspelt ligature would draw its letters instead of an icon: the bundled font must shape
    // each one, and the neutral glyph, into a single glyph of its own.
    void everyLigatureIsOneGlyphOfTheIconFont()
    {
        // The list holds every ligature the table can hand out, the neutral one included, so a
        // typo in any entry is caught.
        QStringList ligatures;
        for (const QString &name : SymbolTable::names())
            ligatures.append(SymbolTable::ligatureFor(name));
        ligatures.append(SymbolTable::neutralLigature());
        // A word the font has no ligature for: proves the check can fail.
        QCOMPARE(glyphCount(u"not_an_icon_name"_s), 16);
        for (const QString &ligature : ligatures)
            QVERIFY2(glyphCount(ligature) == 1, qPrintable(ligature));
    }

    void unknownNameGivesTheNeutralGlyphAndLogsOnce()
    {
        TestSupport::CapturedLog log;
        // The same unknown name twice: both calls give the neutral glyph, but the expected log
        // below has only one line for it, so each name is warned about once.
        QCOMPARE(SymbolTable::ligatureFor(u"bolt.horizontal"_s), SymbolTable::neutralLigature());
        QCOMPARE(SymbolTable::ligatureFor(u"bolt.horizontal"_s), SymbolTable::neutralLigature());
        // Lookup is case-sensitive: "Sparkles" differs from the known "sparkles" only in its
        // capital, yet it falls back and gets its own warning line.
        QCOMPARE(SymbolTable::ligatureFor(u"Sparkles"_s), SymbolTable::neutralLigature());
        QCOMPARE(log.lines(), QStringList({u"⚠️ Unknown symbol: bolt.horizontal"_s,
                                           u"⚠️ Unknown symbol: Sparkles"_s}));
    }

    // A Symbol whose name is not bound yet draws nothing and is not a mistake worth a line.
    void emptyNameDrawsNothingQuietly()
    {
        TestSupport::CapturedLog log;
        // A null name maps to an empty string, not to the neutral ligature, so nothing is drawn
        // and nothing is logged.
        QCOMPARE(SymbolTable::ligatureFor(QString()), QString());
        QVERIFY(log.lines().isEmpty());
    }

private:
    // Returns the number of glyphs the icon font produces for the text, or -1 as soon as one run
    // uses another family; -1 never equals the expected 1 or 16, so a fallback font fails the
    // check.
    static int glyphCount(const QString &text)
    {
        QFont font(SymbolTable::fontFamily());
        font.setPixelSize(24);
        QTextLayout layout(text, font);
        // The layout must be started, given a line and ended before glyphRuns() returns anything;
        // the one line created takes the text.
        layout.beginLayout();
        layout.createLine();
        layout.endLayout();
        int count = 0;
        for (const QGlyphRun &run : layout.glyphRuns()) {
            if (run.rawFont().familyName() != SymbolTable::fontFamily())
                return -1;
            // Each run adds its glyph count: a recognised ligature collapses its letters into one
            // glyph index, while unknown text keeps one per character.
            count += int(run.glyphIndexes().size());
        }
        return count;
    }
};

// QTEST_MAIN builds the Qt application object that the font database and text layout need, then
// runs the slots above.
QTEST_MAIN(TestSymbolTable)
#include "tst_symboltable.moc"

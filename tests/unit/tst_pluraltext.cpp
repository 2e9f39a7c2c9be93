// Counted texts: English exactly as before without a translation, the translation's plural form
// and the locale's digits with one.
#include "pluraltext.h"

#include <QCoreApplication>
#include <QHash>
#include <QLocale>
#include <QTest>
#include <QTranslator>

namespace {

// A translator from a table, standing in for a language's compiled file: a numerus message has
// a singular and a plural form, as German has.
class TableTranslator : public QTranslator {
public:
    // Keyed by context, '|' and source text. Each list holds the forms in order, singular first.
    QHash<QString, QStringList> forms;

    // Empty exactly when no forms have been inserted.
    bool isEmpty() const override { return forms.isEmpty(); }

    QString translate(const char *context, const char *sourceText, const char *,
                      int n) const override
    {
        const QStringList found =
            forms.value(QLatin1String(context) + u'|' + QString::fromUtf8(sourceText));
        // An empty result means no translation was found for this context and text.
        if (found.isEmpty())
            return {};
        // A count of 1 takes the first form and any other count takes the last. For 3 with two
        // forms, that is index 1.
        return found.value(n == 1 ? 0 : found.size() - 1);
    }
};

// Must match the context given to QT_TRANSLATE_N_NOOP and the prefix of TableTranslator's keys.
const char context[] = "Tests";
// The macro only marks the text for extraction. The string itself is then the lookup source text.
const char folders[] = QT_TRANSLATE_N_NOOP("Tests", "%n folder(s) could not be read");

} // namespace

class tst_pluraltext : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void englishWithoutATranslation_data();
    void englishWithoutATranslation();
    void translationsFormAndDigits_data();
    void translationsFormAndDigits();
};

// US English gives every row English fallback text and comma grouping, whatever locale an earlier
// test left behind.
void tst_pluraltext::init()
{
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
}

// Restores the same default, so the German locale set in translationsFormAndDigits stops with its
// row.
void tst_pluraltext::cleanup()
{
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
}

void tst_pluraltext::englishWithoutATranslation_data()
{
    QTest::addColumn<qint64>("count");
    QTest::addColumn<bool>("grouped");
    QTest::addColumn<QString>("text");

    QTest::newRow("one") << qint64(1) << false << "1 folder could not be read";
    QTest::newRow("none is many") << qint64(0) << false << "0 folders could not be read";
    QTest::newRow("two") << qint64(2) << false << "2 folders could not be read";
    QTest::newRow("plain digits") << qint64(12345) << false << "12345 folders could not be read";
    QTest::newRow("grouped digits") << qint64(12345) << true << "12,345 folders could not be read";
    // Past what a plural rule takes: still the whole count, and still many.
    QTest::newRow("beyond int") << qint64(5000000000) << true
                                << "5,000,000,000 folders could not be read";
}

void tst_pluraltext::englishWithoutATranslation()
{
    QFETCH(qint64, count);
    QFETCH(bool, grouped);
    // QTEST compares the result with the row's "text" column. The English pair is passed with %1
    // for the count.
    QTEST(PluralText::counted(context, folders, count, "%1 folder could not be read",
                              "%1 folders could not be read",
                              grouped ? PluralText::Digits::Grouped : PluralText::Digits::Plain),
          "text");
}

void tst_pluraltext::translationsFormAndDigits_data()
{
    QTest::addColumn<qint64>("count");
    QTest::addColumn<bool>("grouped");
    QTest::addColumn<QString>("text");

    // The translator keys on count == 1, so only 1 takes the singular form.
    QTest::newRow("singular") << qint64(1) << true << "1 Ordner konnte nicht gelesen werden";
    QTest::newRow("plural") << qint64(3) << true << "3 Ordner konnten nicht gelesen werden";
    QTest::newRow("German groups")
        << qint64(1234) << true << "1.234 Ordner konnten nicht gelesen werden";
    QTest::newRow("plain stays plain")
        << qint64(1234) << false << "1234 Ordner konnten nicht gelesen werden";
}

void tst_pluraltext::translationsFormAndDigits()
{
    QFETCH(qint64, count);
    QFETCH(bool, grouped);
    // The German default locale makes grouped digits use a dot: 1234 becomes "1.234".
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    TableTranslator german;
    german.forms.insert(QStringLiteral("Tests|%n folder(s) could not be read"),
                        {QStringLiteral("%n Ordner konnte nicht gelesen werden"),
                         QStringLiteral("%n Ordner konnten nicht gelesen werden")});
    QCoreApplication::installTranslator(&german);
    const QString text = PluralText::counted(
        context, folders, count, "%1 folder could not be read", "%1 folders could not be read",
        grouped ? PluralText::Digits::Grouped : PluralText::Digits::Plain);
    // Removed before QTEST, which returns from the function when a comparison fails, so no row
    // ends with the translator still installed.
    QCoreApplication::removeTranslator(&german);
    QTEST(text, "text");
}

QTEST_GUILESS_MAIN(tst_pluraltext)
#include "tst_pluraltext.moc"

// The pseudo language: accented look-alikes, kept placeholders and markup, added length.
#include "pseudotranslator.h"

#include <QRegularExpression>

namespace {

const QString lower = QStringLiteral("åƀćđéƒĝĥîĵķļḿñôþǫŕšţûṽŵẋýž");
const QString upper = QStringLiteral("ÅƁĆĐÉƑĜĤÎĴĶĻḾÑÔÞǪŔŠŢÛṼŴẊÝŽ");

QChar accented(QChar c)
{
    if (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
        return lower.at(c.unicode() - 'a');
    if (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
        return upper.at(c.unicode() - 'A');
    return c;
}

} // namespace

QString PseudoTranslator::pseudo(const QString &source)
{
    // What must reach the program as written: %1 … %99, %n, %L1, %Ln, %%, <tags> and &entities;
    static const QRegularExpression kept(QStringLiteral(R"(%L?(?:\d{1,2}|n)|%%|<[^>]*>|&[#\w]+;)"));
    QString result(open);
    qsizetype from = 0;
    qsizetype letters = 0;
    auto copyAccented = [&](qsizetype end) {
        for (qsizetype i = from; i < end; ++i) {
            const QChar c = source.at(i);
            letters += c.isLetter();
            result += accented(c);
        }
    };
    for (auto match = kept.globalMatch(source); match.hasNext();) {
        const auto found = match.next();
        copyAccented(found.capturedStart());
        result += found.captured();
        from = found.capturedEnd();
    }
    copyAccented(source.size());
    // About a third longer, as German and Finnish texts run.
    result += QLatin1Char(' ') + QString(qMax<qsizetype>(1, letters / 3), QLatin1Char('~')) + close;
    return result;
}

QString PseudoTranslator::translate(const char *, const char *sourceText, const char *, int) const
{
    if (!sourceText || !*sourceText)
        return {};
    return pseudo(QString::fromUtf8(sourceText));
}

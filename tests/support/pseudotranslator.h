// A made-up language for finding texts that miss the translation and layouts that cannot take
// a longer one: every text comes back in marks, with accented letters and a third longer.
#pragma once

#include <QString>
#include <QTranslator>

class PseudoTranslator : public QTranslator {
public:
    using QTranslator::QTranslator;

    // "Scan Now" -> "⟦Šćåñ Ñôŵ ~~~⟧"; placeholders (%1, %n, %L2), tags and entities untouched.
    static QString pseudo(const QString &source);
    static constexpr QChar open = QChar(0x27E6);
    static constexpr QChar close = QChar(0x27E7);

    QString translate(const char *context, const char *sourceText, const char *disambiguation,
                      int n) const override;
    bool isEmpty() const override { return false; }
};

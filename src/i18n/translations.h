// Puts the person's language on every text: our translation and Qt's own, chosen from the system.
#pragma once

#include <QLocale>
#include <QString>

class QTranslator;

class Translations {
public:
    // Loads the translations for the system's languages (LANGUAGE, then LC_ALL, LC_MESSAGES and
    // LANG on Linux; the preferred languages on macOS) into the running application. English
    // plural forms are always there, under any language. Runs on its own as every one of our
    // programs starts; calling it again does nothing.
    static void install();

    // The language whose translation the window speaks ("de"), or "en" when none matched.
    static QString language();

    // Our translation for a locale, loaded into a translator the caller owns: what install() uses,
    // open for tests that compare two languages side by side.
    static bool load(QTranslator &translator, const QLocale &locale);
};

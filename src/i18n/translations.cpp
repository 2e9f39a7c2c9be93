// Loads the compiled translations (resources under :/i18n) when a program starts.
#include "translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLoggingCategory>
#include <QTranslator>

namespace {

Q_LOGGING_CATEGORY(lcTranslations, "quenvale.translations", QtInfoMsg)

QString &chosenLanguage()
{
    static QString language = QStringLiteral("en");
    return language;
}

// Ours are compiled in; Qt's own (the file dialog's buttons and the like) come with Qt.
bool loadQtsOwn(QTranslator &translator, const QLocale &locale)
{
    return translator.load(locale, QStringLiteral("qtbase"), QStringLiteral("_"),
                           QLibraryInfo::path(QLibraryInfo::TranslationsPath));
}

} // namespace

bool Translations::load(QTranslator &translator, const QLocale &locale)
{
    return translator.load(locale, QStringLiteral("quenvale"), QStringLiteral("_"),
                           QStringLiteral(":/i18n"));
}

void Translations::install()
{
    auto *app = QCoreApplication::instance();
    static bool installed = false;
    if (!app || installed)
        return;
    installed = true;

    // English is the source language; its file only carries the plural forms ("1 file",
    // "2 files"). It goes in first so any other language takes precedence over it.
    auto *english = new QTranslator(app);
    if (english->load(QStringLiteral(":/i18n/quenvale_en.qm")))
        QCoreApplication::installTranslator(english);
    else
        delete english;

    const QLocale system = QLocale::system();
    auto *own = new QTranslator(app);
    if (load(*own, system) && own->language() != QLatin1String("en")) {
        QCoreApplication::installTranslator(own);
        chosenLanguage() = own->language();
        auto *qts = new QTranslator(app);
        if (loadQtsOwn(*qts, system))
            QCoreApplication::installTranslator(qts);
        else
            delete qts;
    } else {
        delete own;
    }
    qCDebug(lcTranslations) << "languages" << system.uiLanguages() << "->" << chosenLanguage();
}

QString Translations::language()
{
    return chosenLanguage();
}

namespace {

// Every program of ours speaks the person's language from its first line of output.
void installAtStart()
{
    Translations::install();
}
Q_COREAPP_STARTUP_FUNCTION(installAtStart)

} // namespace

// The table of Mac-naming texts and their Linux counterparts, and the lookup by key.
#include "platformwords.h"

#include "platformprofile.h"

#include <QCoreApplication>
#include <QDebug>
#include <array>

namespace {

using Entry = PlatformWords::Entry;

// One row per text: key, the macOS text, the Linux text. The Linux text says the same thing of
// the computer, the system, the file manager, the browsers and the developer tools, at about the
// same length, so layouts made for one fit the other.
constexpr std::array table{
    // The Clean tab.
    Entry{u"cleanYourMac", QT_TRANSLATE_NOOP("PlatformWords", "Clean Your Mac"),
          QT_TRANSLATE_NOOP("PlatformWords", "Clean Your Computer")},
    Entry{u"cleaningYourMac", QT_TRANSLATE_NOOP("PlatformWords", "Cleaning Your Mac"),
          QT_TRANSLATE_NOOP("PlatformWords", "Cleaning Your Computer")},

    // Onboarding, page 1.
    Entry{u"macIsDrowning", QT_TRANSLATE_NOOP("PlatformWords", "Your Mac is Drowning"),
          QT_TRANSLATE_NOOP("PlatformWords", "Your Computer is Drowning")},
    Entry{u"filesCloggingYourMac",
          QT_TRANSLATE_NOOP("PlatformWords",
                            "Right now, thousands of invisible files are clogging your Mac"),
          QT_TRANSLATE_NOOP("PlatformWords",
                            "Right now, thousands of invisible files are clogging your computer")},
    Entry{
        u"everyMinuteOnYourMac",
        QT_TRANSLATE_NOOP(
            "PlatformWords",
            "Every minute you use your Mac, this problem gets worse. Apps create cache files, "
            "download temporary data, and leave digital trash behind."),
        QT_TRANSLATE_NOOP(
            "PlatformWords",
            "Every minute you use your computer, this problem gets worse. Apps create cache files, "
            "download temporary data, and leave digital trash behind.")},

    // Onboarding, page 2.
    Entry{u"appsFillingYourMac",
          QT_TRANSLATE_NOOP("PlatformWords",
                            "These apps and more are secretly filling your Mac with junk:"),
          QT_TRANSLATE_NOOP("PlatformWords",
                            "These apps and more are secretly filling your computer with junk:")},
    Entry{u"browserCache", QT_TRANSLATE_NOOP("PlatformWords", "Safari/Chrome Cache"),
          QT_TRANSLATE_NOOP("PlatformWords", "Browser Cache")},
    Entry{u"developerTools", QT_TRANSLATE_NOOP("PlatformWords", "Xcode/Dev Tools"),
          QT_TRANSLATE_NOOP("PlatformWords", "Developer Tools")},
    Entry{u"systemJunk", QT_TRANSLATE_NOOP("PlatformWords", "macOS System Junk"),
          QT_TRANSLATE_NOOP("PlatformWords", "System Junk")},

    // Onboarding, page 3.
    Entry{u"macsPerformance", QT_TRANSLATE_NOOP("PlatformWords", "Your Mac's Performance"),
          QT_TRANSLATE_NOOP("PlatformWords", "Your Computer's Performance")},
    Entry{u"macUsedToBeFaster",
          QT_TRANSLATE_NOOP("PlatformWords", "Your Mac used to be so much faster"),
          QT_TRANSLATE_NOOP("PlatformWords", "Your computer used to be so much faster")},

    // Onboarding, page 4.
    Entry{u"controlOfYourMac",
          QT_TRANSLATE_NOOP("PlatformWords", "Two powerful tools to take back control of your Mac"),
          QT_TRANSLATE_NOOP("PlatformWords",
                            "Two powerful tools to take back control of your computer")},
    Entry{
        u"invisibleInFinder",
        QT_TRANSLATE_NOOP(
            "PlatformWords",
            "Caches, logs, and temp files pile up daily. You can't see them in Finder, but "
            "they're wasting gigabytes. Apps never clean up after themselves."),
        QT_TRANSLATE_NOOP(
            "PlatformWords",
            "Caches, logs, and temp files pile up daily. You can't see them in your file manager, "
            "but they're wasting gigabytes. Apps never clean up after themselves.")},

    // Onboarding, the preview scan.
    Entry{u"analyzingYourMac", QT_TRANSLATE_NOOP("PlatformWords", "Analyzing your Mac..."),
          QT_TRANSLATE_NOOP("PlatformWords", "Analyzing your computer...")},
    Entry{u"junkSlowingYourMac",
          QT_TRANSLATE_NOOP("PlatformWords", "This junk is slowing down your Mac"),
          QT_TRANSLATE_NOOP("PlatformWords", "This junk is slowing down your computer")},
    Entry{u"usersCleanedTheirMacs",
          QT_TRANSLATE_NOOP("PlatformWords", "Join 10,000+ users who cleaned their Macs"),
          QT_TRANSLATE_NOOP("PlatformWords", "Join 10,000+ users who cleaned their computers")},

    // Uninstall: the privileged tool claimed success, yet the app is still there.
    Entry{
        u"restartAfterFailedDelete",
        QT_TRANSLATE_NOOP("PlatformWords", "Failed to delete app - please try restarting your Mac"),
        QT_TRANSLATE_NOOP("PlatformWords",
                          "Failed to delete app - please try restarting your computer")},
};

} // namespace

// The span covers the whole constexpr table in row order, so callers can walk every key with both
// of its texts.
std::span<const PlatformWords::Entry> PlatformWords::entries()
{
    return table;
}

// Only appleWords decides the flavour; no other field of the profile is looked at.
PlatformWords::Flavour PlatformWords::flavourOf(const PlatformProfile &profile)
{
    return profile.appleWords ? Flavour::MacOS : Flavour::Linux;
}

// A linear scan compares the key with each row in table order, so if a key appeared twice the
// first row would win. The text is translated under the "PlatformWords" context, the same one the
// QT_TRANSLATE_NOOP markers use, so the extracted strings are found. When no translation is
// loaded, the macOS or Linux source text itself is returned.
QString PlatformWords::text(const QString &key, Flavour flavour)
{
    for (const Entry &entry : table) {
        if (entry.key == key)
            return QCoreApplication::translate(
                "PlatformWords", flavour == Flavour::MacOS ? entry.macText : entry.linuxText);
    }
    // An unknown key is reported through Qt's message handler and then returned as the text, so
    // the interface shows the key instead of a blank. Once Diagnostics has installed its handler,
    // this warning first flushes the diagnostic lines logged before it.
    qWarning().noquote() << "PlatformWords: no text for the key" << key;
    return key;
}

QString PlatformWords::text(const QString &key, const PlatformProfile &profile)
{
    // Same lookup, with the flavour taken from a given profile rather than the current one.
    return text(key, flavourOf(profile));
}

QString Words::text(const QString &key) const
{
    // Uses currentUsesAppleWords() rather than current(), so each text shown costs only the flag
    // read, and a test override still decides the flavour.
    return PlatformWords::text(key, PlatformProfile::currentUsesAppleWords()
                                        ? PlatformWords::Flavour::MacOS
                                        : PlatformWords::Flavour::Linux);
}

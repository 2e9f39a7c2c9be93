// The table of Mac-naming texts and their Linux counterparts, and the lookup by key.
#include "platformwords.h"

#include "platformprofile.h"

#include <QDebug>
#include <array>

namespace {

using Entry = PlatformWords::Entry;

// One row per text: key, the macOS text, the Linux text. The Linux text says the same thing of
// the computer, the system, the file manager, the browsers and the developer tools, at about the
// same length, so layouts made for one fit the other.
constexpr std::array table{
    // The Clean tab.
    Entry{u"cleanYourMac", u"Clean Your Mac", u"Clean Your Computer"},
    Entry{u"cleaningYourMac", u"Cleaning Your Mac", u"Cleaning Your Computer"},

    // Onboarding, page 1.
    Entry{u"macIsDrowning", u"Your Mac is Drowning", u"Your Computer is Drowning"},
    Entry{u"filesCloggingYourMac", u"Right now, thousands of invisible files are clogging your Mac",
          u"Right now, thousands of invisible files are clogging your computer"},
    Entry{u"everyMinuteOnYourMac",
          u"Every minute you use your Mac, this problem gets worse. Apps create cache files, "
          u"download temporary data, and leave digital trash behind.",
          u"Every minute you use your computer, this problem gets worse. Apps create cache files, "
          u"download temporary data, and leave digital trash behind."},

    // Onboarding, page 2.
    Entry{u"appsFillingYourMac", u"These apps and more are secretly filling your Mac with junk:",
          u"These apps and more are secretly filling your computer with junk:"},
    Entry{u"browserCache", u"Safari/Chrome Cache", u"Browser Cache"},
    Entry{u"developerTools", u"Xcode/Dev Tools", u"Developer Tools"},
    Entry{u"systemJunk", u"macOS System Junk", u"System Junk"},

    // Onboarding, page 3.
    Entry{u"macsPerformance", u"Your Mac's Performance", u"Your Computer's Performance"},
    Entry{u"macUsedToBeFaster", u"Your Mac used to be so much faster",
          u"Your computer used to be so much faster"},

    // Onboarding, page 4.
    Entry{u"controlOfYourMac", u"Two powerful tools to take back control of your Mac",
          u"Two powerful tools to take back control of your computer"},
    Entry{u"invisibleInFinder",
          u"Caches, logs, and temp files pile up daily. You can't see them in Finder, but "
          u"they're wasting gigabytes. Apps never clean up after themselves.",
          u"Caches, logs, and temp files pile up daily. You can't see them in your file manager, "
          u"but they're wasting gigabytes. Apps never clean up after themselves."},

    // Onboarding, the preview scan.
    Entry{u"analyzingYourMac", u"Analyzing your Mac...", u"Analyzing your computer..."},
    Entry{u"junkSlowingYourMac", u"This junk is slowing down your Mac",
          u"This junk is slowing down your computer"},
    Entry{u"usersCleanedTheirMacs", u"Join 10,000+ users who cleaned their Macs",
          u"Join 10,000+ users who cleaned their computers"},

    // Uninstall: the privileged tool claimed success, yet the app is still there.
    Entry{u"restartAfterFailedDelete", u"Failed to delete app - please try restarting your Mac",
          u"Failed to delete app - please try restarting your computer"},
};

} // namespace

std::span<const PlatformWords::Entry> PlatformWords::entries()
{
    return table;
}

PlatformWords::Flavour PlatformWords::flavourOf(const PlatformProfile &profile)
{
    return profile.appleWords ? Flavour::MacOS : Flavour::Linux;
}

QString PlatformWords::text(const QString &key, Flavour flavour)
{
    for (const Entry &entry : table) {
        if (entry.key == key)
            return (flavour == Flavour::MacOS ? entry.macText : entry.linuxText).toString();
    }
    qWarning().noquote() << "PlatformWords: no text for the key" << key;
    return key;
}

QString PlatformWords::text(const QString &key, const PlatformProfile &profile)
{
    return text(key, flavourOf(profile));
}

QString Words::text(const QString &key) const
{
    return PlatformWords::text(key, PlatformProfile::currentUsesAppleWords()
                                        ? PlatformWords::Flavour::MacOS
                                        : PlatformWords::Flavour::Linux);
}

/*
 * Holds the cleaner's single rule table and two lookups that go with it. cleanRules builds one
 * static vector of CleanRule rows, Linux rows first and then macOS rows, each giving a folder
 * template, a category id, a scope and, where needed, a keep-list, the paired trash folder or a
 * browser's process names. categoryName turns a category id used in those rows into the name the
 * report shows. isOldLogName decides which file names count as old logs. The only state is the two
 * function-local tables, built once on first use and never changed.
 */
#include "cleanrules.h"

#include <cstring>

namespace cleaner {

namespace {

// One-letter aliases keep each row of the table short; being in the anonymous namespace, they stay
// private to this file.
constexpr System L = System::Linux;
constexpr System M = System::MacOS;
constexpr Scope E = Scope::Entries;

} // namespace

const std::vector<CleanRule> &cleanRules()
{
    // Built once, on the first call, and kept until the program ends, so the returned reference
    // stays valid throughout. Several rows share a category id: the two Trash rows, the two
    // old-logs rows, and the Cache and Code Cache rows of each Chromium-based browser. These are
    // reported as one category. The Trash rows name each other in pairedWith, so they must be
    // changed together. A row with an empty section is a browser cache whose section comes from
    // the browser and profile.
    static const std::vector<CleanRule> rules = {
        // system, head, category, section, scope, folder, keep, why, paired with, browser,
        // processes
        {L, "User caches", "user-cache", "User cache folder", E, "$CACHE",
         "doc,obexd,thumbnails,pip,yarn,go-build,mozilla,chromium,google-chrome",
         "doc is the Flatpak document portal's mount point, obexd holds Bluetooth transfers in "
         "flight; the rest are cleaned by their own category below",
         nullptr, nullptr, nullptr},
        {L, "Thumbnails", "thumbnails", "Thumbnails", E, "$CACHE/thumbnails", nullptr, nullptr,
         nullptr, nullptr, nullptr},
        {L, "Trash", "trash", "Trash files", Scope::TrashEntries, "$DATA/Trash/files", nullptr,
         nullptr, "$DATA/Trash/info", nullptr, nullptr},
        {L, "Trash", "trash", "Trash info", Scope::TrashInfo, "$DATA/Trash/info", nullptr, nullptr,
         "$DATA/Trash/files", nullptr, nullptr},
        {L, "Developer caches", "dev-pip", "pip cache", E, "$CACHE/pip", nullptr, nullptr, nullptr,
         nullptr, nullptr},
        {L, "Developer caches", "dev-npm", "npm cache", E, "$HOME/.npm/_cacache", nullptr, nullptr,
         nullptr, nullptr, nullptr},
        {L, "Developer caches", "dev-yarn", "Yarn cache", E, "$CACHE/yarn", nullptr, nullptr,
         nullptr, nullptr, nullptr},
        {L, "Developer caches", "dev-go", "Go build cache", E, "$CACHE/go-build", nullptr, nullptr,
         nullptr, nullptr, nullptr},
        {L, "Developer caches", "dev-cargo", "Cargo registry cache", E, "$CARGO/registry/cache",
         nullptr, nullptr, nullptr, nullptr, nullptr},
        {L, "Browser caches", "browser-firefox", "", E, "$CACHE/mozilla/firefox/*/cache2", nullptr,
         nullptr, nullptr, "Firefox", "firefox,firefox-esr,firefox-bin"},
        {L, "Browser caches", "browser-chromium", "", E, "$CACHE/chromium/*/Cache", nullptr,
         nullptr, nullptr, "Chromium", "chromium,chromium-browse,chromium-browser"},
        {L, "Browser caches", "browser-chromium", "", E, "$CACHE/chromium/*/Code Cache", nullptr,
         nullptr, nullptr, "Chromium", "chromium,chromium-browse,chromium-browser"},
        {L, "Browser caches", "browser-chrome", "", E, "$CACHE/google-chrome/*/Cache", nullptr,
         nullptr, nullptr, "Chrome", "chrome,google-chrome"},
        {L, "Browser caches", "browser-chrome", "", E, "$CACHE/google-chrome/*/Code Cache", nullptr,
         nullptr, nullptr, "Chrome", "chrome,google-chrome"},
        // Where apps are meant to keep logs, and Xorg's session logs. Not the whole data folder:
        // too many apps keep databases and journals there under log-like names.
        {L, "Logs", "old-logs", "Old logs in the state folder", Scope::OldLogs, "$STATE", nullptr,
         nullptr, nullptr, nullptr, nullptr},
        {L, "Logs", "old-logs", "Old Xorg logs", Scope::OldLogs, "$DATA/xorg", nullptr, nullptr,
         nullptr, nullptr, nullptr},

        {M, "User caches", "user-cache", "User caches", E, "$LIB/Caches",
         "com.apple.Safari,Google,Chromium,Firefox,pip,Yarn,go-build,CloudKit,com.apple.bird,"
         "com.apple.containermanagerd",
         "iCloud's own folders (CloudKit, bird, containermanagerd) are live data; the rest are "
         "cleaned by their own category below",
         nullptr, nullptr, nullptr},
        {M, "Logs", "user-logs", "User logs", E, "$LIB/Logs", nullptr, nullptr, nullptr, nullptr,
         nullptr},
        {M, "Trash", "trash", "Trash", E, "$HOME/.Trash", nullptr, nullptr, nullptr, nullptr,
         nullptr},
        {M, "Developer caches", "dev-xcode", "Xcode DerivedData", E,
         "$LIB/Developer/Xcode/DerivedData", nullptr, nullptr, nullptr, nullptr, nullptr},
        {M, "Developer caches", "dev-ios-support", "iOS DeviceSupport", E,
         "$LIB/Developer/Xcode/iOS DeviceSupport", nullptr, nullptr, nullptr, nullptr, nullptr},
        {M, "Developer caches", "dev-simulator", "CoreSimulator caches", E,
         "$LIB/Developer/CoreSimulator/Caches", nullptr, nullptr, nullptr, nullptr, nullptr},
        {M, "Developer caches", "dev-pip", "pip cache", E, "$LIB/Caches/pip", nullptr, nullptr,
         nullptr, nullptr, nullptr},
        {M, "Developer caches", "dev-yarn", "Yarn cache", E, "$LIB/Caches/Yarn", nullptr, nullptr,
         nullptr, nullptr, nullptr},
        {M, "Developer caches", "dev-go", "Go build cache", E, "$LIB/Caches/go-build", nullptr,
         nullptr, nullptr, nullptr, nullptr},
        {M, "Developer caches", "dev-npm", "npm cache", E, "$HOME/.npm/_cacache", nullptr, nullptr,
         nullptr, nullptr, nullptr},
        {M, "Developer caches", "dev-cargo", "Cargo registry cache", E, "$CARGO/registry/cache",
         nullptr, nullptr, nullptr, nullptr, nullptr},
        {M, "Browser caches", "browser-safari", "", E, "$LIB/Caches/com.apple.Safari", nullptr,
         nullptr, nullptr, "Safari", "Safari"},
        {M, "Browser caches", "browser-chrome", "", E, "$LIB/Caches/Google/Chrome/*/Cache", nullptr,
         nullptr, nullptr, "Chrome", "Google Chrome"},
        {M, "Browser caches", "browser-chrome", "", E, "$LIB/Caches/Google/Chrome/*/Code Cache",
         nullptr, nullptr, nullptr, "Chrome", "Google Chrome"},
        {M, "Browser caches", "browser-chromium", "", E, "$LIB/Caches/Chromium/*/Cache", nullptr,
         nullptr, nullptr, "Chromium", "Chromium"},
        {M, "Browser caches", "browser-chromium", "", E, "$LIB/Caches/Chromium/*/Code Cache",
         nullptr, nullptr, nullptr, "Chromium", "Chromium"},
        {M, "Browser caches", "browser-firefox", "", E, "$LIB/Caches/Firefox/Profiles/*/cache2",
         nullptr, nullptr, nullptr, "Firefox", "firefox"},
    };
    return rules;
}

std::string_view categoryName(std::string_view id)
{
    // Each of the 17 category ids used in cleanRules has one entry here. A new category needs a
    // row in both tables, or it is shown under its raw id.
    static const std::pair<std::string_view, std::string_view> names[] = {
        {"user-cache", "User caches"},
        {"thumbnails", "Thumbnails"},
        {"trash", "Trash"},
        {"dev-pip", "pip cache"},
        {"dev-npm", "npm cache"},
        {"dev-yarn", "Yarn cache"},
        {"dev-go", "Go build cache"},
        {"dev-cargo", "Cargo registry cache"},
        {"dev-xcode", "Xcode DerivedData"},
        {"dev-ios-support", "iOS DeviceSupport"},
        {"dev-simulator", "CoreSimulator caches"},
        {"browser-firefox", "Firefox cache"},
        {"browser-chromium", "Chromium cache"},
        {"browser-chrome", "Chrome cache"},
        {"browser-safari", "Safari cache"},
        {"old-logs", "Old logs"},
        {"user-logs", "User logs"},
    };
    // A linear scan is enough for 17 entries; the first matching key wins.
    for (const auto &[key, name] : names) {
        if (key == id)
            return name;
    }
    // The fallback returns the caller's own view, so it stays valid only as long as the argument's
    // data does.
    return id;
}

bool isOldLogName(std::string_view name)
{
    // The size test comes first, so substr is never called with a start past the end, which would
    // throw.
    auto endsWith = [&](std::string_view tail) {
        return name.size() >= tail.size() && name.substr(name.size() - tail.size()) == tail;
    };
    // This check runs before the suffix rules, so a journal name is rejected even though it ends
    // in ".log". For example, "000123.log" has 10 characters, ends in ".log" and starts with six
    // digits, so the result is false. "app123.log" fails the digit test and falls through to the
    // suffix rule, which returns true.
    if (name.size() == 10 && endsWith(".log")) {
        bool digits = true;
        for (size_t i = 0; i < 6; ++i)
            digits = digits && name[i] >= '0' && name[i] <= '9';
        if (digits)
            return false;
    }
    // For example, "Xorg.0.log", "sync.log.gz" and "app.log.old" all return true here.
    if (endsWith(".log") || endsWith(".log.gz") || endsWith(".log.old"))
        return true;
    // *.log.[0-9]*: ".log." followed by a digit somewhere past the start.
    for (size_t at = name.find(".log."); at != std::string_view::npos;
         at = name.find(".log.", at + 1)) {
        // The character at at+5 is the one right after ".log.". The bound test stops a name ending
        // in ".log." from indexing past its end. Searching again from at+1 tries every occurrence:
        // in "x.log.a.log.2", the first ".log." is followed by 'a', and the second is followed by
        // '2', which returns true.
        if (at + 5 < name.size() && name[at + 5] >= '0' && name[at + 5] <= '9')
            return true;
    }
    // Everything else is false, including an empty name and one like "a.log.bak".
    return false;
}

} // namespace cleaner

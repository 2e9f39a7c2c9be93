// What the cleaner cleans, in one table: every folder, the category it reports under, what counts
// as an item there, and what is left alone and why.
#pragma once

#include <string_view>
#include <vector>

namespace cleaner {

enum class System { Linux, MacOS };

enum class Scope {
    // Each entry of the folder is an item.
    Entries,
    // Old log files anywhere below the folder are the items (see isOldLogName).
    OldLogs,
    // A trash's entries, each an item together with its record in the paired info folder
    // (<name>.trashinfo): one trashed file is one item, as the file manager shows it.
    TrashEntries,
    // A trash's info folder: only the records whose entry is gone (and anything else there) are
    // items; the others go with their entry.
    TrashInfo,
};

struct CleanRule {
    System system;
    // The "▶" header the folder's lines come under.
    const char *head;
    // The report's category id; its display name comes from categoryName().
    const char *category;
    // The "📁" section; empty for a browser cache, named after the browser and profile.
    const char *section;
    Scope scope;
    // "$CACHE", "$DATA", "$STATE", "$HOME", "$CARGO" or "$LIB" (~/Library) and the rest; a "*"
    // component stands for every entry there (a browser's profiles).
    const char *folder;
    // Entries of the folder that are never items, comma-separated, and why.
    const char *keep;
    const char *keepWhy;
    // The other half of a trash: the info folder for TrashEntries, the entries' folder for
    // TrashInfo.
    const char *pairedWith;
    // Browser caches: the browser, and the process names that mean it is open (comma-separated).
    const char *browser;
    const char *processes;
};

const std::vector<CleanRule> &cleanRules();

// "User caches" for "user-cache"; the id itself for one it doesn't know.
std::string_view categoryName(std::string_view id);

// *.log, *.log.N..., *.log.gz, *.log.old, but not a six-digit LevelDB/RocksDB journal such as
// 000123.log, which is live data.
bool isOldLogName(std::string_view name);
// Logs older than this (by last modification) are old.
constexpr long long oldLogAgeSeconds = 7LL * 24 * 60 * 60;

} // namespace cleaner

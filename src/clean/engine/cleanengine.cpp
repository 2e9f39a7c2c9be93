// The cleaner's engine.
//
// How removal stays where it was shown:
// - Each target folder is opened once, checked (not a link, inside the home or the XDG folders,
//   not a mount point, not one of the person's own folders, the very folder its path names) and
//   everything below happens relative to its descriptor: swapping it, or a folder on the way, for
//   a link mid-run cannot redirect anything.
// - Every folder below is opened relative to its parent's descriptor with O_NOFOLLOW and checked
//   at the moment it is entered: the same device and mount as its target (statx's mount id and
//   mount-root flag), so a mount made at any moment of the run, bind mounts included, is never
//   entered. Entries go with unlinkat relative to the open folder; a mount point itself refuses
//   unlinkat.
// - A clean from a plan removes only what the preview saw: an entry whose status changed after
//   the preview started (a new file, a replaced one) stays, and so do the folders holding it.
//   A real run without a plan takes its own start as that moment.
// - Hard-linked files count when the last of their names in the run goes.
#include "cleanengine.h"

#include "cleanrules.h"
#include "fsentry.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <climits>
#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <spawn.h>
#include <string>
#include <string_view>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <unordered_set>
#include <vector>

extern char **environ;

namespace cleaner {

namespace {

using files::EntryInfo;
using files::NameList;
using files::Timestamp;

// ---------------------------------------------------------------- stopping

std::atomic<int> stopStatus{0};

extern "C" void onStopSignal(int signal)
{
    const int status = signal == SIGINT ? 130 : signal == SIGHUP ? 129 : 143;
    stopStatus.store(status);
}

bool stopping()
{
    return stopStatus.load(std::memory_order_relaxed) != 0;
}

// Once the process that started us is gone (killed, crashed), nobody is left to report to: stop
// as a TERM would. On Linux the app has the kernel send that TERM at once; this is for other
// systems and other parents.
void watchParent()
{
    const pid_t parent = getppid();
    if (parent <= 1)
        return;
    std::thread([parent] {
        for (;;) {
            std::this_thread::sleep_for(std::chrono::seconds(1));
            if (getppid() != parent) {
                int expected = 0;
                stopStatus.compare_exchange_strong(expected, 143);
                return;
            }
        }
    }).detach();
}

// ---------------------------------------------------------------- small helpers

std::string programName = "clean.sh";

[[noreturn]] void die(const std::string &message, int status = 1)
{
    std::string line = programName + ": " + message + "\n";
    (void)!write(2, line.data(), line.size());
    std::exit(status);
}

[[noreturn]] void usage()
{
    std::string line =
        "usage: " + programName + " [--dry-run] [--report FILE] [--plan FILE] [--keep FILE]\n";
    (void)!write(2, line.data(), line.size());
    std::exit(2);
}

bool writeAll(int fd, const char *data, size_t size)
{
    while (size > 0) {
        const ssize_t done = write(fd, data, size);
        if (done < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += done;
        size -= size_t(done);
    }
    return true;
}

std::string stripSlashes(std::string path)
{
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

// Physical path of a folder (links resolved), or empty.
std::string resolveFolder(const std::string &path)
{
    char buffer[PATH_MAX];
    if (!realpath(path.c_str(), buffer))
        return {};
    struct stat s {};
    if (stat(buffer, &s) != 0 || !S_ISDIR(s.st_mode))
        return {};
    return buffer;
}

std::string parentOf(const std::string &path)
{
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string baseName(const std::string &path)
{
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string joined(const std::string &folder, std::string_view name)
{
    std::string out = folder;
    if (out != "/")
        out += '/';
    out += name;
    return out;
}

bool startsWith(std::string_view text, std::string_view prefix)
{
    return text.size() >= prefix.size() && text.substr(0, prefix.size()) == prefix;
}

// a is b, or lies below it.
bool atOrBelow(std::string_view a, std::string_view b)
{
    if (b == "/")
        return true;
    return a == b || (startsWith(a, b) && a.size() > b.size() && a[b.size()] == '/');
}

// The physical path a target folder must have: its parent resolved, its own name as it is (it
// must not be a link), so a swap of the folder itself is noticed.
std::string targetPath(const std::string &given)
{
    std::string dir = stripSlashes(given);
    if (dir.size() >= 2 && (dir.ends_with("/.") || dir.ends_with("/..")))
        dir = resolveFolder(dir);
    if (dir.empty() || dir == "/")
        return "/";
    if (dir[0] != '/')
        return dir;
    const std::string parent = resolveFolder(parentOf(dir));
    if (parent.empty())
        return {};
    return joined(parent, baseName(dir));
}

std::string errorText(int error)
{
    return std::strerror(error);
}

enum class FileRead { Read, Unreadable, NotRegular };

// Reads a file given from outside whole, only when it is a regular file (a FIFO put in its place
// must not hang the run).
FileRead readRegularFile(const std::string &file, std::string &text)
{
    const int fd = open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return FileRead::Unreadable;
    struct stat s {};
    if (fstat(fd, &s) != 0 || !S_ISREG(s.st_mode)) {
        close(fd);
        return FileRead::NotRegular;
    }
    text.clear();
    text.reserve(size_t(s.st_size));
    std::vector<char> chunk(1 << 20);
    for (;;) {
        const ssize_t got = read(fd, chunk.data(), chunk.size());
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            close(fd);
            return FileRead::Unreadable;
        }
        if (got == 0)
            break;
        text.append(chunk.data(), size_t(got));
    }
    close(fd);
    return FileRead::Read;
}

// ---------------------------------------------------------------- output and report

class Output {
public:
    bool color = false;
    bool dry = false;
    int report = -1;

    std::string head;
    bool headShown = false;
    std::string section;
    bool sectionShown = false;
    std::string categoryId;
    std::string categoryLabel;
    bool categoryRecorded = false;
    std::string real;
    bool targetRecorded = false;

    uint64_t totalBytes = 0;
    uint64_t totalFiles = 0;
    uint64_t totalItems = 0;

    std::string homePhysical;

    void init()
    {
        color = isatty(1);
        if (color) {
            cHead = "\033[1;34m";
            cDir = "\033[2m";
            cOk = "\033[32m";
            cNote = "\033[33m";
            cBold = "\033[1m";
            cOff = "\033[0m";
        }
        m_last = std::chrono::steady_clock::now();
    }

    // Path for humans: the home shown as "~".
    std::string pretty(const std::string &path) const
    {
        if (!homePhysical.empty() && homePhysical != "/") {
            if (path == homePhysical)
                return "~";
            if (startsWith(path, homePhysical) && path.size() > homePhysical.size() &&
                path[homePhysical.size()] == '/')
                return files::printable("~" + path.substr(homePhysical.size()));
        }
        return files::printable(path);
    }

    void showHeader()
    {
        if (!headShown && !head.empty()) {
            m_out += cHead + "▶ " + head + cOff + "\n";
            headShown = true;
        }
    }
    void showSection()
    {
        showHeader();
        if (!sectionShown && !section.empty()) {
            m_out += cDir + "📁 " + section + cOff + "\n";
            sectionShown = true;
        }
    }
    void note(const std::string &text)
    {
        showSection();
        m_out += cNote + "◎" + cOff + " " + text + "\n";
        maybeFlush();
    }

    void field(std::string_view text)
    {
        m_report.append(text);
        m_report.push_back('\0');
    }
    void needCategory()
    {
        if (report < 0 || categoryRecorded || categoryId.empty())
            return;
        field("C");
        field(categoryId);
        field(categoryLabel);
        categoryRecorded = true;
    }
    void needTarget()
    {
        if (report < 0 || targetRecorded)
            return;
        needCategory();
        field("T");
        field(categoryId);
        field(real);
        targetRecorded = true;
    }
    void recordSkip(const std::string &path, const std::string &reason)
    {
        if (report < 0)
            return;
        needCategory();
        field("S");
        field(path);
        field(reason);
    }

    // name: as in the target folder; shown: as printed.
    void skipItem(std::string_view name, const std::string &shown, const std::string &reason,
                  const char *verb = "Skipped")
    {
        note(std::string(verb) + " " + shown + ": " + reason);
        recordSkip(joined(real, name), reason);
    }

    void itemDone(char type, uint64_t bytes, uint64_t files, std::string_view name,
                  const std::string &shown)
    {
        // The record goes first: a run killed in between leaves no "✓" the report doesn't back.
        if (report >= 0) {
            needTarget();
            field("I");
            m_report.push_back(type);
            m_report.push_back('\0');
            field(std::to_string(bytes));
            field(std::to_string(files));
            field(name);
        }
        showSection();
        m_out += cOk + "✓" + cOff + " " + shown + " (" + files::formatBytes(bytes) +
                 (dry ? " dry" : "") + ")\n";
        totalBytes += bytes;
        totalFiles += files;
        totalItems += 1;
        maybeFlush();
    }

    void raw(const std::string &text) { m_out += text; }
    void rawRecord(std::string_view tag, std::string_view value)
    {
        if (report < 0)
            return;
        field(tag);
        field(value);
    }

    // Lines go out a few KB at a time, or every tenth of a second, always after the records they
    // stand for.
    void maybeFlush()
    {
        if (m_out.size() + m_report.size() > 32768) {
            flush();
            return;
        }
        const auto now = std::chrono::steady_clock::now();
        if (now - m_last > std::chrono::milliseconds(100))
            flush();
    }
    void flush()
    {
        if (report >= 0 && !m_report.empty())
            writeAll(report, m_report.data(), m_report.size());
        m_report.clear();
        if (!m_out.empty())
            writeAll(1, m_out.data(), m_out.size());
        m_out.clear();
        m_last = std::chrono::steady_clock::now();
    }

    std::string cHead, cDir, cOk, cNote, cBold, cOff;

private:
    std::string m_out;
    std::string m_report;
    std::chrono::steady_clock::time_point m_last;
};

// ---------------------------------------------------------------- the person's keep list

struct KeptPath {
    std::string lexical;        // as written, normalised
    std::string physical;       // links resolved, where it exists
    std::string parentPhysical; // its folder resolved, its own name as written
};

class KeepList {
public:
    void load(const std::string &file)
    {
        std::string text;
        switch (readRegularFile(file, text)) {
        case FileRead::Read:
            break;
        case FileRead::NotRegular:
            die(file + " is not a keep list: it is not a regular file", 2);
        case FileRead::Unreadable:
            die("cannot read the keep list " + file, 2);
        }
        if (text.empty())
            return;
        if (text.back() != '\0')
            die(file + " is not a keep list: its last path does not end in a NUL (paths are "
                       "each followed by a NUL)",
                2);
        size_t at = 0;
        while (at < text.size()) {
            const size_t end = text.find('\0', at);
            const std::string path = text.substr(at, end - at);
            at = end + 1;
            if (path.empty() || path[0] != '/')
                die(file + " is not a keep list: \"" + files::printable(path) +
                        "\" is not an absolute path",
                    2);
            add(path);
        }
    }

    bool empty() const { return m_paths.empty(); }

    // The item at physical path is one of the kept paths, holds one or lies in one.
    bool keeps(std::string_view path) const
    {
        for (const KeptPath &kept : m_paths) {
            for (const std::string *form : {&kept.lexical, &kept.physical, &kept.parentPhysical}) {
                if (form->empty())
                    continue;
                if (atOrBelow(path, *form) || atOrBelow(*form, path))
                    return true;
            }
        }
        return false;
    }
    bool keepsIdentity(const files::Identity &id) const
    {
        return !m_identities.empty() && m_identities.count(id) > 0;
    }
    // Whether any kept path lies at or below folder (so a walk of it must look at each item).
    bool touches(const std::string &folder) const
    {
        for (const KeptPath &kept : m_paths) {
            for (const std::string *form : {&kept.lexical, &kept.physical, &kept.parentPhysical}) {
                if (!form->empty() && (atOrBelow(*form, folder) || atOrBelow(folder, *form)))
                    return true;
            }
        }
        return !m_identities.empty();
    }

private:
    void add(const std::string &path)
    {
        KeptPath kept;
        kept.lexical = files::normalisedPath(path);
        char buffer[PATH_MAX];
        if (realpath(kept.lexical.c_str(), buffer))
            kept.physical = buffer;
        if (kept.lexical != "/") {
            const std::string parent = resolveFolder(parentOf(kept.lexical));
            if (!parent.empty())
                kept.parentPhysical = joined(parent, baseName(kept.lexical));
        }
        struct stat s {};
        if (stat(kept.lexical.c_str(), &s) == 0 && !S_ISDIR(s.st_mode))
            m_identities.insert({uint64_t(s.st_dev), uint64_t(s.st_ino)});
        m_paths.push_back(std::move(kept));
    }

    std::vector<KeptPath> m_paths;
    std::unordered_set<files::Identity, files::IdentityHash> m_identities;
};

// ---------------------------------------------------------------- the plan

struct PlanTarget {
    std::string category;
    std::string folder;
    NameList names;
    std::string types;
    // Indexes into names, in the plan's order, duplicates left out.
    std::vector<uint32_t> order;
};

struct PlanReject {
    std::string folder;
    std::string name;
};

struct Plan {
    bool given = false;
    std::optional<Timestamp> started;
    std::vector<PlanTarget> targets;
    std::vector<PlanReject> rejects;
};

bool climbsOut(std::string_view name)
{
    size_t at = 0;
    while (at <= name.size()) {
        const size_t end = std::min(name.find('/', at), name.size());
        if (name.substr(at, end - at) == "..")
            return true;
        at = end + 1;
    }
    return false;
}

bool badName(std::string_view name, bool logs)
{
    if (logs) {
        if (name.empty() || name.front() == '/' || name.back() == '/' ||
            name.find("//") != std::string_view::npos)
            return true;
        const std::string padded = "/" + std::string(name) + "/";
        return padded.find("/./") != std::string::npos;
    }
    return name.empty() || name == "." || name.find('/') != std::string_view::npos;
}

Plan readPlan(const std::string &file)
{
    Plan plan;
    plan.given = true;
    std::string text;
    if (readRegularFile(file, text) != FileRead::Read)
        die("cannot read the plan " + file, 2);
    auto bad = [&](const std::string &why) { die(file + " is not a cleaner plan: " + why, 2); };
    if (text.empty())
        bad("it is empty");
    if (text.back() != '\0')
        bad("it ends inside a record");

    size_t at = 0;
    auto next = [&](std::string_view &out) {
        if (at >= text.size())
            return false;
        const size_t end = text.find('\0', at);
        out = std::string_view(text).substr(at, end - at);
        at = end + 1;
        return true;
    };
    struct KeyHash {
        size_t operator()(const std::string &key) const { return std::hash<std::string>()(key); }
    };
    std::unordered_map<std::string, uint32_t, KeyHash> index;
    std::string_view tag;
    std::string_view f[4];
    auto fields = [&](int n) {
        for (int i = 0; i < n; ++i) {
            if (!next(f[i]))
                bad("it ends inside a record");
        }
    };
    if (!next(tag) || tag != "V")
        bad("it does not start with a version");
    fields(1);
    if (f[0] != "1")
        bad("unsupported plan version");
    long current = -1;
    while (next(tag)) {
        if (tag == "A") {
            fields(1);
            Timestamp started;
            if (!Timestamp::parse(f[0], started))
                bad("a start time that is not one");
            plan.started = started;
        } else if (tag == "C") {
            fields(2);
            current = -1;
        } else if (tag == "S") {
            fields(2);
        } else if (tag == "T") {
            fields(2);
            const std::string folder(f[1]);
            if (folder.empty() || folder[0] != '/' || files::normalisedPath(folder) != folder)
                die(file + " is not a cleaner plan: the folder \"" + files::printable(folder) +
                        "\" is not an absolute path without \".\" or \"..\"",
                    2);
            std::string key(f[0]);
            key.push_back('\0');
            key += folder;
            auto [it, added] = index.emplace(std::move(key), uint32_t(plan.targets.size()));
            if (added) {
                plan.targets.push_back({});
                plan.targets.back().category = std::string(f[0]);
                plan.targets.back().folder = folder;
            }
            current = long(it->second);
        } else if (tag == "I") {
            fields(4);
            if (current < 0)
                bad("an item outside a target folder");
            if (f[0].size() != 1 ||
                std::string_view("dflo").find(f[0][0]) == std::string_view::npos)
                bad("unknown item type");
            PlanTarget &target = plan.targets[size_t(current)];
            const std::string_view name = f[3];
            if (climbsOut(name))
                die(file + " is not a cleaner plan: the item \"" + files::printable(name) +
                        "\" of " + files::printable(target.folder) + " climbs out of its folder",
                    2);
            if (name.size() > 65535 || badName(name, target.category == "old-logs")) {
                plan.rejects.push_back({target.folder, std::string(name)});
                continue;
            }
            target.names.add(name);
            target.types.push_back(f[0][0]);
        } else {
            bad("unknown record \"" + files::printable(tag) + "\"");
        }
    }
    // Each item once, at its first place in the plan.
    for (PlanTarget &target : plan.targets) {
        const size_t n = target.names.size();
        std::vector<uint32_t> byName(n);
        for (size_t i = 0; i < n; ++i)
            byName[i] = uint32_t(i);
        std::stable_sort(byName.begin(), byName.end(), [&](uint32_t a, uint32_t b) {
            return std::strcmp(target.names.at(a), target.names.at(b)) < 0;
        });
        std::vector<bool> duplicate(n, false);
        for (size_t i = 1; i < n; ++i) {
            if (std::strcmp(target.names.at(byName[i]), target.names.at(byName[i - 1])) == 0)
                duplicate[byName[i]] = true;
        }
        target.order.reserve(n);
        for (size_t i = 0; i < n; ++i) {
            if (!duplicate[i])
                target.order.push_back(uint32_t(i));
        }
    }
    return plan;
}

// ---------------------------------------------------------------- running in parallel

// Runs work(i) for every i in [0, count) on a few threads, taking items in order, and hands
// each result on with done(i) on this thread in order as soon as it and all before it are over.
// Asked to stop, starts no other item; the ones under way finish and are handed on.
class ItemRunner {
public:
    ItemRunner(size_t count, int threads, std::function<void(size_t)> work,
               std::function<void(size_t)> done)
        : m_count(count), m_work(std::move(work)), m_done(std::move(done)),
          m_state(new std::atomic<uint8_t>[count])
    {
        for (size_t i = 0; i < count; ++i)
            m_state[i].store(0, std::memory_order_relaxed);
        threads = int(std::min<size_t>(size_t(std::max(threads, 1)), count));
        for (int t = 1; t < threads; ++t)
            m_threads.emplace_back([this] { workLoop(); });
    }
    ~ItemRunner()
    {
        m_quit.store(true);
        for (std::thread &thread : m_threads)
            thread.join();
    }

    // Hands every item on, or, once asked to stop, those already under way.
    void run()
    {
        for (size_t i = 0; i < m_count; ++i) {
            for (;;) {
                uint8_t state = m_state[i].load(std::memory_order_acquire);
                if (state == 0) {
                    // Nobody took it yet: do it here, or after a stop mark it as never to be done.
                    const uint8_t next = stopping() ? 3 : 1;
                    if (m_state[i].compare_exchange_strong(state, next)) {
                        if (next == 1)
                            runOne(i);
                        continue;
                    }
                }
                if (state >= 2)
                    break;
                // Under way elsewhere: meanwhile take on one further down, if one is left.
                if (!stopping() && takeNext())
                    continue;
                std::unique_lock lock(m_mutex);
                m_waitingFor.store(i);
                m_wake.wait(lock, [&] { return m_state[i].load() >= 2; });
                m_waitingFor.store(SIZE_MAX);
            }
            if (m_state[i].load() == 2)
                m_done(i);
        }
        m_quit.store(true);
    }

private:
    void runOne(size_t i)
    {
        m_work(i);
        m_state[i].store(2, std::memory_order_release);
        if (m_waitingFor.load() == i) {
            std::lock_guard lock(m_mutex);
            m_wake.notify_all();
        }
    }
    // Runs the next item nobody has taken; false when none is left.
    bool takeNext()
    {
        for (;;) {
            const size_t i = m_next.fetch_add(1);
            if (i >= m_count)
                return false;
            uint8_t expected = 0;
            if (m_state[i].compare_exchange_strong(expected, 1)) {
                runOne(i);
                return true;
            }
        }
    }
    void workLoop()
    {
        while (!m_quit.load(std::memory_order_relaxed) && !stopping() && takeNext()) {
        }
    }

    size_t m_count;
    std::function<void(size_t)> m_work;
    std::function<void(size_t)> m_done;
    std::unique_ptr<std::atomic<uint8_t>[]> m_state;
    std::atomic<size_t> m_next{0};
    std::atomic<size_t> m_waitingFor{SIZE_MAX};
    std::atomic<bool> m_quit{false};
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::vector<std::thread> m_threads;
};

int measureThreads()
{
    return int(std::clamp(std::thread::hardware_concurrency(), 1u, 8u));
}

// Removing a file mostly waits on the disk rather than on a processor (a file system mounted
// with "discard" trims each freed extent before unlink returns), so a few side by side go faster
// even on one core.
int removeThreads()
{
    return std::max(4, measureThreads());
}

// ---------------------------------------------------------------- measuring and removing

enum class Outcome : uint8_t {
    Done,
    Gone,       // not there (any more)
    Changed,    // another type than the plan's, or changed after the preview
    Mounted,    // is or holds a mount point: nothing was done
    MountedIn,  // a mount turned up inside while it was being removed
    Unreadable, // a folder inside could not be read
    Failed,     // the removal failed: error
    Newer,      // entries inside were created or changed after the preview and stay
    KeptByUser, // one of the person's kept paths (found by identity)
    TrashPair,  // a .trashinfo whose entry is still in the trash
    Moved,      // its folder, or one inside, was moved elsewhere while it was being removed
};

// One per item of a folder, a million of them in a big one: kept small.
struct ItemResult {
    uint64_t bytes = 0;
    uint32_t files = 0;
    uint16_t error = 0;
    char type = 'f';
    Outcome outcome = Outcome::Done;
};
static_assert(sizeof(ItemResult) == 16);

struct Tally {
    uint64_t bytes = 0;
    uint64_t files = 0;
    int error = 0;
    bool mounted = false;
    bool unreadable = false;
    bool newer = false;
    bool moved = false;
};

struct WalkContext {
    EntryInfo top; // the target folder
    bool useCutoff = false;
    Timestamp cutoff; // entries changed later than this stay
    files::LinkLedger *ledger = nullptr;

    bool isNewer(const EntryInfo &info) const
    {
        return useCutoff && info.changed.isLaterThan(cutoff);
    }
    // The same for a file about to go: a file whose other name this run removed has a new
    // status time of our own making.
    bool isNewerFile(const EntryInfo &info) const
    {
        return isNewer(info) && !ledger->claimed(info.identity());
    }
    bool unlinkFile(int folder, const char *name, const EntryInfo &info) const
    {
        ledger->claim(info);
        return unlinkat(folder, name, 0) == 0;
    }
};

// Opens sub-folder name of folder when it is still the entry looked at (info) and on the
// target's mount: the descriptor, or -1 with why in tally.
int enterFolder(int folder, const char *name, const EntryInfo &info, const WalkContext &context,
                Tally &tally)
{
    if (!info.onSameMountAs(context.top)) {
        tally.mounted = true;
        return -1;
    }
    const int fd = files::openFolderAt(folder, name);
    if (fd < 0) {
        if (-fd == EACCES)
            tally.unreadable = true;
        else if (-fd == ELOOP || -fd == ENOTDIR)
            tally.newer = true; // no longer the folder looked at: a link or a file now
        else if (-fd != ENOENT)
            tally.error = tally.error ? tally.error : -fd;
        return -1;
    }
    EntryInfo opened;
    if (files::statOpen(fd, opened) != 0 || !opened.onSameMountAs(context.top)) {
        tally.mounted = true;
        close(fd);
        return -1;
    }
    if (opened.identity() != info.identity()) {
        // Replaced between the look and the opening.
        tally.newer = true;
        close(fd);
        return -1;
    }
    return fd;
}

void measureFolder(int fd, const WalkContext &context, Tally &tally)
{
    NameList names;
    if (const int error = files::listFolder(fd, names)) {
        if (error == EACCES)
            tally.unreadable = true;
        else
            tally.error = error;
        return;
    }
    for (size_t i = 0; i < names.size(); ++i) {
        EntryInfo info;
        if (files::statAt(fd, names.at(i), info) != 0)
            continue;
        if (info.isFolder()) {
            tally.bytes += info.bytes();
            const int sub = enterFolder(fd, names.at(i), info, context, tally);
            if (sub >= 0) {
                measureFolder(sub, context, tally);
                close(sub);
            }
        } else {
            tally.files += 1;
            tally.bytes += context.ledger->account(info);
        }
    }
}

// Whether folder fd still lies in the folder it was opened from: one moved elsewhere mid-run
// (out of the home, say) is left alone from then on.
bool stillInPlace(int fd, const files::Identity &parent)
{
    EntryInfo above;
    return files::statAt(fd, "..", above) == 0 && above.identity() == parent;
}

// Removes what folder fd (opened from the folder parent) holds; true when it is empty afterwards.
bool removeContents(int fd, const files::Identity &parent, const WalkContext &context, Tally &tally)
{
    const files::Identity self = [&] {
        EntryInfo info;
        return files::statOpen(fd, info) == 0 ? info.identity() : files::Identity{};
    }();
    NameList names;
    if (const int error = files::listFolder(fd, names)) {
        if (error == EACCES)
            tally.unreadable = true;
        else
            tally.error = tally.error ? tally.error : error;
        return false;
    }
    bool empty = true;
    for (size_t i = 0; i < names.size(); ++i) {
        const char *name = names.at(i);
        if (i % 16 == 0 && !stillInPlace(fd, parent)) {
            tally.moved = true;
            return false;
        }
        EntryInfo info;
        if (const int error = files::statAt(fd, name, info)) {
            if (error != ENOENT) {
                tally.error = tally.error ? tally.error : error;
                empty = false;
            }
            continue;
        }
        const bool newer = context.isNewer(info);
        if (info.isFolder()) {
            const int sub = enterFolder(fd, name, info, context, tally);
            if (sub < 0) {
                empty = false;
                continue;
            }
            const bool subEmpty = removeContents(sub, self, context, tally);
            close(sub);
            if (!subEmpty || newer) {
                tally.newer = tally.newer || newer;
                empty = false;
                continue;
            }
            if (unlinkat(fd, name, AT_REMOVEDIR) == 0) {
                tally.bytes += info.bytes();
            } else if (errno == ENOTEMPTY || errno == EEXIST) {
                // Something turned up in it since it was listed.
                tally.newer = true;
                empty = false;
            } else if (errno == EBUSY) {
                tally.mounted = true;
                empty = false;
            } else if (errno != ENOENT) {
                tally.error = tally.error ? tally.error : errno;
                empty = false;
            }
        } else if (context.isNewerFile(info)) {
            tally.newer = true;
            empty = false;
        } else if (context.unlinkFile(fd, name, info)) {
            tally.files += 1;
            tally.bytes += context.ledger->account(info);
        } else if (errno == EBUSY) {
            tally.mounted = true;
            empty = false;
        } else if (errno != ENOENT) {
            tally.error = tally.error ? tally.error : errno;
            empty = false;
        }
    }
    return empty;
}

// ---------------------------------------------------------------- running processes

bool hasProcFs()
{
    struct stat s {};
    return stat("/proc/self/comm", &s) == 0;
}

bool onPath(const char *tool)
{
    const char *path = std::getenv("PATH");
    if (!path)
        return false;
    std::string_view rest(path);
    while (!rest.empty()) {
        const size_t colon = rest.find(':');
        const std::string dir(rest.substr(0, colon));
        if (!dir.empty() && access((dir + "/" + tool).c_str(), X_OK) == 0)
            return true;
        if (colon == std::string_view::npos)
            break;
        rest.remove_prefix(colon + 1);
    }
    return false;
}

std::vector<std::string> splitCommas(std::string_view list)
{
    std::vector<std::string> out;
    size_t at = 0;
    while (at <= list.size()) {
        const size_t end = std::min(list.find(',', at), list.size());
        out.emplace_back(list.substr(at, end - at));
        at = end + 1;
    }
    return out;
}

bool processRunning(const std::string &name)
{
    if (hasProcFs()) {
        DIR *proc = opendir("/proc");
        if (!proc)
            return false;
        bool found = false;
        while (const dirent *entry = readdir(proc)) {
            if (entry->d_name[0] < '0' || entry->d_name[0] > '9')
                continue;
            char path[320];
            std::snprintf(path, sizeof path, "/proc/%s/comm", entry->d_name);
            const int fd = open(path, O_RDONLY | O_CLOEXEC);
            if (fd < 0)
                continue;
            char comm[64];
            const ssize_t got = read(fd, comm, sizeof comm - 1);
            close(fd);
            if (got <= 0)
                continue;
            std::string_view text(comm, size_t(got));
            if (!text.empty() && text.back() == '\n')
                text.remove_suffix(1);
            if (text == name) {
                found = true;
                break;
            }
        }
        closedir(proc);
        return found;
    }
    pid_t pid = 0;
    const char *args[] = {"pgrep", "-x", name.c_str(), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    const int failed =
        posix_spawnp(&pid, "pgrep", &actions, nullptr, const_cast<char **>(args), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (failed)
        return false;
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// ---------------------------------------------------------------- the run

struct Target {
    const CleanRule *rule = nullptr;
    std::string folder; // as the table makes it, before any resolving
    std::string section;
    long plan = -1; // its plan target, when a plan is given
};

class Cleaner {
public:
    int run(int argc, char **argv);

private:
    void parseArguments(int argc, char **argv);
    void setUpPlaces();
    void buildTargets(bool macos);
    void addTarget(const CleanRule &rule, const std::string &folder);
    std::string expand(const char *folder) const;
    bool browserBusy(const Target &target);
    int openTarget(const Target &target, std::string &real, EntryInfo &info);
    void openPairFolder(const EntryInfo &top);
    void takeRecord(const char *name, const WalkContext &context, ItemResult &result);
    bool entryStillTrashed(std::string_view record) const;
    void cleanTarget(const Target &target);
    void cleanEntries(const Target &target, int fd, const EntryInfo &info);
    void cleanLogs(const Target &target, int fd, const EntryInfo &info);
    void walkLogs(int fd, const std::string &relative, const WalkContext &context,
                  std::vector<std::string> &found);
    void removeLog(int fd, const std::string &name, char type, const WalkContext &context,
                   const EntryInfo &top);
    void finish();

    bool isGuardedItem(std::string_view name) const;
    bool isKeptName(std::string_view name) const
    {
        return std::find(keepNames.begin(), keepNames.end(), name) != keepNames.end();
    }
    bool holdsMount(std::string_view name) const;
    bool underMount(std::string_view path) const;

    Output out;
    bool dry = false;
    std::string reportFile, planFile, keepFile;
    Plan plan;
    KeepList keep;
    files::MountList mounts;
    bool mountsReadable = false;
    files::LinkLedger ledger;
    Timestamp started;

    std::string home; // $HOME as given (made absolute)
    std::string homePhysical;
    std::string cacheDir, dataDir, stateDir, configDir, cargoDir;
    std::vector<std::string> roots;
    std::vector<std::string> guarded;
    std::vector<std::string> personal;
    std::vector<Target> targets;
    std::string changedText;

    // Per target.
    std::string real;
    std::vector<std::string> guardIn;
    std::vector<std::string> mountsIn;
    std::vector<std::string> keepNames;
    std::string pairFolder;
    // TrashEntries: the info folder, open, and what it was when opened; -1 when it has none.
    int pairFd = -1;
    EntryInfo pairTop;
    std::string busyBrowser;
    std::string busyWhy;
};

void Cleaner::parseArguments(int argc, char **argv)
{
    bool seenDry = false, seenReport = false, seenPlan = false, seenKeep = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        bool *seen = arg == "--dry-run"  ? &seenDry
                     : arg == "--report" ? &seenReport
                     : arg == "--plan"   ? &seenPlan
                     : arg == "--keep"   ? &seenKeep
                                         : nullptr;
        if (!seen || *seen)
            usage();
        *seen = true;
        if (arg == "--dry-run") {
            dry = true;
            continue;
        }
        if (i + 1 >= argc || argv[i + 1][0] == '\0')
            usage();
        std::string value = argv[++i];
        if (arg == "--report")
            reportFile = value;
        else if (arg == "--plan")
            planFile = value;
        else
            keepFile = value;
    }
    // A preview of a plan would only repeat the plan.
    if (dry && seenPlan)
        usage();
}

std::string Cleaner::expand(const char *folder) const
{
    const std::string_view text(folder);
    const size_t slash = text.find('/');
    const std::string_view variable = text.substr(0, slash);
    const std::string rest = slash == std::string_view::npos ? "" : std::string(text.substr(slash));
    std::string base;
    if (variable == "$CACHE")
        base = cacheDir;
    else if (variable == "$DATA")
        base = dataDir;
    else if (variable == "$STATE")
        base = stateDir;
    else if (variable == "$HOME")
        base = home;
    else if (variable == "$CARGO")
        base = cargoDir;
    else if (variable == "$LIB")
        base = home + "/Library";
    return stripSlashes(base + rest);
}

void Cleaner::addTarget(const CleanRule &rule, const std::string &folder)
{
    Target target;
    target.rule = &rule;
    target.folder = stripSlashes(folder);
    if (rule.browser) {
        const std::string profile = baseName(parentOf(target.folder));
        target.section = profile == "Caches"
                             ? std::string(rule.browser) + " cache"
                             : files::printable(std::string(rule.browser) + " " +
                                                baseName(target.folder) + " (" + profile + ")");
    } else {
        target.section = rule.section;
    }
    targets.push_back(std::move(target));
}

void Cleaner::buildTargets(bool macos)
{
    const System system = macos ? System::MacOS : System::Linux;
    for (const CleanRule &rule : cleanRules()) {
        if (rule.system != system)
            continue;
        const std::string folder = expand(rule.folder);
        const size_t star = folder.find("/*/");
        if (star == std::string::npos) {
            addTarget(rule, folder);
            continue;
        }
        // Every entry of the folder before the "*" that has the rest below it, in byte order.
        const std::string parent = folder.substr(0, star);
        const std::string rest = folder.substr(star + 3);
        const int fd = open(parent.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0)
            continue;
        NameList names;
        files::listFolder(fd, names);
        close(fd);
        names.sort();
        for (size_t i = 0; i < names.size(); ++i) {
            const std::string candidate = parent + "/" + names.at(i) + "/" + rest;
            struct stat s {};
            if (lstat(candidate.c_str(), &s) == 0)
                addTarget(rule, candidate);
        }
    }
}

void Cleaner::setUpPlaces()
{
    const char *homeVariable = std::getenv("HOME");
    if (!homeVariable || !*homeVariable)
        die("HOME is not set");
    home = homeVariable;
    struct stat s {};
    if (stat(home.c_str(), &s) != 0 || !S_ISDIR(s.st_mode))
        die("HOME (" + home + ") is not a directory");
    homePhysical = resolveFolder(home);
    if (homePhysical.empty() || access(homePhysical.c_str(), X_OK) != 0)
        die("HOME (" + home + ") cannot be entered");
    if (home[0] != '/')
        home = homePhysical;
    out.homePhysical = homePhysical;

    // XDG says relative values are to be ignored.
    auto xdg = [&](const char *variable, const std::string &fallback) {
        const char *value = std::getenv(variable);
        return value && value[0] == '/' ? std::string(value) : fallback;
    };
    cacheDir = xdg("XDG_CACHE_HOME", home + "/.cache");
    dataDir = xdg("XDG_DATA_HOME", home + "/.local/share");
    stateDir = xdg("XDG_STATE_HOME", home + "/.local/state");
    configDir = xdg("XDG_CONFIG_HOME", home + "/.config");
    cargoDir = xdg("CARGO_HOME", home + "/.cargo");

    // "/" or the home or a folder above it: emptying it would take the home (or its neighbours)
    // with it.
    auto tooWide = [&](const std::string &path) { return atOrBelow(homePhysical, path); };

    // A target folder must lie inside one of the roots; no item may be or hold a guarded folder
    // (say XDG_CACHE_HOME were ~/.local: its "share" entry is the user's data folder). The
    // report and the plan count too.
    roots = {homePhysical};
    guarded = {homePhysical};
    for (const std::string &dir : {cacheDir, dataDir, stateDir}) {
        const std::string resolved = resolveFolder(dir);
        if (resolved.empty())
            continue;
        guarded.push_back(resolved);
        if (!tooWide(resolved))
            roots.push_back(resolved);
    }
    const char *runtime = std::getenv("XDG_RUNTIME_DIR");
    for (const std::string &dir : {configDir, std::string(runtime ? runtime : "")}) {
        if (dir.empty() || dir[0] != '/')
            continue;
        const std::string resolved = resolveFolder(dir);
        if (!resolved.empty())
            guarded.push_back(resolved);
    }
    for (const std::string &file : {reportFile, planFile}) {
        if (file.empty())
            continue;
        const std::string parent = resolveFolder(parentOf(file) + "/");
        if (!parent.empty())
            guarded.push_back(joined(parent, baseName(file)));
    }

    // The person's own folders: no target may be one, hold one or lie in one. A folder set to
    // the home itself (how xdg-user-dirs turns one off) or above it names none.
    std::vector<std::pair<std::string, std::string>> userDirs;
#ifdef __APPLE__
    const bool apple = true;
#else
    const bool apple = false;
#endif
    const char *const linuxNames[] = {"DESKTOP",  "DOCUMENTS",   "DOWNLOAD",  "MUSIC",
                                      "PICTURES", "PUBLICSHARE", "TEMPLATES", "VIDEOS"};
    const char *const linuxDefaults[] = {"Desktop",  "Documents", "Downloads", "Music",
                                         "Pictures", "Public",    "Templates", "Videos"};
    const char *const macNames[] = {"Desktop", "Documents", "Downloads", "Movies",
                                    "Music",   "Pictures",  "Public"};
    std::vector<std::string> personalPaths;
    if (apple) {
        for (const char *name : macNames)
            personalPaths.push_back(home + "/" + name);
    } else {
        std::vector<std::string> chosen(std::size(linuxNames));
        for (size_t i = 0; i < std::size(linuxNames); ++i)
            chosen[i] = home + "/" + linuxDefaults[i];
        // user-dirs.dirs: XDG_DOCUMENTS_DIR="$HOME/Documents" or an absolute path.
        if (FILE *dirs = std::fopen((configDir + "/user-dirs.dirs").c_str(), "re")) {
            char line[4096];
            while (std::fgets(line, sizeof line, dirs)) {
                std::string_view text(line);
                while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
                    text.remove_suffix(1);
                for (size_t i = 0; i < std::size(linuxNames); ++i) {
                    const std::string key = std::string("XDG_") + linuxNames[i] + "_DIR=\"";
                    if (!startsWith(text, key) || !text.ends_with('"'))
                        continue;
                    std::string value(text.substr(key.size(), text.size() - key.size() - 1));
                    if (startsWith(value, "$HOME/"))
                        value = home + value.substr(5);
                    else if (value == "$HOME")
                        value = home;
                    if (!value.empty() && value[0] == '/')
                        chosen[i] = value;
                }
            }
            std::fclose(dirs);
        }
        personalPaths = chosen;
    }
    for (const std::string &path : personalPaths) {
        std::string resolved = resolveFolder(path);
        if (resolved.empty())
            resolved = files::normalisedPath(path);
        if (resolved.empty() || tooWide(resolved))
            continue;
        personal.push_back(resolved);
    }
}

bool Cleaner::browserBusy(const Target &target)
{
    const std::string browser = target.rule->browser;
    if (browser != busyBrowser) {
        busyBrowser = browser;
        busyWhy.clear();
        const char *claimed = std::getenv("QUENVALE_CLEAN_RUNNING");
        const std::vector<std::string> names = splitCommas(target.rule->processes);
        if (claimed) {
            const std::vector<std::string> running = splitCommas(claimed);
            for (const std::string &name : names) {
                if (std::find(running.begin(), running.end(), name) != running.end())
                    busyWhy = browser + " is running";
            }
        } else if (!hasProcFs() && !onPath("pgrep")) {
            busyWhy = "cannot tell whether " + browser + " is running";
        } else {
            for (const std::string &name : names) {
                if (processRunning(name)) {
                    busyWhy = browser + " is running";
                    break;
                }
            }
        }
        if (!busyWhy.empty())
            out.note("Skipped " + browser + " cache: " + busyWhy);
    }
    return !busyWhy.empty();
}

// Opens a target folder after every check; its descriptor, or -1 having said why not.
int Cleaner::openTarget(const Target &target, std::string &realPath, EntryInfo &info)
{
    const std::string &section = target.section;
    const std::string &dir = target.folder;
    // "<verb> <section>: <what>" on the screen, "<path> <reason>" in the report.
    auto refuse = [&](const char *verb, const std::string &what, const std::string &path,
                      const char *reason) {
        out.note(std::string(verb) + " " + section + ": " + what);
        out.recordSkip(path, reason);
        return -1;
    };
    struct stat s {};
    if (lstat(dir.c_str(), &s) == 0 && S_ISLNK(s.st_mode))
        return refuse("Skipped", out.pretty(dir) + " is a symbolic link", dir,
                      "is a symbolic link");
    if (stat(dir.c_str(), &s) != 0 || !S_ISDIR(s.st_mode)) {
        if (plan.given)
            refuse("Skipped", out.pretty(dir) + " is no longer there", dir, "no longer there");
        return -1;
    }
    realPath = targetPath(dir);
    if (realPath.empty())
        return refuse("Cannot read", out.pretty(dir), dir, "permission denied");
    const std::string shown = out.pretty(realPath);
    if (atOrBelow(homePhysical, realPath))
        return refuse("Refused", shown + " is not a cache folder", realPath, "not a cache folder");
    if (std::none_of(roots.begin(), roots.end(),
                     [&](const std::string &root) { return atOrBelow(realPath, root); }))
        return refuse("Refused", shown + " is outside the home, cache, data and state folders",
                      realPath, "outside the home, cache, data and state folders");
    for (const std::string &folder : personal) {
        if (atOrBelow(realPath, folder) || atOrBelow(folder, realPath))
            return refuse("Refused",
                          shown + " is, holds or lies in one of your own folders (" +
                              out.pretty(folder) + ")",
                          realPath, "one of the person's own folders");
    }
    if (!mountsReadable)
        return refuse("Skipped", "cannot read the mount table", realPath,
                      "cannot read the mount table");
    const int fd = open(realPath.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0 || access(realPath.c_str(), R_OK | X_OK) != 0) {
        if (fd >= 0)
            close(fd);
        return refuse("Cannot read", shown, realPath, "permission denied");
    }
    // The folder opened must be the one the path names now, every folder on the way included.
    const std::string now = resolveFolder(realPath);
    struct stat opened {
    }, named{};
    if (now != realPath || fstat(fd, &opened) != 0 || stat(now.c_str(), &named) != 0 ||
        opened.st_dev != named.st_dev || opened.st_ino != named.st_ino ||
        files::statOpen(fd, info) != 0) {
        close(fd);
        return refuse("Skipped", shown + " changed while it was being opened", realPath,
                      "changed while it was being opened");
    }
    mounts.read();
    if ((info.mountRootKnown && info.mountRoot) || mounts.isMountPoint(realPath)) {
        close(fd);
        return refuse("Refused", shown + " is a mount point", realPath, "a mount point");
    }
    return fd;
}

bool Cleaner::isGuardedItem(std::string_view name) const
{
    return std::any_of(guardIn.begin(), guardIn.end(),
                       [&](const std::string &g) { return atOrBelow(g, name); });
}

bool Cleaner::holdsMount(std::string_view name) const
{
    return std::any_of(mountsIn.begin(), mountsIn.end(), [&](const std::string &m) {
        return atOrBelow(m, name) || atOrBelow(name, m);
    });
}

bool Cleaner::underMount(std::string_view path) const
{
    return std::any_of(mountsIn.begin(), mountsIn.end(),
                       [&](const std::string &m) { return atOrBelow(path, m); });
}

void Cleaner::cleanTarget(const Target &target)
{
    const CleanRule &rule = *target.rule;
    if (rule.head != out.head) {
        out.head = rule.head;
        out.headShown = false;
    }
    if (rule.category != out.categoryId) {
        out.categoryId = rule.category;
        out.categoryLabel = std::string(categoryName(rule.category));
        out.categoryRecorded = false;
    }
    out.section.clear();
    out.sectionShown = false;
    out.targetRecorded = false;
    if (rule.browser && browserBusy(target)) {
        out.recordSkip(target.folder, busyWhy);
        return;
    }
    pairFolder = rule.pairedWith ? targetPath(expand(rule.pairedWith)) : std::string();

    EntryInfo info;
    const int fd = openTarget(target, real, info);
    if (fd < 0)
        return;
    out.real = real;
    out.section = target.section;
    if (target.plan >= 0 && real != plan.targets[size_t(target.plan)].folder) {
        const std::string &planned = plan.targets[size_t(target.plan)].folder;
        out.note("Skipped " + target.section + ": " + out.pretty(planned) +
                 " changed since the preview");
        out.recordSkip(planned, "changed since the preview");
        close(fd);
        return;
    }
    mountsIn = mounts.below(real);
    guardIn.clear();
    for (const std::string &g : guarded) {
        if (startsWith(g, real + "/"))
            guardIn.push_back(g.substr(real.size() + 1));
    }
    keepNames.clear();
    if (rule.keep) {
        keepNames = splitCommas(rule.keep);
    }
    if (rule.scope == Scope::TrashEntries)
        openPairFolder(info);
    if (rule.scope == Scope::OldLogs)
        cleanLogs(target, fd, info);
    else
        cleanEntries(target, fd, info);
    if (pairFd >= 0)
        close(pairFd);
    pairFd = -1;
    close(fd);
}

// The info folder beside a trash's entries, when it is that: a real folder next to the one being
// cleaned, on its mount, not a mount of its own.
void Cleaner::openPairFolder(const EntryInfo &top)
{
    pairFd = -1;
    if (pairFolder.empty() || parentOf(pairFolder) != parentOf(real))
        return;
    const int fd = open(pairFolder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return;
    if (files::statOpen(fd, pairTop) != 0 || !pairTop.onSameMountAs(top) ||
        (pairTop.mountRootKnown && pairTop.mountRoot) || mounts.isMountPoint(pairFolder)) {
        close(fd);
        return;
    }
    pairFd = fd;
}

// Whether the entry an info folder's record describes is still in the trash.
bool Cleaner::entryStillTrashed(std::string_view record) const
{
    if (pairFolder.empty())
        return false;
    std::string entry(record);
    if (entry.ends_with(".trashinfo"))
        entry.resize(entry.size() - 10);
    struct stat s {};
    return lstat(joined(pairFolder, entry).c_str(), &s) == 0;
}

// Adds the trashed entry's record (<name>.trashinfo in the info folder) to its item: measured in a
// preview; removed in a clean once the entry itself has gone, so a record never goes while its
// entry can still be restored. A record that is not a plain file, or changed since the preview,
// stays.
void Cleaner::takeRecord(const char *name, const WalkContext &context, ItemResult &result)
{
    if (pairFd < 0)
        return;
    const std::string record = std::string(name) + ".trashinfo";
    EntryInfo info;
    if (files::statAt(pairFd, record.c_str(), info) != 0 || !info.isFile() ||
        !info.onSameMountAs(pairTop))
        return;
    if (!dry && (context.isNewerFile(info) || !context.unlinkFile(pairFd, record.c_str(), info)))
        return;
    // Its bytes are space the entry held; it is not a file of its own to the person.
    result.bytes += ledger.account(info);
}

void Cleaner::cleanEntries(const Target &target, int fd, const EntryInfo &top)
{
    // The items, in order: the folder's entries in byte order, or the plan's list; picked
    // indexes the names that are items after all.
    NameList listed;
    const PlanTarget *planned = target.plan >= 0 ? &plan.targets[size_t(target.plan)] : nullptr;
    const NameList &source = planned ? planned->names : listed;
    std::vector<uint32_t> picked;
    const bool checkKeep = !keep.empty() && keep.touches(real);
    if (!planned) {
        if (files::listFolder(fd, listed) != 0)
            return;
        listed.sort();
        picked.reserve(listed.size());
        for (size_t i = 0; i < listed.size(); ++i) {
            const std::string_view name = listed.view(i);
            if (isKeptName(name) || isGuardedItem(name))
                continue;
            // Counted with its entry.
            if (target.rule->scope == Scope::TrashInfo && entryStillTrashed(name))
                continue;
            if (checkKeep && keep.keeps(joined(real, name))) {
                out.skipItem(name, files::printable(name), "always kept", "Kept");
                continue;
            }
            if (!mountsIn.empty() && holdsMount(name)) {
                out.skipItem(name, files::printable(name), "another file system is mounted there");
                continue;
            }
            picked.push_back(uint32_t(i));
        }
    } else {
        picked.reserve(planned->order.size());
        for (const uint32_t i : planned->order) {
            const std::string_view name = planned->names.view(i);
            if (checkKeep && keep.keeps(joined(real, name))) {
                out.skipItem(name, files::printable(name), "always kept", "Kept");
            } else if (isKeptName(name) || isGuardedItem(name)) {
                out.skipItem(name, files::printable(name), "kept by the cleaner");
            } else if (!mountsIn.empty() && holdsMount(name)) {
                out.skipItem(name, files::printable(name), "another file system is mounted there");
            } else {
                picked.push_back(i);
            }
        }
    }
    if (picked.empty())
        return;
    out.flush();

    WalkContext context;
    context.top = top;
    context.ledger = &ledger;
    context.useCutoff = !dry;
    context.cutoff = plan.started ? *plan.started : started;
    const bool planning = planned != nullptr;

    std::vector<ItemResult> results(picked.size());
    auto work = [&](size_t i) {
        ItemResult &result = results[i];
        const char *name = source.at(picked[i]);
        EntryInfo info;
        if (const int error = files::statAt(fd, name, info)) {
            result.outcome = error == ENOENT ? Outcome::Gone : Outcome::Failed;
            result.error = error;
            return;
        }
        result.type = info.kind();
        if (planning && info.kind() != planned->types[picked[i]]) {
            result.outcome = Outcome::Changed;
            return;
        }
        if (checkKeep && keep.keepsIdentity(info.identity())) {
            result.outcome = Outcome::KeptByUser;
            return;
        }
        if (!info.onSameMountAs(top)) {
            result.outcome = Outcome::Mounted;
            return;
        }
        Tally tally;
        if (dry) {
            if (info.isFolder()) {
                tally.bytes = info.bytes();
                const int sub = enterFolder(fd, name, info, context, tally);
                if (sub >= 0) {
                    measureFolder(sub, context, tally);
                    close(sub);
                }
            } else {
                tally.files = 1;
                tally.bytes = ledger.account(info);
            }
            result.bytes = tally.bytes;
            result.files = tally.files;
            result.outcome = tally.mounted      ? Outcome::Mounted
                             : tally.unreadable ? Outcome::Unreadable
                                                : Outcome::Done;
            if (result.outcome == Outcome::Done)
                takeRecord(name, context, result);
            return;
        }
        if (!info.isFolder() && context.isNewerFile(info)) {
            result.outcome = Outcome::Changed;
            return;
        }
        // A .trashinfo is the only record of where its trashed entry came from: it stays while
        // that entry is still in the trash.
        if (target.rule->scope == Scope::TrashInfo && entryStillTrashed(name)) {
            result.outcome = Outcome::TrashPair;
            return;
        }
        if (info.isFolder()) {
            const int sub = enterFolder(fd, name, info, context, tally);
            if (sub < 0) {
                // Nothing was done to it.
                result.error = tally.error;
                result.outcome = tally.mounted      ? Outcome::Mounted
                                 : tally.unreadable ? Outcome::Unreadable
                                 : tally.error      ? Outcome::Failed
                                 : tally.newer      ? Outcome::Changed
                                                    : Outcome::Gone;
                return;
            }
            const bool empty = removeContents(sub, top.identity(), context, tally);
            close(sub);
            if (empty && !context.isNewer(info)) {
                if (unlinkat(fd, name, AT_REMOVEDIR) == 0) {
                    result.outcome = Outcome::Done;
                    result.bytes = tally.bytes + info.bytes();
                    result.files = tally.files;
                    takeRecord(name, context, result);
                    return;
                }
                if (errno == ENOTEMPTY || errno == EEXIST)
                    tally.newer = true;
                else if (errno == EBUSY)
                    tally.mounted = true;
                else if (errno != ENOENT)
                    tally.error = errno;
            } else if (empty) {
                tally.newer = true;
            }
            result.error = tally.error;
            result.outcome = tally.moved        ? Outcome::Moved
                             : tally.mounted    ? Outcome::MountedIn
                             : tally.unreadable ? Outcome::Unreadable
                             : tally.error      ? Outcome::Failed
                             : tally.newer      ? Outcome::Newer
                                                : Outcome::Gone;
            return;
        }
        if (context.unlinkFile(fd, name, info)) {
            result.outcome = Outcome::Done;
            result.files = 1;
            result.bytes = ledger.account(info);
            takeRecord(name, context, result);
        } else {
            result.error = errno;
            result.outcome = errno == ENOENT  ? Outcome::Gone
                             : errno == EBUSY ? Outcome::Mounted
                                              : Outcome::Failed;
        }
    };
    const std::string newerText = planning ? "entries created or changed since the preview stay"
                                           : "entries created or changed while being cleaned stay";
    auto done = [&](size_t i) {
        const ItemResult &result = results[i];
        const std::string_view name = source.view(picked[i]);
        const std::string shown = files::printable(name);
        switch (result.outcome) {
        case Outcome::Done:
            out.itemDone(result.type, result.bytes, result.files, name, shown);
            break;
        case Outcome::Gone:
            if (planning)
                out.skipItem(name, shown, "no longer there");
            break;
        case Outcome::Changed:
            out.skipItem(name, shown, changedText);
            break;
        case Outcome::Mounted:
            out.skipItem(name, shown, "another file system is mounted there");
            break;
        case Outcome::MountedIn:
            out.skipItem(name, shown, "another file system is mounted there", "Could not remove");
            break;
        case Outcome::Unreadable:
            out.skipItem(name, shown, "permission denied", "Cannot read");
            break;
        case Outcome::Failed:
            out.skipItem(name, shown, errorText(result.error), "Could not remove");
            break;
        case Outcome::Newer:
            out.skipItem(name, shown, newerText, "Kept");
            break;
        case Outcome::KeptByUser:
            out.skipItem(name, shown, "always kept", "Kept");
            break;
        case Outcome::TrashPair:
            out.skipItem(name, shown, "its trashed item is still there", "Kept");
            break;
        case Outcome::Moved:
            out.skipItem(name, shown, "its folder changed", "Could not remove");
            break;
        }
    };
    ItemRunner runner(picked.size(), dry ? measureThreads() : removeThreads(), work, done);
    runner.run();
}

void Cleaner::walkLogs(int fd, const std::string &relative, const WalkContext &context,
                       std::vector<std::string> &found)
{
    NameList names;
    if (files::listFolder(fd, names) != 0)
        return;
    names.sort();
    const Timestamp now = files::fileSystemNow();
    for (size_t i = 0; i < names.size(); ++i) {
        const std::string path =
            relative.empty() ? std::string(names.view(i)) : relative + "/" + names.at(i);
        if (isGuardedItem(path) || underMount(path))
            continue;
        EntryInfo info;
        if (files::statAt(fd, names.at(i), info) != 0)
            continue;
        if (info.isFolder()) {
            Tally tally;
            const int sub = enterFolder(fd, names.at(i), info, context, tally);
            if (sub >= 0) {
                walkLogs(sub, path, context, found);
                close(sub);
            }
        } else if (info.isFile() && isOldLogName(names.view(i)) &&
                   now.seconds - info.modified.seconds > oldLogAgeSeconds) {
            found.push_back(path);
        }
    }
}

// Removes the old log name (a path relative to the target) reached one folder at a time.
void Cleaner::removeLog(int fd, const std::string &name, char type, const WalkContext &context,
                        const EntryInfo &top)
{
    const std::string shown = files::printable(name);
    int folder = fd;
    size_t at = 0;
    bool ok = true;
    std::string why;
    const char *verb = "Could not remove";
    for (size_t slash = name.find('/'); slash != std::string::npos; slash = name.find('/', at)) {
        const std::string part = name.substr(at, slash - at);
        at = slash + 1;
        EntryInfo info;
        const int error = files::statAt(folder, part.c_str(), info);
        if (error == ENOENT) {
            ok = false;
            why = "no longer there";
            verb = "Skipped";
            break;
        }
        if (error || !info.isFolder()) {
            ok = false;
            why = "its folder changed";
            break;
        }
        if (!info.onSameMountAs(top)) {
            ok = false;
            why = "another file system is mounted there";
            verb = "Skipped";
            break;
        }
        Tally tally;
        const int sub = enterFolder(folder, part.c_str(), info, context, tally);
        if (sub < 0) {
            ok = false;
            why = tally.mounted ? "another file system is mounted there" : "its folder changed";
            if (tally.mounted)
                verb = "Skipped";
            break;
        }
        if (folder != fd)
            close(folder);
        folder = sub;
    }
    if (ok) {
        const std::string base = name.substr(at);
        EntryInfo info;
        const int error = files::statAt(folder, base.c_str(), info);
        if (error == ENOENT) {
            why = "no longer there";
            verb = "Skipped";
        } else if (error) {
            why = errorText(error);
        } else if ((type && info.kind() != type) || context.isNewerFile(info)) {
            why = changedText;
            verb = "Skipped";
        } else if (!info.onSameMountAs(top)) {
            why = "another file system is mounted there";
            verb = "Skipped";
        } else if (keep.keepsIdentity(info.identity())) {
            why = "always kept";
            verb = "Kept";
        } else if (dry) {
            out.itemDone('f', ledger.account(info), 1, name, shown);
        } else if (context.unlinkFile(folder, base.c_str(), info)) {
            out.itemDone('f', ledger.account(info), 1, name, shown);
        } else {
            why = errno == EBUSY ? "another file system is mounted there" : errorText(errno);
        }
    }
    if (folder != fd)
        close(folder);
    if (!why.empty())
        out.skipItem(name, shown, why, verb);
}

void Cleaner::cleanLogs(const Target &target, int fd, const EntryInfo &top)
{
    WalkContext context;
    context.top = top;
    context.ledger = &ledger;
    context.useCutoff = !dry;
    context.cutoff = plan.started ? *plan.started : started;
    // Mount points below are never walked.
    for (const std::string &m : mountsIn)
        out.skipItem(m, files::printable(m), "another file system is mounted there");

    std::vector<std::string> names;
    std::string types;
    if (target.plan >= 0) {
        const PlanTarget &planned = plan.targets[size_t(target.plan)];
        for (const uint32_t i : planned.order) {
            names.emplace_back(planned.names.view(i));
            types.push_back(planned.types[i]);
        }
    } else {
        walkLogs(fd, "", context, names);
    }
    for (size_t i = 0; i < names.size(); ++i) {
        if (stopping())
            return;
        const std::string &name = names[i];
        if (isGuardedItem(name)) {
            if (target.plan >= 0)
                out.skipItem(name, files::printable(name), "kept by the cleaner");
            continue;
        }
        if (!keep.empty() && keep.keeps(joined(real, name))) {
            out.skipItem(name, files::printable(name), "always kept", "Kept");
            continue;
        }
        if (underMount(name)) {
            out.skipItem(name, files::printable(name), "another file system is mounted there");
            continue;
        }
        removeLog(fd, name, target.plan >= 0 ? types[i] : 0, context, top);
    }
}

void Cleaner::finish()
{
    const std::string rule = "==========================================";
    out.raw(rule + "\n" + out.cBold + (dry ? "DRY RUN COMPLETE" : "CLEANUP COMPLETE") + out.cOff +
            "\n" + rule + "\n");
    if (out.totalItems == 0) {
        out.raw(dry ? "Nothing would be freed: 0B\n" : "Nothing freed: 0B\n");
    } else {
        out.raw(std::string(dry ? "Space that would be freed: " : "Space freed: ") + out.cBold +
                files::formatBytes(out.totalBytes) + out.cOff + "\n");
    }
    out.raw("Files cleaned: " + std::to_string(out.totalFiles) + "\n");
    out.flush();
}

int Cleaner::run(int argc, char **argv)
{
    parseArguments(argc, argv);

    bool macos = false;
#ifdef __APPLE__
    macos = true;
#endif
    // Which table of folders to clean: the tests can ask for the other system's.
    if (const char *targetsVariable = std::getenv("QUENVALE_CLEAN_TARGETS")) {
        const std::string_view value(targetsVariable);
        if (value == "macos")
            macos = true;
        else if (value == "linux")
            macos = false;
        else if (!value.empty())
            die("QUENVALE_CLEAN_TARGETS must be macos or linux, not '" + std::string(value) + "'",
                2);
    }

    if (!keepFile.empty())
        keep.load(keepFile);

    umask(077);
    // Our own stops: finish and record the removal under way, start no other.
    struct sigaction action {};
    action.sa_handler = onStopSignal;
    sigemptyset(&action.sa_mask);
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
        struct sigaction previous {};
        sigaction(signal, nullptr, &previous);
        sigaction(signal, &action, nullptr);
    }
    std::signal(SIGPIPE, SIG_IGN);
    watchParent();

    // Deep trees hold a folder open per level.
    rlimit files{};
    if (getrlimit(RLIMIT_NOFILE, &files) == 0 && files.rlim_cur < files.rlim_max) {
        files.rlim_cur = files.rlim_max;
        setrlimit(RLIMIT_NOFILE, &files);
    }

    const std::string cwd = [] {
        char buffer[PATH_MAX];
        return getcwd(buffer, sizeof buffer) ? std::string(buffer) : std::string("/");
    }();
    if (!reportFile.empty() && reportFile[0] != '/')
        reportFile = joined(cwd, reportFile);
    if (!planFile.empty() && planFile[0] != '/')
        planFile = joined(cwd, planFile);

    setUpPlaces();

    out.init();
    out.dry = dry;
    if (!reportFile.empty()) {
        out.report = open(reportFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        if (out.report < 0)
            die("cannot write the report " + reportFile, 2);
        fchmod(out.report, 0600);
    }

    // The moment after which a change means "not what was shown": anything stamped with it or
    // earlier was there before the walk began.
    started = files::dividingMoment();
    out.rawRecord("V", "1");
    out.rawRecord("A", started.text());

    mountsReadable = mounts.read();

    if (!planFile.empty())
        plan = readPlan(planFile);

    buildTargets(macos);

    // The plan's folders must be our own, category and all.
    if (plan.given) {
        std::vector<std::string> expected(targets.size());
        for (size_t i = 0; i < targets.size(); ++i)
            expected[i] = targetPath(targets[i].folder);
        for (size_t k = 0; k < plan.targets.size(); ++k) {
            bool matched = false;
            for (size_t i = 0; i < targets.size() && !matched; ++i) {
                if (targets[i].plan < 0 && targets[i].rule->category == plan.targets[k].category &&
                    expected[i] == plan.targets[k].folder) {
                    targets[i].plan = long(k);
                    matched = true;
                }
            }
            if (!matched) {
                out.note("Refused " + out.pretty(plan.targets[k].folder) +
                         " from the plan: not one of the cleaner's folders");
                out.recordSkip(plan.targets[k].folder, "not one of the cleaner's folders");
            }
        }
        for (const PlanReject &reject : plan.rejects) {
            out.note("Skipped " + files::printable(reject.name) +
                     " from the plan: not an entry of its folder");
            out.recordSkip(reject.folder + "/" + reject.name, "not an entry of its folder");
        }
    }
    changedText = plan.given ? "changed since the preview" : "changed while being cleaned";

    for (const Target &target : targets) {
        if (stopping())
            break;
        if (plan.given && target.plan < 0)
            continue;
        cleanTarget(target);
        out.flush();
    }
    if (const int status = stopStatus.load()) {
        out.flush();
        return status;
    }
    finish();
    return 0;
}

} // namespace

int run(int argc, char **argv)
{
    if (argc > 0 && argv[0] && *argv[0]) {
        const std::string_view name(argv[0]);
        const size_t slash = name.rfind('/');
        programName = std::string(slash == std::string_view::npos ? name : name.substr(slash + 1));
    }
    Cleaner cleaner;
    return cleaner.run(argc, argv);
}

} // namespace cleaner

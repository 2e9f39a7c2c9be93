// The plain (Qt-free) base of the file-system core: an entry's status as statx gives it, folders
// opened relative to their parent without following links, folder listings, the mount list, and
// the ledger that counts a hard-linked file once. The command-line cleaner is built on this alone,
// so it starts fast and stays small; the window's tools use it through the Qt side of the core.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <sys/types.h>
#include <unordered_map>
#include <vector>

namespace files {

struct Timestamp {
    int64_t seconds = 0;
    uint32_t nanoseconds = 0;
    bool operator==(const Timestamp &) const = default;
    bool isLaterThan(const Timestamp &other) const
    {
        return seconds != other.seconds ? seconds > other.seconds
                                        : nanoseconds > other.nanoseconds;
    }
    // "1765707000.004000000"
    std::string text() const;
    // Reads text(); false on anything else.
    static bool parse(std::string_view text, Timestamp &out);
};

// The clock file systems stamp status changes with: coarse, a tick behind the precise time.
Timestamp fileSystemNow();
// A moment that splits what happened before it from what happens after: every status change
// made before this call is stamped no later than it, every one made after it later. Waits a
// tick at most (file systems stamp with the coarse clock, or with the precise one since Linux
// 6.13's fine-grained timestamps).
Timestamp dividingMoment();

struct Identity {
    uint64_t device = 0;
    uint64_t inode = 0;
    bool isValid() const { return device != 0 || inode != 0; }
    bool operator==(const Identity &) const = default;
};

struct IdentityHash {
    size_t operator()(const Identity &id) const
    {
        return size_t(id.inode * 0x9e3779b97f4a7c15ull ^ id.device);
    }
};

// What statx says of one entry, links not followed.
struct EntryInfo {
    uint32_t mode = 0;
    uint32_t links = 0;
    uint64_t inode = 0;
    uint64_t device = 0;
    uint64_t blocks = 0; // 512-byte blocks allocated
    uint32_t owner = 0;  // user id
    Timestamp changed;   // status change (ctime)
    Timestamp modified;  // data change (mtime)
    uint64_t mountId = 0;
    bool mountIdKnown = false;
    bool mountRoot = false;
    bool mountRootKnown = false;

    bool isFolder() const { return S_ISDIR(mode); }
    bool isFile() const { return S_ISREG(mode); }
    bool isLink() const { return S_ISLNK(mode); }
    // 'd' folder, 'f' file, 'l' link, 'o' anything else.
    char kind() const;
    uint64_t bytes() const { return blocks * 512; }
    Identity identity() const { return {device, inode}; }
    // Whether this entry lies on the same mount as an entry known to be on it: same device,
    // same mount id where the kernel gives one, and not the root of a mount of its own (a bind
    // mount has the device number of the folder around it; only these tell it apart).
    bool onSameMountAs(const EntryInfo &reference) const;
};

// 0 or the error number. Never follows a link at the end of name, never triggers an automount.
int statAt(int folder, const char *name, EntryInfo &info);
// The entry an open descriptor stands for.
int statOpen(int descriptor, EntryInfo &info);

// Opens the folder called name in folder (O_DIRECTORY | O_NOFOLLOW): the descriptor, or minus the
// error number (ENOTDIR/ELOOP when it is no folder, or a link).
int openFolderAt(int folder, const char *name);
// The same, but following links on the way and at the end of path: for a folder the user chose,
// which may itself be reached through one.
int openFolderThroughLinks(int folder, const char *path);

// Names of a folder's entries, "." and ".." left out, in one buffer.
class NameList {
public:
    size_t size() const { return m_starts.size(); }
    bool empty() const { return m_starts.empty(); }
    // NUL-terminated.
    const char *at(size_t i) const { return m_bytes.data() + m_starts[i]; }
    std::string_view view(size_t i) const;
    void add(std::string_view name);
    void clear();
    // Byte order, as the C locale sorts.
    void sort();

private:
    std::vector<char> m_bytes;
    std::vector<uint32_t> m_starts;
};

// Reads the whole folder into names (not sorted): 0 or the error number.
int listFolder(int descriptor, NameList &names);

// The mount points the kernel lists for this process, as physical paths.
class MountList {
public:
    MountList() = default;
    // A copy has the list but watches nothing: changed() is true for it until it reads again.
    MountList(const MountList &other);
    MountList &operator=(const MountList &other);
    MountList(MountList &&other) noexcept;
    MountList &operator=(MountList &&other) noexcept;
    ~MountList();

    // False when the list cannot be read.
    bool read() { return load() == 0; }
    // The same: 0, or the error number (EIO when the kernel lists nothing, as every system has
    // a root mount). The list stays as it was when it cannot be read.
    int load();
    // The list in the text of a mountinfo file.
    static MountList fromMountInfo(std::string_view text);
    // Gives back what changed() watches with; changed() is true from then on.
    void stopWatching();
    // Mount points strictly below path, relative to it ("a/b").
    std::vector<std::string> below(const std::string &path) const;
    bool isMountPoint(const std::string &path) const;
    // Whether the list has changed since it was read (Linux tells at once; elsewhere read again).
    bool changed() const;
    const std::vector<std::string> &points() const { return m_points; }

    // One mountinfo field with its octal escapes undone.
    static std::string decode(std::string_view field);

private:
    // The mount points of mountinfo text, sorted, each once.
    static std::vector<std::string> pointsIn(std::string_view mountInfo);
    std::vector<std::string> m_points;
    // The text m_points was read from, while m_watch is open.
    std::string m_raw;
    int m_watch = -1;
};

// Counts a file with several names once: when the last of its names seen in this run is
// counted (a preview) or removed (a clean). A file some of whose names are never reached frees
// nothing and counts nothing.
class LinkLedger {
public:
    // One more of the file's names met; its bytes when this completes the set, else 0.
    uint64_t account(const EntryInfo &info);
    // Before one of the file's names is removed: taking a name away changes the file's status
    // time, and claimed() then tells that change from one made by somebody else.
    void claim(const EntryInfo &info);
    bool claimed(const Identity &id);

private:
    struct Seen {
        uint32_t links = 0;
        uint32_t met = 0;
        bool counted = false;
    };
    std::mutex m_mutex;
    std::unordered_map<Identity, Seen, IdentityHash> m_seen;
};

// "12 B", "4.0 KB", "1.5 GB": 1024-based, one decimal from KB up.
std::string formatBytes(uint64_t bytes);

// Control characters and the Unicode line and paragraph separators shown as "?", so a name can
// never break a line of output.
std::string printable(std::string_view name);

// Lexical normalisation of an absolute path: "//" and "/./" collapsed, ".." taking the component
// before it away, no trailing "/". Empty when path is not absolute.
std::string normalisedPath(std::string_view path);

} // namespace files

/*
 * Gives the folder walk and its callers what the system says about files, as plain data: statx (or
 * fstatat off Linux) results filled into EntryInfo, folders opened with or without following a
 * final link, a folder's names read into one flat NameList, and the mount points read from
 * /proc/self/mountinfo or getfsstat into a sorted list. FolderWalk opens with openFolderAt, lists
 * with listFolder, looks at each name with statAt and asks MountList::below for the mounts under
 * its root. LinkLedger counts an inode with several names once, under its own mutex. Timestamps
 * travel as "seconds.nanoseconds" text, and the remaining functions only format or tidy strings.
 */
#include "fsentry.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>
#include <utility>

#ifdef __linux__
#include <sys/syscall.h>
#include <sys/sysmacros.h>
#else
#include <sys/mount.h>
#include <sys/param.h>
#endif

namespace files {

// Nanoseconds are zero-padded to nine digits, so {12, 5} gives "12.000000005", the one form parse
// accepts.
std::string Timestamp::text() const
{
    char buffer[48];
    std::snprintf(buffer, sizeof buffer, "%lld.%09u", static_cast<long long>(seconds),
                  nanoseconds);
    return buffer;
}

// Needs one to eighteen digits before the dot, so seconds cannot overflow int64, and exactly nine
// after it. A sign or any other character fails. out is written only on success.
bool Timestamp::parse(std::string_view text, Timestamp &out)
{
    const size_t dot = text.find('.');
    if (dot == std::string_view::npos || dot == 0 || dot > 18 || text.size() - dot - 1 != 9)
        return false;
    int64_t seconds = 0;
    for (size_t i = 0; i < dot; ++i) {
        if (text[i] < '0' || text[i] > '9')
            return false;
        seconds = seconds * 10 + (text[i] - '0');
    }
    uint32_t nanoseconds = 0;
    for (size_t i = dot + 1; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9')
            return false;
        nanoseconds = nanoseconds * 10 + uint32_t(text[i] - '0');
    }
    out = {seconds, nanoseconds};
    return true;
}

// Uses the coarse realtime clock where the system defines one, otherwise the precise one.
Timestamp fileSystemNow()
{
    timespec now{};
#ifdef CLOCK_REALTIME_COARSE
    clock_gettime(CLOCK_REALTIME_COARSE, &now);
#else
    clock_gettime(CLOCK_REALTIME, &now);
#endif
    return {int64_t(now.tv_sec), uint32_t(now.tv_nsec)};
}

// Takes a precise reading, then sleeps in steps of 250 microseconds until the coarse clock reads
// strictly later than it.
Timestamp dividingMoment()
{
    timespec precise{};
    clock_gettime(CLOCK_REALTIME, &precise);
    const Timestamp moment{int64_t(precise.tv_sec), uint32_t(precise.tv_nsec)};
    // Until the coarse clock has passed it, a change could still be stamped with it or earlier.
    while (!fileSystemNow().isLaterThan(moment)) {
        const timespec pause{0, 250000};
        nanosleep(&pause, nullptr);
    }
    return moment;
}

// One letter for the type: 'd' folder, 'f' regular file, 'l' symbolic link, 'o' anything else.
char EntryInfo::kind() const
{
    if (S_ISDIR(mode))
        return 'd';
    if (S_ISREG(mode))
        return 'f';
    if (S_ISLNK(mode))
        return 'l';
    return 'o';
}

// A different device, an entry the system flags as a mount root, or two known mount ids that
// differ each mean another mount. Without a mount id or root flag, a bind mount on the same device
// still answers true; FolderWalk then checks its own bind mount list.
bool EntryInfo::onSameMountAs(const EntryInfo &reference) const
{
    if (device != reference.device)
        return false;
    if (mountRootKnown && mountRoot)
        return false;
    if (mountIdKnown && reference.mountIdKnown && mountId != reference.mountId)
        return false;
    return true;
}

#ifdef __linux__

namespace {

#ifndef STATX_MNT_ID
// Defined here when the headers lack them. A kernel without these features leaves the bits clear
// in stx_mask and stx_attributes_mask, which fill checks.
#define STATX_MNT_ID 0x00001000U
#endif
#ifndef STATX_ATTR_MOUNT_ROOT
#define STATX_ATTR_MOUNT_ROOT 0x00002000
#endif

// The mount id is requested every time, but fill trusts it only when the kernel sets its bit in
// the returned mask.
constexpr unsigned statMask = STATX_TYPE | STATX_MODE | STATX_NLINK | STATX_INO | STATX_BLOCKS |
                              STATX_UID | STATX_CTIME | STATX_MTIME | STATX_MNT_ID;

// The Known flags come from the returned masks, so a missing mount id or root attribute reads as
// unknown, not as zero or false.
void fill(const struct statx &x, EntryInfo &info)
{
    info.mode = x.stx_mode;
    info.links = x.stx_nlink;
    info.inode = x.stx_ino;
    info.device = uint64_t(makedev(x.stx_dev_major, x.stx_dev_minor));
    info.blocks = x.stx_blocks;
    info.owner = x.stx_uid;
    info.changed = {int64_t(x.stx_ctime.tv_sec), x.stx_ctime.tv_nsec};
    info.modified = {int64_t(x.stx_mtime.tv_sec), x.stx_mtime.tv_nsec};
    info.mountIdKnown = (x.stx_mask & STATX_MNT_ID) != 0;
    info.mountId = info.mountIdKnown ? x.stx_mnt_id : 0;
    info.mountRootKnown = (x.stx_attributes_mask & STATX_ATTR_MOUNT_ROOT) != 0;
    info.mountRoot = info.mountRootKnown && (x.stx_attributes & STATX_ATTR_MOUNT_ROOT) != 0;
}

} // namespace

// Never follows a final link and never triggers an automount. AT_STATX_DONT_SYNC lets a network
// filesystem answer from its cache. Returns 0 or the errno, and info is left untouched on failure.
int statAt(int folder, const char *name, EntryInfo &info)
{
    struct statx x{};
    if (statx(folder, name, AT_SYMLINK_NOFOLLOW | AT_NO_AUTOMOUNT | AT_STATX_DONT_SYNC, statMask,
              &x) != 0)
        return errno;
    fill(x, info);
    return 0;
}

// An empty path with AT_EMPTY_PATH looks at the open descriptor itself, so no name is looked up
// again.
int statOpen(int descriptor, EntryInfo &info)
{
    struct statx x{};
    if (statx(descriptor, "", AT_EMPTY_PATH | AT_STATX_DONT_SYNC, statMask, &x) != 0)
        return errno;
    fill(x, info);
    return 0;
}

#else

namespace {

// There is no mount id or root flag here, so onSameMountAs can only compare devices.
void fill(const struct stat &s, EntryInfo &info)
{
    info.mode = s.st_mode;
    info.links = uint32_t(s.st_nlink);
    info.inode = uint64_t(s.st_ino);
    info.device = uint64_t(s.st_dev);
    info.blocks = uint64_t(s.st_blocks);
    info.owner = uint32_t(s.st_uid);
    info.changed = {int64_t(s.st_ctimespec.tv_sec), uint32_t(s.st_ctimespec.tv_nsec)};
    info.modified = {int64_t(s.st_mtimespec.tv_sec), uint32_t(s.st_mtimespec.tv_nsec)};
    info.mountIdKnown = false;
    info.mountRootKnown = false;
}

} // namespace

int statAt(int folder, const char *name, EntryInfo &info)
{
    struct stat s{};
    if (fstatat(folder, name, &s, AT_SYMLINK_NOFOLLOW) != 0)
        return errno;
    fill(s, info);
    return 0;
}

int statOpen(int descriptor, EntryInfo &info)
{
    struct stat s{};
    if (fstat(descriptor, &s) != 0)
        return errno;
    fill(s, info);
    return 0;
}

#endif

// O_NOFOLLOW refuses a link as the last name and O_DIRECTORY refuses anything but a folder.
// Returns the descriptor, or the errno negated, so callers tell the two apart by sign.
int openFolderAt(int folder, const char *name)
{
    const int fd = openat(folder, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    return fd >= 0 ? fd : -errno;
}

// The same as openFolderAt, except that links, the last one included, are followed.
int openFolderThroughLinks(int folder, const char *path)
{
    const int fd = openat(folder, path, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    return fd >= 0 ? fd : -errno;
}

// A name ends one byte before the next one starts, or before the buffer's final terminator. For
// bytes "ab\0c\0" with starts {0, 3}, view(0) has length 2 and view(1) has length 1.
std::string_view NameList::view(size_t i) const
{
    const char *name = at(i);
    const size_t end = i + 1 < m_starts.size() ? m_starts[i + 1] - 1 : m_bytes.size() - 1;
    return {name, end - m_starts[i]};
}

// Each name is stored with a terminating '\0', so at(i) can serve as a C string. Offsets are kept
// as uint32.
void NameList::add(std::string_view name)
{
    m_starts.push_back(uint32_t(m_bytes.size()));
    m_bytes.insert(m_bytes.end(), name.begin(), name.end());
    m_bytes.push_back('\0');
}

void NameList::clear()
{
    m_bytes.clear();
    m_starts.clear();
}

// Sorts the offsets by strcmp byte order, then copies the names into a new buffer in that order
// and rewrites each offset. The starts ascend through the buffer again, which view depends on.
// Duplicate names are kept.
void NameList::sort()
{
    std::vector<uint32_t> order(m_starts);
    const char *bytes = m_bytes.data();
    std::sort(order.begin(), order.end(),
              [bytes](uint32_t a, uint32_t b) { return std::strcmp(bytes + a, bytes + b) < 0; });
    std::vector<char> sorted;
    sorted.reserve(m_bytes.size());
    for (uint32_t &start : order) {
        const size_t length = std::strlen(bytes + start) + 1;
        const uint32_t at = uint32_t(sorted.size());
        sorted.insert(sorted.end(), bytes + start, bytes + start + length);
        start = at;
    }
    m_bytes.swap(sorted);
    m_starts.swap(order);
}

namespace {

bool isDotOrDotDot(const char *name)
{
    return name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'));
}

} // namespace

#ifdef __linux__

namespace {
// The layout of one getdents64 record. Records vary in length and are stepped over by d_reclen.
struct LinuxDirent64 {
    uint64_t d_ino;
    int64_t d_off;
    unsigned short d_reclen;
    unsigned char d_type;
    char d_name[];
};
} // namespace

// Appends to names without clearing them. A read that fails after earlier reads returns the errno
// but keeps the names already added, which FolderWalk still looks at. The 128 KiB buffer is reused
// by each thread from call to call, and EINTR retries the read.
int listFolder(int descriptor, NameList &names)
{
    // Read from the start whatever was read before through this descriptor.
    if (lseek(descriptor, 0, SEEK_SET) < 0)
        return errno;
    static thread_local std::vector<char> buffer(1 << 17);
    for (;;) {
        const long got = syscall(SYS_getdents64, descriptor, buffer.data(), buffer.size());
        if (got < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        if (got == 0)
            return 0;
        for (long at = 0; at < got;) {
            const auto *entry = reinterpret_cast<const LinuxDirent64 *>(buffer.data() + at);
            if (!isDotOrDotDot(entry->d_name))
                names.add(entry->d_name);
            at += entry->d_reclen;
        }
    }
}

#else

// fdopendir takes over the copy, so closedir closes the copy, not the caller's descriptor. errno
// is cleared first so that readdir's end can be told from its failure.
int listFolder(int descriptor, NameList &names)
{
    const int copy = dup(descriptor);
    if (copy < 0)
        return errno;
    DIR *dir = fdopendir(copy);
    if (!dir) {
        const int error = errno;
        close(copy);
        return error;
    }
    // The copy shares its reading position with the caller's descriptor, so the listing is rewound
    // to start from the first entry.
    rewinddir(dir);
    errno = 0;
    while (const dirent *entry = readdir(dir)) {
        if (!isDotOrDotDot(entry->d_name))
            names.add(entry->d_name);
    }
    const int error = errno;
    closedir(dir);
    return error;
}

#endif

// mountinfo writes some characters as a backslash and three octal digits. A first digit of 0–3
// keeps the value within one byte: "a\040b" gives "a b". Any other backslash is copied as it is.
std::string MountList::decode(std::string_view field)
{
    std::string out;
    out.reserve(field.size());
    for (size_t i = 0; i < field.size(); ++i) {
        if (field[i] == '\\' && i + 3 < field.size()) {
            const std::string_view oct = field.substr(i + 1, 3);
            if (oct.size() == 3 && oct[0] >= '0' && oct[0] <= '3' && oct[1] >= '0' &&
                oct[1] <= '7' && oct[2] >= '0' && oct[2] <= '7') {
                out.push_back(char((oct[0] - '0') * 64 + (oct[1] - '0') * 8 + (oct[2] - '0')));
                i += 3;
                continue;
            }
        }
        out.push_back(field[i]);
    }
    return out;
}

// A copy takes only the points. It has no watch descriptor or raw text, so its first load opens
// and parses for itself.
MountList::MountList(const MountList &other) : m_points(other.m_points) {}

MountList &MountList::operator=(const MountList &other)
{
    if (this != &other) {
        stopWatching();
        m_points = other.m_points;
    }
    return *this;
}

MountList::MountList(MountList &&other) noexcept
    : m_points(std::move(other.m_points)), m_raw(std::move(other.m_raw)),
      m_watch(std::exchange(other.m_watch, -1))
{
}

// The target's own watch descriptor is closed before it takes over the other's.
MountList &MountList::operator=(MountList &&other) noexcept
{
    if (this != &other) {
        stopWatching();
        m_points = std::move(other.m_points);
        m_raw = std::move(other.m_raw);
        m_watch = std::exchange(other.m_watch, -1);
    }
    return *this;
}

MountList::~MountList()
{
    stopWatching();
}

// Clearing m_raw makes the next load parse again, even when the text is the same.
void MountList::stopWatching()
{
    if (m_watch >= 0)
        close(std::exchange(m_watch, -1));
    m_raw.clear();
}

MountList MountList::fromMountInfo(std::string_view text)
{
    MountList list;
    list.m_points = pointsIn(text);
    return list;
}

// The mount point is the fifth space-separated field: "36 35 98:0 / /mnt rw" yields "/mnt". A line
// with fewer fields is skipped. The result is sorted and unique, so below and isMountPoint can
// search it.
std::vector<std::string> MountList::pointsIn(std::string_view mountInfo)
{
    std::vector<std::string> points;
    size_t at = 0;
    while (at < mountInfo.size()) {
        size_t end = mountInfo.find('\n', at);
        if (end == std::string_view::npos)
            end = mountInfo.size();
        const std::string_view line = mountInfo.substr(at, end - at);
        // Field 5 is the mount point.
        size_t start = 0;
        for (int field = 0; field < 4 && start != std::string_view::npos; ++field) {
            start = line.find(' ', start);
            if (start != std::string_view::npos)
                ++start;
        }
        if (start != std::string_view::npos) {
            const size_t stop = line.find(' ', start);
            const std::string_view point =
                line.substr(start, stop == std::string_view::npos ? line.size() - start
                                                                  : stop - start);
            if (!point.empty())
                points.push_back(decode(point));
        }
        at = end + 1;
    }
    std::sort(points.begin(), points.end());
    points.erase(std::unique(points.begin(), points.end()), points.end());
    return points;
}

// Keeps the descriptor open for changed(). When the text equals the last text read and points were
// found, it skips parsing. Returns EIO when no point is found.
int MountList::load()
{
#ifdef __linux__
    if (m_watch < 0)
        m_watch = open("/proc/self/mountinfo", O_RDONLY | O_CLOEXEC);
    if (m_watch < 0)
        return errno;
    // Large reads: the kernel keeps each read's lines whole, so fewer reads mean fewer chances
    // for the list to change halfway through.
    std::string raw;
    if (lseek(m_watch, 0, SEEK_SET) < 0)
        return errno;
    char chunk[65536];
    for (;;) {
        const ssize_t got = ::read(m_watch, chunk, sizeof chunk);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        if (got == 0)
            break;
        raw.append(chunk, size_t(got));
    }
    if (raw == m_raw && !m_points.empty())
        return 0;
    m_points = pointsIn(raw);
    m_raw = std::move(raw);
#else
    // getmntinfo shares one buffer between callers; getfsstat fills ours, so two threads
    // reading the list cannot read each other's.
    std::vector<struct statfs> mounts;
    int filled = 0;
    // First asks for the count, then fills a buffer with eight spare places. A full buffer may
    // mean more mounts appeared, so it tries again, up to three attempts in all.
    for (int attempt = 0;; ++attempt) {
        const int count = getfsstat(nullptr, 0, MNT_NOWAIT);
        if (count < 0)
            return errno;
        // Room for a few more, in case something is mounted meanwhile.
        mounts.resize(size_t(count) + 8);
        filled = getfsstat(mounts.data(), int(mounts.size() * sizeof(struct statfs)), MNT_NOWAIT);
        if (filled < 0)
            return errno;
        if (size_t(filled) < mounts.size())
            break;
        if (attempt == 2)
            return EAGAIN; // full every time: there may be more
    }
    m_points.clear();
    for (int i = 0; i < filled; ++i)
        m_points.emplace_back(mounts[size_t(i)].f_mntonname);
    std::sort(m_points.begin(), m_points.end());
    m_points.erase(std::unique(m_points.begin(), m_points.end()), m_points.end());
#endif
    return m_points.empty() ? EIO : 0;
}

// Asks without waiting whether the mount table signalled a change on the open mountinfo
// descriptor. With no descriptor, or off Linux, it always answers true, so callers reload.
bool MountList::changed() const
{
#ifdef __linux__
    if (m_watch < 0)
        return true;
    pollfd watch{m_watch, POLLPRI, 0};
    return poll(&watch, 1, 0) > 0 && (watch.revents & (POLLPRI | POLLERR)) != 0;
#else
    return true;
#endif
}

// Gives the paths below path, relative to it, and leaves out path itself. The prefix ends in '/',
// so with points {"/home", "/home/a", "/home/a/b", "/homes"}, "/home" yields {"a", "a/b"}. In
// sorted order, every match comes right after the lower_bound.
std::vector<std::string> MountList::below(const std::string &path) const
{
    std::vector<std::string> found;
    const std::string prefix = path == "/" ? "/" : path + '/';
    auto it = std::lower_bound(m_points.begin(), m_points.end(), prefix);
    for (; it != m_points.end() && it->compare(0, prefix.size(), prefix) == 0; ++it) {
        if (it->size() > prefix.size())
            found.push_back(it->substr(prefix.size()));
    }
    return found;
}

bool MountList::isMountPoint(const std::string &path) const
{
    return std::binary_search(m_points.begin(), m_points.end(), path);
}

// An inode with one link is counted at once. For several links, only the sighting that brings the
// count of meetings up to the largest link count seen returns the bytes. With links 3, the first
// two calls return 0 and the third returns the bytes. If fewer names are met, it is never counted.
uint64_t LinkLedger::account(const EntryInfo &info)
{
    if (info.links <= 1)
        return info.bytes();
    std::lock_guard lock(m_mutex);
    Seen &seen = m_seen[info.identity()];
    seen.links = std::max(seen.links, info.links);
    ++seen.met;
    if (!seen.counted && seen.met >= seen.links) {
        seen.counted = true;
        return info.bytes();
    }
    return 0;
}

// Records the inode without a meeting, so claimed() answers true for it from now on.
void LinkLedger::claim(const EntryInfo &info)
{
    if (info.links <= 1)
        return;
    std::lock_guard lock(m_mutex);
    Seen &seen = m_seen[info.identity()];
    seen.links = std::max(seen.links, info.links);
}

bool LinkLedger::claimed(const Identity &id)
{
    std::lock_guard lock(m_mutex);
    return m_seen.count(id) > 0;
}

// Steps up a unit while bytes reach 1024 of the next one, up to TB. The figure is rounded to
// tenths in 128 bits so bytes * 10 cannot overflow. For 1048575 bytes the result rounds to 10240
// tenths of a KB, so it moves to MB: "1.0 MB".
std::string formatBytes(uint64_t bytes)
{
    static const char *const units[] = {"B", "KB", "MB", "GB", "TB"};
    if (bytes < 1024)
        return std::to_string(bytes) + " B";
    // The same integer steps as ever: the figure rounded to a tenth of its unit, and 1023.97 KB
    // said as "1.0 MB" rather than "1024.0 KB".
    unsigned unit = 0;
    unsigned __int128 divisor = 1;
    while (unit < 4 && bytes >= divisor * 1024) {
        divisor *= 1024;
        ++unit;
    }
    unsigned __int128 tenths = (static_cast<unsigned __int128>(bytes) * 10 + divisor / 2) / divisor;
    if (tenths >= 10240 && unit < 4) {
        divisor *= 1024;
        ++unit;
        tenths = (static_cast<unsigned __int128>(bytes) * 10 + divisor / 2) / divisor;
    }
    return std::to_string(uint64_t(tenths / 10)) + '.' + std::to_string(uint64_t(tenths % 10)) +
           ' ' + units[unit];
}

// Control bytes and DEL, and the UTF-8 forms of U+0085, U+2028 and U+2029, each become one '?', so
// a name prints on one line. Other bytes pass through unchanged.
std::string printable(std::string_view name)
{
    std::string out;
    out.reserve(name.size());
    for (size_t i = 0; i < name.size(); ++i) {
        const auto c = static_cast<unsigned char>(name[i]);
        if (c < 0x20 || c == 0x7f) {
            out.push_back('?');
        } else if (c == 0xc2 && i + 1 < name.size() && static_cast<unsigned char>(name[i + 1]) == 0x85) {
            out.push_back('?');
            i += 1;
        } else if (c == 0xe2 && i + 2 < name.size() &&
                   static_cast<unsigned char>(name[i + 1]) == 0x80 &&
                   (static_cast<unsigned char>(name[i + 2]) == 0xa8 ||
                    static_cast<unsigned char>(name[i + 2]) == 0xa9)) {
            out.push_back('?');
            i += 2;
        } else {
            out.push_back(char(c));
        }
    }
    return out;
}

// Works on the text alone and never resolves links. A relative or empty path gives an empty
// string. Empty and "." parts are dropped, and ".." drops the part before it, or nothing at the
// root. "/a/./b/../c//" gives "/a/c", and "/.." gives "/".
std::string normalisedPath(std::string_view path)
{
    if (path.empty() || path[0] != '/')
        return {};
    std::vector<std::string_view> parts;
    size_t at = 0;
    while (at < path.size()) {
        const size_t end = std::min(path.find('/', at), path.size());
        const std::string_view part = path.substr(at, end - at);
        if (part == "..") {
            if (!parts.empty())
                parts.pop_back();
        } else if (!part.empty() && part != ".") {
            parts.push_back(part);
        }
        at = end + 1;
    }
    std::string out;
    for (const std::string_view part : parts) {
        out += '/';
        out += part;
    }
    return out.empty() ? std::string("/") : out;
}

} // namespace files

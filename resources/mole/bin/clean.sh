#!/usr/bin/env bash
#
# clean.sh - Quenvale's cleaner: frees caches, trash and old logs in the
# user's own folders.
#
#   clean.sh              clean for real
#   clean.sh --dry-run    preview: list what a real run would remove, delete nothing
#
# The Quenvale app parses standard output line by line, so every line is one of:
#   ▶ <category>                 category header
#   📁 <section>                 progress: starting on one folder
#   ✓ <item> (<size>)            item removed (a preview adds " dry": "(<size> dry)")
#   ◎ <note>                     item or folder skipped, or a failure
#   Space freed: <size>          (preview: "Space that would be freed: <size>")
#   Nothing freed: 0B            (preview: "Nothing would be freed: 0B") when nothing was found
#   Files cleaned: <count>       non-directory entries removed (or that would be)
#   a line of "=" around CLEANUP COMPLETE / DRY RUN COMPLETE
# Control characters in file names are printed as "?" so a name can never
# break a line. Sizes are disk usage as `du -sk` sees it (allocated blocks,
# hard links counted once), 1024-based: "12 B", "4.0 KB", "1.5 GB".
#
# Exit status: 0 even when some items could not be read or removed (those are
# "◎" notes); 1 when HOME is missing or not a directory; 2 for a bad argument.
#
# Environment:
#   QUENVALE_CLEAN_RUNNING  when set (even to ""), a comma-separated list of
#       process names to treat as running, instead of asking pgrep. The tests
#       use it so a browser on the build machine can't change their outcome.
#       Example: QUENVALE_CLEAN_RUNNING=firefox makes Firefox look open;
#       QUENVALE_CLEAN_RUNNING= makes every browser look closed.
#
# What counts as an old log (Linux): regular files named *.log, *.log.N...,
# *.log.gz or *.log.old, last modified more than 7 days ago, anywhere under
# $XDG_STATE_HOME (where apps are meant to keep logs) and in
# $XDG_DATA_HOME/xorg (Xorg's session logs). Six-digit names like 000123.log
# are left alone: that's the LevelDB/RocksDB write-ahead log, i.e. live data.
# We don't hunt through all of $XDG_DATA_HOME: too many apps keep databases
# and journals there under log-like names.
#
# Must keep running on macOS's bash 3.2 and BSD tools: no associative arrays,
# no mapfile, and GNU-only find/rm flags only on the GNU path.

export LC_ALL=C   # byte-wise globbing and matching; names pass through untouched
unset CDPATH      # a relative cd must not wander off, nor print where it went
shopt -s nullglob dotglob

PROG=${0##*/}
NL=$'\n'

usage() {
    printf 'usage: %s [--dry-run]\n' "$PROG" >&2
    exit 2
}

DRY=0
case $# in
    0) ;;
    1) if [ "$1" = "--dry-run" ]; then DRY=1; else usage; fi ;;
    *) usage ;;
esac

die() {
    printf '%s: %s\n' "$PROG" "$1" >&2
    exit 1
}

[ -n "${HOME:-}" ] || die "HOME is not set"
[ -d "$HOME" ] || die "HOME ($HOME) is not a directory"

# ---------------------------------------------------------------- output

if [ -t 1 ]; then
    C_HEAD=$'\033[1;34m' C_DIR=$'\033[2m' C_OK=$'\033[32m' C_NOTE=$'\033[33m'
    C_BOLD=$'\033[1m' C_OFF=$'\033[0m'
else
    C_HEAD='' C_DIR='' C_OK='' C_NOTE='' C_BOLD='' C_OFF=''
fi

# Control characters (newline, CR, escape, ...) would split or garble a line
# of our output; the real name is still used for the deletion itself.
printable() {
    REPLY=${1//[[:cntrl:]]/?}
}

# Path for humans: home shown as "~".
# shellcheck disable=SC2088  # a literal "~" is the point
pretty_path() {
    case $1 in
        "$HOME_P") REPLY="~" ;;
        "$HOME_P"/*) REPLY="~/${1#"$HOME_P"/}" ;;
        *) REPLY=$1 ;;
    esac
    printable "$REPLY"
}

# 1024-based with one decimal from KB up. Integer arithmetic only, so bash
# 3.2 copes and no subprocess is spent per item.
UNITS=(B KB MB GB TB)
fmt_size() {
    local b=$1 u=0 d=1 t
    if [ "$b" -lt 1024 ]; then
        REPLY="$b B"
        return
    fi
    while [ "$u" -lt 4 ] && [ "$b" -ge $((d * 1024)) ]; do
        d=$((d * 1024))
        u=$((u + 1))
    done
    t=$(((b * 10 + d / 2) / d))
    # 1023.97 KB would round to "1024.0 KB"; say "1.0 MB" instead.
    if [ "$t" -ge 10240 ] && [ "$u" -lt 4 ]; then
        d=$((d * 1024))
        u=$((u + 1))
        t=$(((b * 10 + d / 2) / d))
    fi
    REPLY="$((t / 10)).$((t % 10)) ${UNITS[u]}"
}

CATEGORY='' CATEGORY_SHOWN=0
begin_category() {
    CATEGORY=$1
    CATEGORY_SHOWN=0
}
# Headers are printed lazily so an empty category leaves no trace.
show_header() {
    if [ "$CATEGORY_SHOWN" = 0 ]; then
        printf '%s▶ %s%s\n' "$C_HEAD" "$CATEGORY" "$C_OFF"
        CATEGORY_SHOWN=1
    fi
}
say_section() {
    show_header
    printf '%s📁 %s%s\n' "$C_DIR" "$1" "$C_OFF"
}
say_note() {
    show_header
    printf '%s◎%s %s\n' "$C_NOTE" "$C_OFF" "$1"
}
say_item() {
    printf '%s✓%s %s\n' "$C_OK" "$C_OFF" "$1"
}

# ---------------------------------------------------------------- where we may work

# REPLY: physical path of a directory, or empty. Done with cd in this shell
# rather than a $(subshell) per call: the script only uses absolute paths and
# works from "/" (see below), so where it stands doesn't matter.
resolve_dir() {
    REPLY=''
    if cd -P -- "$1" 2>/dev/null; then
        REPLY=$PWD
    fi
    cd /
}

# XDG says relative values are to be ignored.
xdg_dir() {
    case $1 in
        /*) REPLY=$1 ;;
        *) REPLY=$2 ;;
    esac
}

resolve_dir "$HOME"
HOME_P=$REPLY
[ -n "$HOME_P" ] || die "HOME ($HOME) cannot be entered"
case $HOME in /*) ;; *) HOME=$HOME_P ;; esac   # we work from "/" from here on

xdg_dir "${XDG_CACHE_HOME:-}" "$HOME/.cache"; CACHE_DIR=$REPLY
xdg_dir "${XDG_DATA_HOME:-}" "$HOME/.local/share"; DATA_DIR=$REPLY
xdg_dir "${XDG_STATE_HOME:-}" "$HOME/.local/state"; STATE_DIR=$REPLY
xdg_dir "${XDG_CONFIG_HOME:-}" "$HOME/.config"; CONFIG_DIR=$REPLY

# ROOTS: a target folder must lie inside one of these.
# GUARDED: no item may be one of these or contain one (say XDG_CACHE_HOME
# were set to ~/.local: its "share" entry is the user's data folder).
ROOTS=() GUARDED=()
for d in "$HOME_P" "$CACHE_DIR" "$DATA_DIR" "$STATE_DIR"; do
    resolve_dir "$d"
    [ -n "$REPLY" ] || continue
    GUARDED+=("$REPLY")
    [ "$REPLY" != / ] && ROOTS+=("$REPLY")
done
for d in "$CONFIG_DIR" "${XDG_RUNTIME_DIR:-}"; do
    [ -n "$d" ] || continue
    resolve_dir "$d"
    [ -n "$REPLY" ] && GUARDED+=("$REPLY")
done

# Sets REPLY to the physical path of a target folder we may empty, or
# prints why not and fails. A missing folder fails quietly.
check_target() {
    local section=$1 dir=$2 real r
    if [ -L "$dir" ]; then
        pretty_path "$dir"
        say_note "Skipped $section: $REPLY is a symbolic link"
        return 1
    fi
    [ -d "$dir" ] || return 1
    resolve_dir "$dir"
    real=$REPLY
    if [ -z "$real" ] || [ ! -r "$dir" ]; then
        pretty_path "$dir"
        say_note "Cannot read $section: $REPLY"
        return 1
    fi
    if [ "$real" = / ] || [ "$real" = "$HOME_P" ]; then
        pretty_path "$real"
        say_note "Refused $section: $REPLY is not a cache folder"
        return 1
    fi
    for r in ${ROOTS[@]+"${ROOTS[@]}"}; do
        case $real/ in
            "$r"/*)
                REPLY=$real
                return 0
                ;;
        esac
    done
    pretty_path "$real"
    say_note "Refused $section: $REPLY is outside the home, cache, data and state folders"
    return 1
}

is_guarded() {
    local g
    for g in ${GUARDED[@]+"${GUARDED[@]}"}; do
        case $g/ in "$1"/*) return 0 ;; esac
    done
    return 1
}

# ---------------------------------------------------------------- tools

# shellcheck disable=SC2185  # "find --version" takes no path
case $(find --version 2>/dev/null) in
    *GNU*) GNU=1 ;;
    *) GNU=0 ;;
esac
if [ "$GNU" = 1 ]; then
    RM_XDEV=--one-file-system
else
    RM_XDEV=-x   # BSD rm: don't cross mount points
fi
# Any awk that takes RS="\0" will do (mawk, gawk); mawk is the quicker one.
if command -v mawk >/dev/null 2>&1; then AWK="mawk"; else AWK="awk"; fi

# Aggregates GNU find's records, one per file system entry, into one result
# per item: "<bytes> <entries> <flag> <name>\0". Records (NUL-terminated):
#   d<depth> <blocks> <dev> <name>   directory          (name used at depth 0)
#   e<depth> <blocks> <dev> <name>   directory we can't list
#   f<depth> <blocks>                non-directory with one link
#   h<depth> <blocks> <inode>        non-directory with more links
#   n<links> <inode> <blocks> <dev> <name>   a whole item that's not a directory
# find walks depth-first, so a depth-0 directory starts an item and everything
# up to the next one belongs to it. Blocks are 512-byte ones; a hard-linked
# inode is counted once, as du does. Flag: "-" fine, "E" unreadable inside,
# "M" another file system mounted there.
# shellcheck disable=SC2016  # awk program, not shell
AGG='
function flush() {
    if (on) { printf "%.0f %.0f %s %s%c", blk * 512, cnt, flag, name, 0; fflush() }
    on = 0
}
BEGIN { RS = "\0" }
{ k = substr($0, 1, 1) }
k == "f" {
    if ($1 == "f0") { flush(); next }   # a directory turned into a file under us: skip it
    cnt++; blk += $2; next
}
k == "h" {
    if ($1 == "h0") { flush(); next }
    cnt++
    if (!($3 in seen)) { seen[$3] = 1; blk += $2 }
    next
}
k == "d" || k == "e" {
    if ($1 == "d0" || $1 == "e0") {
        flush(); on = 1; blk = 0; cnt = 0
        flag = ($3 == dev) ? "-" : "M"
        name = substr($0, length($1) + length($2) + length($3) + 4)
    }
    blk += $2
    if (k == "e" && flag == "-") flag = "E"
    next
}
k == "n" {
    flush(); on = 1; cnt = 1
    flag = ($4 == dev) ? "-" : "M"
    name = substr($0, length($1) + length($2) + length($3) + length($4) + 5)
    blk = $3
    if (substr($1, 2) + 0 > 1) {
        if ($2 in seen) blk = 0; else seen[$2] = 1
    }
}
END { flush() }
'

# BSD: one item at a time; stat prints type+mode, links, inode, blocks, device
# for every entry. find fails when it can't read a directory.
# shellcheck disable=SC2016
BSD_AGG='
$1 == "X" { bad = 1; next }
NR == 1 && $5 != dev { mnt = 1 }
{
    if (substr($1, 1, 1) == "d") b += $4
    else {
        c++
        if ($2 > 1) { if (!($3 in s)) { s[$3] = 1; b += $4 } } else b += $4
    }
}
END { printf "%.0f %.0f %s\n", b * 512, c, (mnt ? "M" : (bad ? "E" : "-")) }
'
bsd_measure() {
    { find -P "$1" -xdev -exec stat -f '%Sp %l %i %b %d' {} + 2>/dev/null || echo X; } |
        awk -v dev="$2" "$BSD_AGG"
}

dev_of() {
    if [ "$GNU" = 1 ]; then
        find -P "$1" -maxdepth 0 -printf '%D' 2>/dev/null
    else
        stat -f '%d' "$1" 2>/dev/null
    fi
}

# ---------------------------------------------------------------- items

TOTAL_BYTES=0 TOTAL_FILES=0 TOTAL_ITEMS=0 PAIR_DIR=''

# One measured item: preview it, or remove it and check it is really gone.
handle_item() {
    local path=$1 shown=$2 bytes=$3 count=$4 flag=$5 err reason size
    case $flag in
        E) say_note "Cannot read $shown: permission denied"; return ;;
        M) say_note "Skipped $shown: another file system is mounted there"; return ;;
    esac
    fmt_size "$bytes"; size=$REPLY
    if [ "$DRY" = 1 ]; then
        say_item "$shown ($size dry)"
    else
        # A .trashinfo is the only record of where its trashed file came
        # from; keep it while that file is still in the trash.
        if [ -n "$PAIR_DIR" ]; then
            local base=${path##*/}
            base=${base%.trashinfo}
            if [ -e "$PAIR_DIR/$base" ] || [ -L "$PAIR_DIR/$base" ]; then
                say_note "Kept $shown: its trashed item is still there"
                return
            fi
        fi
        err=$(rm -rf $RM_XDEV -- "$path" 2>&1 >/dev/null)
        if [ -e "$path" ] || [ -L "$path" ]; then
            reason=${err##*"$NL"}
            reason=${reason##*: }
            [ -n "$reason" ] || reason="still there after removal"
            printable "$reason"
            say_note "Could not remove $shown: $REPLY"
            return
        fi
        say_item "$shown ($size)"
    fi
    TOTAL_BYTES=$((TOTAL_BYTES + bytes))
    TOTAL_FILES=$((TOTAL_FILES + count))
    TOTAL_ITEMS=$((TOTAL_ITEMS + 1))
}

# Reads "<bytes> <count> <flag> <name>\0" results on fd 3 and hands each to
# handle_item. $1: folder the names are relative to; $2: 1 if names may
# contain "/" (old logs), else they must be plain entry names.
consume_results() {
    local base=$1 nested=$2 rec bytes count flag name
    while IFS= read -r -d '' rec <&3; do
        bytes=${rec%% *}; rec=${rec#* }
        count=${rec%% *}; rec=${rec#* }
        flag=${rec%% *}; name=${rec#* }
        case $name in
            '' | . | .. | /* | */) continue ;;
        esac
        if [ "$nested" = 1 ]; then
            case /$name/ in */../* | */./* | *//*) continue ;; esac
        else
            case $name in */*) continue ;; esac
        fi
        printable "$name"
        handle_item "$base/$name" "$REPLY" "$bytes" "$count" "$flag"
    done
}

# Empties one target folder: each top-level entry not on the keep list is an
# item. $1 section label, $2 folder, $3 newline-separated names to keep.
clean_dir() {
    local section=$1 dir=$2 keep=${3:-} real dev e name
    local dirs=() others=()
    check_target "$section" "$dir" || return 0
    real=$REPLY
    for e in "$real"/*; do
        name=${e##*/}
        case $NL$keep$NL in *"$NL$name$NL"*) continue ;; esac
        is_guarded "$e" && continue
        if [ -d "$e" ] && [ ! -L "$e" ]; then
            dirs+=("$e")
        else
            others+=("$e")
        fi
    done
    [ $((${#dirs[@]} + ${#others[@]})) -gt 0 ] || return 0
    dev=$(dev_of "$real")
    say_section "$section"

    if [ "$GNU" = 1 ]; then
        # One walk for the whole folder; paths are absolute so a name such as
        # "-delete" can't be taken for an expression.
        consume_results "$real" 0 3< <(
            {
                # Through xargs: a folder can hold more entries than one command
                # line takes, and find's records don't care how the list is cut.
                [ ${#others[@]} -eq 0 ] ||
                    printf '%s\0' "${others[@]}" | xargs -0 sh -c \
                        'exec find -P "$@" -prune ! -type d -printf "n%n %i %b %D %f\\0"' \
                        sh 2>/dev/null
                [ ${#dirs[@]} -eq 0 ] ||
                    printf '%s\0' "${dirs[@]}" | xargs -0 sh -c \
                        'exec find -P "$@" -xdev \( -type d \( -readable -executable -printf "d%d %b %D %f\\0" -o -printf "e%d %b %D %f\\0" \) \) -o \( -links 1 -printf "f%d %b\\0" \) -o -printf "h%d %b %i\\0"' \
                        sh 2>/dev/null
            } | "$AWK" -v dev="$dev" "$AGG"
        )
    else
        local res bytes count flag
        for e in ${others[@]+"${others[@]}"} ${dirs[@]+"${dirs[@]}"}; do
            [ -e "$e" ] || [ -L "$e" ] || continue
            res=$(bsd_measure "$e" "$dev")
            bytes=${res%% *}; res=${res#* }
            count=${res%% *}; flag=${res#* }
            printable "${e##*/}"
            handle_item "$e" "$REPLY" "$bytes" "$count" "$flag"
        done
    fi
}

# Old log files under $2, each one an item named by its path below $2.
LOG_AGE_MIN=10080   # 7 days
clean_logs() {
    local section=$1 dir=$2 real dev
    check_target "$section" "$dir" || return 0
    real=$REPLY
    dev=$(dev_of "$real")
    say_section "$section"
    if [ "$GNU" = 1 ]; then
        consume_results "$real" 1 3< <(
            find -P "$real" -xdev -type f \
                \( -name '*.log' -o -name '*.log.[0-9]*' -o -name '*.log.gz' -o -name '*.log.old' \) \
                ! -name '[0-9][0-9][0-9][0-9][0-9][0-9].log' \
                -mmin +"$LOG_AGE_MIN" -printf 'n%n %i %b %D %P\0' 2>/dev/null |
                "$AWK" -v dev="$dev" "$AGG"
        )
    else
        local f res bytes count flag
        while IFS= read -r -d '' f <&4; do
            res=$(bsd_measure "$f" "$dev")
            bytes=${res%% *}; res=${res#* }
            count=${res%% *}; flag=${res#* }
            printable "${f#"$real"/}"
            handle_item "$f" "$REPLY" "$bytes" "$count" "$flag"
        done 4< <(
            find -P "$real" -xdev -type f \
                \( -name '*.log' -o -name '*.log.[0-9]*' -o -name '*.log.gz' -o -name '*.log.old' \) \
                ! -name '[0-9][0-9][0-9][0-9][0-9][0-9].log' \
                -mmin +"$LOG_AGE_MIN" -print0 2>/dev/null
        )
    fi
}

# ---------------------------------------------------------------- browsers

# Succeeds if any of the comma-separated process names in $1 is running.
# Commas, because macOS calls Chrome "Google Chrome".
is_running() {
    local n w IFS=,
    if [ -n "${QUENVALE_CLEAN_RUNNING+set}" ]; then
        for n in $1; do
            for w in $QUENVALE_CLEAN_RUNNING; do
                [ "$w" = "$n" ] && return 0
            done
        done
        return 1
    fi
    for n in $1; do
        pgrep -x "$n" >/dev/null 2>&1 && return 0
    done
    return 1
}

# $1 browser name, $2 comma-separated process names, then cache folders.
# A cache a browser is writing into is not ours to pull from under it.
clean_browser() {
    local browser=$1 procs=$2 t profile
    shift 2
    [ $# -gt 0 ] || return 0
    if [ -z "${QUENVALE_CLEAN_RUNNING+set}" ] && ! command -v pgrep >/dev/null 2>&1; then
        say_note "Skipped $browser cache: cannot tell whether $browser is running"
        return 0
    fi
    if is_running "$procs"; then
        say_note "Skipped $browser cache: $browser is running"
        return 0
    fi
    for t in "$@"; do
        # ".../<profile>/Code Cache" -> "Chrome Code Cache (<profile>)"
        profile=${t%/*}
        profile=${profile##*/}
        case $profile in
            Caches) clean_dir "$browser cache" "$t" ;;
            *)
                printable "$browser ${t##*/} ($profile)"
                clean_dir "$REPLY" "$t"
                ;;
        esac
    done
}

# ---------------------------------------------------------------- targets

case ${OSTYPE:-} in darwin*) MACOS=1 ;; *) MACOS=0 ;; esac
if [ "$MACOS" = 1 ]; then
    LIB="$HOME/Library"
    begin_category "User caches"
    clean_dir "User caches" "$LIB/Caches" "com.apple.Safari${NL}Google${NL}Chromium${NL}Firefox${NL}pip${NL}Yarn${NL}go-build${NL}CloudKit${NL}com.apple.bird${NL}com.apple.containermanagerd"

    begin_category "Logs"
    clean_dir "User logs" "$LIB/Logs"

    begin_category "Trash"
    clean_dir "Trash" "$HOME/.Trash"

    begin_category "Developer caches"
    clean_dir "Xcode DerivedData" "$LIB/Developer/Xcode/DerivedData"
    clean_dir "iOS DeviceSupport" "$LIB/Developer/Xcode/iOS DeviceSupport"
    clean_dir "CoreSimulator caches" "$LIB/Developer/CoreSimulator/Caches"
    clean_dir "pip cache" "$LIB/Caches/pip"
    clean_dir "Yarn cache" "$LIB/Caches/Yarn"
    clean_dir "Go build cache" "$LIB/Caches/go-build"
    clean_dir "npm cache" "$HOME/.npm/_cacache"
    clean_dir "Cargo registry cache" "${CARGO_HOME:-$HOME/.cargo}/registry/cache"

    begin_category "Browser caches"
    clean_browser Safari "Safari" "$LIB/Caches/com.apple.Safari"
    clean_browser Chrome "Google Chrome" "$LIB/Caches/Google/Chrome"/*/Cache "$LIB/Caches/Google/Chrome"/*/"Code Cache"
    clean_browser Chromium "Chromium" "$LIB/Caches/Chromium"/*/Cache "$LIB/Caches/Chromium"/*/"Code Cache"
    clean_browser Firefox "firefox" "$LIB/Caches/Firefox/Profiles"/*/cache2
else
    begin_category "User caches"
    # doc is the Flatpak document portal's mount point, obexd holds Bluetooth
    # transfers in flight; the rest are cleaned by their own category below.
    clean_dir "User cache folder" "$CACHE_DIR" "doc${NL}obexd${NL}thumbnails${NL}pip${NL}yarn${NL}go-build${NL}mozilla${NL}chromium${NL}google-chrome"

    begin_category "Thumbnails"
    clean_dir "Thumbnails" "$CACHE_DIR/thumbnails"

    begin_category "Trash"
    clean_dir "Trash files" "$DATA_DIR/Trash/files"
    PAIR_DIR=$DATA_DIR/Trash/files
    clean_dir "Trash info" "$DATA_DIR/Trash/info"
    PAIR_DIR=''

    begin_category "Developer caches"
    clean_dir "pip cache" "$CACHE_DIR/pip"
    clean_dir "npm cache" "$HOME/.npm/_cacache"
    clean_dir "Yarn cache" "$CACHE_DIR/yarn"
    clean_dir "Go build cache" "$CACHE_DIR/go-build"
    clean_dir "Cargo registry cache" "${CARGO_HOME:-$HOME/.cargo}/registry/cache"

    begin_category "Browser caches"
    clean_browser Firefox "firefox,firefox-esr,firefox-bin" "$CACHE_DIR/mozilla/firefox"/*/cache2
    clean_browser Chromium "chromium,chromium-browse,chromium-browser" "$CACHE_DIR/chromium"/*/Cache "$CACHE_DIR/chromium"/*/"Code Cache"
    clean_browser Chrome "chrome,google-chrome" "$CACHE_DIR/google-chrome"/*/Cache "$CACHE_DIR/google-chrome"/*/"Code Cache"

    begin_category "Logs"
    clean_logs "Old logs in the state folder" "$STATE_DIR"
    clean_logs "Old Xorg logs" "$DATA_DIR/xorg"
fi

# ---------------------------------------------------------------- summary

fmt_size "$TOTAL_BYTES"
if [ "$DRY" = 1 ]; then
    if [ "$TOTAL_ITEMS" -eq 0 ]; then
        printf 'Nothing would be freed: 0B\n'
    else
        printf 'Space that would be freed: %s%s%s\n' "$C_BOLD" "$REPLY" "$C_OFF"
    fi
else
    if [ "$TOTAL_ITEMS" -eq 0 ]; then
        printf 'Nothing freed: 0B\n'
    else
        printf 'Space freed: %s%s%s\n' "$C_BOLD" "$REPLY" "$C_OFF"
    fi
fi
printf 'Files cleaned: %s\n' "$TOTAL_FILES"
RULE='=========================================='
if [ "$DRY" = 1 ]; then
    printf '%s\n%sDRY RUN COMPLETE%s\n%s\n' "$RULE" "$C_BOLD" "$C_OFF" "$RULE"
else
    printf '%s\n%sCLEANUP COMPLETE%s\n%s\n' "$RULE" "$C_BOLD" "$C_OFF" "$RULE"
fi
exit 0

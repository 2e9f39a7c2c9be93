#!/usr/bin/env bash
#
# clean.sh - Quenvale's cleaner: frees caches, trash and old logs in the
# user's own folders.
#
#   clean.sh [--dry-run] [--report FILE] [--plan FILE] [--keep FILE]
#
#   (no option)     clean for real
#   --dry-run       preview: list what a real run would remove, delete nothing
#   --report FILE   also write a machine-readable record of the run to FILE
#                   (mode 0600), record by record as the run goes, so a run
#                   that is killed leaves the records of what it did so far
#   --plan FILE     real run only: remove just the items FILE lists (normally
#                   a preview's report, narrowed by the user), and only those
#                   that still pass every check. Folders the plan doesn't list
#                   are not touched at all.
#   --keep FILE     paths to leave alone in this run, whatever it is: FILE
#                   holds absolute paths, each followed by a NUL. An item
#                   that is one of them, or holds one, is skipped with a
#                   "◎ Kept <item>: always kept" note.
#
# Report and plan files are a sequence of NUL-terminated fields. A record is
# a tag field and a fixed number of fields after it:
#   V version                  first record ("1")
#   C category-id display-name a category starts
#   T category-id folder       a target folder (absolute, physical); the I
#                              records that follow belong to it
#   I type bytes files name    an item of that folder: type d, f, l or o;
#                              bytes it frees; non-directory entries in it;
#                              name relative to the folder (old logs: may
#                              hold "/")
#   S path reason              an entry skipped or not removed, and why
# A plan needs only V, T and I; the bytes and files of its I records are
# not used, its types are: an item whose type changed since is skipped.
#
# The Quenvale app parses standard output line by line, so every line is one of:
#   ▶ <category>                 category header
#   📁 <section>                 progress: starting on one folder
#   ✓ <item> (<size>)            item removed (a preview adds " dry": "(<size> dry)")
#   ◎ <note>                     item or folder skipped, or a failure
#   a line of "=" around CLEANUP COMPLETE / DRY RUN COMPLETE, then last:
#   Space freed: <size>          (preview: "Space that would be freed: <size>")
#   Nothing freed: 0B            (preview: "Nothing would be freed: 0B") when nothing was found
#   Files cleaned: <count>       non-directory entries removed (or that would be)
# The summary comes after the closing banner so that no file name, however
# it is spelled, can be taken for it; item and note lines always start with
# their marker. Control characters and the Unicode line and paragraph
# separators in file names are printed as "?" so a name can never break a
# line. Sizes are disk usage (allocated blocks), 1024-based: "12 B",
# "4.0 KB", "1.5 GB". A file with hard links outside the item counts 0:
# removing the item doesn't free it.
#
# Exit status: 0 even when some items could not be read or removed (those are
# "◎" notes); 1 when HOME is missing or not a directory; 2 for a bad
# argument, including a report file that can't be written and a plan file
# that can't be read or isn't a plan. Stopped by SIGINT, SIGTERM or SIGHUP,
# it finishes and records the removal under way, starts no other and exits
# with 130, 143 or 129 (no closing banner). It stops the same way, within a
# second or so, when the process that started it is gone.
#
# Environment:
#   QUENVALE_CLEAN_RUNNING  when set (even to ""), a comma-separated list of
#       process names to treat as running, instead of asking pgrep. The tests
#       use it so a browser on the build machine can't change their outcome.
#       Example: QUENVALE_CLEAN_RUNNING=firefox makes Firefox look open;
#       QUENVALE_CLEAN_RUNNING= makes every browser look closed.
#   QUENVALE_CLEAN_TARGETS  "macos" or "linux": clean that system's folders
#       whatever this one is (the tools stay the ones found here). A switch
#       for the script's tests, so the macOS folders can be exercised on
#       Linux; the app never sets it. Unset or empty: this system's
#       folders. Any other value is a bad argument (exit status 2).
#
# What counts as an old log (Linux): regular files named *.log, *.log.N...,
# *.log.gz or *.log.old, last modified more than 7 days ago, anywhere under
# $XDG_STATE_HOME (where apps are meant to keep logs) and in
# $XDG_DATA_HOME/xorg (Xorg's session logs). Six-digit names like 000123.log
# are left alone: that's the LevelDB/RocksDB write-ahead log, i.e. live data.
# We don't hunt through all of $XDG_DATA_HOME: too many apps keep databases
# and journals there under log-like names.
#
# How removal stays inside its folder: each target folder is entered once
# (and checked to be the folder we meant), and everything below happens
# relative to it, so swapping the folder, or a folder on the way, for a
# symbolic link mid-run can't redirect a removal. Nested old logs are
# reached one folder at a time, each step checked. Anything that is a mount
# point or holds one (bind mounts included: they share the device number, so
# find -xdev and rm --one-file-system don't see them) is skipped, going by
# the kernel's mount table, which is read again before each removal.
#
# Must keep running on macOS's bash 3.2 and BSD tools: no associative arrays,
# no mapfile, and GNU-only find/rm flags only on the GNU path.

# All of the script is one { ... } block, so bash reads every line before it
# runs any: a copy rewritten in place mid-run (an update) can't have this run
# go on with lines from the middle of another version.
{

export LC_ALL=C   # byte-wise globbing and matching; names pass through untouched
unset CDPATH      # a relative cd must not wander off, nor print where it went
shopt -s nullglob dotglob
umask 077         # the report and our scratch files are nobody else's business

PROG=${0##*/}
NL=$'\n'
BS=$'\\'

usage() {
    printf 'usage: %s [--dry-run] [--report FILE] [--plan FILE] [--keep FILE]\n' "$PROG" >&2
    exit 2
}

die() {
    printf '%s: %s\n' "$PROG" "$1" >&2
    exit "${2:-1}"
}

DRY=0 REPORT='' PLAN='' KEEPFILE='' given=' '
while [ $# -gt 0 ]; do
    case $1 in
        --dry-run | --report | --plan | --keep)
            case $given in *" $1 "*) usage ;; esac
            given="$given$1 "
            ;;
        *) usage ;;
    esac
    case $1 in
        --dry-run) DRY=1 ;;
        *)
            if [ $# -lt 2 ] || [ -z "$2" ]; then usage; fi
            case $1 in
                --report) REPORT=$2 ;;
                --plan) PLAN=$2 ;;
                *) KEEPFILE=$2 ;;
            esac
            shift
            ;;
    esac
    shift
done
# A preview of a plan would only repeat the plan.
[ "$DRY" = 1 ] && [ -n "$PLAN" ] && usage

# MACOS: which folders to clean (see "targets"). Only the tests set
# QUENVALE_CLEAN_TARGETS; it has no say over which tools are used.
case ${QUENVALE_CLEAN_TARGETS:-} in
    '') case ${OSTYPE:-} in darwin*) MACOS=1 ;; *) MACOS=0 ;; esac ;;
    macos) MACOS=1 ;;
    linux) MACOS=0 ;;
    *) die "QUENVALE_CLEAN_TARGETS must be macos or linux, not '$QUENVALE_CLEAN_TARGETS'" 2 ;;
esac

# The paths the person chose to keep, whatever becomes of them.
USER_KEEP=()
if [ -n "$KEEPFILE" ]; then
    { exec 4<"$KEEPFILE"; } 2>/dev/null || die "cannot read the keep list $KEEPFILE" 2
    while IFS= read -r -d '' -u 4 kept; do
        case $kept in /?*) USER_KEEP+=("${kept%/}") ;; esac
    done
    exec 4<&-
fi

[ -n "${HOME:-}" ] || die "HOME is not set"
[ -d "$HOME" ] || die "HOME ($HOME) is not a directory"

# From here on the script works from "/" and with absolute paths only.
START_DIR=$PWD
case $REPORT in '' | /*) ;; *) REPORT=$START_DIR/$REPORT ;; esac
case $PLAN in '' | /*) ;; *) PLAN=$START_DIR/$PLAN ;; esac

TMPD=$(mktemp -d "${TMPDIR:-/tmp}/quenvale-clean.XXXXXX") || die "cannot make a scratch folder"
# Only this shell cleans up: a child forked for a background removal and hit
# by a signal before it runs its command runs the EXIT trap too, and there
# bash's BASHPID can't be trusted to tell it from us (seen: now and then such
# a child removed the scratch folder under the running cleaner). So the
# kernel says who runs the trap.
# shellcheck disable=SC2317  # called from the EXIT trap
own_pid() {
    if ! read -r REPLY _ 2>/dev/null </proc/self/stat; then
        REPLY=$(exec sh -c 'echo "$PPID"')
    fi
}
WATCH=
trap 'own_pid; [ "$REPLY" != "$$" ] || { [ -z "$WATCH" ] || kill "$WATCH" 2>/dev/null; cd / && rm -rf -- "$TMPD"; }' EXIT
# Asked to stop, finish (and record) the removal under way, start no other,
# and leave with the signal's status. bash waits for the rm running in the
# foreground before it runs a trap in any case.
STOP=0
trap 'STOP=130' INT
trap 'STOP=143' TERM
trap 'STOP=129' HUP
# Once the process that started us is gone (killed, crashed), nobody is left
# to report to: a watch in the background then stops us as a TERM would. On
# Linux the app has the kernel send that TERM at once; the watch is for other
# systems and other parents. A parent we may not signal can't be watched.
# shellcheck disable=SC2317  # run in the background
watch_parent() {
    while kill -0 "$PPID" 2>/dev/null; do sleep 1; done
    kill -TERM "$$" 2>/dev/null
}
if kill -0 "$PPID" 2>/dev/null; then
    watch_parent </dev/null >/dev/null 2>&1 &
    WATCH=$!
fi
RES=$TMPD/results ERRF=$TMPD/err

# ---------------------------------------------------------------- output

if [ -t 1 ]; then
    C_HEAD=$'\033[1;34m' C_DIR=$'\033[2m' C_OK=$'\033[32m' C_NOTE=$'\033[33m'
    C_BOLD=$'\033[1m' C_OFF=$'\033[0m'
else
    C_HEAD='' C_DIR='' C_OK='' C_NOTE='' C_BOLD='' C_OFF=''
fi

# Control characters (newline, CR, escape, ...) would split or garble a line
# of our output, and so would U+0085, U+2028 and U+2029 for a reader that
# splits on every Unicode line break; the real name is still used for the
# deletion itself. The case tests keep the common, clean name cheap.
U0085=$'\xc2\x85' U2028=$'\xe2\x80\xa8' U2029=$'\xe2\x80\xa9'
LEAD=$'\xc2\xe2'   # first bytes of those three
printable() {
    REPLY=$1
    # shellcheck disable=SC2101  # the class is inside a bracket, with LEAD's bytes
    case $REPLY in
        *[[:cntrl:]$LEAD]*) ;;
        *) return ;;
    esac
    REPLY=${REPLY//[[:cntrl:]]/?}
    REPLY=${REPLY//"$U0085"/?}
    REPLY=${REPLY//"$U2028"/?}
    REPLY=${REPLY//"$U2029"/?}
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
    if ((b < 1024)); then
        REPLY="$b B"
        return
    fi
    while ((u < 4 && b >= d * 1024)); do
        ((d *= 1024, u += 1))
    done
    ((t = (b * 10 + d / 2) / d))
    # 1023.97 KB would round to "1024.0 KB"; say "1.0 MB" instead.
    if ((t >= 10240 && u < 4)); then
        ((d *= 1024, u += 1, t = (b * 10 + d / 2) / d))
    fi
    REPLY="$((t / 10)).$((t % 10)) ${UNITS[u]}"
}

# Headers and sections are printed lazily so an empty one leaves no trace.
HEAD='' HEAD_SHOWN=0 SECTION='' SECTION_SHOWN=0
show_header() {
    if [ "$HEAD_SHOWN" = 0 ] && [ -n "$HEAD" ]; then
        printf '%s▶ %s%s\n' "$C_HEAD" "$HEAD" "$C_OFF"
        HEAD_SHOWN=1
    fi
}
show_section() {
    show_header
    if [ "$SECTION_SHOWN" = 0 ] && [ -n "$SECTION" ]; then
        printf '%s📁 %s%s\n' "$C_DIR" "$SECTION" "$C_OFF"
        SECTION_SHOWN=1
    fi
}
say_note() {
    show_section
    printf '%s◎%s %s\n' "$C_NOTE" "$C_OFF" "$1"
}

# ---------------------------------------------------------------- report

# fd 5 is the report. Categories and target folders are recorded when their
# first record is due, so an empty one leaves no trace here either.
REP=0 CAT_ID='' CAT_NAME='' CAT_REC=0 TGT_REC=0 REAL=''
if [ -n "$REPORT" ]; then
    { exec 5>"$REPORT"; } 2>/dev/null || die "cannot write the report $REPORT" 2
    chmod 600 "$REPORT" 2>/dev/null
    # awk appends records through /dev/fd/5; in append mode our own writes
    # land after its records rather than over them.
    { exec 5>>/dev/fd/5; } 2>/dev/null
    REP=1
    printf 'V\0%s\0' 1 >&5
fi
need_cat() {
    if [ "$CAT_REC" = 0 ] && [ -n "$CAT_ID" ]; then
        printf 'C\0%s\0%s\0' "$CAT_ID" "$CAT_NAME" >&5
        CAT_REC=1
    fi
}
need_tgt() {
    [ "$REP" = 1 ] && [ "$TGT_REC" = 0 ] || return 0
    need_cat
    printf 'T\0%s\0%s\0' "$CAT_ID" "$REAL" >&5
    TGT_REC=1
}
# path reason
rec_skip() {
    [ "$REP" = 1 ] || return 0
    need_cat
    printf 'S\0%s\0%s\0' "$1" "$2" >&5
}

# ---------------------------------------------------------------- tools

# Which tools we have, GNU (Linux) or BSD (macOS), is decided here alone,
# and the differences are kept to the small functions that test GNU; the
# folders to clean are chosen apart from this (see "targets").
# F0FROM: GNU find 4.9 and later read their starting points from a file,
# so one find walks any number of items.
find_is_gnu() {
    # shellcheck disable=SC2185  # "find --version" takes no path
    case $(find --version 2>/dev/null) in
        *GNU*findutils*" 4."[0-8].* | *GNU*findutils*" "[0-3].*) F0FROM=0 ;;
        *GNU*findutils*) F0FROM=1 ;;
        *GNU*) F0FROM=0 ;;
        *) return 1 ;;
    esac
}
F0FROM=0
if find_is_gnu; then GNU=1; else GNU=0; fi
# CORES: processors to walk on; a preview's walk is split in two when there
# are more than one.
CORES=1
if [ "$GNU" = 1 ]; then CORES=$(nproc 2>/dev/null) || CORES=1; fi

# RM_TREE: rm's options for a folder item, recursive and never onto another
# file system.
rm_tree_opts() {
    if [ "$GNU" = 1 ]; then
        RM_TREE=(-rf --one-file-system)
    else
        RM_TREE=(-rf -x)   # BSD rm: don't cross mount points
    fi
}
rm_tree_opts
# Any awk that takes RS="\0" will do (mawk, gawk); mawk is the quicker one.
# BULK: we have one, so the per-item work can go to awk (see "in bulk").
if command -v mawk >/dev/null 2>&1; then
    AWK=mawk BULK=1
elif command -v gawk >/dev/null 2>&1; then
    AWK=gawk BULK=1
else
    AWK=awk BULK=0
fi

# bash's own cd and pwd work from the path string they remember: after the
# folder we stand in has been swapped for a symbolic link, "pwd -P" reports
# where the link points, not where we are. /bin/pwd asks the kernel.
physical_cwd() {
    REPLY=$(/bin/pwd -P 2>/dev/null)
}

dev_of_cwd() {
    if [ "$GNU" = 1 ]; then
        REPLY=$(find . -maxdepth 0 -printf '%D' 2>/dev/null)
    else
        REPLY=$(stat -f '%d' . 2>/dev/null)
    fi
}

# ---------------------------------------------------------------- mount table

# MOUNTS: every mount point, as a physical path. Device numbers can't tell a
# bind mount from the folder around it, the mount table can.
MOUNTS=() MT_RAW='' MT_LIVE=0
if [ -r /proc/self/mountinfo ]; then MT_LIVE=1; fi

# Undoes the octal escapes mountinfo writes for space, tab, newline and
# backslash in a mount point.
unescape_mount() {
    local s=$1 out='' oct
    while :; do
        case $s in
            *\\*)
                out=$out${s%%\\*}
                s=${s#*\\}
                oct=${s:0:3}
                s=${s:3}
                case $oct in
                    040) out="$out " ;;
                    011) out=$out$'\t' ;;
                    012) out=$out$NL ;;
                    134) out=$out$BS ;;
                    *) out=$out$BS$oct ;;
                esac
                ;;
            *)
                REPLY=$out$s
                return
                ;;
        esac
    done
}

# Reads the mount table again; succeeds if it changed since the last read.
# Linux: /proc/self/mountinfo, field 5. Elsewhere: "dev on /path (type, ...)"
# lines from mount(8); macOS has no bind mounts, so there the device checks
# of find -xdev and rm -x cover what the table would.
refresh_mounts() {
    local raw mp line
    if [ "$MT_LIVE" = 1 ]; then
        IFS= read -r -d '' raw </proc/self/mountinfo
    else
        raw=$(mount 2>/dev/null)
    fi
    [ "$raw" != "$MT_RAW" ] || return 1
    MT_RAW=$raw
    MOUNTS=()
    if [ "$MT_LIVE" = 1 ]; then
        while IFS=' ' read -r _ _ _ _ mp _; do
            [ -n "$mp" ] || continue
            case $mp in *\\*) unescape_mount "$mp"; mp=$REPLY ;; esac
            MOUNTS+=("$mp")
        done <<EOF
$raw
EOF
    else
        while IFS= read -r line; do
            case $line in *" on "*) ;; *) continue ;; esac
            mp=${line#* on }
            MOUNTS+=("${mp% (*}")
        done <<EOF
$raw
EOF
    fi
    return 0
}
refresh_mounts
[ ${#MOUNTS[@]} -gt 0 ] || MT_RAW=''   # unreadable: every target is refused below

# MNT_REL: mount points strictly inside the current target, relative to it.
mounts_in() {
    local m
    MNT_REL=()
    for m in ${MOUNTS[@]+"${MOUNTS[@]}"}; do
        case $m in "$REAL"/*) MNT_REL+=("${m#"$REAL"/}") ;; esac
    done
}

# Linux only: a mount can appear at any time, so look again before a removal.
recheck_mounts() {
    [ "$MT_LIVE" = 1 ] || return 0
    if refresh_mounts; then mounts_in; fi
}

# Succeeds if $1 (relative to the target) is a mount point, holds one, or
# lies below one.
mount_conflict() {
    local m
    for m in ${MNT_REL[@]+"${MNT_REL[@]}"}; do
        case $m/ in "$1"/*) return 0 ;; esac
        case $1/ in "$m"/*) return 0 ;; esac
    done
    return 1
}

# ---------------------------------------------------------------- where we may work

# REPLY: physical path of a directory, or empty. Done with cd in this shell
# rather than a $(subshell) per call; the script works from "/" between
# targets, so where it stands doesn't matter.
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
case $HOME in /*) ;; *) HOME=$HOME_P ;; esac

xdg_dir "${XDG_CACHE_HOME:-}" "$HOME/.cache"; CACHE_DIR=$REPLY
xdg_dir "${XDG_DATA_HOME:-}" "$HOME/.local/share"; DATA_DIR=$REPLY
xdg_dir "${XDG_STATE_HOME:-}" "$HOME/.local/state"; STATE_DIR=$REPLY
xdg_dir "${XDG_CONFIG_HOME:-}" "$HOME/.config"; CONFIG_DIR=$REPLY
xdg_dir "${CARGO_HOME:-}" "$HOME/.cargo"; CARGO_DIR=$REPLY

# "/" or the home or a folder above it: emptying it would take the home
# (or its neighbours) with it.
too_wide() {
    [ "$1" = / ] || [ "$1" = "$HOME_P" ] && return 0
    case $HOME_P/ in "$1"/*) return 0 ;; esac
    return 1
}

# ROOTS: a target folder must lie inside one of these. An XDG folder set to
# "/" or to a folder above the home is no root of ours.
# GUARDED: no item may be one of these or contain one (say XDG_CACHE_HOME
# were set to ~/.local: its "share" entry is the user's data folder). Our own
# scratch folder, the report and the plan count too.
ROOTS=("$HOME_P") GUARDED=("$HOME_P")
for d in "$CACHE_DIR" "$DATA_DIR" "$STATE_DIR"; do
    resolve_dir "$d"
    [ -n "$REPLY" ] || continue
    GUARDED+=("$REPLY")
    too_wide "$REPLY" || ROOTS+=("$REPLY")
done
for d in "$CONFIG_DIR" "${XDG_RUNTIME_DIR:-}" "$TMPD"; do
    case $d in /*) ;; *) continue ;; esac
    resolve_dir "$d"
    [ -n "$REPLY" ] && GUARDED+=("$REPLY")
done
for d in "$REPORT" "$PLAN"; do
    [ -n "$d" ] || continue
    resolve_dir "${d%/*}/"
    [ -n "$REPLY" ] && GUARDED+=("${REPLY%/}/${d##*/}")
done

# "a/b//" -> "a/b": a trailing slash would make tests look through a link.
strip_slashes() {
    REPLY=$1
    while :; do
        case $REPLY in
            */) REPLY=${REPLY%/} ;;
            *) return ;;
        esac
    done
}

# Physical path a target folder must have: its parent resolved, its own name
# as is (it must not be a link), so a swap of the folder itself is noticed.
target_path() {
    local dir
    strip_slashes "$1"
    dir=$REPLY
    case $dir in
        */. | */..) resolve_dir "$dir"; dir=$REPLY ;;
    esac
    case $dir in
        '' | /) REPLY=/ ;;
        /*/*) resolve_dir "${dir%/*}"; [ -z "$REPLY" ] || REPLY=${REPLY%/}/${dir##*/} ;;
        *) REPLY=$dir ;;
    esac
}

# Enters the target folder $2 for section $1 and leaves the shell standing
# in it, REPLY its physical path; or says why not and fails (a missing
# folder fails quietly unless the plan asked for it).
check_target() {
    local section=$1 dir=$2 real r inside
    if [ -L "$dir" ]; then
        pretty_path "$dir"
        say_note "Skipped $section: $REPLY is a symbolic link"
        rec_skip "$dir" "is a symbolic link"
        return 1
    fi
    if [ ! -d "$dir" ]; then
        if [ -n "$PLAN" ]; then
            pretty_path "$dir"
            say_note "Skipped $section: $REPLY is no longer there"
            rec_skip "$dir" "no longer there"
        fi
        return 1
    fi
    target_path "$dir"
    real=$REPLY
    if [ -z "$real" ]; then
        pretty_path "$dir"
        say_note "Cannot read $section: $REPLY"
        rec_skip "$dir" "permission denied"
        return 1
    fi
    if too_wide "$real"; then
        pretty_path "$real"
        say_note "Refused $section: $REPLY is not a cache folder"
        rec_skip "$real" "not a cache folder"
        return 1
    fi
    inside=0
    for r in "${ROOTS[@]}"; do
        case $real/ in "$r"/*) inside=1 ;; esac
    done
    if [ "$inside" = 0 ]; then
        pretty_path "$real"
        say_note "Refused $section: $REPLY is outside the home, cache, data and state folders"
        rec_skip "$real" "outside the home, cache, data and state folders"
        return 1
    fi
    if [ -z "$MT_RAW" ]; then
        say_note "Skipped $section: cannot read the mount table"
        rec_skip "$real" "cannot read the mount table"
        return 1
    fi
    if ! cd -P -- "$real" 2>/dev/null || ! [ -r . ] || ! [ -x . ]; then
        cd /
        pretty_path "$real"
        say_note "Cannot read $section: $REPLY"
        rec_skip "$real" "permission denied"
        return 1
    fi
    physical_cwd
    if [ "$REPLY" != "$real" ]; then
        cd /
        pretty_path "$real"
        say_note "Skipped $section: $REPLY changed while it was being opened"
        rec_skip "$real" "changed while it was being opened"
        return 1
    fi
    REPLY=$real
}

# GUARD_IN: guarded folders strictly inside the current target, relative.
guards_in() {
    local g
    GUARD_IN=()
    for g in "${GUARDED[@]}"; do
        case $g in "$REAL"/*) GUARD_IN+=("${g#"$REAL"/}") ;; esac
    done
}

# KEEP_IN: the person's kept paths inside the current target, relative.
keeps_in() {
    local k
    KEEP_IN=()
    for k in ${USER_KEEP[@]+"${USER_KEEP[@]}"}; do
        case $k in "$REAL"/*) KEEP_IN+=("${k#"$REAL"/}") ;; esac
    done
}

# Succeeds if item $1 is a path the person keeps, or holds one.
is_user_kept() {
    local k
    for k in ${KEEP_IN[@]+"${KEEP_IN[@]}"}; do
        case $k/ in "$1"/*) return 0 ;; esac
    done
    return 1
}

# Succeeds if the keep list or a guarded folder protects item $1.
is_kept() {
    local g
    case $NL$KEEP$NL in *"$NL$1$NL"*) return 0 ;; esac
    for g in ${GUARD_IN[@]+"${GUARD_IN[@]}"}; do
        case $g/ in "$1"/*) return 0 ;; esac
    done
    return 1
}

# ---------------------------------------------------------------- the plan

# A plan is read once, up front, into one list per target folder:
# plan.K holds "<type><name>\0" per item, walk.K "./<name>\0" for find, and
# plan.index "<category>\0<folder>\0" per K (1-based). Names that could
# leave their folder are set aside in plan.rejects as
# "<category>\0<folder>\0<name>\0".
#
# awk does the work at any size, but only mawk and gawk can split on NUL,
# so plain awk gets the plan with NUL and newline swapped (a field never
# holds a NUL) as long as no field holds a newline. A plan that does is
# read by the shell, which is slow on a big plan but never wrong.
# shellcheck disable=SC2016  # awk program, not shell
PLAN_SPLIT='
function fail(m) {
    if (!bad) printf "%s\n", m > "/dev/stderr"
    bad = 1
    exit
}
function bad_name(n) {
    if (cat == "old-logs")
        return n == "" || n ~ /^\// || n ~ /\/$/ || n ~ /\/\// || ("/" n "/") ~ /\/\.\.?\//
    return n == "" || n == "." || n == ".." || index(n, "/") > 0
}
BEGIN {
    dir = ENVIRON["QV_DIR"]
    if (ENVIRON["QV_NUL"] != "") { RS = "\0"; ORS = "\0"; nul = 1 }
}
nul && index($0, "\n") { newline = 1; exit }
need == 0 {
    tag = $0; got = 0
    if (NR == 1 && tag != "V") fail("not a cleaner plan")
    if (tag == "V") need = 1
    else if (tag == "C" || tag == "T" || tag == "S") need = 2
    else if (tag == "I") need = 4
    else fail("not a cleaner plan")
    next
}
{ f[++got] = $0 }
--need > 0 { next }
tag == "V" { if (f[1] != "1") fail("unsupported plan version"); next }
tag == "C" { cur = 0; next }
tag == "T" {
    k = f[1] SUBSEP f[2]
    if (!(k in id)) {
        id[k] = ++nt
        print f[1] > (dir "/plan.index")
        print f[2] > (dir "/plan.index")
    }
    cur = id[k]; cat = f[1]; folder = f[2]
    next
}
tag == "I" {
    if (!cur) fail("an item outside a target folder")
    if (f[1] !~ /^[dflo]$/) fail("unknown item type")
    if (bad_name(f[4])) {
        print cat > (dir "/plan.rejects"); print folder > (dir "/plan.rejects")
        print f[4] > (dir "/plan.rejects")
        next
    }
    if (cur != open) {
        if (open) { close(dir "/plan." open); close(dir "/walk." open) }
        open = cur
    }
    print f[1] f[4] >> (dir "/plan." cur)
    print "./" f[4] >> (dir "/walk." cur)
}
END {
    if (newline) exit 4
    if (!bad && (need || NR == 0)) {
        printf "%s\n", NR ? "the plan ends inside a record" : "not a cleaner plan" > "/dev/stderr"
        bad = 1
    }
    exit bad
}
'

# Next field of the plan (fd 4) in REPLY. Each field must end in a NUL;
# read fails on a last one that doesn't.
field() {
    IFS= read -r -d '' -u 4 REPLY
}

# The shell's reader; same output as PLAN_SPLIT, already NUL-separated.
read_plan_shell() {
    local tag t n k cur=0 cat='' folder='' i
    PT_N=0
    exec 4<"$PLAN" || return 1
    if ! field || [ "$REPLY" != V ] || ! field || [ "$REPLY" != 1 ]; then
        printf 'not a cleaner plan\n' >&2
        return 1
    fi
    while field; do
        tag=$REPLY
        case $tag in
            C) field && field || return 1; cur=0 ;;
            S) field && field || return 1 ;;
            T)
                field || return 1; cat=$REPLY
                field || return 1; folder=$REPLY
                k=0
                for ((i = 1; i <= PT_N; i++)); do
                    if [ "${PT_CAT[i]}" = "$cat" ] && [ "${PT_DIR[i]}" = "$folder" ]; then k=$i; break; fi
                done
                if [ "$k" = 0 ]; then
                    PT_N=$((PT_N + 1)) k=$PT_N
                    PT_CAT[k]=$cat PT_DIR[k]=$folder
                fi
                if [ "$k" != "$cur" ]; then
                    cur=$k
                    exec 6>>"$TMPD/plan.$k" 7>>"$TMPD/walk.$k"
                fi
                ;;
            I)
                field || return 1; t=$REPLY
                field && field && field || return 1; n=$REPLY
                [ "$cur" != 0 ] || { printf 'an item outside a target folder\n' >&2; return 1; }
                case $t in d | f | l | o) ;; *) printf 'unknown item type\n' >&2; return 1 ;; esac
                if [ "$cat" = old-logs ]; then
                    case /$n/ in *//* | */./* | */../*) n='' ;; esac
                else
                    case $n in . | .. | */*) n='' ;; esac
                fi
                if [ -z "$n" ]; then
                    printf '%s\0%s\0%s\0' "$cat" "$folder" "$REPLY" >>"$TMPD/plan.rejects"
                    continue
                fi
                printf '%s%s\0' "$t" "$n" >&6
                printf './%s\0' "$n" >&7
                ;;
            *) printf 'not a cleaner plan\n' >&2; return 1 ;;
        esac
    done
    [ -z "$REPLY" ] || { printf 'the plan ends inside a record\n' >&2; return 1; }
    exec 4<&- 6>&- 7>&-
}

# Reads the plan into PT_CAT[k] / PT_DIR[k] (k = 1..PT_N) and the per-target
# files described above; exits with status 2 if it isn't a plan.
read_plan() {
    local k f nls last
    if [ ! -f "$PLAN" ] || [ ! -r "$PLAN" ]; then
        die "cannot read the plan $PLAN" 2
    fi
    # With mawk or gawk, the plan is split as it is, NUL and all; one whose
    # fields hold newlines, or that doesn't end in a NUL, goes the long way.
    if [ "$BULK" = 1 ]; then
        { last=$(tail -c 1 "$PLAN" && echo .); } 2>/dev/null
        if [ "$last" = . ]; then
            local rc=0
            QV_DIR=$TMPD QV_NUL=1 "$AWK" "$PLAN_SPLIT" <"$PLAN" || rc=$?
            case $rc in
                0) read_plan_index; return ;;
                4) rm -f -- "$TMPD"/plan.* "$TMPD"/walk.* ;;
                *) die "$PLAN is not a cleaner plan" 2 ;;
            esac
        fi
    fi
    # Every field ends in a NUL, the last one too; awk couldn't tell.
    [ -n "$(tail -c 1 "$PLAN" | tr -d '\0')" ] && die "$PLAN is not a cleaner plan: it ends inside a record" 2
    nls=$(tr -cd '\n' <"$PLAN" | wc -c)
    if [ "$nls" -eq 0 ]; then
        tr '\0\n' '\n\0' <"$PLAN" | QV_DIR=$TMPD "$AWK" "$PLAN_SPLIT" ||
            die "$PLAN is not a cleaner plan" 2
        for k in plan.index plan.rejects; do
            [ -f "$TMPD/$k" ] && tr '\n' '\0' <"$TMPD/$k" >"$TMPD/$k.z" && mv "$TMPD/$k.z" "$TMPD/$k"
        done
        read_plan_index
        for ((k = 1; k <= PT_N; k++)); do
            for f in "$TMPD/plan.$k" "$TMPD/walk.$k"; do
                tr '\n' '\0' <"$f" >"$TMPD/nul.z" && mv "$TMPD/nul.z" "$f"
            done
        done
    else
        read_plan_shell || die "$PLAN is not a cleaner plan" 2
        all_listed
    fi
}

# PT_CAT / PT_DIR from plan.index, already NUL-separated.
read_plan_index() {
    local cat dir
    PT_N=0
    if [ -f "$TMPD/plan.index" ]; then
        exec 4<"$TMPD/plan.index"
        while IFS= read -r -d '' -u 4 cat && IFS= read -r -d '' -u 4 dir; do
            PT_N=$((PT_N + 1))
            PT_CAT[PT_N]=$cat PT_DIR[PT_N]=$dir
        done
        exec 4<&-
    fi
    all_listed
}

# A target whose items were all set aside still counts as listed.
all_listed() {
    local k
    for ((k = 1; k <= PT_N; k++)); do
        [ -f "$TMPD/plan.$k" ] || : >"$TMPD/plan.$k"
        [ -f "$TMPD/walk.$k" ] || : >"$TMPD/walk.$k"
    done
}

PT_N=0 PT_CAT=() PT_DIR=()
[ -z "$PLAN" ] || read_plan

# ---------------------------------------------------------------- measuring

# GNU: one find for all of a target's items (given the list with
# -files0-from, or on an older find through xargs: a folder can hold more
# entries than one command line takes; find's records don't care how the
# list is cut). Records, NUL-terminated; a depth-0 entry starts an
# item, everything up to the next one belongs to it:
#   D<blocks> <dev> <name>                    item: directory
#   U<blocks> <dev> <name>                    item: directory we can't list
#   N<type> <links> <inode> <blocks> <dev> <name>   item: anything else
#   d<blocks> <dev> / e<blocks> <dev>         directory inside (e: can't list)
#   f<blocks>                                 non-directory inside, one link
#   h<blocks> <inode> <links>                 non-directory inside, more links
# The paths find gets are "./<name>", so a name such as "-delete" can't be
# taken for an expression, and "./*/*" matches everything below depth 0.
FIND_EXPR='-xdev \( -path "./*/*" \( -type d \( -readable -executable -printf "d%b %D\\0" -o -printf "e%b %D\\0" \) -o -links 1 -printf "f%b\\0" -o -printf "h%b %i %n\\0" \) \) -o -type d \( -readable -executable -printf "D%b %D %f\\0" -o -printf "U%b %D %f\\0" \) -o -printf "N%y %n %i %b %D %f\\0"'
FIND_TOP='[ "$#" -gt 0 ] || exit 0
exec find -P "$@" '$FIND_EXPR

# Aggregates those records into one result per item:
#   "<type>/<bytes>/<files>/<flag>/<name>\0"
# ("/" so that read can split it: no name of ours ends in one.)
# Blocks are 512-byte ones. A non-directory with more links counts only if
# all of its links were seen inside the same item: otherwise removing the
# item frees nothing of it. Flag: "-" fine, "E" unreadable inside, "M"
# another file system there, and against a plan (file named by $QV_PLAN,
# "<type><name>\0" records) "C" type changed, "G" not found.
# shellcheck disable=SC2016  # awk program, not shell
AGG='
function flush(   i, t) {
    if (!on) return
    on = 0
    for (i in occ) if (occ[i] >= lnk[i]) blk += hb[i]
    split("", occ); split("", lnk); split("", hb)
    if (plan != "") {
        if (!(name in want)) return
        t = want[name]; delete want[name]
        if (t != type) flag = "C"
    }
    printf "%s/%.0f/%.0f/%s/%s%c", type, blk * 512, cnt, flag, name, 0
}
BEGIN {
    RS = "\0"
    plan = ENVIRON["QV_PLAN"]
    if (plan != "") while ((getline r < plan) > 0) want[substr(r, 2)] = substr(r, 1, 1)
}
{ k = substr($0, 1, 1) }
k == "f" { cnt++; blk += substr($1, 2); next }
k == "h" { cnt++; occ[$2]++; lnk[$2] = $3; hb[$2] = substr($1, 2); next }
k == "d" || k == "e" {
    blk += substr($1, 2)
    if ($2 != dev) flag = "M"
    else if (k == "e" && flag == "-") flag = "E"
    next
}
k == "D" || k == "U" {
    flush(); on = 1; type = "d"; cnt = 0; blk = substr($1, 2)
    flag = ($2 != dev) ? "M" : (k == "U") ? "E" : "-"
    name = substr($0, length($1) + length($2) + 3)
    next
}
k == "N" {
    flush(); on = 1; cnt = 1
    type = substr($1, 2, 1)
    if (type != "f" && type != "l") type = "o"
    blk = ($2 > 1) ? 0 : $4
    flag = ($5 != dev) ? "M" : "-"
    name = substr($0, length($1) + length($2) + length($3) + length($4) + length($5) + 6)
}
END {
    flush()
    if (plan != "") for (n in want) printf "%s/0/0/G/%s%c", want[n], n, 0
}
'

# Halves of walk list $1 (as $1.a and $1.b), when there are two cores and
# enough items to be worth a second find. COLLECT leaves the number of items
# in $1.n.
split_walk() {
    local n=
    [ "$CORES" -gt 1 ] 2>/dev/null || return 1
    if [ -f "$1.n" ]; then
        read -r n <"$1.n"
        : >"$1.n"
    fi
    case $n in '' | *[!0-9]*) n=$(tr -cd '\000' <"$1" | wc -c) ;; esac
    [ "$n" -ge 64 ] || return 1
    head -z -n $((n / 2)) "$1" >"$1.a" && tail -z -n +$((n / 2 + 1)) "$1" >"$1.b"
}

# walk.K-style list ($1) -> results file, optionally against plan list $2.
walk_gnu() {
    if [ "$F0FROM" = 1 ] && [ "$DRY" = 1 ] && [ "$BULK" = 1 ]; then
        # A preview's lines come out as the walk goes, on the other core.
        # Without a plan, two finds walk the two halves of the list at once:
        # the second half's results wait in a file and follow the first's,
        # so the lines keep the list's order.
        if [ -z "$2" ] && split_walk "$1"; then
            local half
            {
                eval "find -P -files0-from \"\$1.b\" $FIND_EXPR" 2>/dev/null |
                    "$AWK" -v dev="$DEV" "$AGG" >"$1.rb" &
                half=$!
                eval "find -P -files0-from \"\$1.a\" $FIND_EXPR" 2>/dev/null |
                    "$AWK" -v dev="$DEV" "$AGG"
                wait "$half"
                cat "$1.rb"
            } | run_bulk "$PREVIEW" -
            rm -f -- "$1.a" "$1.b" "$1.rb"
        else
            if [ -s "$1" ]; then
                eval "find -P -files0-from \"\$1\" $FIND_EXPR"
            fi 2>/dev/null | QV_PLAN=$2 "$AWK" -v dev="$DEV" "$AGG" | run_bulk "$PREVIEW" -
        fi
        take_state
        PREVIEWED=1
        return
    fi
    if [ "$F0FROM" = 1 ]; then
        if [ -s "$1" ]; then
            eval "find -P -files0-from \"\$1\" $FIND_EXPR"
        fi 2>/dev/null | QV_PLAN=$2 "$AWK" -v dev="$DEV" "$AGG" >"$RES"
        return
    fi
    xargs -0 sh -c "$FIND_TOP" sh <"$1" 2>/dev/null |
        QV_PLAN=$2 "$AWK" -v dev="$DEV" "$AGG" >"$RES"
}

# BSD: one item at a time. stat prints type+mode, links, inode, blocks and
# device of every entry, the item itself first; find fails when it can't
# read a directory. Prints "<type>/<bytes>/<files>/<flag>/" for item $1 (the
# caller adds the name); $2 is the type the plan expects, or "-".
# shellcheck disable=SC2016
BSD_AGG='
$1 == "X" { bad = 1; next }
{
    m = substr($1, 1, 1)
    if (++n == 1) type = (m == "d") ? "d" : (m == "-") ? "f" : (m == "l") ? "l" : "o"
    if (m == "d") { b += $4; if ($5 != dev) mnt = 1; next }
    c++
    if (n == 1 && $5 != dev) mnt = 1
    if ($2 > 1) { o[$3]++; lnk[$3] = $2; hb[$3] = $4 } else b += $4
}
END {
    if (n == 0) { printf "%s/0/0/G/", want; exit }
    for (i in o) if (o[i] >= lnk[i]) b += hb[i]
    f = mnt ? "M" : bad ? "E" : "-"
    if (want != "-" && want != type) f = "C"
    printf "%s/%.0f/%.0f/%s/", type, b * 512, c, f
}
'
bsd_measure() {
    { find -P "$1" -xdev -exec stat -f '%Sp %l %i %b %d' {} + 2>/dev/null || echo X; } |
        awk -v dev="$DEV" -v want="$2" "$BSD_AGG"
}

# "<type><name>\0" list on fd 3 (type "-" when no plan says) -> results.
# A nested old log is measured from its own folder, reached step by step:
# its whole path may be longer than the tools take.
walk_bsd() {
    local rec name
    while [ "$STOP" = 0 ] && IFS= read -r -d '' -u 3 rec; do
        name=${rec#?}
        case $name in
            */*) (step_into "${name%/*}" && bsd_measure "./${name##*/}" "${rec:0:1}") ||
                printf '%s/0/0/G/' "${rec:0:1}" ;;
            *) bsd_measure "./$name" "${rec:0:1}" ;;
        esac
        printf '%s\0' "$name"
    done >"$RES"
}

# A target's top-level items -> results: walk list $1 ("./<name>\0"), and
# $2 the plan's "<type><name>\0" list, or "" (no plan: the BSD walk then
# takes the types from $TMPD/list).
walk_items() {
    if [ "$GNU" = 1 ]; then
        walk_gnu "$1" "$2"
    else
        walk_bsd 3<"${2:-$TMPD/list}"
    fi
}

# Old logs below where we stand -> results: $1 the plan's list, or "" to
# look for them; then, if anything is to be left out, a find expression
# that prunes it, ending in "-o". GNU find measures the logs as it finds
# them; BSD find only names them.
walk_old_logs() {
    local list=$1 p
    shift
    if [ "$GNU" = 1 ]; then
        find -P . -xdev "$@" "${OLD_LOG[@]}" -printf 'Nf %n %i %b %D %P\0' 2>/dev/null |
            QV_PLAN=$list "$AWK" -v dev="$DEV" "$AGG" >"$RES"
        return
    fi
    if [ -z "$list" ]; then
        list=$TMPD/list
        find -P . -xdev "$@" "${OLD_LOG[@]}" -print0 2>/dev/null |
            while IFS= read -r -d '' p; do printf -- '-%s\0' "${p#./}"; done >"$list"
    fi
    walk_bsd 3<"$list"
}

# ---------------------------------------------------------------- removing

TOTAL_BYTES=0 TOTAL_FILES=0 TOTAL_ITEMS=0

# fd 9 holds the folder being worked in (the target, or in a subshell the
# nested folder stepped into); nothing is walked or removed unless the shell
# still stands in it. Compares open inodes, no path involved.
pin_here() {
    exec 9<.
}
still_pinned() {
    [ . -ef /dev/fd/9 ]
}

# Succeeds if entry $2 (relative to where we stand) has type $1 right now.
has_type() {
    case $1 in
        d) [ -d "$2" ] && [ ! -L "$2" ] ;;
        f) [ -f "$2" ] && [ ! -L "$2" ] ;;
        l) [ -L "$2" ] ;;
        *) [ -e "$2" ] && [ ! -L "$2" ] && [ ! -f "$2" ] && [ ! -d "$2" ] ;;
    esac
}

# A name relative to where we stand that can't be looked up is gone; it is
# always one short component, so "too long" can't pass for "not there".
is_gone() {
    ! [ -e "$1" ] && ! [ -L "$1" ]
}

# The reason rm gave last, from $ERRF.
rm_reason() {
    local line last=''
    while IFS= read -r line; do last=$line; done <"$ERRF"
    last=${last##*: }
    [ -n "$last" ] || last="still there after removal"
    printable "$last"
}

# name shown reason [verb]
skip_item() {
    say_note "${4:-Skipped} $2: $3"
    rec_skip "$REAL/$1" "$3"
}

# type bytes files name shown. Runs once per item, so it records and prints
# the item itself rather than through more functions. The record goes
# first: a run killed in between leaves no "✓" the report doesn't back.
item_done() {
    if [ "$REP" = 1 ]; then
        [ "$TGT_REC" = 1 ] || need_tgt
        printf 'I\0%s\0%s\0%s\0%s\0' "$1" "$2" "$3" "$4" >&5
    fi
    fmt_size "$2"
    [ "$SECTION_SHOWN" = 1 ] || show_section
    printf '%s✓%s %s (%s%s)\n' "$C_OK" "$C_OFF" "$5" "$REPLY" "$DRY_TAG"
    ((TOTAL_BYTES += $2, TOTAL_FILES += $3, TOTAL_ITEMS += 1))
}

# Items are removed in batches, each entry checked again (mount table,
# type) right before the batch's rm. Every operand is one name in the
# folder we stand in, and rm never follows a link it is given, so whatever
# an entry has turned into since, the removal can't leave that folder.
# Non-directories go with rm -f and no -r. Folders go with rm -r only when
# small, so a batch is over moments after its checks; a big folder is
# removed on its own (remove_dir). Q_OP: the operand ("./<name>" where we
# stand); Q_NAME: the item's name in its target folder.
Q_OP=() Q_NAME=() Q_T=() Q_B=() Q_F=() Q_S=()
Q_ENTRIES=0
QMAX=512 QMAX_ENTRIES=2048 SMALL_DIR=64
# A chunk, and a batch of folders, end at the same bound as the queue, so a
# stop lands soon and the time between a batch's checks and its end stays short.
CHUNK_ENTRIES=$QMAX_ENTRIES DIR_ENTRIES=$QMAX_ENTRIES BULK_N=0   # see clean_bulk
PREVIEWED=0   # walk_gnu has shown the preview already
queue_item() {
    local i=${#Q_OP[@]}
    Q_OP[i]=$1 Q_NAME[i]=$2 Q_T[i]=$3 Q_B[i]=$4 Q_F[i]=$5 Q_S[i]=$6
    Q_ENTRIES=$((Q_ENTRIES + $5))
    if [ "$i" -ge $((QMAX - 1)) ] || [ "$Q_ENTRIES" -ge "$QMAX_ENTRIES" ]; then flush_queue; fi
}

# rm FLAGS... -- OPERANDS, straight when the list is short, else through
# xargs: a folder can hold more entries than one command line takes.
run_rm() {   # flags, then the operands after "--"
    local flags=()
    while [ "$1" != -- ]; do flags+=("$1"); shift; done
    shift
    if [ $# -le 64 ]; then
        rm "${flags[@]}" -- "$@" 2>/dev/null
    else
        printf '%s\0' "$@" | xargs -0 rm "${flags[@]}" -- 2>/dev/null
    fi
}

flush_queue() {
    local n=${#Q_OP[@]} i plain=() dirs=() op pinned=1
    [ "$n" -gt 0 ] || return 0
    recheck_mounts
    still_pinned || pinned=0
    for ((i = 0; i < n; i++)); do
        if [ "$pinned" = 0 ]; then
            skip_item "${Q_NAME[i]}" "${Q_S[i]}" "its folder changed" "Could not remove"
            Q_OP[i]=''
        elif [ ${#MNT_REL[@]} -gt 0 ] && mount_conflict "${Q_NAME[i]}"; then
            skip_item "${Q_NAME[i]}" "${Q_S[i]}" "another file system is mounted there"
            Q_OP[i]=''
        elif ! has_type "${Q_T[i]}" "${Q_OP[i]}"; then
            skip_item "${Q_NAME[i]}" "${Q_S[i]}" "$CHANGED"
            Q_OP[i]=''
        elif [ "${Q_T[i]}" = d ]; then
            dirs+=("${Q_OP[i]}")
        else
            plain+=("${Q_OP[i]}")
        fi
    done
    [ "$STOP" = 0 ] || return 0
    [ ${#plain[@]} -eq 0 ] || run_rm -f -- "${plain[@]}"
    [ ${#dirs[@]} -eq 0 ] || run_rm "${RM_TREE[@]}" -- "${dirs[@]}"
    # An operand rm fails on is still there afterwards, so one that is gone
    # was removed; one that isn't is tried again alone, for the reason.
    for ((i = 0; i < n; i++)); do
        op=${Q_OP[i]}
        [ -n "$op" ] || continue
        if ! is_gone "$op"; then
            if [ "${Q_T[i]}" = d ]; then
                rm "${RM_TREE[@]}" -- "$op" 2>"$ERRF"
            else
                rm -f -- "$op" 2>"$ERRF"
            fi
            if ! is_gone "$op"; then
                rm_reason
                skip_item "${Q_NAME[i]}" "${Q_S[i]}" "$REPLY" "Could not remove"
                continue
            fi
        fi
        item_done "${Q_T[i]}" "${Q_B[i]}" "${Q_F[i]}" "${Q_NAME[i]}" "${Q_S[i]}"
    done
    Q_OP=() Q_NAME=() Q_T=() Q_B=() Q_F=() Q_S=()
    Q_ENTRIES=0
}

# A directory item: rm -r, one at a time, right after checking it again.
remove_dir() {   # name bytes files shown
    local rc
    recheck_mounts
    if [ ${#MNT_REL[@]} -gt 0 ] && mount_conflict "$1"; then
        skip_item "$1" "$4" "another file system is mounted there"
        return
    fi
    if ! still_pinned; then
        skip_item "$1" "$4" "its folder changed" "Could not remove"
        return
    fi
    if ! has_type d "./$1"; then
        skip_item "$1" "$4" "$CHANGED"
        return
    fi
    [ "$STOP" = 0 ] || return 0
    rm "${RM_TREE[@]}" -- "./$1" 2>"$ERRF"
    rc=$?
    if [ "$rc" != 0 ] || ! is_gone "./$1"; then
        rm_reason
        skip_item "$1" "$4" "$REPLY" "Could not remove"
        return
    fi
    item_done d "$2" "$3" "$1" "$4"
}

# Enters folder $1 (relative, "/"-separated) one step at a time. Each step
# must land in a real subfolder of where it started: not through a link,
# and ".." must be the folder held open on fd 8 (bash's test looks at
# /dev/fd/N with fstat). Only ever called in a subshell, so the target
# folder stays where the main shell stands.
step_into() {
    local rest=$1 comp
    while [ -n "$rest" ]; do
        comp=${rest%%/*}
        case $rest in */*) rest=${rest#*/} ;; *) rest='' ;; esac
        [ ! -L "./$comp" ] && [ -d "./$comp" ] || return 1
        exec 8<. || return 1
        cd -P -- "./$comp" 2>/dev/null || return 1
        [ .. -ef /dev/fd/8 ] && [ ! -L "../$comp" ] && [ . -ef "../$comp" ] || return 1
    done
    exec 8<&-
    pin_here
}

# Nested old logs are removed a folder at a time: G_DIR is the folder, the
# G_ arrays its items (names relative to the target).
G_DIR='' G_NAME=() G_T=() G_B=() G_F=() G_S=()
flush_group() {
    local n=${#G_NAME[@]} i b f
    [ "$n" -gt 0 ] || return 0
    show_section
    need_tgt
    : >"$TMPD/totals"
    (
        Q_OP=() Q_NAME=() Q_T=() Q_B=() Q_F=() Q_S=() Q_ENTRIES=0
        if ! step_into "$G_DIR"; then
            for ((i = 0; i < n; i++)); do
                skip_item "${G_NAME[i]}" "${G_S[i]}" "its folder changed" "Could not remove"
            done
        else
            for ((i = 0; i < n; i++)); do
                queue_item "./${G_NAME[i]##*/}" "${G_NAME[i]}" "${G_T[i]}" "${G_B[i]}" "${G_F[i]}" "${G_S[i]}"
            done
            flush_queue
        fi
        printf '%s %s %s\n' "$TOTAL_BYTES" "$TOTAL_FILES" "$TOTAL_ITEMS" >"$TMPD/totals"
    )
    if read -r b f i <"$TMPD/totals"; then
        TOTAL_BYTES=$b TOTAL_FILES=$f TOTAL_ITEMS=$i
    fi
    G_DIR='' G_NAME=() G_T=() G_B=() G_F=() G_S=()
}

# One measured item: check it again, then preview or remove it. Works on
# process_results' type, bytes, files, flag and name.
handle_item() {
    local shown base
    printable "$name"
    shown=$REPLY
    if [ "$KIND" = logs ]; then
        case /$name/ in //* | *//* | */./* | */../*) skip_item "$name" "$shown" "not an entry of this folder"; return ;; esac
    else
        case $name in '' | . | .. | */*) skip_item "$name" "$shown" "not an entry of this folder"; return ;; esac
    fi
    if [ "$FILTERS" = 1 ]; then
        if is_user_kept "$name"; then
            skip_item "$name" "$shown" "always kept" "Kept"
            return
        fi
        if is_kept "$name"; then
            skip_item "$name" "$shown" "kept by the cleaner"
            return
        fi
        if mount_conflict "$name"; then
            skip_item "$name" "$shown" "another file system is mounted there"
            return
        fi
    fi
    case $flag in
        -) ;;
        E) skip_item "$name" "$shown" "permission denied" "Cannot read"; return ;;
        M) skip_item "$name" "$shown" "another file system is mounted there"; return ;;
        C) skip_item "$name" "$shown" "$CHANGED"; return ;;
        G)
            if ! is_gone "./$name"; then
                skip_item "$name" "$shown" "$CHANGED"
            else
                skip_item "$name" "$shown" "no longer there"
            fi
            return
            ;;
    esac
    if [ "$DRY" = 1 ]; then
        item_done "$type" "$bytes" "$files" "$name" "$shown"
        return
    fi
    # A .trashinfo is the only record of where its trashed file came from;
    # keep it while that file is still in the trash.
    if [ -n "$PAIR" ]; then
        base=${name%.trashinfo}
        if [ -e "$PAIR/$base" ] || [ -L "$PAIR/$base" ]; then
            skip_item "$name" "$shown" "its trashed item is still there" "Kept"
            return
        fi
    fi
    case $name in
        */*)
            base=${name%/*}
            [ "$base" = "$G_DIR" ] || flush_group
            G_DIR=$base
            base=${#G_NAME[@]}
            G_NAME[base]=$name G_T[base]=$type G_B[base]=$bytes G_F[base]=$files G_S[base]=$shown
            ;;
        *)
            if [ "$type" = d ] && [ "$files" -gt "$SMALL_DIR" ]; then
                remove_dir "$name" "$bytes" "$files" "$shown"
            else
                queue_item "./$name" "$name" "$type" "$bytes" "$files" "$shown"
            fi
            ;;
    esac
}

process_results() {
    local type bytes files flag name
    if [ "$PREVIEWED" = 1 ]; then
        PREVIEWED=0
        [ "$STOP" = 0 ] || exit "$STOP"
        return
    fi
    if [ "$DRY" = 1 ] && [ "$BULK" = 1 ]; then
        run_bulk "$PREVIEW" "$RES"
        [ "$STOP" = 0 ] || exit "$STOP"
        return
    fi
    [ "$DRY" = 1 ] || ! clean_bulk || return 0
    # FILTERS: anything kept or mounted in this folder at all
    FILTERS=0
    if [ -n "$KEEP" ] || [ ${#GUARD_IN[@]} -gt 0 ] || [ ${#MNT_REL[@]} -gt 0 ] ||
        [ ${#KEEP_IN[@]} -gt 0 ]; then FILTERS=1; fi
    exec 3<"$RES"
    while [ "$STOP" = 0 ] && IFS=/ read -r -d '' -u 3 type bytes files flag name; do
        handle_item
    done
    exec 3<&-
    flush_group
    flush_queue
    [ "$STOP" = 0 ] || exit "$STOP"
}

# ---------------------------------------------------------------- in bulk

# A folder can hold hundreds of thousands of items: a shell loop per item
# costs more than du takes for the whole folder, and a process per item
# more than rm -rf does. So the item lines, the report's records and the
# notes come from awk, a chunk of items at a time (see clean_bulk for the
# removal itself). It mirrors the shell's output functions above
# byte for byte (printable, fmt_size, show_section, need_tgt, skip_item,
# item_done). awk is started with the shell's state in QV_STATE and writes
# it back to $TMPD/state; report records go to /dev/fd/5, which is open for
# appending (see "report"), and always before the line they back.
# shellcheck disable=SC2016  # awk program, not shell
AWK_LIB='
# One walk result "<type>/<bytes>/<files>/<flag>/<name>" into type, bytes,
# files, flag, name and shown; true when the name is not one of the folder
# entries (or, for logs, not a plain path below it).
function read_result(line,    p, r, s) {
    p = index(line, "/"); type = substr(line, 1, p - 1); r = substr(line, p + 1)
    p = index(r, "/"); bytes = substr(r, 1, p - 1); r = substr(r, p + 1)
    p = index(r, "/"); files = substr(r, 1, p - 1); r = substr(r, p + 1)
    p = index(r, "/"); flag = substr(r, 1, p - 1); name = substr(r, p + 1)
    shown = printable(name)
    if (kind == "logs") {
        s = "/" name "/"
        return index(s, "//") || index(s, "/./") || index(s, "/../")
    }
    return name == "" || name == "." || name == ".." || index(name, "/")
}
function printable(s) {
    if (s ~ /[\001-\037\177]|\302\205|\342\200[\250\251]/) {
        gsub(/[\001-\037\177]/, "?", s)
        gsub(/\302\205|\342\200[\250\251]/, "?", s)
    }
    return s
}
# Small sizes come back often (a cache of small files): their text is kept.
function fmt_size(b) {
    b += 0
    if (b >= 1048576) return size_text_of(b)
    if (!(b in size_text)) size_text[b] = size_text_of(b)
    return size_text[b]
}
function size_text_of(b,   u, d, t) {
    if (b < 1024) return b " B"
    u = 0; d = 1
    while (u < 4 && b >= d * 1024) { d *= 1024; u++ }
    t = int((b * 10 + d / 2) / d)
    if (t >= 10240 && u < 4) { d *= 1024; u++; t = int((b * 10 + d / 2) / d) }
    return sprintf("%d.%d %s", int(t / 10), t % 10, unit[u])
}
# Lines are gathered and written a few KB at a time, each time after the
# report records made so far, so no line gets out before its record. A
# preview removes nothing: its lines go straight out.
function out(s) {
    if (dry_tag != "") { printf "%s", s; return }
    obuf = obuf s
    if (length(obuf) > 4000) flush_out()
}
function flush_out() {
    if (ro) { fflush(repf); ro = 0 }
    printf "%s", obuf
    obuf = ""
}
function show_section() {
    if (!hs && head != "") { out(c_head "\342\226\266 " head c_off "\n"); hs = 1 }
    if (!ss && sect != "") { out(c_dir "\360\237\223\201 " sect c_off "\n"); ss = 1 }
}
function need_cat() {
    if (!cr && cat_id != "") { printf "C%c%s%c%s%c", 0, cat_id, 0, cat_name, 0 >> repf; cr = ro = 1 }
}
function need_tgt() {
    if (rep && !tr) { need_cat(); printf "T%c%s%c%s%c", 0, cat_id, 0, real, 0 >> repf; tr = ro = 1 }
}
function skip_item(name, shown, reason, verb) {
    show_section()
    out(c_note "\342\227\216" c_off " " verb " " shown ": " reason "\n")
    if (rep) { need_cat(); printf "S%c%s/%s%c%s%c", 0, real, name, 0, reason, 0 >> repf; ro = 1 }
}
function item_done(type, bytes, files, name, shown) {
    if (rep) {
        need_tgt()
        printf "%s", "I" z type z bytes z files z name z >> repf
        ro = 1
    }
    show_section()
    out(c_ok "\342\234\223" c_off " " shown " (" fmt_size(bytes) dry_tag ")\n")
    tb += bytes; tf += files; ti++
}
# NUL-terminated names of file f -> arr[1..n]; returns n.
function load(f, arr,   n, r) {
    n = 0
    if (f == "") return 0
    while ((getline r < f) > 0) arr[++n] = r
    close(f)
    return n
}
# s starts with p
function starts(s, p) { return substr(s, 1, length(p)) == p }
# The first component of relative path p.
function first(p,   i) { i = index(p, "/"); return i ? substr(p, 1, i - 1) : p }
# For a name without "/" (a top-level item of a folder, all but nested logs),
# "a path below or at it" is "a path whose first component it is": one
# lookup in the sets BEGIN makes instead of a walk through every path.
function user_kept(n,   i) {
    if (!index(n, "/")) return n in ukeep_top
    for (i = 1; i <= n_ukeep; i++) if (starts(ukeep[i] "/", n "/")) return 1
    return 0
}
function kept(n,   i) {
    if (index(keep_nl, "\n" n "\n")) return 1
    if (!index(n, "/")) return n in guard_top
    for (i = 1; i <= n_guard; i++) if (starts(guard[i] "/", n "/")) return 1
    return 0
}
function mount_conflict(n,   i) {
    if (!index(n, "/")) return n in mnt_top
    for (i = 1; i <= n_mnt; i++)
        if (starts(mnt[i] "/", n "/") || starts(n "/", mnt[i] "/")) return 1
    return 0
}
BEGIN {
    RS = "\0"
    split(ENVIRON["QV_STATE"], st, " ")
    hs = st[1]; ss = st[2]; cr = st[3]; tr = st[4]; rep = st[5]
    tb = st[6]; tf = st[7]; ti = st[8]
    head = ENVIRON["QV_HEAD"]; sect = ENVIRON["QV_SECT"]; real = ENVIRON["QV_REAL"]
    cat_id = ENVIRON["QV_CAT_ID"]; cat_name = ENVIRON["QV_CAT_NAME"]
    kind = ENVIRON["QV_KIND"]; dry_tag = ENVIRON["QV_DRY_TAG"]
    c_head = ENVIRON["C_HEAD"]; c_dir = ENVIRON["C_DIR"]; c_ok = ENVIRON["C_OK"]
    c_note = ENVIRON["C_NOTE"]; c_off = ENVIRON["C_OFF"]
    unit[0] = "B"; unit[1] = "KB"; unit[2] = "MB"; unit[3] = "GB"; unit[4] = "TB"
    repf = "/dev/fd/5"
    z = sprintf("%c", 0)
    tmpd = ENVIRON["QV_TMPD"]
    keep_nl = "\n" ENVIRON["QV_KEEP"] "\n"; changed = ENVIRON["QV_CHANGED"]
    # The same names as a set, for names without a line break.
    n = split(ENVIRON["QV_KEEP"], keep_list, "\n")
    for (i = 1; i <= n; i++) keep_set[keep_list[i]] = 1
    n_ukeep = load(tmpd "/keep_in", ukeep)
    n_guard = load(tmpd "/guard_in", guard)
    n_mnt = load(tmpd "/mnt_rel", mnt)
    for (i = 1; i <= n_ukeep; i++) ukeep_top[first(ukeep[i])] = 1
    for (i = 1; i <= n_guard; i++) guard_top[first(guard[i])] = 1
    for (i = 1; i <= n_mnt; i++) mnt_top[first(mnt[i])] = 1
}
function save_state() {
    flush_out()
    printf "%d %d %d %d %.0f %.0f %.0f\n", hs, ss, cr, tr, tb, tf, ti > (tmpd "/state")
    close(tmpd "/state")
}
'

# A folder's entries, one name a record -> list and walk files (as collect_top
# writes them; no list when QV_WALK_ONLY is 1: the GNU walk needs none), the
# number of items in the walk file (walk.n) and notes for what is left out.
# Fails if nothing is left.
# shellcheck disable=SC2016
COLLECT='
BEGIN {
    walkf = tmpd "/walk"; listf = ENVIRON["QV_WALK_ONLY"] == 1 ? "" : tmpd "/list"
    printf "" > walkf
    if (listf != "") printf "" > listf
    open_all = !n_ukeep && !n_guard && !n_mnt
}
$0 == "" { next }
open_all && listf == "" && !index($0, "\n") {
    if (!($0 in keep_set)) { printf "%s", "./" $0 z > walkf; left++ }
    next
}
{
    name = $0
    if (index(keep_nl, "\n" name "\n")) next
    if (kept(name)) next
    if (user_kept(name)) { skip_item(name, printable(name), "always kept", "Kept"); next }
    if (mount_conflict(name)) {
        skip_item(name, printable(name), "another file system is mounted there", "Skipped")
        next
    }
    if (listf != "") printf "-%s%c", name, 0 > listf
    printf "./%s%c", name, 0 > walkf
    left++
}
END {
    save_state()
    printf "%d\n", left > (walkf ".n")
    exit left ? 0 : 1
}
'

# A plan's "<type><name>" list of a folder -> list and walk files without
# what is kept or holds a mount point, with a note for each of those.
# shellcheck disable=SC2016
COLLECT_PLAN='
BEGIN { printf "" > (tmpd "/list"); printf "" > (tmpd "/walk") }
{
    name = substr($0, 2)
    if (user_kept(name)) skip_item(name, printable(name), "always kept", "Kept")
    else if (kept(name)) skip_item(name, printable(name), "kept by the cleaner", "Skipped")
    else if (mount_conflict(name))
        skip_item(name, printable(name), "another file system is mounted there", "Skipped")
    else {
        printf "%s%c", $0, 0 > (tmpd "/list")
        printf "./%s%c", name, 0 > (tmpd "/walk")
    }
}
END { save_state() }
'

# A preview's results ($RES) -> item lines, report records and notes: what
# handle_item does for each item when nothing is removed. The first rule is
# the common case, a fine item with a plain name in a folder where nothing is
# kept but the cleaner's own names, taken without the general checks.
# shellcheck disable=SC2016
PREVIEW='
BEGIN {
    FS = "/"
    open_all = dry_tag != "" && kind != "logs" && !n_ukeep && !n_guard && !n_mnt
}
open_all && NF == 5 && $4 == "-" && $5 != "" && $5 != "." && $5 != ".." && !($5 in keep_set) &&
    $5 !~ /[\001-\037\177]|\302\205|\342\200[\250\251]/ {
    item_done($1, $2, $3, $5, $5)
    next
}
{
    bad = read_result($0)
    if (bad) { skip_item(name, shown, "not an entry of this folder", "Skipped"); next }
    if (user_kept(name)) { skip_item(name, shown, "always kept", "Kept"); next }
    if (kept(name)) { skip_item(name, shown, "kept by the cleaner", "Skipped"); next }
    if (mount_conflict(name)) {
        skip_item(name, shown, "another file system is mounted there", "Skipped")
        next
    }
    if (flag == "E") skip_item(name, shown, "permission denied", "Cannot read")
    else if (flag == "M") skip_item(name, shown, "another file system is mounted there", "Skipped")
    else if (flag != "-") skip_item(name, shown, changed, "Skipped")
    else item_done(type, bytes, files, name, shown)
}
END { save_state() }
'

# The real run of a folder's top-level items, chunk by chunk. TRIAGE sorts
# the results ($RES) as handle_item would, and writes for chunk K:
#   $QV_PFX.seq.K    its items and notes in order: "S" name shown reason
#                    verb (a note), "Q" type bytes files name shown (an item
#                    for flush_queue), "F" (flush_queue runs), "B" bytes
#                    files name shown (a folder for remove_dir)
#   $QV_PFX.ops.K.T  for T = f1..fN, l, o: the operands "./<name>" of the
#                    non-directories that must still be of that type, the
#                    files dealt out to N = $QV_LANES lanes
#   $QV_PFX.ops.K.dJ the folders, J = 1, 2, ...: a batch of them holds up
#                    to DIR_ENTRIES entries, as a single big folder may
# and $QV_PFX.chunks, a line per chunk: "<K> <how many folder batches>".
# A chunk ends after a flush, once it holds CHUNK_ENTRIES entries.
# Fails with 3 if an item needs the shell (a nested log, a plan's item that
# is no longer there): then nothing of the folder has been touched.
# shellcheck disable=SC2016
TRIAGE='
function seq(s) { printf "%s", s > (pfx ".seq." chunk) }
function next_chunk(   t) {
    close(pfx ".seq." chunk)
    for (t = 1; t <= lanes; t++) close(pfx ".ops." chunk ".f" t)
    close(pfx ".ops." chunk ".l"); close(pfx ".ops." chunk ".o")
    close(pfx ".ops." chunk ".d" dj)
    printf "%d %d\n", chunk, dj > (pfx ".chunks")
    chunk++; centries = 0; dj = 1; dentries = 0
    printf "" > (pfx ".seq." chunk)
}
function dir_op(name, files) {
    if (dentries > 0 && dentries + files > dmax) {
        close(pfx ".ops." chunk ".d" dj)
        dj++; dentries = 0
    }
    printf "./%s%c", name, 0 > (pfx ".ops." chunk ".d" dj)
    dentries += files
}
function flush() {
    if (!nq) return
    seq("F\0")
    nq = ent = 0
}
BEGIN {
    pfx = ENVIRON["QV_PFX"]; qmax = ENVIRON["QV_QMAX"]; qent = ENVIRON["QV_QMAX_ENTRIES"]
    small = ENVIRON["QV_SMALL_DIR"]; cmax = ENVIRON["QV_CHUNK_ENTRIES"]
    dmax = ENVIRON["QV_DIR_ENTRIES"]; lanes = ENVIRON["QV_LANES"] + 0
    if (lanes < 1) lanes = 1
    chunk = 1; dj = 1
    printf "" > (pfx ".seq." chunk)
}
{
    bad = read_result($0)
    why = verb = ""
    if (bad) why = "not an entry of this folder"
    else if (user_kept(name)) { why = "always kept"; verb = "Kept" }
    else if (kept(name)) why = "kept by the cleaner"
    else if (mount_conflict(name)) why = "another file system is mounted there"
    else if (flag == "E") { why = "permission denied"; verb = "Cannot read" }
    else if (flag == "M") why = "another file system is mounted there"
    else if (flag == "C") why = changed
    else if (flag != "-" || index(name, "/")) { special = 1; exit }
    if (why != "") {
        seq("S\0" name "\0" shown "\0" why "\0" (verb == "" ? "Skipped" : verb) "\0")
        next
    }
    centries += files
    if (type == "d" && files + 0 > small + 0) {
        seq("B\0" bytes "\0" files "\0" name "\0" shown "\0")
        dir_op(name, files)
    } else {
        seq("Q\0" type "\0" bytes "\0" files "\0" name "\0" shown "\0")
        if (type == "d") dir_op(name, files)
        else if (type == "f") printf "./%s%c", name, 0 > (pfx ".ops." chunk ".f" (nf++ % lanes + 1))
        else printf "./%s%c", name, 0 > (pfx ".ops." chunk "." type)
        nq++; ent += files
        if (nq >= qmax || ent >= qent) flush()
    }
    if (nq == 0 && centries >= cmax) next_chunk()
}
END {
    if (special) { save_state(); exit 3 }
    flush()
    next_chunk()
    save_state()
}
'

# Operands (the input) -> those under no mount point to $QV_TO, the others
# as "M" outcomes (see RENDER) to $QV_OUTCOMES: for when mount points turn
# up inside the folder after TRIAGE.
# shellcheck disable=SC2016
MFILTER='
BEGIN { to = ENVIRON["QV_TO"]; printf "" > to }
{
    if (mount_conflict(substr($0, 3))) printf "M%s%c", $0, 0 >> ENVIRON["QV_OUTCOMES"]
    else printf "%s%c", $0, 0 > to
}
END { save_state() }
'

# Chunk K's lines and records, from its sequence (the input) and the outcome
# of each operand in $QV_OUTCOMES, the last one said counting:
#   R./<name>  removed               C  not of its type, or not there
#   M          under a mount point   F  the removal failed
#   T          a folder rm was given, removed unless an S follows
#   S          a folder still there after rm
#   U          its folder changed    X./<name> <reason>  rm's reason
#   P          passed over after a stop
# Printed in the order handle_item, remove_dir and flush_queue would. An
# operand with an F or no outcome is first listed in $QV_PFX.fix as
# "<f|m|s><type>./<name>" (m: never reached; s: none said, after a stop) and
# awk fails with 3, having printed nothing: the shell settles those one by
# one and runs this again. After a stop (QV_STOPPED=1) an item with no
# outcome, or just a T, is looked at again: the find or rm the stop killed
# may have removed it without having said so, or not, and what is still
# there is passed over.
# shellcheck disable=SC2016
RENDER='
function flush(   i, o) {
    for (i = 1; i <= nq; i++) {
        o = oc["./" qn[i]]; gone[i] = 1
        if (o == "" || o == "P") continue
        if (o == "U") skip_item(qn[i], qs[i], "its folder changed", "Could not remove")
        else if (o == "M") skip_item(qn[i], qs[i], "another file system is mounted there", "Skipped")
        else if (o == "C") skip_item(qn[i], qs[i], changed, "Skipped")
        else gone[i] = 0
    }
    for (i = 1; i <= nq; i++) {
        if (gone[i]) continue
        o = "./" qn[i]
        if (oc[o] == "X") skip_item(qn[i], qs[i], why[o], "Could not remove")
        else item_done(qt[i], qb[i], qf[i], qn[i], qs[i])
    }
    nq = 0
}
function big(b, f, n, sh,   o) {
    o = oc["./" n]
    if (o == "" || o == "P") return
    if (o == "M") skip_item(n, sh, "another file system is mounted there", "Skipped")
    else if (o == "U") skip_item(n, sh, "its folder changed", "Could not remove")
    else if (o == "C") skip_item(n, sh, changed, "Skipped")
    else if (o == "X") skip_item(n, sh, why["./" n], "Could not remove")
    else item_done("d", b, f, n, sh)
}
# Checks the outcome of an item of type t named n.
function settled(t, n,   o) {
    o = oc["./" n]
    if (unpinned) { if (o == "") oc["./" n] = "U"; return }
    if (o == "P") return
    if (o == "" || o == "F") {
        printf "%s%s./%s%c", (o == "F" ? "f" : stopped ? "s" : "m"), t, n, 0 > fix
        bad = 1
    }
}
BEGIN {
    unpinned = ENVIRON["QV_UNPINNED"] == 1; stopped = ENVIRON["QV_STOPPED"] == 1
    f = ENVIRON["QV_OUTCOMES"]
    while ((getline r < f) > 0) {
        o = substr(r, 2); c = substr(r, 1, 1)
        if (c == "S") { if (oc[o] == "T") oc[o] = "F"; continue }
        oc[o] = c
        if (c == "X") getline why[o] < f
    }
    close(f)
    for (o in oc) if (oc[o] == "T") oc[o] = stopped ? "" : "R"
    f = ENVIRON["QV_SEQ"]; fix = ENVIRON["QV_PFX"] ".fix"
    while ((getline r < f) > 0) {
        if (r == "S") { getline r < f; getline r < f; getline r < f; getline r < f; continue }
        if (r == "B") { getline r < f; getline r < f; getline n < f; getline r < f; settled("d", n) }
        if (r != "Q") continue
        getline t < f; getline r < f; getline r < f; getline n < f; getline r < f
        settled(t, n)
    }
    close(f)
    if (bad) exit 3
}
$0 == "S" { getline n; getline sh; getline w; getline v; skip_item(n, sh, w, v); next }
$0 == "B" { getline b; getline f; getline n; getline sh; big(b, f, n, sh); next }
$0 == "Q" {
    nq++
    getline qt[nq]; getline qb[nq]; getline qf[nq]; getline qn[nq]; getline qs[nq]
    next
}
$0 == "F" { flush() }
END {
    save_state()
    if (bad) exit 3
}
'

# Operand list $1 less what sits under a mount point now (MFILTER), in
# REPLY; outcomes go to $out.
unmounted() {
    REPLY=$1
    [ ${#MNT_REL[@]} -gt 0 ] || return 0
    QV_TO=$1.m QV_OUTCOMES=$out run_bulk "$MFILTER" "$1"
    REPLY=$1.m
}

# Removes the current target's items as handle_item, remove_dir and
# flush_queue would, with the same checks, notes and records, but with a
# process per lane of a chunk, or per batch, rather than per item (see
# "Lanes"): find checks each operand's type right before it unlinks it, or
# right before it hands a batch of folders to rm; the mount table and the
# folder we stand in are checked again before a chunk's files and before
# every batch of folders. Fails, having touched nothing, when the
# folder needs the item-by-item path (so does a system without mawk or gawk
# and a find with -files0-from, and a trash info folder).
clean_bulk() {
    local k j dn t fix rec op out ops list BPFX
    [ "$BULK" = 1 ] && [ "$F0FROM" = 1 ] && [ -z "$PAIR" ] && [ ${#MNT_REL[@]} -eq 0 ] || return 1
    BULK_N=$((BULK_N + 1))
    BPFX=$TMPD/b$BULK_N
    if [ -z "$OWN_SESSION" ]; then
        OWN_SESSION=no
        ! setsid -w true 2>/dev/null || OWN_SESSION=yes
    fi
    : >"$BPFX.chunks"
    QV_PFX=$BPFX QV_QMAX=$QMAX QV_QMAX_ENTRIES=$QMAX_ENTRIES QV_SMALL_DIR=$SMALL_DIR \
        QV_CHUNK_ENTRIES=$CHUNK_ENTRIES QV_DIR_ENTRIES=$DIR_ENTRIES QV_LANES=$LANES \
        run_bulk "$TRIAGE" "$RES" || return 1
    exec 3<"$BPFX.chunks"
    while [ "$STOP" = 0 ] && read -r -u 3 k dn; do
        out=$BPFX.out.$k ops=$BPFX.ops.$k
        : >"$out"
        recheck_mounts
        QV_UNPINNED=0
        still_pinned || QV_UNPINNED=1
        if [ "$QV_UNPINNED" = 0 ]; then
            LANE_PID=() LANE_OUT=() LANE_LIST=() LANE_WAITED=0
            for t in "${OP_LANES[@]}"; do
                if [ "$STOP" != 0 ] || [ ! -s "$ops.$t" ]; then continue; fi
                unmounted "$ops.$t"
                case $t in
                    f*) set -- -type f ;;
                    l) set -- -type l ;;
                    o) set -- ! -type d ! -type f ! -type l ;;
                esac
                # shellcheck disable=SC2185  # the operands come from -files0-from
                find -P -files0-from "$REPLY" -maxdepth 0 \( "$@" \( -delete -printf 'R%p\0' \
                    -o -printf 'F%p\0' \) \) -o -printf 'C%p\0' >"$out.$t" 2>/dev/null &
                lane_started "$out.$t"
            done
            for ((j = 1; j <= dn; j++)); do
                if [ "$STOP" != 0 ] || [ ! -s "$ops.d$j" ]; then continue; fi
                lanes_down_to $((LANES - 1))
                [ "$STOP" = 0 ] || continue
                recheck_mounts
                if ! still_pinned; then
                    exec 4<"$ops.d$j"
                    while IFS= read -r -d '' -u 4 op; do printf 'U%s\0' "$op"; done >>"$out"
                    exec 4<&-
                    continue
                fi
                unmounted "$ops.d$j"
                list=$REPLY
                # shellcheck disable=SC2185
                find -P -files0-from "$list" -maxdepth 0 -type d -printf 'T%p\0' \
                    -exec rm "${RM_TREE[@]}" -- {} + -o -printf 'C%p\0' >"$out.d$j" 2>/dev/null &
                lane_started "$out.d$j" "$list"
            done
            lanes_done "$out"
        fi
        while :; do
            fix=$BPFX.fix
            : >"$fix"
            render_chunk "$k" "$out"
            [ "$REPLY" = 3 ] || break
            # What find or rm couldn't remove, or never got to, one at a
            # time as flush_queue does: checked again, tried alone, asked why.
            exec 4<"$fix"
            while IFS= read -r -d '' -u 4 rec; do
                op=${rec:2}
                if [ "${rec:0:1}" = s ]; then
                    if is_gone "$op"; then printf 'R%s\0' "$op"; else printf 'P%s\0' "$op"; fi >>"$out"
                    continue
                fi
                if [ "${rec:0:1}" = m ] && ! has_type "${rec:1:1}" "$op"; then
                    printf 'C%s\0' "$op" >>"$out"
                    continue
                fi
                if ! is_gone "$op"; then
                    if [ "${rec:1:1}" = d ]; then
                        rm "${RM_TREE[@]}" -- "$op" 2>"$ERRF"
                    else
                        rm -f -- "$op" 2>"$ERRF"
                    fi
                fi
                if is_gone "$op"; then
                    printf 'R%s\0' "$op" >>"$out"
                else
                    rm_reason
                    printf 'X%s\0%s\0' "$op" "$REPLY" >>"$out"
                fi
            done
            exec 4<&-
        done
    done
    exec 3<&-
    [ "$STOP" = 0 ] || exit "$STOP"
}

# Writes chunk $1's lines and records from its outcomes in $2 (RENDER); awk's
# status in REPLY. By then the chunk's removals are over, so a stop must not
# cut this short: the app sends its TERM to our whole process group, and an
# awk killed halfway would leave removed items unrecorded. So awk runs in a
# session of its own (where setsid is there), and the stop waits for it. A
# TERM that came before setsid got that far killed it before awk ran at all,
# so it is run again.
OWN_SESSION=
render_chunk() {
    local try=0
    [ "$OWN_SESSION" != yes ] || RB_PREFIX=(setsid -w)
    while :; do
        REPLY=0
        QV_SEQ=$BPFX.seq.$1 QV_OUTCOMES=$2 QV_UNPINNED=$QV_UNPINNED QV_STOPPED=$((STOP != 0)) \
            QV_PFX=$BPFX run_bulk "$RENDER" "$BPFX.seq.$1" || REPLY=$?
        try=$((try + 1))
        case $REPLY in 129 | 130 | 143) ;; *) break ;; esac
        if [ "$OWN_SESSION" != yes ] || [ "$try" -ge 3 ]; then break; fi
    done
    RB_PREFIX=()
}

# Lanes: a bulk clean removes a chunk's files (and links and others) with
# LANES finds at once, then its batches of folders with up to LANES finds
# (each handing its folders to rm) running at a time, every job in the
# background writing its outcomes to a file of its own. Removing a file
# mostly waits on the disk rather than on a processor (a file system mounted
# with "discard" trims each freed extent before unlink returns), so a few
# side by side go faster even on one core. The mount table and the folder
# we stand in are checked again right before a chunk's file lanes start and
# before every batch of folders, and find checks each operand's type right
# before it removes it or hands it to rm. Asked to stop, we start no other
# job but wait for those under way, so that every removal gets recorded.
LANES=4 OP_LANES=()
for ((lane = 1; lane <= LANES; lane++)); do OP_LANES+=("f$lane"); done
OP_LANES+=(l o)
# A job is a command of its own in the background, never a subshell: a stop
# that lands while we fork it may end a subshell without the commands it
# started, and we would not wait for those.
LANE_PID=() LANE_OUT=() LANE_LIST=() LANE_WAITED=0
lane_started() {   # outcome file of the job just started [its batch of folders]
    LANE_PID+=("$!") LANE_OUT+=("$1") LANE_LIST+=("${2:-}")
}
# Waits for job $1, its status in REPLY. The wait may end early: a signal to
# us cuts it short, and bash may have lost track of a job forked just as the
# signal came. The job is over once its process is gone.
lane_wait() {
    wait "$1" 2>/dev/null
    REPLY=$?
    while kill -0 "$1" 2>/dev/null; do
        sleep 0.02
        wait "$1" 2>/dev/null
        REPLY=$?
    done
}
# Waits for the oldest jobs until no more than $1 run. A batch of folders
# whose find failed gets an S for each of its folders: rm failed on one of
# them at least, so each is looked at again (after a stop, all are).
lanes_down_to() {
    local i
    while [ $((${#LANE_PID[@]} - LANE_WAITED)) -gt "$1" ]; do
        i=$LANE_WAITED
        lane_wait "${LANE_PID[i]}"
        LANE_WAITED=$((i + 1))
        if [ "$REPLY" != 0 ] && [ -n "${LANE_LIST[i]}" ] && [ "$STOP" = 0 ]; then
            # shellcheck disable=SC2185
            find -P -files0-from "${LANE_LIST[i]}" -maxdepth 0 -printf 'S%p\0' >>"${LANE_OUT[i]}" 2>/dev/null
        fi
    done
}
# Waits for every job, then appends their outcomes to $1 in the order the
# jobs started.
lanes_done() {
    local f
    lanes_down_to 0
    [ ${#LANE_OUT[@]} -gt 0 ] || return 0
    # A job the stop killed may have written part of a record last.
    if [ "$STOP" != 0 ]; then
        for f in "${LANE_OUT[@]}"; do whole_records "$f"; done
    fi
    cat -- "${LANE_OUT[@]}" >>"$1" 2>/dev/null
    # So may a cat the stop killed.
    [ "$STOP" = 0 ] || whole_records "$1"
}
# Cuts file $1 after its last NUL.
whole_records() {
    local n
    [ -s "$1" ] || return 0
    n=$(tr -cd '\000' <"$1" | wc -c)
    head -z -n "$n" -- "$1" >"$1.w" && mv -f -- "$1.w" "$1"
}

# Runs awk program $1 (after AWK_LIB) on file $2 with the shell's state, and
# takes the state back; fails if awk does. RB_PREFIX: a command awk runs
# under.
RB_PREFIX=()
run_bulk() {
    local rc=0
    : >"$TMPD/guard_in"
    : >"$TMPD/keep_in"
    : >"$TMPD/mnt_rel"
    : >"$TMPD/state"
    [ ${#GUARD_IN[@]} -eq 0 ] || printf '%s\0' "${GUARD_IN[@]}" >"$TMPD/guard_in"
    [ ${#KEEP_IN[@]} -eq 0 ] || printf '%s\0' "${KEEP_IN[@]}" >"$TMPD/keep_in"
    [ ${#MNT_REL[@]} -eq 0 ] || printf '%s\0' "${MNT_REL[@]}" >"$TMPD/mnt_rel"
    QV_STATE="$HEAD_SHOWN $SECTION_SHOWN $CAT_REC $TGT_REC $REP $TOTAL_BYTES $TOTAL_FILES $TOTAL_ITEMS" \
        QV_HEAD=$HEAD QV_SECT=$SECTION QV_REAL=$REAL QV_CAT_ID=$CAT_ID QV_CAT_NAME=$CAT_NAME \
        QV_KIND=$KIND QV_DRY_TAG=$DRY_TAG QV_KEEP=$KEEP QV_TMPD=$TMPD \
        C_HEAD=$C_HEAD C_DIR=$C_DIR C_OK=$C_OK C_NOTE=$C_NOTE C_OFF=$C_OFF \
        QV_CHANGED=$CHANGED ${RB_PREFIX[@]+"${RB_PREFIX[@]}"} "$AWK" "$AWK_LIB$1" "$2" || rc=$?
    take_state
    return "$rc"
}

# The state awk left in $TMPD/state (also after a run_bulk in a pipeline,
# whose shell is not this one).
take_state() {
    local hs ss cr tr tb tf ti
    if read -r hs ss cr tr tb tf ti <"$TMPD/state"; then
        HEAD_SHOWN=$hs SECTION_SHOWN=$ss CAT_REC=$cr TGT_REC=$tr
        TOTAL_BYTES=$tb TOTAL_FILES=$tf TOTAL_ITEMS=$ti
    fi
}

# ---------------------------------------------------------------- targets

# The entries of the folder we stand in, NUL-terminated, in the glob's order
# (byte order, as LC_ALL is C); from the glob, no entry at all gives one
# empty name, which COLLECT passes over. For a big folder ls and sort take half the time of
# the glob, when ls can end names with NUL (GNU coreutils 9 and later).
LS0=
list_names() {
    if [ -z "$LS0" ]; then
        LS0=0
        if [ "$GNU" = 1 ] && ls -d -1 --zero / >/dev/null 2>&1; then LS0=1; fi
    fi
    if [ "$LS0" = 1 ]; then
        # shellcheck disable=SC2012  # NUL-terminated: every name comes through whole
        ls -U -A -1 --zero --quoting-style=literal --color=never 2>/dev/null | sort -z
    else
        printf '%s\0' *
    fi
}

# Items of a folder's top level: the entries not kept (or the plan's list).
collect_top() {   # plan-list walk-list
    local list=$1 walk=$2 name rec
    if [ -z "$list" ] && [ "$BULK" = 1 ]; then
        # The names reach awk as they are listed, on the other core; awk
        # leaves the state in its file for this shell.
        local rc=0
        list_names | QV_WALK_ONLY=$GNU run_bulk "$COLLECT" - || rc=$?
        take_state
        [ "$rc" = 0 ] || return 1
        list='' walk=$TMPD/walk
    elif [ -z "$list" ]; then
        local names=()
        for name in *; do
            case $NL$KEEP$NL in *"$NL$name$NL"*) continue ;; esac
            if [ ${#GUARD_IN[@]} -gt 0 ] && is_kept "$name"; then continue; fi
            if [ ${#KEEP_IN[@]} -gt 0 ] && is_user_kept "$name"; then
                printable "$name"
                skip_item "$name" "$REPLY" "always kept" "Kept"
                continue
            fi
            if [ ${#MNT_REL[@]} -gt 0 ] && mount_conflict "$name"; then
                printable "$name"
                skip_item "$name" "$REPLY" "another file system is mounted there"
                continue
            fi
            names+=("$name")
        done
        [ ${#names[@]} -gt 0 ] || return 1
        list=$TMPD/list walk=$TMPD/walk
        printf -- '-%s\0' "${names[@]}" >"$list"
        printf './%s\0' "${names[@]}" >"$walk"
        list=''
    elif [ -n "$KEEP" ] || [ ${#GUARD_IN[@]} -gt 0 ] || [ ${#MNT_REL[@]} -gt 0 ] ||
        [ ${#KEEP_IN[@]} -gt 0 ]; then
        # What's kept, or holds a mount point, is not even walked.
        if [ "$BULK" = 1 ]; then
            run_bulk "$COLLECT_PLAN" "$list"
            walk_items "$TMPD/walk" "$TMPD/list"
            return
        fi
        exec 3<"$list"
        while IFS= read -r -d '' -u 3 rec; do
            name=${rec#?}
            printable "$name"
            if is_user_kept "$name"; then
                skip_item "$name" "$REPLY" "always kept" "Kept"
            elif is_kept "$name"; then
                skip_item "$name" "$REPLY" "kept by the cleaner"
            elif [ ${#MNT_REL[@]} -gt 0 ] && mount_conflict "$name"; then
                skip_item "$name" "$REPLY" "another file system is mounted there"
            else
                printf '%s\0' "$rec" >&6
                printf './%s\0' "$name" >&7
            fi
        done 6>"$TMPD/list" 7>"$TMPD/walk"
        exec 3<&-
        list=$TMPD/list walk=$TMPD/walk
    fi
    walk_items "$walk" "$list"
}

# Old logs anywhere below the folder, never below a mount point.
LOG_AGE_MIN=10080   # 7 days
OLD_LOG=(-type f \( -name '*.log' -o -name '*.log.[0-9]*' -o -name '*.log.gz' -o -name '*.log.old' \)
    ! -name '[0-9][0-9][0-9][0-9][0-9][0-9].log' -mmin +"$LOG_AGE_MIN")
collect_logs() {   # plan-list
    local list=$1 m prune=()
    for m in ${MNT_REL[@]+"${MNT_REL[@]}"}; do
        printable "$m"
        skip_item "$m" "$REPLY" "another file system is mounted there"
        glob_escape "./$m"
        prune+=(${prune[@]+-o} -path "$REPLY")
    done
    [ ${#prune[@]} -eq 0 ] || prune=(\( "${prune[@]}" \) -prune -o)
    walk_old_logs "$list" ${prune[@]+"${prune[@]}"}
}

# find -path takes a pattern; a mount point's name is not one.
glob_escape() {
    local s=$1 out='' c
    case $s in
        *[\\\*\?\[]*) ;;
        *) REPLY=$s; return ;;
    esac
    while [ -n "$s" ]; do
        c=${s:0:1}
        s=${s:1}
        case $c in
            \\ | \* | \? | \[) out=$out\\$c ;;
            *) out=$out$c ;;
        esac
    done
    REPLY=$out
}

# T_*: the folders we clean, in order. HEAD is the coarse ▶ header, CAT the
# report's category id, SECT the 📁 section, KIND "top" (each entry of the
# folder is an item) or "logs" (old log files anywhere below), KEEP entries
# to leave alone, PAIR the trash folder whose items a .trashinfo belongs to,
# BROWSER/PROCS for a browser's cache.
NT=0
add_target() {   # head cat section kind dir [keep] [pair] [browser procs]
    strip_slashes "$5"
    T_HEAD[NT]=$1 T_CAT[NT]=$2 T_SECT[NT]=$3 T_KIND[NT]=$4 T_DIR[NT]=${REPLY:-/}
    T_KEEP[NT]=${6:-} T_PAIR[NT]=${7:-} T_BROWSER[NT]=${8:-} T_PROCS[NT]=${9:-} T_PLAN[NT]=''
    NT=$((NT + 1))
}

category_name() {
    case $1 in
        user-cache) REPLY="User caches" ;;
        thumbnails) REPLY="Thumbnails" ;;
        trash) REPLY="Trash" ;;
        dev-pip) REPLY="pip cache" ;;
        dev-npm) REPLY="npm cache" ;;
        dev-yarn) REPLY="Yarn cache" ;;
        dev-go) REPLY="Go build cache" ;;
        dev-cargo) REPLY="Cargo registry cache" ;;
        dev-xcode) REPLY="Xcode DerivedData" ;;
        dev-ios-support) REPLY="iOS DeviceSupport" ;;
        dev-simulator) REPLY="CoreSimulator caches" ;;
        browser-firefox) REPLY="Firefox cache" ;;
        browser-chromium) REPLY="Chromium cache" ;;
        browser-chrome) REPLY="Chrome cache" ;;
        browser-safari) REPLY="Safari cache" ;;
        old-logs) REPLY="Old logs" ;;
        user-logs) REPLY="User logs" ;;
        *) REPLY=$1 ;;
    esac
}

# $1 browser name, $2 category, $3 comma-separated process names, then
# cache folders: ".../<profile>/Code Cache" is "Chrome Code Cache (<profile>)".
add_browser() {
    local browser=$1 cat=$2 procs=$3 t profile
    shift 3
    for t in "$@"; do
        profile=${t%/*}
        profile=${profile##*/}
        case $profile in
            Caches) REPLY="$browser cache" ;;
            *) printable "$browser ${t##*/} ($profile)" ;;
        esac
        add_target "Browser caches" "$cat" "$REPLY" top "$t" '' '' "$browser" "$procs"
    done
}

# The table for this system, or the one QUENVALE_CLEAN_TARGETS names.
if [ "$MACOS" = 1 ]; then
    LIB="$HOME/Library"
    add_target "User caches" user-cache "User caches" top "$LIB/Caches" "com.apple.Safari${NL}Google${NL}Chromium${NL}Firefox${NL}pip${NL}Yarn${NL}go-build${NL}CloudKit${NL}com.apple.bird${NL}com.apple.containermanagerd"
    add_target Logs user-logs "User logs" top "$LIB/Logs"
    add_target Trash trash Trash top "$HOME/.Trash"
    add_target "Developer caches" dev-xcode "Xcode DerivedData" top "$LIB/Developer/Xcode/DerivedData"
    add_target "Developer caches" dev-ios-support "iOS DeviceSupport" top "$LIB/Developer/Xcode/iOS DeviceSupport"
    add_target "Developer caches" dev-simulator "CoreSimulator caches" top "$LIB/Developer/CoreSimulator/Caches"
    add_target "Developer caches" dev-pip "pip cache" top "$LIB/Caches/pip"
    add_target "Developer caches" dev-yarn "Yarn cache" top "$LIB/Caches/Yarn"
    add_target "Developer caches" dev-go "Go build cache" top "$LIB/Caches/go-build"
    add_target "Developer caches" dev-npm "npm cache" top "$HOME/.npm/_cacache"
    add_target "Developer caches" dev-cargo "Cargo registry cache" top "$CARGO_DIR/registry/cache"
    add_browser Safari browser-safari "Safari" "$LIB/Caches/com.apple.Safari"
    add_browser Chrome browser-chrome "Google Chrome" "$LIB/Caches/Google/Chrome"/*/Cache "$LIB/Caches/Google/Chrome"/*/"Code Cache"
    add_browser Chromium browser-chromium "Chromium" "$LIB/Caches/Chromium"/*/Cache "$LIB/Caches/Chromium"/*/"Code Cache"
    add_browser Firefox browser-firefox "firefox" "$LIB/Caches/Firefox/Profiles"/*/cache2
else
    # doc is the Flatpak document portal's mount point, obexd holds Bluetooth
    # transfers in flight; the rest are cleaned by their own category below.
    add_target "User caches" user-cache "User cache folder" top "$CACHE_DIR" "doc${NL}obexd${NL}thumbnails${NL}pip${NL}yarn${NL}go-build${NL}mozilla${NL}chromium${NL}google-chrome"
    add_target Thumbnails thumbnails Thumbnails top "$CACHE_DIR/thumbnails"
    add_target Trash trash "Trash files" top "$DATA_DIR/Trash/files"
    add_target Trash trash "Trash info" top "$DATA_DIR/Trash/info" '' "$DATA_DIR/Trash/files"
    add_target "Developer caches" dev-pip "pip cache" top "$CACHE_DIR/pip"
    add_target "Developer caches" dev-npm "npm cache" top "$HOME/.npm/_cacache"
    add_target "Developer caches" dev-yarn "Yarn cache" top "$CACHE_DIR/yarn"
    add_target "Developer caches" dev-go "Go build cache" top "$CACHE_DIR/go-build"
    add_target "Developer caches" dev-cargo "Cargo registry cache" top "$CARGO_DIR/registry/cache"
    add_browser Firefox browser-firefox "firefox,firefox-esr,firefox-bin" "$CACHE_DIR/mozilla/firefox"/*/cache2
    add_browser Chromium browser-chromium "chromium,chromium-browse,chromium-browser" "$CACHE_DIR/chromium"/*/Cache "$CACHE_DIR/chromium"/*/"Code Cache"
    add_browser Chrome browser-chrome "chrome,google-chrome" "$CACHE_DIR/google-chrome"/*/Cache "$CACHE_DIR/google-chrome"/*/"Code Cache"
    add_target Logs old-logs "Old logs in the state folder" logs "$STATE_DIR"
    add_target Logs old-logs "Old Xorg logs" logs "$DATA_DIR/xorg"
fi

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

# Why a browser's caches are left alone, or "" if they aren't. A cache a
# browser is writing into is not ours to pull from under it.
BR_NAME='' BR_WHY=''
browser_busy() {   # browser procs
    if [ "$1" != "$BR_NAME" ]; then
        BR_NAME=$1 BR_WHY=''
        if [ -z "${QUENVALE_CLEAN_RUNNING+set}" ] && ! command -v pgrep >/dev/null 2>&1; then
            BR_WHY="cannot tell whether $1 is running"
        elif is_running "$2"; then
            BR_WHY="$1 is running"
        fi
        [ -z "$BR_WHY" ] || say_note "Skipped $1 cache: $BR_WHY"
    fi
    [ -n "$BR_WHY" ]
}

# ---------------------------------------------------------------- run

# The plan's folders must be our own, category and all.
PLANNING=0
if [ -n "$PLAN" ]; then
    PLANNING=1
    for ((i = 0; i < NT; i++)); do
        target_path "${T_DIR[i]}"
        T_EXP[i]=$REPLY
    done
    for ((k = 1; k <= PT_N; k++)); do
        for ((i = 0; i < NT; i++)); do
            if [ -z "${T_PLAN[i]}" ] && [ "${T_CAT[i]}" = "${PT_CAT[k]}" ] && [ "${T_EXP[i]}" = "${PT_DIR[k]}" ]; then
                T_PLAN[i]=$k
                continue 2
            fi
        done
        pretty_path "${PT_DIR[k]}"
        say_note "Refused $REPLY from the plan: not one of the cleaner's folders"
        rec_skip "${PT_DIR[k]}" "not one of the cleaner's folders"
    done
    if [ -f "$TMPD/plan.rejects" ]; then
        exec 4<"$TMPD/plan.rejects"
        while IFS= read -r -d '' -u 4 cat && IFS= read -r -d '' -u 4 dir && IFS= read -r -d '' -u 4 name; do
            printable "$name"
            say_note "Skipped $REPLY from the plan: not an entry of its folder"
            rec_skip "$dir/$name" "not an entry of its folder"
        done
        exec 4<&-
    fi
fi

CHANGED="changed while being cleaned"
[ "$PLANNING" = 0 ] || CHANGED="changed since the preview"
DRY_TAG=''
[ "$DRY" = 0 ] || DRY_TAG=' dry'


for ((i = 0; i < NT; i++)); do
    [ "$STOP" = 0 ] || exit "$STOP"
    [ "$PLANNING" = 0 ] || [ -n "${T_PLAN[i]}" ] || continue
    if [ "${T_HEAD[i]}" != "$HEAD" ]; then
        HEAD=${T_HEAD[i]} HEAD_SHOWN=0
    fi
    if [ "${T_CAT[i]}" != "$CAT_ID" ]; then
        CAT_ID=${T_CAT[i]} CAT_REC=0
        category_name "$CAT_ID"
        CAT_NAME=$REPLY
    fi
    if [ -n "${T_BROWSER[i]}" ] && browser_busy "${T_BROWSER[i]}" "${T_PROCS[i]}"; then
        rec_skip "${T_DIR[i]}" "$BR_WHY"
        continue
    fi
    SECTION='' SECTION_SHOWN=0 TGT_REC=0
    KIND=${T_KIND[i]} KEEP=${T_KEEP[i]} PAIR=${T_PAIR[i]}
    list='' walk=''
    if [ -n "${T_PLAN[i]}" ]; then
        list=$TMPD/plan.${T_PLAN[i]} walk=$TMPD/walk.${T_PLAN[i]}
    fi
    if [ -n "$PAIR" ]; then
        target_path "$PAIR"
        PAIR=$REPLY
    fi
    if check_target "${T_SECT[i]}" "${T_DIR[i]}"; then
        REAL=$REPLY
        SECTION=${T_SECT[i]}
        pin_here
        if [ -n "${T_PLAN[i]}" ] && [ "$REAL" != "${PT_DIR[T_PLAN[i]]}" ]; then
            pretty_path "${PT_DIR[T_PLAN[i]]}"
            say_note "Skipped ${T_SECT[i]}: $REPLY changed since the preview"
            rec_skip "${PT_DIR[T_PLAN[i]]}" "changed since the preview"
            cd /
            continue
        fi
        mounts_in
        guards_in
        keeps_in
        dev_of_cwd
        DEV=$REPLY
        if ! still_pinned; then
            say_note "Skipped ${T_SECT[i]}: its folder changed"
            rec_skip "$REAL" "its folder changed"
        elif [ "$KIND" = logs ]; then
            collect_logs "$list" && process_results
        else
            collect_top "$list" "$walk" && process_results
        fi
    fi
    cd /
done

# ---------------------------------------------------------------- summary

RULE='=========================================='
if [ "$DRY" = 1 ]; then
    printf '%s\n%sDRY RUN COMPLETE%s\n%s\n' "$RULE" "$C_BOLD" "$C_OFF" "$RULE"
else
    printf '%s\n%sCLEANUP COMPLETE%s\n%s\n' "$RULE" "$C_BOLD" "$C_OFF" "$RULE"
fi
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
exit 0
}

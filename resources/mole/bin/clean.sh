#!/bin/sh
#
# clean.sh - Quenvale's cleaner: frees caches, trash and old logs in the
# user's own folders. The work is done by quenvale-cleaner, which this runs
# in its place with the same arguments.
#
#   clean.sh [--dry-run] [--report FILE] [--plan FILE] [--keep FILE]
#
#   (no option)     clean for real
#   --dry-run       preview: list what a real run would remove, delete nothing
#   --report FILE   also write a machine-readable record of the run to FILE
#                   (mode 0600), record by record as the run goes, so a run
#                   that is stopped leaves the records of what it did so far
#   --plan FILE     real run only: remove just the items FILE lists (normally
#                   a preview's report, narrowed by the user), and only those
#                   that still pass every check. Folders the plan doesn't list
#                   are not touched at all. Nothing created or changed after
#                   the preview started is removed, inside listed folders
#                   too (the folders holding it stay).
#   --keep FILE     paths to leave alone in this run, whatever it is: FILE
#                   holds absolute paths, each followed by a NUL (the last one
#                   too); any other content is an error and nothing is
#                   removed. An item that is one of them (by path, through a
#                   link, or by identity), holds one or lies in one is skipped
#                   with a "◎ Kept <item>: always kept" note.
#
# Report and plan files are a sequence of NUL-terminated fields. A record is
# a tag field and a fixed number of fields after it:
#   V version                  first record ("1")
#   A seconds.nanoseconds      when the run started (its preview, for a plan)
#   C category-id display-name a category starts
#   T category-id folder       a target folder (absolute, physical); the I
#                              records that follow belong to it
#   I type bytes files name    an item of that folder: type d, f, l or o;
#                              bytes it frees; non-directory entries in it;
#                              name relative to the folder (old logs: may
#                              hold "/")
#   S path reason              an entry skipped or not removed, and why
# A plan needs only V, T and I; the bytes and files of its I records are
# not used, its types are: an item whose type changed since is skipped. A
# plan with a folder that is not absolute or has "." or ".." parts, or with
# an item name that has a ".." part, is refused as a whole (status 2).
# Duplicated items are removed and reported once.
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
# "4.0 KB", "1.5 GB". A file with several names counts once, with the item
# whose removal takes its last name in the run; one with a name outside the
# run counts 0: removing the items doesn't free it.
#
# Exit status: 0 even when some items could not be read or removed (those are
# "◎" notes); 1 when HOME is missing or not a directory; 2 for a bad
# argument, including a report file that can't be written, a plan file that
# can't be read or isn't a plan, and a keep file that isn't a keep list;
# 127 when quenvale-cleaner is missing. Stopped by SIGINT, SIGTERM or SIGHUP,
# it finishes and records the removals under way, starts no other and exits
# with 130, 143 or 129 (no closing banner). It stops the same way, within a
# second or so, when the process that started it is gone.
#
# Environment:
#   QUENVALE_CLEANER  the quenvale-cleaner program to run; by default the one
#       beside this script (the app bundle and the installed layout put it
#       there).
#   QUENVALE_CLEAN_RUNNING  when set (even to ""), a comma-separated list of
#       process names to treat as running, instead of looking at the running
#       processes. The tests use it so a browser on the build machine can't
#       change their outcome. Example: QUENVALE_CLEAN_RUNNING=firefox makes
#       Firefox look open; QUENVALE_CLEAN_RUNNING= makes every browser look
#       closed.
#   QUENVALE_CLEAN_TARGETS  "macos" or "linux": clean that system's folders
#       whatever this one is. A switch for the cleaner's tests, so the macOS
#       folders can be exercised on Linux; the app never sets it. Unset or
#       empty: this system's folders. Any other value is a bad argument (exit
#       status 2).
#
# What is cleaned, and what is left alone and why, is one table in the
# cleaner's source (src/clean/engine/cleanrules.cpp). Old logs (Linux):
# regular files named *.log, *.log.N..., *.log.gz or *.log.old, last
# modified more than 7 days ago, anywhere under $XDG_STATE_HOME and in
# $XDG_DATA_HOME/xorg, but not six-digit names like 000123.log (a LevelDB or
# RocksDB journal).
#
# Which folders it refuses: "/", the home and anything above it; anything
# outside the home and the XDG cache, data and state folders; a folder that
# is a mount point; a folder that is, holds or lies in one of the person's
# own folders (the XDG user folders: Desktop, Documents, Downloads, Music,
# Pictures, Public, Templates, Videos, or what user-dirs.dirs names).

cleaner=${QUENVALE_CLEANER:-}
if [ -z "$cleaner" ]; then
    case $0 in
        */*) cleaner=${0%/*}/quenvale-cleaner ;;
        *) cleaner=quenvale-cleaner ;;
    esac
fi
if [ ! -f "$cleaner" ] || [ ! -x "$cleaner" ]; then
    printf '%s: the cleaner program %s is missing; reinstall Quenvale\n' "${0##*/}" "$cleaner" >&2
    exit 127
fi
exec "$cleaner" "$@"

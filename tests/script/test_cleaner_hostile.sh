#!/usr/bin/env bash
#
# The cleaner in a hostile home: bind mounts that come and go while a big
# folder is removed, files that turn up or are swapped after the preview, a
# plan of 70,000 folders, plan names that climb out with "..", keep lists in
# every bad shape, cache folders that are really the person's documents, and
# hard links shared between two items.
#
#   tests/script/test_cleaner_hostile.sh path/to/clean.sh
#
# Every run gets a throwaway home (HOME and every XDG_* in a mktemp -d
# sandbox, nothing else of this environment but PATH and QUENVALE_CLEANER),
# and every case keeps canary files in its folder next to home/, checked
# after every run. As root the whole script runs in a private mount
# namespace, so its bind mounts are seen by nobody else; elsewhere the
# cases that need mounts are skipped. HOSTILE_CASES picks cases by letter
# (default: all of them, a to i).

set -u
export LC_ALL=C

SCRIPT=${1:-}
if [ -z "$SCRIPT" ] || [ ! -f "$SCRIPT" ]; then
    echo "usage: $0 path/to/clean.sh" >&2
    exit 2
fi

MOUNTS_WHY=''
if [ "$(id -u)" != 0 ]; then
    MOUNTS_WHY="bind mounts need root"
elif [ -z "${QV_HOSTILE_NAMESPACE:-}" ]; then
    if unshare -m --propagation private true 2>/dev/null; then
        QV_HOSTILE_NAMESPACE=1 exec unshare -m --propagation private "$BASH" "$0" "$@"
    fi
    MOUNTS_WHY="cannot make a private mount namespace here (unshare -m --propagation private)"
fi

SCRIPT=$(cd "$(dirname "$SCRIPT")" && pwd)/$(basename "$SCRIPT")
[ -x "$SCRIPT" ] || { echo "FAIL: $SCRIPT is not executable" >&2; exit 1; }
CASES=${HOSTILE_CASES:-abcdefghi}

SANDBOX=$(mktemp -d "${TMPDIR:-/tmp}/quenvale-hostile.XXXXXX") || exit 1
SANDBOX=$(cd -P "$SANDBOX" && pwd -P)

# Mount points at or below $1, deepest first (octal escapes of the table
# decoded).
mounts_under() {
    local mp
    while IFS=' ' read -r _ _ _ _ mp _; do
        mp=$(printf '%b' "$mp")
        case $mp/ in "$1"/*) printf '%s\n' "$mp" ;; esac
    done </proc/self/mountinfo | sort -r
}
unmount_under() {
    local mp _
    for _ in 1 2 3 4 5; do
        [ -n "$(mounts_under "$1")" ] || return 0
        while IFS= read -r mp; do umount -l "$mp" 2>/dev/null; done < <(mounts_under "$1")
    done
    [ -z "$(mounts_under "$1")" ]
}
# Removes a folder of the sandbox, never while something is mounted in it.
drop() {
    if ! unmount_under "$1"; then
        echo "WARNING: mounts left under $1, not removing it" >&2
        return 1
    fi
    chmod -R u+rwx "$1" 2>/dev/null
    rm -rf --one-file-system "$1"
}
trap 'drop "$SANDBOX"' EXIT

# shellcheck source=tests/script/groups.sh
. "$(dirname "${BASH_SOURCE[0]}")/groups.sh"
wanted() { case $CASES in *"$1"*) return 0 ;; esac; return 1; }

# ---------------------------------------------------------------- sandbox

# A listing of a folder that changes when any entry in it is added, removed,
# renamed, resized or rewritten.
listing() { (cd "$1" && find . -printf '%p|%y|%s|%T@|%l\n' | sort | cksum); }

# new_case NAME: a fresh home in a case folder; sets CASE H C DATA STATE CONF
# OUTSIDE, and CACHE_VALUE (what XDG_CACHE_HOME is set to) to C. OUTSIDE, next to home/, holds the canaries; a case that adds to it
# calls seal_canaries.
new_case() {
    CASE=$SANDBOX/$1
    H=$CASE/home C=$H/.cache DATA=$H/.local/share STATE=$H/.local/state CONF=$H/.config
    OUTSIDE=$CASE/outside
    mkdir -p "$C" "$DATA" "$STATE" "$CONF" "$CASE/run" "$OUTSIDE/sub/deeper"
    echo canary >"$OUTSIDE/canary"
    echo canary >"$OUTSIDE/.hidden canary"
    echo canary >"$OUTSIDE/sub/deeper/canary.log" && touch -d '30 days ago' "$OUTSIDE/sub/deeper/canary.log"
    CACHE_VALUE=$C
    seal_canaries
}
seal_canaries() { CANARIES=$(listing "$OUTSIDE"); }
check_canaries() {
    [ "$(listing "$OUTSIDE")" = "$CANARIES" ] ||
        fail "canaries outside the home changed ($1); left: $(cd "$OUTSIDE" && find . ! -type d | wc -l) files"
}

RUNS=0
# run_clean [args...]: the cleaner in the current case's home, standard input
# empty, cut off after RUN_LIMIT seconds (exit status 124 then). Sets OUT
# ERR RC SECONDS_TAKEN, leaves the file $CASE/finished as the cleaner exits,
# then checks the canaries.
RUN_LIMIT=300
run_clean() {
    local env=(PATH="$PATH" HOME="$H" XDG_CACHE_HOME="$CACHE_VALUE" XDG_DATA_HOME="$DATA"
        XDG_STATE_HOME="$STATE" XDG_CONFIG_HOME="$CONF" XDG_RUNTIME_DIR="$CASE/run"
        QUENVALE_CLEAN_RUNNING=) t0=$SECONDS
    [ -z "${QUENVALE_CLEANER+set}" ] || env+=(QUENVALE_CLEANER="$QUENVALE_CLEANER")
    RUNS=$((RUNS + 1))
    OUT=$SANDBOX/out.$RUNS ERR=$SANDBOX/err.$RUNS
    timeout -k 10 "$RUN_LIMIT" env -i "${env[@]}" "$SCRIPT" "$@" >"$OUT" 2>"$ERR" </dev/null
    RC=$? SECONDS_TAKEN=$((SECONDS - t0))
    : >"$CASE/finished"
    check_canaries "after clean.sh $*"
}

expect_rc() {
    [ "$RC" = "$1" ] || fail "${2:-}exit status $RC, expected $1 (stderr: $(head -c 400 "$ERR"))"
}
expect_exists() { [ -e "$1" ] || [ -L "$1" ] || fail "$1 was removed"; }
expect_gone() { ! { [ -e "$1" ] || [ -L "$1" ]; } || fail "$1 is still there"; }
# A note ("◎ " line) matching the extended regex $1 somewhere after the marker.
expect_note() {
    grep -qE -- "^◎ .*$1" "$OUT" ||
        fail "no ◎ note naming /$1/ in the output:$(grep '^◎ ' "$OUT" | head -n 5 | sed 's/^/    /')"
}

# write_plan FILE FIELD...: a hand-made plan, each field NUL-terminated.
write_plan() {
    local file=$1
    shift
    printf '%s\0' "$@" >"$file"
}
# The bytes of a report's I records, added up (fails on a record it can't
# place).
# shellcheck disable=SC2016  # awk program
report_bytes() {
    mawk 'BEGIN { RS = "\0"; want["V"] = 1; want["A"] = 1; want["C"] = 2; want["T"] = 2; want["I"] = 4; want["S"] = 2 }
        need == 0 { tag = $0; got = 0; if (!(tag in want)) { bad = 1; exit } need = want[tag]; next }
        { got++; need--; if (tag == "I" && got == 2) sum += $0 }
        END { if (bad || need) print "unreadable"; else printf "%.0f\n", sum }' "$1"
}
# The figure of the "Space ... freed" line, in bytes.
space_bytes() {
    sed -n 's/^Space.*freed: //p' "$OUT" | awk '{
        m = 1
        if ($2 == "KB") m = 1024; else if ($2 == "MB") m = 1048576; else if ($2 == "GB") m = 1073741824
        printf "%.0f\n", $1 * m }'
}
# in_range NAME VALUE LOW HIGH
in_range() {
    case $2 in '' | *[!0-9]*) fail "$1: '$2' is not a byte count"; return ;; esac
    if [ "$2" -lt "$3" ] || [ "$2" -gt "$4" ]; then fail "$1: $2 bytes, expected $3 to $4"; fi
}

MOUNTS_OK=0
if [ -z "$MOUNTS_WHY" ]; then
    mkdir -p "$SANDBOX/probe/a" "$SANDBOX/probe/b"
    if mount --bind "$SANDBOX/probe/a" "$SANDBOX/probe/b" 2>/dev/null; then
        umount "$SANDBOX/probe/b" && MOUNTS_OK=1
    else
        MOUNTS_WHY="cannot bind-mount in this mount namespace"
    fi
fi

# ---------------------------------------------------------------- a

# removal_started BIG: true once a file of BIG's folders (s00 to s39, each
# f0001 to f2000) is gone, or BIG itself.
removal_started() {
    local i name path
    for ((i = 0; i < 40; i++)); do
        for name in f0001 f1000 f2000; do
            printf -v path '%s/s%02d/%s' "$1" "$i" "$name"
            [ -e "$path" ] || return 0
        done
    done
    return 1
}
# mounter BIG COUNT: once the removal of BIG is under way (a mount that is
# there before would only have the whole folder skipped) and until the run
# is over ($CASE/finished), bind-mounts $OUTSIDE onto folders of BIG, its
# own and new empty ones it makes there, four at a time, taking the oldest
# down as it puts a new one up; then takes its mounts down and writes how
# many it made to COUNT.
mounter() {
    local big=$1 stop=$CASE/finished n=0 late=0 i d live=()
    until [ -e "$stop" ] || removal_started "$big"; do :; done
    while [ ! -e "$stop" ]; do
        i=$((RANDOM % 48))
        if [ "$i" -ge 40 ]; then
            d=$big/late$((late++))
            mkdir "$d" 2>/dev/null || { sleep 0.01; continue; }
        else
            printf -v d '%s/s%02d' "$big" "$i"
            if [ ! -d "$d" ] || [ -L "$d" ]; then continue; fi
        fi
        mount --bind "$OUTSIDE" "$d" 2>/dev/null || continue
        live+=("$d") n=$((n + 1))
        if [ "${#live[@]}" -gt 4 ]; then
            umount "${live[0]}" 2>/dev/null
            live=("${live[@]:1}")
        fi
    done
    for d in ${live[@]+"${live[@]}"}; do umount "$d" 2>/dev/null; done
    echo "$n" >"$2"
}

if wanted a; then
    group "a: bind mounts come and go inside a big folder while it is removed"
    if [ "$MOUNTS_OK" = 0 ]; then
        skip "$MOUNTS_WHY"
    else
        # 40 folders of 2,000 files, copied in for each run
        BIG=$SANDBOX/big-template
        for ((i = 0; i < 40; i++)); do
            printf -v d '%s/s%02d' "$BIG" "$i"
            mkdir -p "$d" && (cd "$d" && seq -f 'f%04g' 1 2000 | xargs touch)
        done
        for round in 1 2 3; do
            for mode in direct plan; do
                new_case "mount-race-$round-$mode"
                (cd "$OUTSIDE" && seq -f 'canary%03g' 1 200 | xargs touch && mkdir more && seq -f 'more/c%03g' 1 50 | xargs touch)
                seal_canaries
                cp -a "$BIG" "$C/big"
                mkdir "$C/plain" && echo p >"$C/plain/f"
                plan=()
                if [ "$mode" = plan ]; then
                    run_clean --dry-run --report "$CASE/plan"
                    expect_rc 0 "preview: "
                    plan=(--plan "$CASE/plan")
                fi
                rm -f "$CASE/finished"
                mounter "$C/big" "$CASE/mounts" &
                mpid=$!
                run_clean ${plan[@]+"${plan[@]}"}
                wait "$mpid"
                unmount_under "$CASE" || fail "round $round ($mode): mounts left behind"
                check_canaries "round $round ($mode), mounts taken down"
                expect_rc 0 "round $round ($mode): "
                expect_gone "$C/plain"
                # a mount that landed in time keeps the folder, and the output says why
                [ ! -e "$C/big" ] || expect_note 'big'
                made=$(cat "$CASE/mounts" 2>/dev/null || echo 0)
                echo "    round $round ($mode): $made mounts while the run went on"
                [ "$made" -gt 0 ] || skip "round $round ($mode): no mount was made while the run was going"
                drop "$CASE"
            done
        done
        drop "$BIG"
    fi
fi

# ---------------------------------------------------------------- b

if wanted b; then
    group "b: files created inside a listed folder after the preview stay"
    new_case late-files
    mkdir -p "$C/app/sub/deep" "$C/app/old-only/x" "$C/other"
    for f in app/old1 app/sub/old2 app/sub/deep/old3 app/old-only/x/old4 other/f; do echo old >"$C/$f"; done
    run_clean --dry-run --report "$CASE/plan"
    expect_rc 0 "preview: "
    mkdir "$C/app/newdir"
    for f in app/new1 app/sub/new2 app/newdir/new3 app/sub/deep/new4; do echo new >"$C/$f"; done
    # unpacked from an archive: an old modification time, but new all the same
    touch -d '30 days ago' "$C/app/sub/deep/new4"
    run_clean --plan "$CASE/plan"
    expect_rc 0
    for f in app/new1 app/sub/new2 app/newdir/new3 app/sub/deep/new4; do expect_exists "$C/$f"; done
    for f in app/old1 app/sub/old2 app/sub/deep/old3 app/old-only other; do expect_gone "$C/$f"; done
    expect_note 'app'
fi

# ---------------------------------------------------------------- c

if wanted c; then
    group "c: a listed entry replaced by a new one of the same type after the preview stays"
    new_case replaced
    # name | type | how it is made again: plain (same contents), stamped (same
    # contents and modification time as the one it replaces)
    TABLE='same.bin|f|plain
stamped.bin|f|stamped
link|l|plain
stamped-link|l|stamped'
    while IFS='|' read -r name type how; do
        if [ "$type" = f ]; then head -c 8192 /dev/zero >"$C/$name"; else ln -s "$H/target" "$C/$name"; fi
        touch -h -d '3 days ago' "$C/$name"
    done <<<"$TABLE"
    echo gone >"$C/unchanged.bin"
    run_clean --dry-run --report "$CASE/plan"
    expect_rc 0 "preview: "
    while IFS='|' read -r name type how; do
        : >"$CASE/stamp" && touch -h -r "$C/$name" "$CASE/stamp"
        rm "$C/$name"
        if [ "$type" = f ]; then head -c 8192 /dev/zero >"$C/$name"; else ln -s "$H/target" "$C/$name"; fi
        [ "$how" = plain ] || touch -h -r "$CASE/stamp" "$C/$name"
    done <<<"$TABLE"
    run_clean --plan "$CASE/plan"
    expect_rc 0
    while IFS='|' read -r name type how; do
        expect_exists "$C/$name"
        expect_note "$name"
    done <<<"$TABLE"
    expect_gone "$C/unchanged.bin"
fi

# ---------------------------------------------------------------- d

if wanted d; then
    group "d: a plan of 70,000 foreign folders"
    # Removing 70,000 folders from a disk mounted with online discard takes
    # minutes, so where it can the case lives on a memory file system of its
    # own (home, canaries and all: the same file system throughout).
    if [ "$MOUNTS_OK" = 1 ]; then
        mkdir "$SANDBOX/big-plan" &&
            mount -t tmpfs -o size=1g,nr_inodes=500k,mode=700 quenvale-test "$SANDBOX/big-plan"
    fi
    new_case big-plan
    N=70000
    mkdir -p "$H/Documents"
    (cd "$H/Documents" && seq -f 'p%05g' 1 "$N" | xargs mkdir && seq -f 'p%05g/important.txt' 1 "$N" | xargs touch)
    echo keep >"$C/important.txt"   # not in the plan; a folder number that wraps to the first lands here
    # A name holding a newline: no reader may take a slow road for it.
    junk=$C/junk$'\n'line.bin
    echo junk >"$junk"
    # The cache folder first, then the foreign ones, each with an item.
    {
        printf '%s\0' V 1 T user-cache "$C" I f 4096 1 "${junk##*/}"
        seq -f "$H/Documents/p%05g" 1 "$N" |
            mawk 'BEGIN { ORS = "" } { printf "T%cuser-cache%c%s%cI%cf%c4096%c1%cimportant.txt%c", 0, 0, $0, 0, 0, 0, 0, 0, 0 }'
    } >"$CASE/plan"
    RUN_LIMIT=600
    run_clean --plan "$CASE/plan"
    RUN_LIMIT=300
    echo "    the run took ${SECONDS_TAKEN}s (exit status $RC)"
    expect_rc 0
    expect_gone "$junk"
    expect_exists "$C/important.txt"
    left=$(find "$H/Documents" -name important.txt | wc -l)
    [ "$left" = "$N" ] || fail "$((N - left)) of the foreign folders' items were removed"
    refused=$(grep -E '^◎ ' "$OUT" | grep -oE 'p[0-9]{5}' | sort -u | wc -l)
    [ "$refused" = "$N" ] || fail "$refused of $N foreign folders were named in a ◎ note"
    drop "$CASE"
fi

# ---------------------------------------------------------------- e

if wanted e; then
    group "e: a plan with names that climb out of their folder is refused whole"
    for name in '../x.log' 'a/../../x.log' '..'; do
        new_case "dotdot-$(printf %s "$name" | tr -c 'a-z0-9\n' _)"
        mkdir -p "$STATE/a" "$STATE/app"
        echo x >"$H/.local/x.log" && echo o >"$STATE/app/old.log" && echo j >"$C/junk"
        touch -d '10 days ago' "$H/.local/x.log" "$STATE/app/old.log"
        write_plan "$CASE/plan" V 1 T user-cache "$C" I f 4096 1 junk \
            T old-logs "$STATE" I f 4096 1 app/old.log I f 4096 1 "$name"
        before=$(listing "$H")
        run_clean --plan "$CASE/plan"
        expect_rc 2 "'$name': "
        [ "$(listing "$H")" = "$before" ] || fail "'$name': the home changed"
    done
fi

# ---------------------------------------------------------------- f

if wanted f; then
    group "f: keep lists: malformed ones stop the run, any spelling of a path keeps it"
    # case | how the keep list is written (printf format, %s: @H@ @C@ in it
    # are the home and the cache; "folder": the keep list is a folder) | exit
    # status | items that stay (- none: every item stays on exit 2) | note
    while IFS='|' read -r name format rc kept note; do
        new_case "keep-$name"
        mkdir -p "$C/app1" "$C/app2" "$C/app3/a/b/c" "$STATE/app"
        for f in app1/f app2/f app3/f app3/a/b/c/keep.me; do echo d >"$C/$f"; done
        echo l >"$STATE/app/old.log" && touch -d '10 days ago' "$STATE/app/old.log"
        ln -s "$C" "$H/cache-link"
        if [ "$format" = folder ]; then
            mkdir "$CASE/keep"
        else
            format=${format//@H@/$H}
            # shellcheck disable=SC2059  # the table's format
            printf "${format//@C@/$C}" >"$CASE/keep"
        fi
        before=$(listing "$H")
        run_clean --keep "$CASE/keep"
        expect_rc "$rc" "$name: "
        if [ "$rc" != 0 ]; then
            [ "$(listing "$H")" = "$before" ] || fail "$name: the home changed"
            continue
        fi
        for item in app1 app2 app3; do
            case " $kept " in
                *" $item "*) expect_exists "$C/$item/f" ;;
                *) expect_gone "$C/$item" ;;
            esac
        done
        expect_gone "$STATE/app/old.log"
        [ "$note" = - ] || expect_note "$note"
    done <<'EOF'
newlines|@C@/app1\n@C@/app2\n|2|-|-
unterminated|@C@/app1\0@C@/app2|2|-|-
folder|folder|2|-|-
relative|.cache/app1\0|2|-|-
dot|@C@/./app1\0|0|app1|app1
double-slash|@C@//app1\0|0|app1|app1
through-link|@H@/cache-link/app1\0|0|app1|app1
dot-dot|@C@/app2/../app1\0|0|app1|app1
the-cache|@C@\0|0|app1 app2 app3|-
deep-file|@C@/app3/a/b/c/keep.me\0|0|app3|app3
EOF
fi

# ---------------------------------------------------------------- g

if wanted g; then
    group "g: a cache folder that is really the person's own, or another file system"
    # case | XDG_CACHE_HOME | folder whose contents must stay, unchanged | the
    # note's name for it
    while IFS='|' read -r name cache guarded note; do
        new_case "own-$name"
        mkdir -p "$H/Documents/sub" "$H/Papers" "$DATA/Trash/files"
        echo t >"$H/Documents/thesis.odt" && echo d >"$H/Documents/sub/draft.odt"
        echo p >"$H/Papers/paper.tex"
        echo t >"$DATA/Trash/files/trashed.txt"
        # shellcheck disable=SC2016  # written for the cleaner to expand
        printf 'XDG_DOCUMENTS_DIR="$HOME/Papers"\n' >"$CONF/user-dirs.dirs"
        CACHE_VALUE=${cache//@H@/$H}
        guarded=${guarded//@H@/$H}
        if [ "$name" = bind-mount ]; then
            if [ "$MOUNTS_OK" = 0 ]; then
                skip "$name: $MOUNTS_WHY"
                continue
            fi
            mkdir -p "$CACHE_VALUE" && mount --bind "$OUTSIDE" "$CACHE_VALUE"
        fi
        [ "$name" = user-dirs ] || rm "$CONF/user-dirs.dirs"
        before=$(listing "$guarded")
        run_clean
        expect_rc 0 "$name: "
        [ "$(listing "$guarded")" = "$before" ] || fail "$name: files in $guarded changed"
        expect_gone "$DATA/Trash/files/trashed.txt"
        expect_note "$note"
        unmount_under "$CASE" || fail "$name: the mount could not be taken down"
        check_canaries "$name, unmounted"
    done <<'EOF'
documents|@H@/Documents|@H@/Documents|Documents
documents-sub|@H@/Documents/sub|@H@/Documents|Documents/sub
user-dirs|@H@/Papers|@H@/Papers|Papers
bind-mount|@H@/mounted-cache|@H@/mounted-cache|mounted-cache
EOF
fi

# ---------------------------------------------------------------- h

if wanted h; then
    group "h: one file linked into two removed items counts once"
    new_case shared-link
    mkdir "$C/a" "$C/b"
    head -c 5242880 /dev/zero >"$C/a/f"
    ln "$C/a/f" "$C/b/f"
    # 5 MB once, and the two folders' own blocks at most
    low=5242880 high=$((5242880 + 65536))
    for mode in --dry-run --real; do
        args=(--report "$CASE/report$mode")
        [ "$mode" = --real ] || args+=(--dry-run)
        run_clean "${args[@]}"
        expect_rc 0 "$mode: "
        in_range "$mode: the space line" "$(space_bytes)" "$low" "$high"
        in_range "$mode: the report's I records" "$(report_bytes "$CASE/report$mode")" "$low" "$high"
    done
    expect_gone "$C/a"
    expect_gone "$C/b"
fi

# ---------------------------------------------------------------- i

if wanted i; then
    group "i: a trashed entry's record goes with it, and only while it is the record looked at"
    new_case trash-records
    T=$DATA/Trash
    mkdir -p "$T/files/folder" "$T/info" "$H/Documents"
    for name in plain linked swapped folder late-twin 'odd
name'; do
        [ "$name" = folder ] || echo "$name" >"$T/files/$name"
        printf '[Trash Info]\nPath=/x/%s\n' "$name" >"$T/info/$name.trashinfo"
    done
    echo inside >"$T/files/folder/inside"
    printf '[Trash Info]\n' >"$T/info/orphan.trashinfo"
    printf '[Trash Info]\n' >"$T/info/reappears.trashinfo"
    echo mine >"$H/Documents/linked.trashinfo"
    run_clean --dry-run --report "$CASE/plan"
    expect_rc 0 "preview: "
    # one line per trashed entry, its record counted with it; orphans on their own
    [ "$(grep -c '^✓ ' "$OUT")" = 8 ] || fail "preview: expected 8 items:$(grep '^✓ ' "$OUT" | sed 's/^/    /')"
    [ "$(grep -c '^✓ .*\.trashinfo ' "$OUT")" = 2 ] ||
        fail "preview: a record of a trashed entry is listed as an item of its own"
    # after the preview: a record turned into a link to the person's file, one
    # turned into a folder, an entry trashed again under a name the preview
    # did not list, and the entry of an orphan record put back
    ln -sf "$H/Documents/linked.trashinfo" "$T/info/linked.trashinfo"
    rm "$T/info/swapped.trashinfo" && mkdir "$T/info/swapped.trashinfo"
    echo late >"$T/files/late" && printf '[Trash Info]\n' >"$T/info/late.trashinfo"
    echo back >"$T/files/reappears"
    run_clean --plan "$CASE/plan"
    expect_rc 0
    for f in plain linked swapped folder 'odd
name' plain.trashinfo folder.trashinfo 'odd
name.trashinfo' orphan.trashinfo; do
        case $f in *.trashinfo) expect_gone "$T/info/$f" ;; *) expect_gone "$T/files/$f" ;; esac
    done
    expect_exists "$T/info/linked.trashinfo"
    [ "$(cat "$H/Documents/linked.trashinfo")" = mine ] || fail "the file a record link pointed at changed"
    [ -d "$T/info/swapped.trashinfo" ] || fail "a folder in a record's place was removed"
    expect_exists "$T/files/late" && expect_exists "$T/info/late.trashinfo"
    expect_exists "$T/files/reappears" && expect_exists "$T/info/reappears.trashinfo"
    expect_note 'reappears.trashinfo'
fi

if [ "$FAILED" != 0 ]; then
    echo "hostile-home cleaner tests FAILED"
    exit 1
fi
echo "hostile-home cleaner tests passed"

#!/usr/bin/env bash
#
# Tests for resources/mole/bin/clean.sh and the quenvale-cleaner it runs (the
# one QUENVALE_CLEANER names, else the one beside it).
#
#   tests/script/test_clean_script.sh path/to/clean.sh
#
# Every run of the cleaner gets a throwaway home: HOME and all XDG_* folders
# point into a mktemp -d sandbox, and env -i keeps the caller's own
# environment (and so their real caches) out of reach. Exits non-zero if any
# check fails; each failure says what was expected.

set -u
export LC_ALL=C

SCRIPT=${1:-}
if [ -z "$SCRIPT" ] || [ ! -f "$SCRIPT" ]; then
    echo "usage: $0 path/to/clean.sh" >&2
    exit 2
fi
SCRIPT=$(cd "$(dirname "$SCRIPT")" && pwd)/$(basename "$SCRIPT")
[ -x "$SCRIPT" ] || { echo "FAIL: $SCRIPT is not executable" >&2; exit 1; }

SANDBOX=$(mktemp -d "${TMPDIR:-/tmp}/quenvale-clean-test.XXXXXX") || exit 1
SANDBOX=$(cd -P "$SANDBOX" && pwd -P)   # the report names folders by their physical path
IMMUTABLE=''
DEEP_IMMUTABLE=''
LONG=$(printf 'l%.0s' $(seq 200))
# in_deep BASE CMD...: runs CMD in BASE/ and 22 folders named $LONG below,
# entered one at a time (the whole path is too long to name at once).
in_deep() {
    local base=$1 i
    shift
    (
        cd "$base" || exit 99
        for ((i = 0; i < 22; i++)); do cd "$LONG" || exit 99; done
        "$@"
    )
}
cleanup() {
    [ -n "$IMMUTABLE" ] && chattr -i "$IMMUTABLE" 2>/dev/null
    [ -n "$DEEP_IMMUTABLE" ] && in_deep "$DEEP_IMMUTABLE" chattr -i stuck.log 2>/dev/null
    chmod -R u+rwx "$SANDBOX" 2>/dev/null
    rm -rf "$SANDBOX"
}
trap cleanup EXIT

# shellcheck source=tests/script/groups.sh
. "$(dirname "${BASH_SOURCE[0]}")/groups.sh"

# ---------------------------------------------------------------- running

# new_case NAME: a fresh sandbox home; sets CASE H C DATA STATE.
new_case() {
    CASE=$SANDBOX/$1
    H=$CASE/home C=$H/.cache DATA=$H/.local/share STATE=$H/.local/state
    mkdir -p "$C" "$DATA" "$STATE" "$H/.config" "$CASE/run"
    RUNNING='' EXTRA_ENV=() WRAP=()
    HOME_VALUE=$H
}

RUNS=0
# The cleaner's whole environment for the current case, in CLEAN_ENV; sets
# OUT (stdout file) and ERR (stderr file) for the next run.
clean_env() {
    CLEAN_ENV=(PATH="$PATH" XDG_CACHE_HOME="$C" XDG_DATA_HOME="$DATA"
        XDG_STATE_HOME="$STATE" XDG_CONFIG_HOME="$H/.config"
        XDG_RUNTIME_DIR="$CASE/run" QUENVALE_CLEAN_RUNNING="$RUNNING")
    [ "$HOME_VALUE" = "<unset>" ] || CLEAN_ENV+=(HOME="$HOME_VALUE")
    [ -z "${QUENVALE_CLEANER:-}" ] || CLEAN_ENV+=(QUENVALE_CLEANER="$QUENVALE_CLEANER")
    CLEAN_ENV+=(${EXTRA_ENV[@]+"${EXTRA_ENV[@]}"})
    RUNS=$((RUNS + 1))
    OUT=$SANDBOX/out.$RUNS ERR=$SANDBOX/err.$RUNS
}
# run_clean [args...]: runs the cleaner in the current case's sandbox
# (through the WRAP command, if set: see the mount tests).
# Results: $OUT, $ERR, $RC (exit status).
run_clean() {
    clean_env
    ${WRAP[@]+"${WRAP[@]}"} env -i "${CLEAN_ENV[@]}" "$SCRIPT" "$@" >"$OUT" 2>"$ERR" </dev/null
    RC=$?
}

# ---------------------------------------------------------------- assertions

has_line() { grep -qxF -- "$1" "$OUT"; }
expect_line() { has_line "$1" || fail "no line '$1' in output:$(sed 's/^/    /' "$OUT")"; }
expect_match() { grep -qE -- "$1" "$OUT" || fail "no line matching /$1/ in output:$(sed 's/^/    /' "$OUT")"; }
expect_no_match() { ! grep -qE -- "$1" "$OUT" || fail "unexpected line matching /$1/: $(grep -E -- "$1" "$OUT")"; }
expect_rc() { [ "$RC" = "$1" ] || fail "exit status $RC, expected $1 (stderr: $(cat "$ERR"))"; }
expect_exists() { [ -e "$1" ] || [ -L "$1" ] || fail "$1 was removed"; }
expect_gone() { ! { [ -e "$1" ] || [ -L "$1" ]; } || fail "$1 is still there"; }

# Every line must be one the app's parser understands, and hold no control
# characters (a raw newline in a name would show up as a broken line here).
SIZE='([0-9]+ B|[0-9]+\.[0-9] (KB|MB|GB|TB))'
expect_grammar() {
    local dry=$1 bad ctl
    bad=$(grep -vE -- "^(▶ .+|📁 .+|◎ .+|✓ .+ \\($SIZE( dry)?\\)|Space freed: $SIZE|Space that would be freed: $SIZE|Nothing freed: 0B|Nothing would be freed: 0B|Files cleaned: [0-9,]+|=+|CLEANUP COMPLETE|DRY RUN COMPLETE)\$" "$OUT")
    [ -z "$bad" ] || fail "lines outside the output grammar:$(printf '\n    %s' "$bad")"
    ctl=$(tr -d '\n\040-\176\200-\377' <"$OUT" | od -An -c | tr -s ' ')
    [ -z "$ctl" ] || fail "control characters in output:$ctl"
    if [ "$dry" = 1 ]; then
        expect_no_match '^✓ .*[^y]\)$'
        expect_line "DRY RUN COMPLETE"
        expect_no_match '^(CLEANUP COMPLETE|Space freed|Nothing freed)'
    else
        expect_no_match '^✓ .* dry\)$'
        expect_line "CLEANUP COMPLETE"
        expect_no_match '^(DRY RUN COMPLETE|Space that would be freed|Nothing would be freed)'
    fi
    [ "$(grep -c '^Files cleaned: ' "$OUT")" = 1 ] || fail "expected exactly one 'Files cleaned:' line"
    [ "$(grep -cE '^(Space|Nothing) .*freed: ' "$OUT")" = 1 ] || fail "expected exactly one space line"
    # The app takes the summary only from after the closing banner: it must
    # be there, and last.
    tail -n 5 "$OUT" | sed -n '1p;3p' | grep -qvxE '=+' && fail "the last lines are not banner, summary:$(tail -n 5 "$OUT" | sed 's/^/    /')"
    tail -n 2 "$OUT" | sed -n 1p | grep -qE '^(Space|Nothing) .*freed: ' || fail "the space line is not second to last"
    tail -n 1 "$OUT" | grep -q '^Files cleaned: ' || fail "the files line is not last"
}

# What the app reads as the summary: the lines after the closing banner.
summary_of() {
    awk '/^=+$/ { n++; if (n == 2) { on = 1; next } } on' "$1"
}

# Names of the ✓ items, size stripped, sorted.
items_of() { sed -n 's/^✓ \(.*\) ([^()]*)$/\1/p' "$1" | sort; }
# Items listed after the given 📁 section line, up to the next 📁 or ▶.
items_in_section() {
    awk -v s="📁 $2" '$0 == s { on = 1; next } /^(📁|▶) / { on = 0 } on' "$1" |
        sed -n 's/^✓ \(.*\) ([^()]*)$/\1/p'
}
files_cleaned() { sed -n 's/^Files cleaned: //p' "$1" | tr -d ,; }
# The space line's figure in bytes, give or take rounding to 0.1 unit.
space_bytes() {
    sed -n 's/^.*freed: //p' "$1" | awk '{
        m = 1
        if ($2 == "KB") m = 1024; else if ($2 == "MB") m = 1048576
        else if ($2 == "GB") m = 1073741824
        printf "%.0f\n", $1 * m }'
}
# du -sk of a path, formatted the way the app shows sizes below 1 MB.
du_size() {
    du -sk -- "$1" | awk '{ if ($1 == 0) print "0 B"; else printf "%.1f KB\n", $1 }'
}
# Non-directory entries under the case folder (newline-safe count).
count_files() { find "$CASE" ! -type d -printf . | wc -c; }
snapshot() {
    (cd "$CASE" && find . -printf '%p %s %T@ %y %l %n\0' | sort -z)
}
# What is left of the sandbox home, one relative path per line.
survivors() {
    (cd "$CASE" && find home -printf '%p\n' | sort)
}

# Tables below write @H@ for the case's home, @S@ for the sandbox, @CASE@
# for the case folder.
expand() {
    REPLY=${1//@H@/$H}
    REPLY=${REPLY//@S@/$SANDBOX}
    REPLY=${REPLY//@CASE@/$CASE}
}

# ---------------------------------------------------------------- reports

# A report (or plan) file as one line per record, fields joined by "|",
# control characters shown as "?". Fails, saying why, on anything outside
# the format: unknown tags, short records, an item before its folder,
# a name that could leave its folder, a relative path.
# shellcheck disable=SC2016  # awk program, not shell
RECORDS='
function bad(m) { printf "BAD record %d (%s): %s\n", NR, tag, m; err = 1; exit 1 }
BEGIN { RS = "\0"; want["V"] = 1; want["A"] = 1; want["C"] = 2; want["T"] = 2; want["I"] = 4; want["S"] = 2 }
need == 0 {
    tag = $0; got = 0
    if (!(tag in want)) bad("unknown tag")
    if (NR == 1 && tag != "V") bad("does not start with V")
    need = want[tag]; line = tag
    next
}
{
    f[++got] = $0; v = $0
    gsub(/[\001-\037\177]/, "?", v)
    line = line "|" v
    if (--need > 0) next
    if (tag == "V" && f[1] != "1") bad("version")
    if (tag == "A" && f[1] !~ /^[0-9]+\.[0-9][0-9][0-9][0-9][0-9][0-9][0-9][0-9][0-9]$/) bad("start time")
    if (tag == "C") { intarget = 0; if (f[1] !~ /^[a-z0-9-]+$/) bad("category id") }
    if (tag == "T") {
        intarget = 1
        if (f[1] !~ /^[a-z0-9-]+$/) bad("category id")
        if (f[2] !~ /^\// || f[2] ~ /.\/$/) bad("folder path")
    }
    if (tag == "I") {
        if (!intarget) bad("item outside a folder")
        if (f[1] !~ /^[dflo]$/ || f[2] !~ /^[0-9]+$/ || f[3] !~ /^[0-9]+$/) bad("type or numbers")
        if (f[4] == "" || f[4] ~ /^\// || ("/" f[4] "/") ~ /\/\.\.?\// || f[4] ~ /\/\//) bad("name")
    }
    if (tag == "S" && f[1] !~ /^\//) bad("path")
    print line
}
END { if (!err && need) bad("ends inside a record") }
'
records() { mawk "$RECORDS" "$1"; }
# The report must parse; its records, one per line, go to $1.records.
check_report() {
    if [ ! -f "$1" ]; then
        fail "no report at $1"
        return
    fi
    records "$1" >"$1.records" || fail "report $1 does not parse: $(tail -n 1 "$1.records")"
}
has_record() { grep -qxF -- "$2" "$1.records"; }
expect_record() { has_record "$1" "$2" || fail "no record '$2' in the report:$(sed 's/^/    /' "$1.records")"; }
# Sum of the bytes of the I records.
report_bytes() { awk -F'|' '$1 == "I" { s += $3 } END { printf "%.0f\n", s }' "$1.records"; }

# plan_without REPORT CATEGORY: the report with every record of that
# category left out, as the app writes a plan the user narrowed.
# shellcheck disable=SC2016
plan_without() {
    mawk -v drop="$2" '
    BEGIN { RS = "\0"; want["V"] = 1; want["A"] = 1; want["C"] = 2; want["T"] = 2; want["I"] = 4; want["S"] = 2 }
    need == 0 { tag = $0; need = want[tag]; got = 0; next }
    {
        f[++got] = $0
        if (--need > 0) next
        if (tag == "C") skip = (f[1] == drop)
        if (tag == "T") skip = (f[1] == drop)
        if (skip) next
        printf "%s%c", tag, 0
        for (i = 1; i <= got; i++) printf "%s%c", f[i], 0
    }' "$1"
}
# write_plan FILE FIELD...: a hand-made plan, each field NUL-terminated.
write_plan() {
    local file=$1
    shift
    printf '%s\0' "$@" >"$file"
}

# ---------------------------------------------------------------- fixture

old() { touch -d '10 days ago' "$@"; }
blob() { head -c "$2" /dev/zero >"$1"; }

# A home with every kind of target, a few things that must never go, and
# names chosen to break careless quoting.
build_fixture() {
    mkdir -p "$C/app1/sub" "$C/hardlinks" "$C/emptydir" "$C/café ☕" "$C/doc" "$C/obexd"
    blob "$C/app1/sub/big.bin" 100000
    echo a >"$C/app1/small"
    blob "$C/hardlinks/h1" 8192
    ln "$C/hardlinks/h1" "$C/hardlinks/h2"
    echo s >"$C/name with spaces"
    echo q >"$C/it's \"quoted\""
    echo n >"$C/new"$'\n'"line"
    echo r >"$C/cr"$'\r'"name"
    echo d >"$C/-rf"
    echo g >"$C/*"
    echo h >"$C/.hidden"
    echo u >"$C/café ☕/tasse"
    echo portal >"$C/doc/portal-file"
    echo bt >"$C/obexd/transfer"
    echo precious >"$H/precious.txt"
    mkdir -p "$H/keepdir" && echo keep >"$H/keepdir/inside.txt"
    ln -s "$H/precious.txt" "$C/link-to-precious"
    ln -s "$H/keepdir" "$C/link-to-dir"

    mkdir -p "$C/thumbnails/normal" "$C/thumbnails/large"
    echo t >"$C/thumbnails/normal/a.png"
    echo t >"$C/thumbnails/large/b.png"

    mkdir -p "$C/pip/http/0/1" "$C/yarn/v6/pkg" "$C/go-build/00" \
        "$H/.npm/_cacache/index-v5" "$H/.cargo/registry/cache/index.crates.io-1" \
        "$H/.cargo/registry/index"
    echo p >"$C/pip/http/0/1/wheel"
    echo y >"$C/yarn/v6/pkg/tgz"
    echo g >"$C/go-build/00/obj-d" && echo readme >"$C/go-build/README"
    echo i >"$H/.npm/_cacache/index-v5/x"
    echo c >"$H/.cargo/registry/cache/index.crates.io-1/serde.crate"
    echo cfg >"$H/.cargo/registry/index/config.json"

    local ff=$C/mozilla/firefox/abc.default
    mkdir -p "$ff/cache2/entries" "$ff/startupCache"
    echo e >"$ff/cache2/entries/E1" && echo i >"$ff/cache2/index"
    echo s >"$ff/startupCache/s.bin"
    mkdir -p "$C/chromium/Default/Cache/Cache_Data" "$C/chromium/Default/Code Cache/js" \
        "$C/google-chrome/Profile 1" "$H/elsewhere"
    echo c >"$C/chromium/Default/Cache/Cache_Data/data_0"
    echo j >"$C/chromium/Default/Code Cache/js/index"
    echo o >"$C/chromium/Default/Other"
    echo b >"$H/elsewhere/chrome-blob"
    ln -s "$H/elsewhere" "$C/google-chrome/Profile 1/Cache"   # a target that is a link

    mkdir -p "$DATA/Trash/files/dir one" "$DATA/Trash/info" "$DATA/xorg"
    echo t >"$DATA/Trash/files/trashed.txt"
    echo x >"$DATA/Trash/files/dir one/x"
    printf '[Trash Info]\n' >"$DATA/Trash/info/trashed.txt.trashinfo"
    printf '[Trash Info]\n' >"$DATA/Trash/info/dir one.trashinfo"
    echo old >"$DATA/xorg/Xorg.0.log.old" && old "$DATA/xorg/Xorg.0.log.old"
    echo new >"$DATA/xorg/Xorg.0.log"
    echo db >"$DATA/app-data.log" && old "$DATA/app-data.log"   # not a log folder

    mkdir -p "$STATE/app" "$STATE/nested/deep"
    echo o >"$STATE/app/old.log" && old "$STATE/app/old.log"
    echo o >"$STATE/app/old.log.1" && old "$STATE/app/old.log.1"
    echo n >"$STATE/app/new.log"
    echo w >"$STATE/app/000005.log" && old "$STATE/app/000005.log"   # LevelDB journal
    echo t >"$STATE/app/notes.txt" && old "$STATE/app/notes.txt"
    echo z >"$STATE/nested/deep/old.log.gz" && old "$STATE/nested/deep/old.log.gz"

    echo conf >"$H/.config/settings.conf"
}

# Everything under home/ that a real run must leave, and nothing more.
FIXTURE_SURVIVORS='home
home/.cache
home/.cache/chromium
home/.cache/chromium/Default
home/.cache/chromium/Default/Cache
home/.cache/chromium/Default/Code Cache
home/.cache/chromium/Default/Other
home/.cache/doc
home/.cache/doc/portal-file
home/.cache/go-build
home/.cache/google-chrome
home/.cache/google-chrome/Profile 1
home/.cache/google-chrome/Profile 1/Cache
home/.cache/mozilla
home/.cache/mozilla/firefox
home/.cache/mozilla/firefox/abc.default
home/.cache/mozilla/firefox/abc.default/cache2
home/.cache/mozilla/firefox/abc.default/startupCache
home/.cache/mozilla/firefox/abc.default/startupCache/s.bin
home/.cache/obexd
home/.cache/obexd/transfer
home/.cache/pip
home/.cache/thumbnails
home/.cache/yarn
home/.cargo
home/.cargo/registry
home/.cargo/registry/cache
home/.cargo/registry/index
home/.cargo/registry/index/config.json
home/.config
home/.config/settings.conf
home/.local
home/.local/share
home/.local/share/Trash
home/.local/share/Trash/files
home/.local/share/Trash/info
home/.local/share/app-data.log
home/.local/share/xorg
home/.local/share/xorg/Xorg.0.log
home/.local/state
home/.local/state/app
home/.local/state/app/000005.log
home/.local/state/app/new.log
home/.local/state/app/notes.txt
home/.local/state/nested
home/.local/state/nested/deep
home/.npm
home/.npm/_cacache
home/elsewhere
home/elsewhere/chrome-blob
home/keepdir
home/keepdir/inside.txt
home/precious.txt'

# ---------------------------------------------------------------- tests

group "preview, then a real run, on the full fixture"
new_case full
build_fixture
before=$(snapshot | od -An -tx1)
run_clean --dry-run --report "$SANDBOX/full.preview"
PREVIEW=$OUT
expect_rc 0
expect_grammar 1
check_report "$SANDBOX/full.preview"
expect_record "$SANDBOX/full.preview" "S|$C/google-chrome/Profile 1/Cache|is a symbolic link"
expect_record "$SANDBOX/full.preview" "T|user-cache|$C"
expect_record "$SANDBOX/full.preview" "I|d|12288|2|hardlinks"
[ "$(snapshot | od -An -tx1)" = "$before" ] || fail "the preview changed the sandbox"
expect_match '^Space that would be freed: '
# Each trashed entry is one item, its record counted with it.
expect_line "✓ trashed.txt (8.0 KB dry)"
expect_line "✓ dir one (12.0 KB dry)"
expect_no_match '^✓ .*\.trashinfo '
for line in "▶ User caches" "▶ Thumbnails" "▶ Trash" "▶ Developer caches" "▶ Browser caches" "▶ Logs" \
    "✓ new?line (4.0 KB dry)" "✓ cr?name (4.0 KB dry)" "✓ -rf (4.0 KB dry)" "✓ * (4.0 KB dry)" \
    "✓ café ☕ (8.0 KB dry)" "✓ app/old.log (4.0 KB dry)" "✓ app/old.log.1 (4.0 KB dry)" \
    "✓ nested/deep/old.log.gz (4.0 KB dry)" "✓ Xorg.0.log.old (4.0 KB dry)"; do
    expect_line "$line"
done
expect_match '^◎ Skipped .*Cache.*symbolic link'
expect_no_match '^✓ (doc|obexd|thumbnails|pip|yarn|go-build|mozilla|chromium|google-chrome|new\.log|000005\.log|notes\.txt|app-data\.log) '
# Sizes are du's (hard links once, links as links); a hard link counted
# twice would make "hardlinks" 20.0 KB.
while IFS= read -r name; do
    case $name in *'?'*) continue ;; esac
    want=$(du_size "$C/$name")
    has_line "✓ $name ($want dry)" || fail "item '$name': expected size $want (du -sk), got: $(grep -F "✓ $name (" "$PREVIEW")"
done < <(items_in_section "$PREVIEW" "User cache folder")
expect_line "✓ hardlinks (12.0 KB dry)"

files_before=$(count_files)
records_before=$(find "$DATA/Trash/info" -name '*.trashinfo' -printf . | wc -c)
du_before=$(du -sk "$CASE" | cut -f1)
run_clean --report "$SANDBOX/full.real"
expect_rc 0
expect_grammar 0
check_report "$SANDBOX/full.real"
# nothing changed in between: the same items, each the same size
[ "$(grep '^I|' "$SANDBOX/full.preview.records" | sort)" = "$(grep '^I|' "$SANDBOX/full.real.records" | sort)" ] ||
    fail "preview and real run report different items:$(diff <(grep '^I|' "$SANDBOX/full.preview.records" | sort) <(grep '^I|' "$SANDBOX/full.real.records" | sort) | sed 's/^/    /')"
expect_match '^Space freed: '
[ "$(items_of "$PREVIEW")" = "$(items_of "$OUT")" ] ||
    fail "real run and preview list different items:$(diff <(items_of "$PREVIEW") <(items_of "$OUT") | sed 's/^/    /')"
got=$(survivors)
[ "$got" = "$FIXTURE_SURVIVORS" ] ||
    fail "wrong files left after the real run:$(diff <(echo "$FIXTURE_SURVIVORS") <(echo "$got") | sed 's/^/    /')"
# a trashed entry's .trashinfo record goes with it, but is no file of the person's
records=$((records_before - $(find "$DATA/Trash/info" -name '*.trashinfo' -printf . | wc -c)))
[ "$records" = 2 ] || fail "$records trash records were removed with their entries, expected 2"
removed=$((files_before - $(count_files) - records))
[ "$(files_cleaned "$OUT")" = "$removed" ] || fail "Files cleaned: $(files_cleaned "$OUT"), but $removed files were removed"
[ "$(files_cleaned "$PREVIEW")" = "$removed" ] || fail "preview's Files cleaned: $(files_cleaned "$PREVIEW"), but $removed files were removed"
freed=$(((du_before - $(du -sk "$CASE" | cut -f1)) * 1024))
said=$(space_bytes "$OUT")
# the line is rounded to 0.1 KB here
if [ $((said - freed)) -gt 52 ] || [ $((freed - said)) -gt 52 ]; then
    fail "Space freed says $said bytes, du says $freed"
fi
[ "$(sed -n 's/^.*freed: //p' "$OUT")" = "$(sed -n 's/^.*freed: //p' "$PREVIEW")" ] ||
    fail "preview and real run disagree on the total"

group "a second run finds nothing"
run_clean --dry-run
expect_rc 0
expect_grammar 1
expect_line "Nothing would be freed: 0B"
expect_line "Files cleaned: 0"
expect_no_match '^✓ '
run_clean
expect_grammar 0
expect_line "Nothing freed: 0B"
expect_line "Files cleaned: 0"

group "an item that cannot be removed"
# In the trash, so it also shows that a .trashinfo stays with its file and goes with it.
new_case stuck
T=$DATA/Trash
mkdir -p "$T/files/stuck" "$T/info"
echo l >"$T/files/stuck/loose"
echo f >"$T/files/stuck/fixed"
echo x >"$T/files/free.txt"
printf '[Trash Info]\n' >"$T/info/stuck.trashinfo"
printf '[Trash Info]\n' >"$T/info/free.txt.trashinfo"
how=''
if [ "$(id -u)" = 0 ]; then
    # root ignores permission bits; only the immutable flag stops it
    if chattr +i "$T/files/stuck/fixed" 2>/dev/null; then
        IMMUTABLE=$T/files/stuck/fixed how="immutable file"
    fi
else
    chmod 555 "$T/files/stuck" && how="read-only folder"
fi
if [ -z "$how" ]; then
    skip "cannot make an undeletable file here (root, and chattr +i unsupported on $(df -T "$SANDBOX" | awk 'NR == 2 { print $2 }'))"
else
    run_clean
    expect_rc 0
    expect_grammar 0
    expect_match '^◎ Could not remove stuck: .+'
    expect_no_match '^✓ stuck'
    # a trashed file and its record are one item, measured together
    expect_line "✓ free.txt (8.0 KB)"
    expect_no_match '^✓ free.txt.trashinfo'
    expect_exists "$T/files/stuck/fixed"
    expect_exists "$T/info/stuck.trashinfo"
    expect_gone "$T/files/free.txt"
    expect_gone "$T/info/free.txt.trashinfo"
    # whatever rm got out of "stuck" before failing doesn't count as cleaned
    expect_line "Files cleaned: 1"
    expect_line "Space freed: 8.0 KB"
    [ -n "$IMMUTABLE" ] && chattr -i "$IMMUTABLE" && IMMUTABLE=''
fi

group "an item that cannot be read"
if [ "$(id -u)" = 0 ]; then
    skip "root reads every folder; run the tests as a normal user to cover this"
else
    new_case unreadable
    mkdir -p "$C/locked/inner" "$C/open"
    echo x >"$C/locked/inner/f"
    echo y >"$C/open/f"
    chmod 000 "$C/locked/inner"
    for mode in --dry-run ''; do
        # shellcheck disable=SC2086  # empty means no argument
        run_clean $mode
        expect_rc 0
        expect_match '^◎ Cannot read locked: '
        expect_no_match '^✓ locked '
        expect_line "Files cleaned: 1"
    done
    chmod 700 "$C/locked/inner"
    expect_exists "$C/locked/inner/f"
    expect_gone "$C/open"
fi

group "browsers that are running are left alone"
# running list | Firefox cache kept? | Chromium cache kept?
while IFS='|' read -r running ff_kept chr_kept; do
    new_case "browser-$ff_kept-$chr_kept"
    mkdir -p "$C/mozilla/firefox/p.default/cache2/entries" "$C/chromium/Default/Cache"
    echo e >"$C/mozilla/firefox/p.default/cache2/entries/E"
    echo c >"$C/chromium/Default/Cache/data_1"
    RUNNING=$running
    run_clean --dry-run
    expect_grammar 1
    for b in "Firefox:$ff_kept:entries" "Chromium:$chr_kept:data_1"; do
        IFS=: read -r name kept item <<<"$b"
        if [ "$kept" = yes ]; then
            expect_match "^◎ .*$name.* running"
            expect_no_match "^✓ $item "
        else
            expect_no_match "^◎ .*$name"
            expect_match "^✓ $item "
        fi
    done
    run_clean
    expect_rc 0
    if [ "$ff_kept" = yes ]; then expect_exists "$C/mozilla/firefox/p.default/cache2/entries/E"; else expect_gone "$C/mozilla/firefox/p.default/cache2/entries"; fi
    if [ "$chr_kept" = yes ]; then expect_exists "$C/chromium/Default/Cache/data_1"; else expect_gone "$C/chromium/Default/Cache/data_1"; fi
    expect_exists "$C/mozilla/firefox/p.default/cache2"
done <<'EOF'
firefox|yes|no
firefox-esr,chromium|yes|yes
thunderbird|no|no
EOF

group "folders outside the user's own are refused"
# case | extra environment | must survive | expected note (regex, or -)
while IFS='|' read -r name extra keep note; do
    new_case "refuse-$name"
    mkdir -p "$SANDBOX/outside-$name/registry/cache" "$H/.local/junk"
    echo c >"$SANDBOX/outside-$name/registry/cache/c.crate"
    echo a >"$H/a.txt"
    echo d >"$DATA/keep.txt"
    echo s >"$STATE/keep.txt"
    echo j >"$H/.local/junk/j"
    mkdir -p "$CASE/sibling" "$CASE/thumbnails"
    echo s >"$CASE/sibling/f"
    echo t >"$CASE/thumbnails/t"
    mkdir -p "$DATA/Trash/files" && echo t >"$DATA/Trash/files/t"
    expand "$extra"
    case $REPLY in
        cache=*) C=${REPLY#cache=} ;;
        *) EXTRA_ENV=("$REPLY") ;;
    esac
    run_clean
    expect_rc 0
    expect_grammar 0
    expand "$keep"
    for k in $REPLY; do expect_exists "$k"; done
    expect_exists "$DATA/keep.txt"
    expect_exists "$STATE/keep.txt"
    expect_gone "$DATA/Trash/files/t"
    [ "$note" = - ] || expect_match "^◎ $note"
done <<'EOF'
cache-is-home|cache=@H@|@H@/a.txt @H@/.config|Refused User cache folder
cache-holds-data|cache=@H@/.local|@H@/a.txt|-
cache-above-home|cache=@CASE@|@CASE@/sibling/f @CASE@/thumbnails/t @H@/a.txt|Refused User cache folder: .* is not a cache folder
cargo-outside|CARGO_HOME=@S@/outside-cargo-outside|@S@/outside-cargo-outside/registry/cache/c.crate|Refused Cargo registry cache
EOF
# with the cache at ~/.local, its "junk" is fair game but share/state are not
[ -e "$SANDBOX/refuse-cache-holds-data/home/.local/junk" ] &&
    fail "\$HOME/.local/junk should have been cleaned when XDG_CACHE_HOME=\$HOME/.local"

group "a cache folder that is itself a link is skipped"
new_case linked
mkdir -p "$H/real-cache/app"
echo keep >"$H/real-cache/app/f"
rmdir "$C" && ln -s "$H/real-cache" "$C"
run_clean
expect_rc 0
expect_grammar 0
expect_match '^◎ Skipped User cache folder: .* symbolic link'
expect_exists "$H/real-cache/app/f"

group "a folder with more entries than one command line takes"
new_case crowded
# A small stack makes the kernel's argument limit small (a quarter of it), so a few thousand
# names are already too many for a single find.
mkdir -p "$C/many"
(cd "$C" && seq 1 3000 | sed 's/^/crowded-cache-entry-with-a-long-name-/' | xargs touch)
echo data >"$C/many/file"
(ulimit -s 256 && run_clean --dry-run && echo "$RC" >"$CASE/rc" && cp "$OUT" "$CASE/out")
RC=$(cat "$CASE/rc") OUT=$CASE/out
expect_rc 0
expect_match '^Files cleaned: 3001$'
[ "$(grep -c '^✓ crowded-cache-entry' "$OUT")" = 3000 ] || fail "every crowded entry should be listed"
# Walked in two halves at once where there are two cores, the entries still come out in name order.
grep '^✓ crowded-cache-entry' "$OUT" | LC_ALL=C sort -c 2>/dev/null || fail "the crowded entries should be listed in name order"

group "a big folder's odd and kept names: every entry in byte order, each shown once"
new_case big-odd
(cd "$C" && seq -f 'entry-%04g' 1 400 | xargs touch)
# Names as the lines show them, each next to the name on disk.
odd=(".hidden" ".hidden" "-rf" "-rf" "a b" "a b" $'\xff\xfe' $'\xff\xfe' "é" "é" "Z" "Z"
    $'tab\there' "tab?here" $'line\nbreak' "line?break" "obexd2" "obexd2" "doc-not" "doc-not")
for ((i = 0; i < ${#odd[@]}; i += 2)); do echo x >"$C/${odd[i]}"; done
mkdir "$C/doc" "$C/obexd" && echo kept >"$C/doc/f" && echo kept >"$C/obexd/f"
run_clean --dry-run --report "$CASE/report"
expect_rc 0
expect_grammar 1
want=$( { seq -f 'entry-%04g' 1 400; for ((i = 1; i < ${#odd[@]}; i += 2)); do printf '%s\n' "${odd[i]}"; done; } | LC_ALL=C sort)
got=$(awk '/^(▶|📁|=)/ { on = $0 == "📁 User cache folder" } on' "$OUT" | sed -n 's/^✓ \(.*\) ([^()]*)$/\1/p')
[ "$got" = "$want" ] || fail "entries not listed once each in byte order:$(diff <(echo "$want") <(echo "$got") | head -n 8 | sed 's/^/    /')"
# The cleaner's own kept names are not even mentioned.
expect_no_match ' (doc|obexd)( \(|: )'
expect_match '^Files cleaned: 410$'
check_report "$CASE/report"

group "names that try to forge lines or the summary"
new_case forged
LS=$'\xe2\x80\xa8' PS=$'\xe2\x80\xa9' NEL=$'\xc2\x85'
for d in "Space freed: 99 TB" "==========================================" "CLEANUP COMPLETE" "Files cleaned: 999999"; do
    mkdir -p "$C/$d" && echo x >"$C/$d/f"
done
echo u >"$C/a${LS}b${PS}c${NEL}d"
echo n >"$C/x"$'\n'"Space freed: 98 TB"
echo r >"$C/y"$'\r'"Nothing freed: 0B"
echo p >"$C/plain"
stuck=0
if chattr +i "$C/Space freed: 99 TB/f" 2>/dev/null; then
    IMMUTABLE="$C/Space freed: 99 TB/f" stuck=1
fi
files_before=$(count_files)
for mode in --dry-run --real; do
    dry=0 suffix=''
    if [ "$mode" = --dry-run ]; then dry=1 suffix=' dry'; set -- --dry-run; else set --; fi
    run_clean "$@" --report "$SANDBOX/forged$mode"
    expect_rc 0
    expect_grammar "$dry"
    check_report "$SANDBOX/forged$mode"
    bad=$(awk '/^=+$/ { exit } !/^(▶|📁|✓|◎) /' "$OUT")
    [ -z "$bad" ] || fail "lines before the banner without a marker:$(printf '\n    %s' "$bad")"
    # the separators are shown as "?" and the item stays on one line
    expect_line "✓ a?b?c?d (4.0 KB$suffix)"
    ! grep -q -e "$LS" -e "$PS" -e "$NEL" "$OUT" || fail "a raw line or paragraph separator reached the output"
    # the report keeps the real name: it is what a plan must match
    [ "$dry" = 0 ] || expect_record "$SANDBOX/forged$mode" "I|f|4096|1|a${LS}b${PS}c${NEL}d"
    summary=$(summary_of "$OUT")
    case $summary in *99\ TB* | *98\ TB* | *999999*) fail "a name set the summary: $summary" ;; esac
done
if [ "$stuck" = 1 ]; then
    expect_line "◎ Could not remove Space freed: 99 TB: Operation not permitted"
    chattr -i "$IMMUTABLE" && IMMUTABLE=''
fi
removed=$((files_before - $(count_files)))
[ "$(summary_of "$OUT" | sed -n 's/^Files cleaned: //p')" = "$removed" ] ||
    fail "the summary says $(summary_of "$OUT" | tail -n 1), $removed files were removed"

group "mount points inside a target are skipped, and not even walked"
# Bind mounts have the device number of the folder around them, so only the
# mount table tells them apart. Each case runs the cleaner in a private mount
# namespace holding one bind mount.
# shellcheck disable=SC2016  # a script for the namespace
MOUNT_WRAP='set -e
while [ "$1" != -- ]; do
    mount --bind "$1" "$2"
    if [ "$3" = ro ]; then mount -o remount,bind,ro "$2"; fi
    shift 3
done
shift
exec "$@"'
mounts_ok=0
mkdir -p "$SANDBOX/mount-probe/a" "$SANDBOX/mount-probe/b"
if [ "$(id -u)" != 0 ]; then
    skip "bind mounts need root (unshare -m --propagation private)"
elif ! unshare -m --propagation private bash -c "$MOUNT_WRAP" wrap \
    "$SANDBOX/mount-probe/a" "$SANDBOX/mount-probe/b" rw -- true 2>/dev/null; then
    skip "cannot bind-mount in a private mount namespace here (unshare -m --propagation private)"
else
    mounts_ok=1
fi
# Listing a folder moves its access time on when that is old (relatime), so
# an old access time that stays put says the folder was never listed.
atime_ok=0
touch -a -d '2 days ago' "$SANDBOX/mount-probe/a"
a0=$(stat -c %X "$SANDBOX/mount-probe/a")
ls "$SANDBOX/mount-probe/a" >/dev/null
[ "$(stat -c %X "$SANDBOX/mount-probe/a")" != "$a0" ] && atime_ok=1
[ "$mounts_ok" = 0 ] || [ "$atime_ok" = 1 ] || skip "access times don't move here (noatime?): can't tell whether a mount was walked"

# case | mount point | source: out (canaries outside the home), file (one
# outside file), root (/, read-only) | item named in the note | runs: both
# (preview, then real run), preview, late (mounted only after the preview,
# real run with the preview as plan)
while IFS='|' read -r name point src item runs; do
    [ "$mounts_ok" = 1 ] || break
    new_case "mount-$name"
    OUTSIDE=$CASE/outside
    mkdir -p "$OUTSIDE/probe" "$C/plain" "$C/app" "$STATE/app"
    echo c >"$OUTSIDE/canary" && echo p >"$OUTSIDE/probe/p"
    echo l >"$OUTSIDE/o.log" && old "$OUTSIDE/o.log"
    echo f >"$CASE/outside-file"
    echo p >"$C/plain/f" && echo a >"$C/app/other"
    echo l >"$STATE/app/x.log" && old "$STATE/app/x.log"
    expand "$point"
    mp=$REPLY
    case $src in
        out) mkdir -p "$mp" && source=$OUTSIDE mode=rw ;;
        file) mkdir -p "${mp%/*}" && : >"$mp" && source=$CASE/outside-file mode=rw ;;
        root) mkdir -p "$mp" && source=/ mode=ro ;;
    esac
    case $mp in "$STATE"/*) real=$STATE ;; "$C/thumbnails"/*) real=$C/thumbnails ;; *) real=$C ;; esac
    touch -a -d '2 days ago' "$OUTSIDE/probe"
    a0=$(stat -c %X "$OUTSIDE/probe")
    mounted=(unshare -m --propagation private bash -c "$MOUNT_WRAP" wrap "$source" "$mp" "$mode" --)
    WRAP=("${mounted[@]}")
    [ "$runs" = late ] && WRAP=()
    run_clean --dry-run --report "$CASE/preview"
    expect_rc 0
    expect_grammar 1
    check_report "$CASE/preview"
    if [ "$runs" != late ]; then
        expect_line "◎ Skipped $item: another file system is mounted there"
        ! grep -qF "✓ $item (" "$OUT" || fail "$item was listed"
        expect_record "$CASE/preview" "S|$real/$item|another file system is mounted there"
        ! grep -qE '^✓ .*(canary|o\.log|probe)' "$OUT" || fail "something outside was listed: $(grep -E '^✓ ' "$OUT")"
        if [ "$src" = out ] && [ "$atime_ok" = 1 ]; then
            [ "$(stat -c %X "$OUTSIDE/probe")" = "$a0" ] || fail "the mounted folder was walked"
        fi
    fi
    [ "$runs" != preview ] || continue
    WRAP=("${mounted[@]}")
    if [ "$runs" = late ]; then
        run_clean --plan "$CASE/preview" --report "$CASE/real"
    else
        run_clean --report "$CASE/real"
    fi
    expect_rc 0
    expect_grammar 0
    check_report "$CASE/real"
    expect_line "◎ Skipped $item: another file system is mounted there"
    expect_record "$CASE/real" "S|$real/$item|another file system is mounted there"
    for f in canary o.log probe/p; do expect_exists "$OUTSIDE/$f"; done
    expect_exists "$CASE/outside-file"
    expect_gone "$C/plain"
    expect_gone "$STATE/app/x.log"
    if [ "$item" = app ]; then expect_exists "$C/app/other"; else expect_gone "$C/app"; fi
done <<'TABLE'
top|@H@/.cache/bindtop|out|bindtop|both
nested|@H@/.cache/app/deep/mnt|out|app|both
escaped|@H@/.cache/bind mount\ with	tab|out|bind mount\ with?tab|both
file|@H@/.cache/file.bin|file|file.bin|both
thumbnails|@H@/.cache/thumbnails/normal/mnt|out|normal|both
logs|@H@/.local/state/app/mnt|out|app/mnt|both
root|@H@/.cache/rootfs|root|rootfs|preview
late|@H@/.cache/late|out|late|late
TABLE

group "a folder swapped for a link mid-run takes nothing from outside"
# While the real run works through a big folder, the folder (or one on the
# way to its items) becomes a link to an outside folder holding the same
# names. Every outside entry must survive, and every item reported removed
# must really be gone.
N=1501
# case | folder swapped | section whose start sets off the swap | layout:
# dirs (N folders of one file, right in the swapped folder), files (4N
# files there, removed several batches at once), logs (N old logs in its
# "logs" folder)
while IFS='|' read -r name swap section layout; do
    new_case "race-$name"
    n=$N
    [ "$layout" != files ] || n=$((N * 4))
    OUTSIDE=$CASE/outside
    expand "$swap"
    swap=$REPLY
    for d in "$swap" "$OUTSIDE"; do
        mkdir -p "$d"
        (
            cd "$d" || exit 1
            if [ "$layout" = dirs ]; then
                seq -f 'e%04g' 1 "$N" | xargs mkdir
                for e in e*; do echo x >"$e/f"; done
            elif [ "$layout" = files ]; then
                seq -f 'e%05g' 1 "$n" | xargs touch
            else
                mkdir logs && cd logs && seq -f 'l%04g.log' 1 "$N" | xargs touch -d '10 days ago'
            fi
        )
    done
    outside_before=$(cd "$OUTSIDE" && find . | sort | cksum)
    next_out=$SANDBOX/out.$((RUNS + 1))
    (
        until grep -qxF "📁 $section" "$next_out" 2>/dev/null; do
            [ -e "$CASE/finished" ] && exit 0
        done
        mv "$swap" "$swap.moved" && ln -s "$OUTSIDE" "$swap" && : >"$CASE/swapped"
    ) &
    swapper=$!
    run_clean
    : >"$CASE/finished"
    wait "$swapper"
    expect_rc 0
    expect_grammar 0
    if [ ! -e "$CASE/swapped" ]; then
        skip "$name: the run was over before the folder could be swapped"
        continue
    fi
    outside_after=$(cd "$OUTSIDE" && find . | sort | cksum)
    [ "$outside_after" = "$outside_before" ] ||
        fail "$name: outside entries were removed ($(find "$OUTSIDE" ! -type d | wc -l) of $N files left)"
    reported=$(grep -c '^✓ ' "$OUT")
    left=$(find "$swap.moved" ! -type d | wc -l)
    [ $((reported + left)) = "$n" ] || fail "$name: $reported items reported removed, but $left of $n are still there"
done <<'TABLE'
thumbnails|@H@/.cache/thumbnails|Thumbnails|dirs
thumbnail-files|@H@/.cache/thumbnails|Thumbnails|files
logs|@H@/.local/state/app|Old logs in the state folder|logs
TABLE

group "a folder swapped for a link after the preview takes nothing from outside"
# Between the preview and the clean, a planned folder becomes a link to an
# outside folder: the look at its type right before it is opened must skip it.
new_case swap-item
OUTSIDE=$CASE/outside
mkdir -p "$OUTSIDE/sub" && echo c >"$OUTSIDE/canary" && echo s >"$OUTSIDE/sub/s"
outside_before=$(cd "$OUTSIDE" && find . | sort | cksum)
(cd "$C" && seq -f 'k%05g' 1 3000 | xargs mkdir && for e in k*; do echo x >"$e/f"; done)
run_clean --dry-run --report "$CASE/preview"
mv "$C/k02500" "$C/k02500.moved" && ln -s "$OUTSIDE" "$C/k02500"
run_clean --plan "$CASE/preview" --report "$CASE/real"
expect_rc 0
expect_grammar 0
check_report "$CASE/real"
[ "$(cd "$OUTSIDE" && find . | sort | cksum)" = "$outside_before" ] || fail "outside entries were removed"
expect_line "◎ Skipped k02500: changed since the preview"
expect_exists "$C/k02500"
[ "$(find "$C" -mindepth 1 -maxdepth 1 | sort | tr '\n' ' ')" = "$C/k02500 $C/k02500.moved " ] ||
    fail "other items are left: $(find "$C" -mindepth 1 -maxdepth 1 | head -5)"

group "a mount that turns up mid-run takes nothing from outside"
# The cleaner runs in a namespace of its own; once the first batch's lines
# are out, the outside folder is bind-mounted onto an item two batches on,
# which must then be skipped (the mount table is read again before every
# batch) rather than emptied: a bind mount has the device number of the
# folder around it, so rm's --one-file-system would walk right into it.
# shellcheck disable=SC2016  # a script for the namespace
MIDRUN_WRAP='out=$1 err=$2 src=$3 mp=$4 flag=$5
shift 5
"$@" >"$out" 2>"$err" </dev/null &
cleaner=$!
until grep -q "^✓ " "$out" 2>/dev/null; do kill -0 "$cleaner" 2>/dev/null || break; done
! mount --bind "$src" "$mp" 2>/dev/null || : >"$flag"
wait "$cleaner"'
if [ "$mounts_ok" = 1 ]; then
    new_case mount-midrun
    OUTSIDE=$CASE/outside
    mkdir -p "$OUTSIDE/sub" && echo c >"$OUTSIDE/canary" && echo s >"$OUTSIDE/sub/s"
    (cd "$C" && seq -f 'm%05g' 1 6000 | xargs mkdir && for e in m*; do echo x >"$e/f"; done)
    clean_env
    unshare -m --propagation private bash -c "$MIDRUN_WRAP" wrap "$OUT" "$ERR" "$OUTSIDE" \
        "$C/m05999" "$CASE/mounted" env -i "${CLEAN_ENV[@]}" "$SCRIPT" --report "$CASE/real"
    RC=$?
    expect_rc 0
    expect_grammar 0
    check_report "$CASE/real"
    expect_exists "$OUTSIDE/canary"
    expect_exists "$OUTSIDE/sub/s"
    if [ -e "$CASE/mounted" ]; then
        expect_line "◎ Skipped m05999: another file system is mounted there"
        [ "$(find "$C" -mindepth 1 -maxdepth 1 | wc -l)" = 1 ] || fail "items other than m05999 are left"
    else
        skip "the run was over before the mount"
    fi
fi

group "a run killed halfway leaves a report of what it removed"
# layout | items | who gets the TERM | when. Layout: folders of one file, or
# files (removed on several threads at once, so the stop comes while some
# are under way). The TERM goes to the cleaner alone, or to its whole
# process group as the app sends it. When: once the 2,049th item is gone.
while IFS='|' read -r layout n whom when; do
    new_case "killed-$layout-$whom-$when"
    if [ "$layout" = dirs ]; then
        (cd "$C" && seq -f 'k%05g' 1 "$n" | xargs mkdir && for e in k*; do echo x >"$e/f"; done)
    else
        (cd "$C" && seq -f 'k%05g' 1 "$n" | xargs touch)
    fi
    clean_env
    # setsid: a process group of its own, led by the cleaner
    setsid env -i "${CLEAN_ENV[@]}" "$SCRIPT" --report "$SANDBOX/killed.report" >"$OUT" 2>"$ERR" </dev/null &
    cleaner=$!
    if [ "$when" = removal ]; then
        # The first item of the second batch is gone.
        while [ -e "$C/k02049" ] && kill -0 "$cleaner" 2>/dev/null; do :; done
        if [ "$whom" = group ]; then kill -TERM -- "-$cleaner" 2>/dev/null; else kill -TERM "$cleaner" 2>/dev/null; fi
    fi
    wait "$cleaner"
    RC=$?
    what="$layout, TERM to the $whom during the $when"
    check_report "$SANDBOX/killed.report"
    recorded=$(grep -c '^I|' "$SANDBOX/killed.report.records")
    removed=$((n - $(find "$C" -mindepth 1 -maxdepth 1 | wc -l)))
    [ "$recorded" -gt 0 ] || fail "$what: no item recorded before the kill"
    [ "$recorded" = "$removed" ] || fail "$what: $removed items removed, $recorded recorded"
    [ "$recorded" -ge "$(grep -c '^✓ ' "$OUT")" ] ||
        fail "$what: fewer records ($recorded) than items shown removed"
    if [ "$removed" -lt "$n" ]; then
        expect_rc 143
    else
        skip "$what: the run was over before the stop"
    fi
    while IFS='|' read -r tag _ _ _ name; do
        if [ "$tag" = I ] && [ -e "$C/$name" ]; then
            fail "$what: $name is recorded as removed, but is still there"
            break
        fi
    done <"$SANDBOX/killed.report.records"
done <<'TABLE'
dirs|6000|cleaner|removal
files|12000|cleaner|removal
dirs|6000|group|removal
files|12000|group|removal
TABLE

group "hard links count only where removing the item frees them"
new_case hardlinks
mkdir -p "$C/app/sub" "$H/Documents"
blob "$H/Documents/shared.bin" 1003520
ln "$H/Documents/shared.bin" "$C/app/shared.bin"   # also in Documents: frees nothing
blob "$C/app/own.bin" 102400
blob "$C/app/sub/pair1" 40960
ln "$C/app/sub/pair1" "$C/app/pair2"                 # both links inside: frees once
blob "$H/Documents/lonely" 8192
ln "$H/Documents/lonely" "$C/lonely"
blocks() { stat -c %b "$@" | awk '{ s += $1 } END { print s * 512 }'; }
want=$(blocks "$C/app" "$C/app/sub" "$C/app/own.bin" "$C/app/sub/pair1")
run_clean --dry-run --report "$SANDBOX/hardlinks.preview"
expect_rc 0
check_report "$SANDBOX/hardlinks.preview"
expect_record "$SANDBOX/hardlinks.preview" "I|d|$want|4|app"
expect_record "$SANDBOX/hardlinks.preview" "I|f|0|1|lonely"
expect_line "✓ lonely (0 B dry)"
before=$(du -s -B1 "$CASE" | cut -f1)
run_clean --report "$SANDBOX/hardlinks.real"
expect_rc 0
check_report "$SANDBOX/hardlinks.real"
freed=$((before - $(du -s -B1 "$CASE" | cut -f1)))
[ "$(report_bytes "$SANDBOX/hardlinks.real")" = "$freed" ] || fail "the report says $(report_bytes "$SANDBOX/hardlinks.real") bytes freed, the disk says $freed"
[ "$(report_bytes "$SANDBOX/hardlinks.preview")" = "$freed" ] || fail "the preview said $(report_bytes "$SANDBOX/hardlinks.preview") bytes, $freed were freed"
expect_exists "$H/Documents/shared.bin"
expect_exists "$H/Documents/lonely"
expect_gone "$C/app"

group "an old log further down than PATH_MAX"
new_case longpath
mkdir -p "$STATE/deep"
(
    cd "$STATE/deep" || exit 1
    for ((i = 0; i < 22; i++)); do mkdir "$LONG" && cd "$LONG" || exit 1; done
    echo o >old.log && echo s >stuck.log
    touch -d '10 days ago' old.log stuck.log
)
stuck=0
if in_deep "$STATE/deep" chattr +i stuck.log 2>/dev/null; then
    DEEP_IMMUTABLE=$STATE/deep stuck=1
else
    in_deep "$STATE/deep" rm stuck.log
fi
run_clean --dry-run
expect_rc 0
expect_grammar 1
[ "$(grep -c '^✓ deep/.*/old\.log (4\.0 KB dry)$' "$OUT")" = 1 ] || fail "the deep old.log is not listed"
run_clean --report "$CASE/real"
expect_rc 0
expect_grammar 0
check_report "$CASE/real"
! in_deep "$STATE/deep" test -e old.log || fail "the deep old.log is still there"
[ "$(grep -c '^✓ deep/.*/old\.log (4\.0 KB)$' "$OUT")" = 1 ] || fail "the deep old.log is not reported removed"
if [ "$stuck" = 1 ]; then
    in_deep "$STATE/deep" test -e stuck.log || fail "the immutable stuck.log went"
    expect_match '^◎ Could not remove deep/.*/stuck\.log: Operation not permitted$'
    expect_no_match '^✓ .*stuck\.log'
    expect_line "Files cleaned: 1"
    expect_line "Space freed: 4.0 KB"
    in_deep "$STATE/deep" chattr -i stuck.log && DEEP_IMMUTABLE=''
fi

group "a plan: its items go, nothing else"
# With a name holding a newline the shell reads the plan; without, awk does
# (one that can't split on NUL gets the plan turned inside out first).
NO_BULK_AWK=$SANDBOX/no-bulk-awk
mkdir -p "$NO_BULK_AWK"
for tool in /usr/bin/* /bin/*; do
    case ${tool##*/} in mawk | gawk) ;; *) ln -sf "$tool" "$NO_BULK_AWK/" ;; esac
done
for variant in newline plain plain-awk; do
    new_case "plan-$variant"
    build_fixture
    [ "$variant" = newline ] || rm "$C/new"$'\n'"line"
    [ "$variant" != plain-awk ] || EXTRA_ENV=(PATH="$NO_BULK_AWK")
    run_clean --dry-run --report "$CASE/preview"
    expect_rc 0
    check_report "$CASE/preview"
    PREVIEW=$OUT
    # the user unticks Thumbnails
    plan_without "$CASE/preview" thumbnails >"$CASE/plan"
    # then the world moves on
    echo later >"$C/created-later"
    rm "$C/name with spaces" && mkdir "$C/name with spaces" && echo d >"$C/name with spaces/inside"
    rmdir "$C/emptydir" && ln -s "$H/keepdir" "$C/emptydir"
    echo late >"$C/app1/sub/late"   # inside a planned folder: stays, and so do its folders
    run_clean --plan "$CASE/plan" --report "$CASE/real"
    expect_rc 0
    expect_grammar 0
    check_report "$CASE/real"
    expect_no_match '^▶ Thumbnails'
    expect_exists "$C/thumbnails/normal/a.png"
    expect_exists "$C/created-later"
    expect_exists "$C/name with spaces/inside"
    expect_exists "$C/emptydir"
    expect_exists "$H/keepdir/inside.txt"
    expect_line "◎ Skipped name with spaces: changed since the preview"
    expect_line "◎ Skipped emptydir: changed since the preview"
    expect_record "$CASE/real" "S|$C/name with spaces|changed since the preview"
    expect_record "$CASE/real" "S|$C/emptydir|changed since the preview"
    expect_line "◎ Kept app1: entries created or changed since the preview stay"
    expect_exists "$C/app1/sub/late"
    expect_gone "$C/app1/small"
    expect_gone "$C/app1/sub/big.bin"
    for f in "$C/-rf" "$C/*" "$C/.hidden" "$C/new"$'\n'"line" "$C/pip/http" \
        "$DATA/Trash/files/trashed.txt" "$DATA/Trash/info/dir one.trashinfo" \
        "$STATE/app/old.log" "$STATE/nested/deep/old.log.gz" "$DATA/xorg/Xorg.0.log.old"; do
        expect_gone "$f"
    done
    want=$(items_of "$PREVIEW" | grep -vxF -e normal -e large -e 'name with spaces' -e emptydir -e app1)
    [ "$want" = "$(items_of "$OUT")" ] ||
        fail "$variant: removed other than the plan:$(diff <(echo "$want") <(items_of "$OUT") | sed 's/^/    /')"
done

group "a plan cannot reach beyond the cleaner's own folders"
for variant in plain newline; do
    new_case "plan-refused-$variant"
    mkdir -p "$H/Documents" "$C/app" "$C/thumbnails/t" "$DATA/Trash/files"
    echo s >"$H/Documents/secret.txt"
    echo p >"$H/precious.txt"
    echo a >"$C/app/f"
    echo t >"$C/thumbnails/t/x"
    echo o >"$C/ok.txt"
    echo n >"$C/not-planned"
    echo t >"$DATA/Trash/files/t"
    extra=()
    [ "$variant" = newline ] && extra=(I f 4096 1 "no"$'\n'"such")
    write_plan "$CASE/plan" V 1 C user-cache "User caches" \
        T user-cache "$H/Documents" I f 4096 1 secret.txt \
        T user-cache "$H" I f 4096 1 precious.txt \
        T thumbnails "$C" I d 4096 1 app \
        T user-cache "$C" I d 4096 1 thumbnails I d 4096 1 app/ \
        S "$C/x" "whatever" I f 4096 1 ok.txt ${extra[@]+"${extra[@]}"} \
        T old-logs "$STATE" I f 4096 1 ./precious.txt
    run_clean --plan "$CASE/plan" --report "$CASE/report"
    expect_rc 0
    expect_grammar 0
    check_report "$CASE/report"
    for f in "$H/Documents/secret.txt" "$H/precious.txt" "$C/app/f" "$C/thumbnails/t/x" \
        "$C/not-planned" "$DATA/Trash/files/t"; do
        expect_exists "$f"
    done
    expect_gone "$C/ok.txt"
    expect_line "◎ Refused ~/Documents from the plan: not one of the cleaner's folders"
    expect_line "◎ Refused ~ from the plan: not one of the cleaner's folders"
    expect_line "◎ Refused ~/.cache from the plan: not one of the cleaner's folders"
    expect_line "◎ Skipped ./precious.txt from the plan: not an entry of its folder"
    expect_line "◎ Skipped app/ from the plan: not an entry of its folder"
    expect_line "◎ Skipped thumbnails: kept by the cleaner"
    expect_record "$CASE/report" "S|$H/Documents|not one of the cleaner's folders"
    [ "$variant" = plain ] || expect_line "◎ Skipped no?such: no longer there"
    expect_no_match '^▶ Trash'
    expect_line "Files cleaned: 1"
done

group "a plan whose names climb out of their folder is refused whole"
# name | folder of the plan's item
while IFS='|' read -r name folder; do
    new_case "plan-climbs-$(printf %s "$name" | tr -c 'a-z' _)"
    mkdir -p "$H/Documents" "$C/app"
    echo s >"$H/Documents/secret.txt"
    echo p >"$H/precious.txt"
    echo a >"$C/app/f"
    echo o >"$C/ok.txt"
    expand "$folder"
    write_plan "$CASE/plan" V 1 C user-cache "User caches" T user-cache "$C" I f 4096 1 ok.txt \
        T "$(case $folder in *state) echo old-logs ;; *) echo user-cache ;; esac)" "$REPLY" I f 4096 1 "$name"
    before=$(snapshot | od -An -tx1)
    run_clean --plan "$CASE/plan"
    expect_rc 2
    grep -q 'climbs out of its folder' "$ERR" || fail "$name: stderr should say why, was: $(cat "$ERR")"
    expect_no_match 'COMPLETE'
    [ "$(snapshot | od -An -tx1)" = "$before" ] || fail "$name: the refused plan changed the home"
done <<'EOF'
../precious.txt|@H@/.cache
..|@H@/.cache
app/../../precious.txt|@H@/.local/state
../../Documents/secret.txt|@H@/.local/state
EOF

group "bad invocations"
new_case invocation
echo f >"$CASE/a-file"
echo k >"$C/keep-me"
write_plan "$CASE/plan-ok" V 1 T user-cache "$C" I f 4096 1 keep-me
write_plan "$CASE/plan-garbage" hello
write_plan "$CASE/plan-version" V 2 T user-cache "$C" I f 4096 1 keep-me
write_plan "$CASE/plan-truncated" V 1 T user-cache "$C" I f 4096 1
write_plan "$CASE/plan-orphan" V 1 I f 4096 1 keep-me
write_plan "$CASE/plan-type" V 1 T user-cache "$C" I z 4096 1 keep-me
printf 'V\0%s\0T\0user-cache\0%s\0I\0f\0%s\0%s\0keep-me' 1 "$C" 4096 1 >"$CASE/plan-unterminated"
: >"$CASE/plan-empty"
# home | arguments | exit status | stderr must match
while IFS='|' read -r home args rc pattern; do
    expand "$home"
    HOME_VALUE=$REPLY
    expand "$args"
    # shellcheck disable=SC2086  # arguments are a word list
    run_clean $REPLY
    expect_rc "$rc"
    grep -qE -- "$pattern" "$ERR" || fail "home=$home args='$args': stderr should match /$pattern/, was: $(cat "$ERR")"
    expect_no_match 'COMPLETE'
    expect_exists "$C/keep-me"
done <<'EOF'
<unset>||1|HOME
@CASE@/not-there||1|HOME
@CASE@/a-file|--dry-run|1|HOME
@H@|--bogus|2|usage
@H@|--dry-run --dry-run|2|usage
@H@|-n|2|usage
@H@|--report|2|usage
@H@|--plan @CASE@/plan-ok --plan @CASE@/plan-ok|2|usage
@H@|--dry-run --plan @CASE@/plan-ok|2|usage
@H@|--plan @CASE@/plan-ok --dry-run|2|usage
@H@|--report @CASE@/no/such/folder/report|2|report
@H@|--plan @CASE@/no-such-plan|2|plan
@H@|--plan @CASE@/plan-garbage|2|plan
@H@|--plan @CASE@/plan-version|2|plan
@H@|--plan @CASE@/plan-truncated|2|plan
@H@|--plan @CASE@/plan-orphan|2|plan
@H@|--plan @CASE@/plan-type|2|plan
@H@|--plan @CASE@/plan-unterminated|2|plan
@H@|--plan @CASE@/plan-empty|2|plan
EOF

# Without its program, clean.sh says so and removes nothing.
EXTRA_ENV=(QUENVALE_CLEANER="$CASE/no-such-cleaner")
run_clean
expect_rc 127
grep -q 'no-such-cleaner is missing' "$ERR" || fail "a missing cleaner program should be named, stderr was: $(cat "$ERR")"
expect_exists "$C/keep-me"
EXTRA_ENV=()

group "paths the person keeps stay, in previews and cleans, by hand or from a plan"
new_case keep
mkdir -p "$C/kept-app/sub" "$C/holds-a-kept-file" "$C/other" "$STATE/app"
blob "$C/kept-app/sub/data" 9000
blob "$C/holds-a-kept-file/keep.me" 9000
blob "$C/holds-a-kept-file/junk" 9000
blob "$C/other/data" 9000
blob "$STATE/app/kept.log" 9000
blob "$STATE/app/gone.log" 9000
old "$STATE/app/kept.log" "$STATE/app/gone.log"
printf '%s\0' "$C/kept-app" "$C/holds-a-kept-file/keep.me" "$STATE/app/kept.log" >"$CASE/keep"
run_clean --dry-run --keep "$CASE/keep" --report "$CASE/keep.preview"
expect_rc 0
expect_line "◎ Kept kept-app: always kept"
expect_line "◎ Kept holds-a-kept-file: always kept"
expect_line "◎ Kept app/kept.log: always kept"
expect_match '^✓ other \('
expect_match '^✓ app/gone.log \('
# Kept after the preview: the plan still lists it, the keep list wins.
run_clean --dry-run --report "$CASE/all.preview"
run_clean --plan "$CASE/all.preview" --keep "$CASE/keep"
expect_rc 0
for f in "$C/kept-app/sub/data" "$C/holds-a-kept-file/keep.me" "$C/holds-a-kept-file/junk" "$STATE/app/kept.log"; do
    expect_exists "$f"
done
expect_gone "$C/other"
expect_gone "$STATE/app/gone.log"
run_clean --dry-run --keep "$CASE/no-such-keep-list"
expect_rc 2

# ---------------------------------------------------------------- the macOS table

# The macOS folders, run here with QUENVALE_CLEAN_TARGETS=macos and the GNU
# tools. Besides what should go: what the table keeps (iCloud, the browsers'
# own folders), a Library folder that is no cache, a link out of the home,
# a browser cache folder that is a link, and a file in the XDG cache, which
# is no folder of the macOS table.
build_macos_fixture() {
    local L=$H/Library LC=$H/Library/Caches
    OUTSIDE=$CASE/outside
    mkdir -p "$OUTSIDE/dir" "$LC/com.example.app/sub" "$LC/CloudKit" "$LC/com.apple.bird" \
        "$LC/com.apple.containermanagerd" "$L/Preferences" "$L/Application Support/App"
    blob "$LC/com.example.app/sub/blob" 20000
    echo s >"$LC/stale.db"
    echo k >"$LC/CloudKit/db" && echo b >"$LC/com.apple.bird/session"
    echo c >"$LC/com.apple.containermanagerd/metadata"
    echo p >"$L/Preferences/com.example.plist" && echo d >"$L/Application Support/App/data"
    echo o >"$OUTSIDE/file" && echo o >"$OUTSIDE/dir/inside"
    ln -s "$OUTSIDE/dir" "$LC/link-out"
    ln -s "$OUTSIDE/file" "$LC/link-to-file"

    mkdir -p "$L/Logs/DiagnosticReports" "$H/.Trash/dir one"
    echo r >"$L/Logs/DiagnosticReports/App.crash" && echo l >"$L/Logs/app.log"
    echo t >"$H/.Trash/trashed.txt" && echo x >"$H/.Trash/dir one/x"

    local X=$L/Developer/Xcode
    mkdir -p "$X/DerivedData/App-abc/Build" "$X/iOS DeviceSupport/17.0 (21A329)" \
        "$L/Developer/CoreSimulator/Caches/dyld" "$LC/pip/http/0" "$LC/Yarn/v6" "$LC/go-build/00" \
        "$H/.npm/_cacache/index-v5" "$H/.cargo/registry/cache/index.crates.io-1"
    echo o >"$X/DerivedData/App-abc/Build/App.o"
    echo s >"$X/iOS DeviceSupport/17.0 (21A329)/Symbols"
    echo d >"$L/Developer/CoreSimulator/Caches/dyld/cache"
    echo w >"$LC/pip/http/0/wheel" && echo y >"$LC/Yarn/v6/tgz" && echo g >"$LC/go-build/00/obj"
    echo i >"$H/.npm/_cacache/index-v5/x"
    echo c >"$H/.cargo/registry/cache/index.crates.io-1/serde.crate"

    local G=$LC/Google/Chrome FF=$LC/Firefox/Profiles/abc.default
    mkdir -p "$LC/com.apple.Safari" "$G/Default/Cache/Cache_Data" "$G/Default/Code Cache/js" \
        "$G/Profile 1" "$LC/Chromium/Default/Cache" "$FF/cache2/entries" "$FF/startupCache"
    echo s >"$LC/com.apple.Safari/Cache.db"
    echo c >"$G/Default/Cache/Cache_Data/data_0" && echo j >"$G/Default/Code Cache/js/index"
    ln -s "$OUTSIDE/dir" "$G/Profile 1/Cache"
    echo c >"$LC/Chromium/Default/Cache/data_0" && echo p >"$LC/Chromium/Default/Preferences"
    echo e >"$FF/cache2/entries/E1" && echo i >"$FF/cache2/index"
    echo s >"$FF/startupCache/s.bin"

    echo l >"$C/linux-only"
}

# Each folder of the macOS table: 📁 section | report category | folder
# under the home | its items in the fixture, sorted, comma-separated.
MACOS_TARGETS='User caches|user-cache|Library/Caches|com.example.app,link-out,link-to-file,stale.db
User logs|user-logs|Library/Logs|DiagnosticReports,app.log
Trash|trash|.Trash|dir one,trashed.txt
Xcode DerivedData|dev-xcode|Library/Developer/Xcode/DerivedData|App-abc
iOS DeviceSupport|dev-ios-support|Library/Developer/Xcode/iOS DeviceSupport|17.0 (21A329)
CoreSimulator caches|dev-simulator|Library/Developer/CoreSimulator/Caches|dyld
pip cache|dev-pip|Library/Caches/pip|http
Yarn cache|dev-yarn|Library/Caches/Yarn|v6
Go build cache|dev-go|Library/Caches/go-build|00
npm cache|dev-npm|.npm/_cacache|index-v5
Cargo registry cache|dev-cargo|.cargo/registry/cache|index.crates.io-1
Safari cache|browser-safari|Library/Caches/com.apple.Safari|Cache.db
Chrome Cache (Default)|browser-chrome|Library/Caches/Google/Chrome/Default/Cache|Cache_Data
Chrome Code Cache (Default)|browser-chrome|Library/Caches/Google/Chrome/Default/Code Cache|js
Chromium Cache (Default)|browser-chromium|Library/Caches/Chromium/Default/Cache|data_0
Firefox cache2 (abc.default)|browser-firefox|Library/Caches/Firefox/Profiles/abc.default/cache2|entries,index'

MACOS_SURVIVORS='home
home/.Trash
home/.cache
home/.cache/linux-only
home/.cargo
home/.cargo/registry
home/.cargo/registry/cache
home/.config
home/.local
home/.local/share
home/.local/state
home/.npm
home/.npm/_cacache
home/Library
home/Library/Application Support
home/Library/Application Support/App
home/Library/Application Support/App/data
home/Library/Caches
home/Library/Caches/Chromium
home/Library/Caches/Chromium/Default
home/Library/Caches/Chromium/Default/Cache
home/Library/Caches/Chromium/Default/Preferences
home/Library/Caches/CloudKit
home/Library/Caches/CloudKit/db
home/Library/Caches/Firefox
home/Library/Caches/Firefox/Profiles
home/Library/Caches/Firefox/Profiles/abc.default
home/Library/Caches/Firefox/Profiles/abc.default/cache2
home/Library/Caches/Firefox/Profiles/abc.default/startupCache
home/Library/Caches/Firefox/Profiles/abc.default/startupCache/s.bin
home/Library/Caches/Google
home/Library/Caches/Google/Chrome
home/Library/Caches/Google/Chrome/Default
home/Library/Caches/Google/Chrome/Default/Cache
home/Library/Caches/Google/Chrome/Default/Code Cache
home/Library/Caches/Google/Chrome/Profile 1
home/Library/Caches/Google/Chrome/Profile 1/Cache
home/Library/Caches/Yarn
home/Library/Caches/com.apple.Safari
home/Library/Caches/com.apple.bird
home/Library/Caches/com.apple.bird/session
home/Library/Caches/com.apple.containermanagerd
home/Library/Caches/com.apple.containermanagerd/metadata
home/Library/Caches/go-build
home/Library/Caches/pip
home/Library/Developer
home/Library/Developer/CoreSimulator
home/Library/Developer/CoreSimulator/Caches
home/Library/Developer/Xcode
home/Library/Developer/Xcode/DerivedData
home/Library/Developer/Xcode/iOS DeviceSupport
home/Library/Logs
home/Library/Preferences
home/Library/Preferences/com.example.plist'

group "lines and records keep the items' order, however the removals are spread over threads"
# 600 files and a folder of 70 go on several threads at once; the lines and
# records still come in the plan's order, each note at its item's turn (a
# kept item is noted as the plan is read, before the rest).
new_case order
(cd "$C" && seq -f 'f%04g' 1 600 | xargs touch && mkdir g-big i-small j-file &&
    (cd g-big && seq 1 70 | xargs touch) && echo x >i-small/x && echo k >h-kept)
run_clean --dry-run --report "$SANDBOX/order.plan"
rmdir "$C/j-file" && echo now-a-file >"$C/j-file"
printf '%s\0' "$C/h-kept" >"$SANDBOX/order.keep"
run_clean --plan "$SANDBOX/order.plan" --report "$SANDBOX/order.report" --keep "$SANDBOX/order.keep"
expect_rc 0
check_report "$SANDBOX/order.report"
want=$({
    echo "◎ Kept h-kept: always kept"
    seq -f '✓ f%04g' 1 600
    echo "✓ g-big"
    echo "✓ i-small"
    echo "◎ Skipped j-file: changed since the preview"
})
got=$(grep -E '^(✓|◎) ' "$OUT" | sed 's/ ([^()]*)$//')
[ "$got" = "$want" ] || fail "lines out of order:$(diff <(echo "$want") <(echo "$got") | head -n 8 | sed 's/^/    /')"
got=$(sed -n 's/^I|[^|]*|[^|]*|[^|]*|/✓ /p; s/^S|[^|]*\/\([^/|]*\)|\(.*\)$/◎ \1: \2/p' "$SANDBOX/order.report.records")
want=$(echo "$want" | sed 's/^◎ [A-Za-z]* /◎ /')
[ "$got" = "$want" ] || fail "records out of order:$(diff <(echo "$want") <(echo "$got") | head -n 8 | sed 's/^/    /')"
left=$(cd "$C" && find . -mindepth 1 | sort | tr '\n' ' ')
[ "$left" = "./h-kept ./j-file " ] || fail "expected only h-kept and j-file to stay, left: $left"

group "macOS folders: a preview lists each in its place and changes nothing"
new_case macos
build_macos_fixture
EXTRA_ENV=(QUENVALE_CLEAN_TARGETS=macos)
before=$(snapshot | od -An -tx1)
run_clean --dry-run --report "$SANDBOX/macos.preview"
PREVIEW=$OUT
expect_rc 0
expect_grammar 1
check_report "$SANDBOX/macos.preview"
[ "$(snapshot | od -An -tx1)" = "$before" ] || fail "the preview changed the sandbox"
for line in "▶ User caches" "▶ Logs" "▶ Trash" "▶ Developer caches" "▶ Browser caches"; do
    expect_line "$line"
done
expect_line "◎ Skipped Chrome Cache (Profile 1): ~/Library/Caches/Google/Chrome/Profile 1/Cache is a symbolic link"
# The items of each folder, exactly: the kept names (CloudKit, Google, pip...)
# must not turn up as User caches, the browsers' caches only under their own.
listed=0
while IFS='|' read -r section cat dir want; do
    expect_record "$SANDBOX/macos.preview" "T|$cat|$H/$dir"
    got=$(items_in_section "$PREVIEW" "$section" | sort | paste -sd, -)
    [ "$got" = "$want" ] || fail "$section: listed '$got', expected '$want'"
    listed=$((listed + $(tr , '\n' <<<"$want" | wc -l)))
done <<<"$MACOS_TARGETS"
[ "$(grep -c '^✓ ' "$PREVIEW")" = "$listed" ] ||
    fail "items listed outside the macOS folders:$(items_of "$PREVIEW" | sed 's/^/    /')"
# a link is an item of its own, measured as a link
grep -qE '^I\|l\|[0-9]+\|1\|link-out$' "$SANDBOX/macos.preview.records" ||
    fail "link-out is not reported as a link"

group "macOS folders: a clean from the preview's plan removes just its items"
run_clean --plan "$SANDBOX/macos.preview" --report "$SANDBOX/macos.real"
expect_rc 0
expect_grammar 0
check_report "$SANDBOX/macos.real"
want=$(grep '^I|' "$SANDBOX/macos.preview.records" | sort)
got=$(grep '^I|' "$SANDBOX/macos.real.records" | sort)
[ "$got" = "$want" ] ||
    fail "the clean removed other than the plan:$(diff <(echo "$want") <(echo "$got") | sed 's/^/    /')"
got=$(survivors)
[ "$got" = "$MACOS_SURVIVORS" ] ||
    fail "wrong files left after the clean:$(diff <(echo "$MACOS_SURVIVORS") <(echo "$got") | sed 's/^/    /')"
# the links went as links: what they point at, out of the home, is untouched
for f in file dir/inside; do expect_exists "$OUTSIDE/$f"; done

group "macOS folders: a running browser keeps its cache"
# running list | Safari kept? | Chrome kept? | Firefox kept?
while IFS='|' read -r running safari chrome firefox; do
    new_case "macos-running-$safari-$chrome-$firefox"
    build_macos_fixture
    EXTRA_ENV=(QUENVALE_CLEAN_TARGETS=macos)
    RUNNING=$running
    run_clean
    expect_rc 0
    expect_grammar 0
    LC=$H/Library/Caches
    for b in "Safari:$safari:com.apple.Safari/Cache.db" \
        "Chrome:$chrome:Google/Chrome/Default/Cache/Cache_Data" \
        "Firefox:$firefox:Firefox/Profiles/abc.default/cache2/index"; do
        IFS=: read -r name kept path <<<"$b"
        if [ "$kept" = yes ]; then
            expect_line "◎ Skipped $name cache: $name is running"
            expect_exists "$LC/$path"
        else
            expect_no_match "^◎ Skipped $name cache"
            expect_gone "$LC/$path"
        fi
    done
    expect_gone "$LC/com.example.app"
done <<'EOF'
Google Chrome|no|yes|no
Safari,firefox|yes|no|yes
EOF

group "the folder table: QUENVALE_CLEAN_TARGETS names it, else the system's own"
# value (- for unset: these tests run on Linux) | exit status | must go | must stay
while IFS='|' read -r value rc gone kept; do
    new_case "targets-$value"
    build_macos_fixture
    [ "$value" = - ] || EXTRA_ENV=(QUENVALE_CLEAN_TARGETS="$value")
    run_clean
    expect_rc "$rc"
    if [ "$rc" = 0 ]; then
        expect_grammar 0
    else
        grep -q 'QUENVALE_CLEAN_TARGETS' "$ERR" ||
            fail "$value: stderr should name the variable, was: $(cat "$ERR")"
        expect_no_match 'COMPLETE'
    fi
    expand "$gone"
    for f in $REPLY; do expect_gone "$f"; done
    expand "$kept"
    for f in $REPLY; do expect_exists "$f"; done
done <<'EOF'
linux|0|@H@/.cache/linux-only|@H@/Library/Caches/stale.db
-|0|@H@/.cache/linux-only|@H@/Library/Caches/stale.db
Darwin|2||@H@/.cache/linux-only @H@/Library/Caches/stale.db
EOF

if [ "$FAILED" != 0 ]; then
    echo "clean.sh tests FAILED"
    exit 1
fi
echo "clean.sh tests passed"

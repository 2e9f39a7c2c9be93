#!/usr/bin/env bash
#
# Tests for resources/mole/bin/clean.sh.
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
IMMUTABLE=''
cleanup() {
    [ -n "$IMMUTABLE" ] && chattr -i "$IMMUTABLE" 2>/dev/null
    chmod -R u+rwx "$SANDBOX" 2>/dev/null
    rm -rf "$SANDBOX"
}
trap cleanup EXIT

FAILED=0
GROUP=''
group() {
    GROUP=$1
    printf -- '--- %s\n' "$GROUP"
}
fail() {
    printf 'FAIL [%s]: %s\n' "$GROUP" "$*"
    FAILED=1
}
skip() {
    printf 'SKIP [%s]: %s\n' "$GROUP" "$*"
}

# ---------------------------------------------------------------- running

# new_case NAME: a fresh sandbox home; sets CASE H C DATA STATE.
new_case() {
    CASE=$SANDBOX/$1
    H=$CASE/home C=$H/.cache DATA=$H/.local/share STATE=$H/.local/state
    mkdir -p "$C" "$DATA" "$STATE" "$H/.config" "$CASE/run"
    RUNNING='' EXTRA_ENV=()
    HOME_VALUE=$H
}

RUNS=0
# run_clean [args...]: runs the cleaner in the current case's sandbox.
# Results: $OUT (stdout file), $ERR (stderr file), $RC.
run_clean() {
    local envs=(PATH="$PATH" XDG_CACHE_HOME="$C" XDG_DATA_HOME="$DATA"
        XDG_STATE_HOME="$STATE" XDG_CONFIG_HOME="$H/.config"
        XDG_RUNTIME_DIR="$CASE/run" QUENVALE_CLEAN_RUNNING="$RUNNING")
    [ "$HOME_VALUE" = "<unset>" ] || envs+=(HOME="$HOME_VALUE")
    RUNS=$((RUNS + 1))
    OUT=$SANDBOX/out.$RUNS ERR=$SANDBOX/err.$RUNS
    env -i "${envs[@]}" ${EXTRA_ENV[@]+"${EXTRA_ENV[@]}"} "$SCRIPT" "$@" >"$OUT" 2>"$ERR" </dev/null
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
        expect_no_match 'CLEANUP COMPLETE|^Space freed|^Nothing freed'
    else
        expect_no_match '^✓ .* dry\)$'
        expect_line "CLEANUP COMPLETE"
        expect_no_match 'DRY RUN COMPLETE|would be freed'
    fi
    [ "$(grep -c '^Files cleaned: ' "$OUT")" = 1 ] || fail "expected exactly one 'Files cleaned:' line"
    [ "$(grep -cE '^(Space|Nothing) .*freed: ' "$OUT")" = 1 ] || fail "expected exactly one space line"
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
run_clean --dry-run
PREVIEW=$OUT
expect_rc 0
expect_grammar 1
[ "$(snapshot | od -An -tx1)" = "$before" ] || fail "the preview changed the sandbox"
expect_match '^Space that would be freed: '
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
du_before=$(du -sk "$CASE" | cut -f1)
run_clean
expect_rc 0
expect_grammar 0
expect_match '^Space freed: '
[ "$(items_of "$PREVIEW")" = "$(items_of "$OUT")" ] ||
    fail "real run and preview list different items:$(diff <(items_of "$PREVIEW") <(items_of "$OUT") | sed 's/^/    /')"
got=$(survivors)
[ "$got" = "$FIXTURE_SURVIVORS" ] ||
    fail "wrong files left after the real run:$(diff <(echo "$FIXTURE_SURVIVORS") <(echo "$got") | sed 's/^/    /')"
removed=$((files_before - $(count_files)))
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
# In the trash, so it also shows that a .trashinfo stays with its file.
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
    expect_match '^◎ Kept stuck.trashinfo'
    expect_no_match '^✓ stuck'
    expect_line "✓ free.txt (4.0 KB)"
    expect_line "✓ free.txt.trashinfo (4.0 KB)"
    expect_exists "$T/files/stuck/fixed"
    expect_exists "$T/info/stuck.trashinfo"
    expect_gone "$T/files/free.txt"
    # whatever rm got out of "stuck" before failing doesn't count as cleaned
    expect_line "Files cleaned: 2"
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

group "bad invocations"
new_case invocation
echo f >"$CASE/a-file"
# home | arguments | exit status | stderr must match
while IFS='|' read -r home args rc pattern; do
    expand "$home"
    HOME_VALUE=$REPLY
    # shellcheck disable=SC2086  # arguments are a word list
    run_clean $args
    expect_rc "$rc"
    grep -qE -- "$pattern" "$ERR" || fail "home=$home args='$args': stderr should match /$pattern/, was: $(cat "$ERR")"
    expect_no_match 'COMPLETE'
done <<'EOF'
<unset>||1|HOME
@CASE@/not-there||1|HOME
@CASE@/a-file|--dry-run|1|HOME
@H@|--bogus|2|usage
@H@|--dry-run --dry-run|2|usage
@H@|-n|2|usage
EOF

if [ "$FAILED" != 0 ]; then
    echo "clean.sh tests FAILED"
    exit 1
fi
echo "clean.sh tests passed"

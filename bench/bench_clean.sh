#!/usr/bin/env bash
#
# bench_clean.sh - how long the cleaner's real run takes, given the plan of
# a preview as the app runs it, next to a plain `rm -rf` of the same items.
# Run by hand, never from CI:
#
#   bench/bench_clean.sh [path/to/clean.sh]
#
# Builds APPS x DIRS x FILES small files (default 20 x 100 x 100 = 200,000
# files in 2,000 folders) once as a template. Each round restores the cache
# from the template (not timed), previews it with --report (not timed), then
# times `clean.sh --plan`; restores again and times `rm -rf` of the same
# APPS items. Rounds alternate the two so drift hits both alike; prints the
# medians of RUNS rounds and their ratio. The clean should stay within 1.5x
# of rm: it walks the items once to measure them (as the preview did) and
# then removes them, one rm per folder, with the checks in between costing
# next to nothing.

set -eu

here=$(cd "$(dirname "$0")" && pwd)
script=${1:-$here/../resources/mole/bin/clean.sh}
APPS=${APPS:-20} DIRS=${DIRS:-100} FILES=${FILES:-100} RUNS=${RUNS:-5}

[ -x "$script" ] || { echo "no executable cleaner at $script" >&2; exit 2; }

sandbox=$(mktemp -d "${TMPDIR:-/tmp}/quenvale-bench.XXXXXX")
trap 'rm -rf "$sandbox"' EXIT
home=$sandbox/home
cache=$home/.cache
template=$sandbox/template
mkdir -p "$home" "$sandbox/run" "$template/app1"

echo "building $((APPS * DIRS * FILES)) files in $((APPS * DIRS)) folders..."
names=()
for ((f = 1; f <= FILES; f++)); do names+=("f$f"); done
for ((d = 1; d <= DIRS; d++)); do
    mkdir "$template/app1/d$d"
    # one tee per folder writes all of its files
    (cd "$template/app1/d$d" && printf 'cache entry %d\n' "$d" | tee "${names[@]}" >/dev/null)
done
for ((a = 2; a <= APPS; a++)); do cp -a "$template/app1" "$template/app$a"; done

now_us() {
    if [ -n "${EPOCHREALTIME:-}" ]; then
        local t=${EPOCHREALTIME/[.,]/}
        echo "$t"
    else
        echo $(($(date +%s%N) / 1000))
    fi
}

restore() {
    rm -rf "$cache"
    cp -a "$template" "$cache"
}

cleaner() {
    env HOME="$home" XDG_CACHE_HOME="$cache" XDG_DATA_HOME="$home/.local/share" \
        XDG_STATE_HOME="$home/.local/state" XDG_CONFIG_HOME="$home/.config" \
        XDG_RUNTIME_DIR="$sandbox/run" QUENVALE_CLEAN_RUNNING= \
        "$script" "$@" >/dev/null
}

items=()
for ((a = 1; a <= APPS; a++)); do items+=("app$a"); done

# One round: prints "<clean us> <rm us>".
round() {
    local t0 t1 c r left
    restore
    cleaner --dry-run --report "$sandbox/plan"
    t0=$(now_us)
    cleaner --plan "$sandbox/plan" --report "$sandbox/report"
    t1=$(now_us)
    c=$((t1 - t0))
    left=$(find "$cache" -mindepth 1 | head -n 1)
    [ -z "$left" ] || { echo "the clean left $left behind" >&2; exit 1; }
    restore
    t0=$(now_us)
    (cd "$cache" && rm -rf -- "${items[@]}")
    t1=$(now_us)
    r=$((t1 - t0))
    echo "$c $r"
}

median() {
    sort -n | sed -n "$(((RUNS + 1) / 2))p"
}

round >/dev/null   # warm up: fills the caches and checks the clean empties the tree
results=()
for ((i = 0; i < RUNS; i++)); do results+=("$(round)"); done

clean_us=$(printf '%s\n' "${results[@]}" | cut -d' ' -f1 | median)
rm_us=$(printf '%s\n' "${results[@]}" | cut -d' ' -f2 | median)
awk -v c="$clean_us" -v r="$rm_us" -v n="$RUNS" 'BEGIN {
    printf "rm -rf of the items    median %8.1f ms\n", r / 1000
    printf "clean.sh --plan        median %8.1f ms\n", c / 1000
    printf "ratio clean/rm %.2f  (%d rounds; goal 1.50)\n", c / r, n
}'

#!/usr/bin/env bash
#
# bench_preview.sh - how long the cleaner's preview takes next to a plain
# `du -sk` of the same cache tree. Run by hand, never from CI:
#
#   bench/bench_preview.sh [path/to/clean.sh]
#
# Builds APPS x DIRS x FILES small files (default 20 x 100 x 100 = 200,000
# files in 2,000 folders) in a throwaway home, warms the page cache, then
# times RUNS rounds of each command and prints the medians and their ratio.
# The preview runs as the app runs it, writing its report (the plan the app
# hands back to the real run). It should stay within 1.5x of du: it stats
# every entry once, just like du, and anything slower means per-file work
# crept into the pipeline.

set -eu

here=$(cd "$(dirname "$0")" && pwd)
script=${1:-$here/../resources/mole/bin/clean.sh}
APPS=${APPS:-20} DIRS=${DIRS:-100} FILES=${FILES:-100} RUNS=${RUNS:-7}

[ -x "$script" ] || { echo "no executable cleaner at $script" >&2; exit 2; }

sandbox=$(mktemp -d "${TMPDIR:-/tmp}/quenvale-bench.XXXXXX")
trap 'rm -rf "$sandbox"' EXIT
home=$sandbox/home
cache=$home/.cache
mkdir -p "$home" "$cache" "$sandbox/run"

echo "building $((APPS * DIRS * FILES)) files in $((APPS * DIRS)) folders..."
names=()
for ((f = 1; f <= FILES; f++)); do names+=("f$f"); done
for ((a = 1; a <= APPS; a++)); do
    for ((d = 1; d <= DIRS; d++)); do
        dir=$cache/app$a/d$d
        mkdir -p "$dir"
        # one tee per folder writes all of its files
        (cd "$dir" && printf 'cache entry %d/%d\n' "$a" "$d" | tee "${names[@]}" >/dev/null)
    done
done

now_us() {
    if [ -n "${EPOCHREALTIME:-}" ]; then
        local t=${EPOCHREALTIME/[.,]/}
        echo "$t"
    else
        echo $(($(date +%s%N) / 1000))
    fi
}

preview() {
    env HOME="$home" XDG_CACHE_HOME="$cache" XDG_DATA_HOME="$home/.local/share" \
        XDG_STATE_HOME="$home/.local/state" XDG_CONFIG_HOME="$home/.config" \
        XDG_RUNTIME_DIR="$sandbox/run" QUENVALE_CLEAN_RUNNING= \
        "$script" --dry-run --report "$sandbox/report" >/dev/null
}
plain_du() {
    du -sk "$cache" >/dev/null
}

# Median of RUNS timings, in microseconds.
median_of() {
    local times=() i t0 t1
    for ((i = 0; i < RUNS; i++)); do
        t0=$(now_us)
        "$@"
        t1=$(now_us)
        times+=($((t1 - t0)))
    done
    printf '%s\n' "${times[@]}" | sort -n | sed -n "$(((RUNS + 1) / 2))p"
}

# warm up: both walk the same inodes, so one pass each fills the caches
plain_du
preview

# interleave so drift (thermal, other load) hits both alike
du_us=$(median_of plain_du)
pv_us=$(median_of preview)
du2_us=$(median_of plain_du)
pv2_us=$(median_of preview)
du_us=$(((du_us + du2_us) / 2))
pv_us=$(((pv_us + pv2_us) / 2))

awk -v d="$du_us" -v p="$pv_us" -v n="$RUNS" -v r="$(wc -c <"$sandbox/report")" 'BEGIN {
    printf "du -sk           median %8.1f ms\n", d / 1000
    printf "clean.sh preview median %8.1f ms  (with --report: %d bytes)\n", p / 1000, r
    printf "ratio preview/du %.2f  (%d runs each, twice; limit 1.50)\n", p / d, n
}'

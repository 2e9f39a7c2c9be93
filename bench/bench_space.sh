#!/usr/bin/env bash
#
# bench_space.sh - the Space scan (quenvale-cli space DIR --json) against du -sk on the same
# trees, warm cache. Run by hand, never from CI:
#
#   bench/bench_space.sh [SIZES]     file counts (default "200000 1000000")
#
# Each tree is made once under /tmp (kept between runs in $TREES, default /tmp/quenvale-space-
# bench): nested folders of varying fan-out, mostly small files, a few large ones, some hard
# links. For each tree it checks that the scan's total equals du's, then times both commands
# RUNS times in turn (default 5, after one warm-up) and prints the medians and their ratio, and
# the scan's peak resident memory per million files (GNU time).
# CLI: the quenvale-cli to measure (default: the first one found under build*/).

set -eu

here=$(cd "$(dirname "$0")" && pwd)
SIZES=${1:-"200000 1000000"}
RUNS=${RUNS:-5}
TREES=${TREES:-/tmp/quenvale-space-bench}
CLI=${CLI:-}
if [ -z "$CLI" ]; then
    CLI=$(find "$here/.." -path '*/build*' -type f -name quenvale-cli -perm -u+x 2>/dev/null |
        head -n 1)
fi
[ -n "$CLI" ] && [ -x "$CLI" ] || { echo "no quenvale-cli found; set CLI=path" >&2; exit 2; }
[ -x /usr/bin/time ] || { echo "needs /usr/bin/time (GNU time)" >&2; exit 2; }
command -v python3 >/dev/null || { echo "needs python3 to build the trees" >&2; exit 2; }

# A reproducible tree of about N files: each folder holds 0-40 files and 0-6 subfolders down to
# a depth of 12, so there are wide and narrow, shallow and deep parts.
make_tree() {
    python3 - "$1" "$2" <<'PY'
import os, random, sys
root, total = sys.argv[1], int(sys.argv[2])
rng = random.Random(total)
made = 0
pending = [(root, 0)]
shallow = [(root, 0)]
more = 0
os.makedirs(root)
small = b"x" * 3000
big = b"y" * 65536
while pending and made < total:
    folder, depth = pending.pop(rng.randrange(len(pending)))
    for i in range(min(rng.randint(0, 40), total - made)):
        path = os.path.join(folder, "file%d.dat" % i)
        kind = rng.random()
        with open(path, "wb") as f:
            if kind < 0.002:
                for _ in range(rng.randint(2, 16)):
                    f.write(big)
            elif kind < 0.7:
                f.write(small[: rng.randint(1, 3000)])
        if kind > 0.995 and i > 0:
            os.link(path, os.path.join(folder, "link%d.dat" % i))
            made += 1
        made += 1
    children = rng.randint(1, 6) if depth < 3 else rng.randint(0, 4 if depth < 12 else 0)
    for j in range(children):
        sub = os.path.join(folder, "dir%d" % j)
        os.mkdir(sub)
        pending.append((sub, depth + 1))
        if depth + 1 < 6:
            shallow.append((sub, depth + 1))
    if not pending and made < total:
        # Out of folders before the count: grow a new branch from a shallow one, so the tree
        # stays wide rather than one deep chain.
        base, level = shallow[rng.randrange(len(shallow))]
        more += 1
        sub = os.path.join(base, "more%d" % more)
        os.mkdir(sub)
        pending.append((sub, level + 1))
PY
}

median() { sort -n | awk '{ a[NR] = $1 } END { print a[int((NR + 1) / 2)] }'; }

# Wall seconds of one run of the command, its output thrown away.
wall() {
    local start end
    start=$(date +%s.%N)
    "$@" >/dev/null 2>&1 </dev/null
    end=$(date +%s.%N)
    echo "$end - $start" | bc -l
}

for n in $SIZES; do
    tree=$TREES/tree-$n
    if [ ! -d "$tree" ]; then
        echo "making $tree ($n files)..." >&2
        make_tree "$tree" "$n"
    fi
    files=$(find "$tree" ! -type d | wc -l)
    du_bytes=$(( $(du -sk "$tree" | cut -f1) * 1024 ))
    json=$("$CLI" space "$tree" --json --top 1)
    scan_bytes=$(printf '%s' "$json" | python3 -c 'import json,sys; print(json.load(sys.stdin)["bytes"])')
    scan_files=$(printf '%s' "$json" | python3 -c 'import json,sys; print(json.load(sys.stdin)["files"])')
    if [ "$scan_bytes" = "$du_bytes" ] && [ "$scan_files" = "$files" ]; then
        verdict="equal"
    else
        verdict="DIFFERENT (scan $scan_bytes bytes, $scan_files files; du $du_bytes, find $files)"
    fi

    wall "$CLI" space "$tree" --json >/dev/null
    wall du -sk "$tree" >/dev/null
    : >"$TREES/scan.times"
    : >"$TREES/du.times"
    for _ in $(seq "$RUNS"); do
        wall "$CLI" space "$tree" --json >>"$TREES/scan.times"
        wall du -sk "$tree" >>"$TREES/du.times"
    done
    scan=$(median <"$TREES/scan.times")
    du=$(median <"$TREES/du.times")
    peak=$(/usr/bin/time -f %M "$CLI" space "$tree" --json 2>&1 >/dev/null | tail -n 1)

    printf '%8d files  scan %6.3f s  du %6.3f s  ratio %.2f  totals %s\n' \
        "$files" "$scan" "$du" "$(echo "$scan / $du" | bc -l)" "$verdict"
    printf '%8s        pair for farm-bench: farm-bench --vs "du -sk %s" -- sh -c "exec %s space %s --json >/dev/null"\n' \
        "" "$tree" "$CLI" "$tree"
    printf '%8s        peak %.1f MB, %.1f MB per million files (%.0f bytes a file)\n' "" \
        "$(echo "$peak / 1024" | bc -l)" "$(echo "$peak / 1024 * 1000000 / $files" | bc -l)" \
        "$(echo "$peak * 1024 / $files" | bc -l)"
done

#!/usr/bin/env bash
#
# bench_cleaner.sh - the cleaner next to du and rm from 20,000 to a million
# files, and its peak memory per item. Run by hand, never from CI:
#
#   bench/bench_cleaner.sh [path/to/clean.sh] [CASE...]
#
# clean.sh is this repository's unless named; QUENVALE_CLEANER, when set, is
# the program it runs, so the same bench measures an old script and a new
# engine alike. CLI: the quenvale-cli to measure (default: the first one
# found under build*/). Cases (default: all; sizes in the variables in
# brackets):
#   preview-20k   SMALL_ITEMS x PER files (20 x 1,000)    quenvale-cli preview --json
#   preview-200k  ITEMS x PER (200 x 1,000)                  against du -sk of the
#   preview-flat  FLAT (200,000) entries in the cache        same cache folder
#   preview-1m    HUGE_ITEMS x PER (1,000 x 1,000)
#   clean-20k     SMALL_ITEMS x PER                      clean.sh --plan (the plan of
#   clean-200k    ITEMS x PER                              a preview) against rm -rf
#                                                          of the same items
#   memory        MEMORY (1,000,000) one-file items: peak resident memory
#                 (GNU time) of the cleaner's preview, of quenvale-cli preview
#                 --json, and of the clean given the preview as its plan
# The trees, their copies and the plans are made by bench_many_items.sh's
# prepare step, beforehand: a clean consumes its tree, so every run of
# either side gets a fresh copy, moved into place by a rename (timed on both
# sides alike), the copying not timed. Each pair runs A, B, A, B... after a
# warm-up pair that also fills the page cache; the medians of RUNS pairs and
# the median of their ratios are printed. PAIR_TIMER, when set, is a command
# that does the timing instead, called as `$PAIR_TIMER A B` with A and B
# each one executable file; a clean case then has COPIES (default RUNS + 1)
# copies of its tree for each side, one a run, warm-ups included.

set -eu

here=$(cd "$(dirname "$0")" && pwd)
script=$here/../resources/mole/bin/clean.sh
case ${1:-} in */* | *.sh) script=$1 && shift ;; esac
[ -x "$script" ] || { echo "no executable cleaner at $script" >&2; exit 2; }
script=$(cd "$(dirname "$script")" && pwd)/$(basename "$script")
RUNS=${RUNS:-5} PER=${PER:-1000} SMALL_ITEMS=${SMALL_ITEMS:-20} ITEMS=${ITEMS:-200}
FLAT=${FLAT:-200000} HUGE_ITEMS=${HUGE_ITEMS:-1000} MEMORY=${MEMORY:-1000000}
[ $# -gt 0 ] || set -- preview-20k preview-200k preview-flat preview-1m clean-20k clean-200k memory
many=$here/bench_many_items.sh

# CLI, $work (removed on exit), the sandbox home $sb/home and `sandboxed`.
# shellcheck source=bench/cli_sandbox.sh
. "$here/cli_sandbox.sh"
mkdir -p "$work/bin" "$work/resources"
export PER

# The sandboxes pass on no environment, so the program to run is written
# into a clean.sh of their own, which the command line finds too.
res=$work/resources
{
    echo '#!/bin/bash'
    [ -z "${QUENVALE_CLEANER:-}" ] || printf 'export QUENVALE_CLEANER=%q\n' "$QUENVALE_CLEANER"
    printf 'exec %q "$@"\n' "$script"
} >"$res/clean.sh"
chmod +x "$res/clean.sh"

# command_file NAME COMMAND...: $work/bin/NAME, an executable that runs
# COMMAND with its output thrown away (standard error kept in NAME.err);
# REPLY is its path.
command_file() {
    REPLY=$work/bin/$1
    shift
    { echo '#!/bin/bash'; printf 'exec'; printf ' %q' "$@"; printf ' >/dev/null 2>%q\n' "$REPLY.err"; } >"$REPLY"
    chmod +x "$REPLY"
}
# run_file FILE: runs it, and stops the bench with its errors if it fails.
run_file() {
    "$1" || { echo "$1 failed: $(tail -n 5 "$1.err")" >&2; exit 1; }
}
# sandboxed_file NAME COMMAND...: the same with the environment `sandboxed`
# gives COMMAND.
sandboxed_file() {
    local name=$1 env=() v
    shift
    while IFS= read -r -d '' v; do env+=("$v"); done < <(sandboxed "$res" env -0)
    command_file "$name" env -i "${env[@]}" "$@"
}

median() { sort -n | sed -n "$(((RUNS + 1) / 2))p"; }
# time_pair CASE A B LABEL-A LABEL-B
time_pair() {
    local i t0 t1 t2 rows=() am bm ratio
    if [ -n "${PAIR_TIMER:-}" ]; then
        printf '%s: %s (A) against %s (B)\n' "$1" "$4" "$5"
        $PAIR_TIMER "$2" "$3"
        return
    fi
    for ((i = 0; i <= RUNS; i++)); do
        t0=${EPOCHREALTIME/[.,]/}
        run_file "$2"
        t1=${EPOCHREALTIME/[.,]/}
        run_file "$3"
        t2=${EPOCHREALTIME/[.,]/}
        [ "$i" = 0 ] || rows+=("$((t1 - t0)) $((t2 - t1))")
    done
    am=$(printf '%s\n' "${rows[@]}" | cut -d' ' -f1 | median)
    bm=$(printf '%s\n' "${rows[@]}" | cut -d' ' -f2 | median)
    ratio=$(printf '%s\n' "${rows[@]}" | awk '{ printf "%.4f\n", $1 / $2 }' | median)
    printf '%-13s %s median %9.1f ms   %s median %9.1f ms   ratio %.2f (%d pairs)\n' \
        "$1" "$4" "$((am))e-3" "$5" "$((bm))e-3" "$ratio" "$RUNS"
}

# preview CASE: the command line's preview of the tree next to du of it.
preview() {
    local c=$1 a
    case $c in
        preview-20k) ITEMS=$SMALL_ITEMS "$many" prepare "$work/$c" 0 preview-items ;;
        preview-200k) ITEMS=$ITEMS "$many" prepare "$work/$c" 0 preview-items ;;
        preview-1m) ITEMS=$HUGE_ITEMS "$many" prepare "$work/$c" 0 preview-items ;;
        preview-flat) FLAT=$FLAT "$many" prepare "$work/$c" 0 preview-flat ;;
    esac >/dev/null
    mv -T "$work/$c"/*/home/.cache "$sb/home/.cache"
    sandboxed_file "$c" "$CLI" preview --json
    a=$REPLY
    command_file "$c.du" du -sk "$sb/home/.cache"
    time_pair "$c" "$a" "$REPLY" "quenvale-cli preview --json" "du -sk"
    rm -rf "${work:?}/$c" "$sb/home/.cache"
}

# clean CASE: clean.sh --plan on fresh copies next to rm -rf of fresh copies.
clean() {
    local c=$1 dir=$work/$1 n a
    n=$((RUNS + 1))
    [ -z "${PAIR_TIMER:-}" ] || n=${COPIES:-$n}
    case $c in
        clean-20k) ITEMS=$SMALL_ITEMS CLEANER=$res/clean.sh "$many" prepare "$dir" "$n" clean-items ;;
        clean-200k) ITEMS=$ITEMS CLEANER=$res/clean.sh "$many" prepare "$dir" "$n" clean-items ;;
    esac >/dev/null
    command_file "$c" env CLEANER="$res/clean.sh" "$many" clean-once "$dir" clean-items
    a=$REPLY
    command_file "$c.rm" "$many" rm-once "$dir" clean-items
    time_pair "$c" "$a" "$REPLY" "clean.sh --plan" "rm -rf"
    left_behind "$c" "$dir/clean-items/home/.cache"
    rm -rf "$dir"
}

# left_behind CASE FOLDER: says so when a clean left FOLDER not empty (its
# figures are then not a whole clean's).
left_behind() {
    local left
    left=$(find "$2" -mindepth 1 -maxdepth 1 | head -n 3)
    [ -z "$left" ] || printf '%s: the clean left entries behind, e.g.\n%s\n' "$1" "$left" >&2
}

# peak LABEL COMMAND...: COMMAND in the sandbox under GNU time; prints its
# peak resident memory, in all and per item.
peak() {
    local label=$1
    shift
    sandboxed "$res" /usr/bin/time -f %M -o "$work/peak" "$@" >/dev/null 2>"$work/stderr" </dev/null ||
        { cat "$work/stderr" >&2; echo "$label failed" >&2; exit 1; }
    awk -v name="$label" -v kb="$(cat "$work/peak")" -v n="$MEMORY" \
        'BEGIN { printf "%-28s peak %8.1f MB  %.3f KB/item\n", name, kb / 1000, kb / n }'
}

memory() {
    FLAT=$MEMORY "$many" prepare "$work/memory" 0 preview-flat >/dev/null
    mv -T "$work/memory/preview-flat/home/.cache" "$sb/home/.cache"
    echo "memory: $MEMORY one-file items"
    peak "clean.sh --dry-run --report" "$res/clean.sh" --dry-run --report "$work/plan"
    peak "quenvale-cli preview --json" "$CLI" preview --json
    peak "clean.sh --plan" "$res/clean.sh" --plan "$work/plan"
    left_behind memory "$sb/home/.cache"
    rm -rf "$work/memory" "$sb/home/.cache"
}

echo "cleaner: $script${QUENVALE_CLEANER:+ running $QUENVALE_CLEANER}; quenvale-cli: $CLI" >&2
for c in "$@"; do
    case $c in
        preview-*) preview "$c" ;;
        clean-*) clean "$c" ;;
        memory) memory ;;
        *) echo "unknown case $c" >&2; exit 2 ;;
    esac
done

#!/usr/bin/env bash
#
# bench_many_items.sh - the cleaner on folders of many small items, next to
# du and rm. Run by hand, never from CI:
#
#   bench/bench_many_items.sh [CASE...]           time the cases here (all four
#                                                 by default), print medians and ratios
#   bench/bench_many_items.sh prepare DIR [N [CASE...]]
#                                                 build the fixtures in DIR for an
#                                                 outside timer, N copies per side of
#                                                 each clean case (default 6), and
#                                                 print the command pairs to time
#   bench/bench_many_items.sh clean-once DIR CASE clean the next prepared copy
#   bench/bench_many_items.sh rm-once DIR CASE    rm -rf the next prepared copy
#
# Cases (sizes can be changed through the variables in brackets):
#   preview-flat   FLAT (200,000) files directly in the cache folder: preview vs du -sk
#   preview-items  ITEMS x PER (200 x 1,000) files in folders: preview vs du -sk
#   clean-flat     CLEAN_FLAT (20,000) files as items: clean --plan vs rm -rf
#   clean-items    ITEMS x PER files in folders: clean --plan vs rm -rf
# A preview writes its report, as the app runs it. A clean is given the plan
# of a preview of the same tree, as the app runs it. A clean consumes its
# tree, so every run gets a fresh copy, moved into place by a rename: the
# copies are made beforehand and not timed. CLEANER: the script to time
# (default: the one in this repository).

set -eu

here=$(cd "$(dirname "$0")" && pwd)
CLEANER=${CLEANER:-$here/../resources/mole/bin/clean.sh}
FLAT=${FLAT:-200000} ITEMS=${ITEMS:-200} PER=${PER:-1000} CLEAN_FLAT=${CLEAN_FLAT:-20000}
RUNS=${RUNS:-5}

[ -x "$CLEANER" ] || { echo "no executable cleaner at $CLEANER" >&2; exit 2; }

# fill DIR COUNT [PREFIX]: COUNT small files in DIR, a thousand per tee.
fill() {
    local dir=$1 count=$2 prefix=${3:-f} i names=()
    mkdir -p "$dir"
    for ((i = 1; i <= count; i++)); do
        names+=("$prefix$i")
        if [ ${#names[@]} -ge 1000 ] || [ "$i" = "$count" ]; then
            (cd "$dir" && printf 'cache entry\n' | tee -- "${names[@]}" >/dev/null)
            names=()
        fi
    done
}

# build CASE DIR: the case's cache folder, as DIR.
build() {
    local i
    case $1 in
        preview-flat) fill "$2" "$FLAT" ;;
        clean-flat) fill "$2" "$CLEAN_FLAT" ;;
        preview-items | clean-items)
            for ((i = 1; i <= ITEMS; i++)); do fill "$2/app$i" "$PER"; done
            ;;
        *) echo "unknown case $1" >&2; exit 2 ;;
    esac
}

# cleaner_in SANDBOX ARGS...: the cleaner with a throwaway home in SANDBOX.
cleaner_in() {
    local sb=$1
    shift
    env -i PATH="$PATH" HOME="$sb/home" XDG_CACHE_HOME="$sb/home/.cache" \
        XDG_DATA_HOME="$sb/home/.local/share" XDG_STATE_HOME="$sb/home/.local/state" \
        XDG_CONFIG_HOME="$sb/home/.config" XDG_RUNTIME_DIR="$sb/run" QUENVALE_CLEAN_RUNNING= \
        "$CLEANER" "$@"
}

# prepare_case DIR CASE N: DIR/CASE/ gets a sandbox home, and for a clean
# case N copies a side plus the plan.
prepare_case() {
    local sb=$1/$2 n=$3 k
    mkdir -p "$sb/run" "$sb/home" "$sb/pool"
    case $2 in
        preview-*) build "$2" "$sb/home/.cache" ;;
        clean-*)
            # From scratch: what an earlier prepare or a stopped run left would end up in
            # the plan.
            rm -rf -- "$sb/template" "$sb/home/.cache" "$sb/pool"
            mkdir -p "$sb/pool"
            build "$2" "$sb/template"
            for ((k = 1; k <= n; k++)); do
                cp -a "$sb/template" "$sb/pool/a.$k"
                cp -a "$sb/template" "$sb/pool/b.$k"
            done
            mv -T "$sb/template" "$sb/home/.cache"
            cleaner_in "$sb" --dry-run --report "$sb/plan" >/dev/null
            mv -T "$sb/home/.cache" "$sb/template"
            ;;
    esac
}

# next_copy DIR CASE SIDE: REPLY the next unused copy of that side.
next_copy() {
    local d
    REPLY=''
    for d in "$1/$2/pool/$3".*; do
        [ -d "$d" ] && REPLY=$d && return 0
    done
    echo "no prepared copy left in $1/$2/pool" >&2
    exit 2
}

preview_cmd() { cleaner_in "$1/$2" --dry-run --report "$1/$2/report" >/dev/null; }
du_cmd() { du -sk "$1/$2/home/.cache" >/dev/null; }
clean_once() {
    next_copy "$1" "$2" a
    mv -T "$REPLY" "$1/$2/home/.cache"
    cleaner_in "$1/$2" --plan "$1/$2/plan" --report "$1/$2/report" >/dev/null
}
rm_once() {
    next_copy "$1" "$2" b
    mv -T "$REPLY" "$1/$2/gone"
    rm -rf -- "$1/$2/gone"
}

now_us() {
    local t=${EPOCHREALTIME/[.,]/}
    echo "$t"
}

# time_case DIR CASE: RUNS interleaved pairs after a warm-up, prints the
# medians and their ratio.
time_case() {
    local dir=$1 c=$2 i t0 t1 t2 a=() b=()
    for ((i = 0; i <= RUNS; i++)); do
        t0=$(now_us)
        case $c in preview-*) preview_cmd "$dir" "$c" ;; *) clean_once "$dir" "$c" ;; esac
        t1=$(now_us)
        case $c in preview-*) du_cmd "$dir" "$c" ;; *) rm_once "$dir" "$c" ;; esac
        t2=$(now_us)
        [ "$i" = 0 ] && continue   # warm-up
        a+=($((t1 - t0))) b+=($((t2 - t1)))
    done
    printf '%s\n' "${a[@]}" >"$dir/$c/a.times"
    printf '%s\n' "${b[@]}" >"$dir/$c/b.times"
    awk -v c="$c" -v n="$RUNS" '
        FNR == 1 { f++ }
        { v[f, FNR] = $1 }
        END {
            for (s = 1; s <= 2; s++) {
                for (i = 1; i <= n; i++) x[i] = v[s, i]
                for (i = 2; i <= n; i++) for (j = i; j > 1 && x[j - 1] > x[j]; j--) { t = x[j]; x[j] = x[j - 1]; x[j - 1] = t }
                m[s] = x[int((n + 1) / 2)]
            }
            printf "%-14s cleaner median %9.1f ms  %s median %9.1f ms  ratio %.2f (%d runs)\n",
                c, m[1] / 1000, (c ~ /^preview/ ? "du -sk" : "rm -rf"), m[2] / 1000, m[1] / m[2], n
        }' "$dir/$c/a.times" "$dir/$c/b.times"
}

case ${1:-} in
    prepare)
        [ $# -ge 2 ] || { echo "usage: $0 prepare DIR [N [CASE...]]" >&2; exit 2; }
        dir=$2 n=${3:-6}
        shift $(($# < 3 ? $# : 3))
        [ $# -gt 0 ] || set -- preview-flat preview-items clean-flat clean-items
        for c in "$@"; do
            echo "building $c..." >&2
            prepare_case "$dir" "$c" "$n"
        done
        for c in preview-flat preview-items; do
            echo "$c: env -i PATH=$PATH HOME=$dir/$c/home XDG_CACHE_HOME=$dir/$c/home/.cache" \
                "XDG_DATA_HOME=$dir/$c/home/.local/share XDG_STATE_HOME=$dir/$c/home/.local/state" \
                "XDG_CONFIG_HOME=$dir/$c/home/.config XDG_RUNTIME_DIR=$dir/$c/run QUENVALE_CLEAN_RUNNING=" \
                "$CLEANER --dry-run --report $dir/$c/report  VERSUS  du -sk $dir/$c/home/.cache"
        done
        for c in clean-flat clean-items; do
            echo "$c: CLEANER=$CLEANER $here/bench_many_items.sh clean-once $dir $c  VERSUS " \
                "$here/bench_many_items.sh rm-once $dir $c"
        done
        ;;
    clean-once) clean_once "$2" "$3" ;;
    rm-once) rm_once "$2" "$3" ;;
    *)
        work=$(mktemp -d "${TMPDIR:-/tmp}/quenvale-bench.XXXXXX")
        trap 'rm -rf "$work"' EXIT
        [ $# -gt 0 ] || set -- preview-flat preview-items clean-flat clean-items
        for c in "$@"; do
            echo "building $c..." >&2
            prepare_case "$work" "$c" $((RUNS + 1))
            time_case "$work" "$c"
            rm -rf "${work:?}/$c"
        done
        ;;
esac

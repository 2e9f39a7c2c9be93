#!/usr/bin/env bash
#
# bench_cli_memory.sh - peak resident memory of quenvale-cli on a plan of many
# items, per item. Run by hand, never from CI:
#
#   bench/bench_cli_memory.sh [N]     N items (default 1,000,000)
#
# A stand-in cleaner prints N item lines and copies out a ready-made report of
# N items in one folder, so the figures are the command line's own and no file
# is touched. Measured, each a separate process under /usr/bin/time:
#   preview          quenvale-cli preview --json
#   clean            quenvale-cli clean --yes --json
#   clean --plan     quenvale-cli clean --plan FILE --yes --json, FILE being
#                    the preview's JSON
# CLI: the quenvale-cli to measure (default: the first one found under build*/).
# HOME and every XDG folder point into a throwaway sandbox.

set -eu

N=${1:-1000000}
# shellcheck source=bench/cli_sandbox.sh
. "$(dirname "$0")/cli_sandbox.sh"
res=$work/resources
mkdir -p "$res"

# The stand-in's output and report, made once: item lines of thumbnails, and
# the report's NUL-separated records (one category, one folder, N items).
echo "making $N items..." >&2
awk -v n="$N" 'BEGIN {
    print "▶ Thumbnails"; print "📁 Thumbnails"
    for (i = 0; i < n; i++) printf "✓ t%d.png (4.0 KB dry)\n", i
}' >"$res/lines.txt"
{
    printf 'V\n1\nC\nthumbnails\nThumbnails\nT\nthumbnails\n%s\n' "$work/thumbs"
    awk -v n="$N" 'BEGIN { for (i = 0; i < n; i++) printf "I\nf\n%d\n1\nt%d.png\n", 4096 * (i % 97 + 1), i }'
} | tr '\n' '\0' >"$res/report.bin"
cat >"$res/clean.sh" <<EOF
#!/bin/sh
dry=
while [ \$# -gt 0 ]; do
    [ "\$1" = --dry-run ] && dry=1
    [ "\$1" = --report ] && cp '$res/report.bin' "\$2"
    shift
done
cat '$res/lines.txt'
if [ -n "\$dry" ]; then
    printf '==========\nDRY RUN COMPLETE\n==========\nSpace that would be freed: 3.8 GB\nFiles cleaned: $N\n'
else
    printf '==========\nCLEANUP COMPLETE\n==========\nSpace freed: 3.8 GB\nFiles cleaned: $N\n'
fi
EOF
chmod +x "$res/clean.sh"

# cli OUT ARGS...: quenvale-cli in the sandbox, standard output to OUT; prints
# its peak resident kilobytes.
cli() {
    local out=$1
    shift
    sandboxed "$res" /usr/bin/time -f %M -o "$work/peak" "$CLI" "$@" >"$out" 2>"$work/stderr" </dev/null ||
        { cat "$work/stderr" >&2; echo "quenvale-cli $* failed" >&2; exit 1; }
    cat "$work/peak"
}

report() {
    awk -v name="$1" -v kb="$2" -v n="$N" \
        'BEGIN { printf "%-14s peak %8.1f MB  %.3f KB/item\n", name, kb / 1000, kb / n }'
}

echo "quenvale-cli: $CLI" >&2
kb=$(cli "$work/preview.json" preview --json)
report "preview" "$kb"
kb=$(cli /dev/null clean --yes --json)
report "clean" "$kb"
kb=$(cli /dev/null clean --plan "$work/preview.json" --yes --json)
report "clean --plan" "$kb"

#!/usr/bin/env bash
#
# bench_cli_flood.sh - peak resident memory of quenvale-cli when its cleaner
# floods a stream. Run by hand, never from CI:
#
#   bench/bench_cli_flood.sh [MB]     MB the cleaner tries to write (default 1024)
#
# Stand-in cleaners, each writing MB megabytes as fast as they can:
#   stderr          to standard error, stopping when asked
#   stderr-deaf     to standard error, ignoring the stop (ended after its grace)
#   stdout          to standard output, stopping when asked
# Each runs under quenvale-cli preview, a separate process under /usr/bin/time;
# the figures are its peak resident memory, wall time and exit status.
# CLI: the quenvale-cli to measure (default: the first one found under build*/).
# HOME and every XDG folder point into a throwaway sandbox.

set -eu

MB=${1:-1024}
# shellcheck source=bench/cli_sandbox.sh
. "$(dirname "$0")/cli_sandbox.sh"

flood() {   # name, redirection, preamble
    mkdir -p "$work/$1"
    cat >"$work/$1/clean.sh" <<EOF
#!/bin/sh
$3
head -c $((MB * 1024 * 1024)) /dev/zero | tr '\0' e $2
EOF
    chmod +x "$work/$1/clean.sh"
}
flood stderr '>&2' ''
flood stderr-deaf '>&2' "trap '' TERM INT HUP"
flood stdout '' ''

printf '%-12s %12s %10s %6s\n' case 'peak RSS' 'wall' status
for name in stderr stderr-deaf stdout; do
    status=0
    sandboxed "$work/$name" /usr/bin/time -f '%M %e' -o "$work/time" "$CLI" preview \
        >/dev/null 2>"$work/err" || status=$?
    # GNU time writes its own line first when the command failed.
    read -r kb wall < <(tail -n 1 "$work/time")
    printf '%-12s %9d MB %8s s %6s\n' "$name" $((kb / 1024)) "$wall" "$status"
done

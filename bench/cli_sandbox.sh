# cli_sandbox.sh - sourced by the command line's benches (never run alone).
#
# Finds the quenvale-cli to measure (CLI, or the first one found under
# build*/), checks for GNU time, makes a throwaway work folder ($work, removed
# on exit) with a sandbox home, and defines
#   sandboxed RESOURCES COMMAND...
# which runs COMMAND with nothing of this environment but PATH, HOME and
# every XDG folder in the sandbox, and the cleaner from RESOURCES.
# shellcheck shell=bash

bench_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
CLI=${CLI:-}
if [ -z "$CLI" ]; then
    CLI=$(find "$bench_dir/.." -path '*/build*' -type f -name quenvale-cli -perm -u+x 2>/dev/null |
        head -n 1)
fi
if [ -z "$CLI" ] || [ ! -x "$CLI" ]; then echo "no quenvale-cli found; set CLI=path" >&2; exit 2; fi
[ -x /usr/bin/time ] || { echo "needs /usr/bin/time (GNU time)" >&2; exit 2; }

work=$(mktemp -d "${TMPDIR:-/tmp}/quenvale-bench.XXXXXX")
trap 'rm -rf "$work"' EXIT
sb=$work/sandbox
mkdir -p "$sb/home" "$sb/run"
chmod 700 "$sb/run"

sandboxed() {
    local resources=$1
    shift
    env -i PATH="$PATH" HOME="$sb/home" XDG_CACHE_HOME="$sb/home/.cache" \
        XDG_CONFIG_HOME="$sb/home/.config" XDG_DATA_HOME="$sb/home/.local/share" \
        XDG_STATE_HOME="$sb/home/.local/state" XDG_RUNTIME_DIR="$sb/run" \
        QUENVALE_RESOURCES_DIR="$resources" QUENVALE_CLEAN_RUNNING= "$@"
}

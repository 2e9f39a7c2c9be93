#!/usr/bin/env bash
# Starts the stand-in on a free loopback port and signs in against it with the official
# JavaScript client. Exits 77 (skipped) when Node or the client is not installed here.
# Usage: run-signin.sh DEVSERVER_BINARY
set -euo pipefail

here="$(cd "$(dirname "$0")" && pwd)"
devserver="$1"

if ! command -v node >/dev/null 2>&1; then
  echo "skipped: node is not installed"
  exit 77
fi
major="$(node -p 'process.versions.node.split(".")[0]')"
if ((major < 20)); then
  echo "skipped: the client needs Node 20 or later, this is $(node --version)"
  exit 77
fi
if [[ ! -d "$here/node_modules/@supabase/supabase-js" ]]; then
  echo "skipped: the client is not installed (scripts/install-deps installs it)"
  exit 77
fi

work="$(mktemp -d)"
server_pid=
cleanup() {
  if [[ -n "$server_pid" ]]; then
    kill "$server_pid" 2>/dev/null || true
    wait "$server_pid" 2>/dev/null || true
  fi
  rm -rf "$work"
}
trap cleanup EXIT

# A key of the shape the hosted service hands out, and a home of its own for the server.
key="js-client-test-key-$RANDOM$RANDOM"
HOME="$work" XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" \
  XDG_CACHE_HOME="$work/cache" XDG_STATE_HOME="$work/state" QT_QPA_PLATFORM=offscreen \
  "$devserver" --port 0 --bind 127.0.0.1 --api-key "$key" >"$work/server.log" 2>&1 &
server_pid=$!

url=
for _ in $(seq 1 100); do
  url="$(sed -n 's/^quenvale-devserver listening on \(http[^ ]*\).*/\1/p' "$work/server.log")"
  [[ -n "$url" ]] && break
  kill -0 "$server_pid" 2>/dev/null || break
  sleep 0.1
done
if [[ -z "$url" ]]; then
  echo "the stand-in did not start:"
  cat "$work/server.log"
  exit 1
fi
url="${url%/}"

status=0
(cd "$here" && timeout 60 node signin.mjs "$url" "$key") || status=$?
if ((status != 0)); then
  echo "--- the stand-in's log:"
  cat "$work/server.log"
fi
exit "$status"

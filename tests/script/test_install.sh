#!/bin/bash
# The installed layout: cmake --install into a throwaway prefix, then the installed programs must
# find the cleaner beside themselves (not in the source tree) and the desktop entry must point at
# the installed program and icon.
# Usage: test_install.sh <build dir>
set -u
build=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
# shellcheck source=preview_in_sandbox.sh
. "$(dirname "$0")/preview_in_sandbox.sh"

prefix=$work/prefix
cmake --install "$build" --prefix "$prefix" >"$work/install.log" 2>&1 || { cat "$work/install.log"; exit 1; }

for file in bin/quenvale bin/quenvale-cli share/quenvale/mole/bin/clean.sh \
    share/quenvale/mole/bin/quenvale-cleaner libexec/quenvale/quenvale-cleaner; do
    [ -x "$prefix/$file" ] || fail "$file is missing or cannot run"
done
[ -f "$prefix/share/icons/hicolor/scalable/apps/quenvale.svg" ] || fail "the icon is missing"
entry=$prefix/share/applications/app.quenvale.quenvale.desktop
grep -qx 'Exec=quenvale' "$entry" || fail "desktop entry does not start quenvale: $(grep '^Exec=' "$entry")"
grep -qx 'Icon=quenvale' "$entry" || fail "desktop entry does not name the icon"
if command -v desktop-file-validate >/dev/null; then
    desktop-file-validate "$entry" || fail "desktop entry does not validate"
fi

# A preview in a sandbox home through the installed command line program.
preview_in_sandbox "$work" "$prefix/bin/quenvale-cli" "$prefix/share/quenvale/mole/bin/clean.sh"

if [ "$failures" -gt 0 ]; then
    echo "$failures failure(s)"
    exit 1
fi
echo "install layout: all checks passed"

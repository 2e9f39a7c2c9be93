#!/bin/bash
# The window's command line: --help and --version answer on standard output, anything neither it
# nor Qt takes is refused with a usage line on standard error and status 2, before any window
# opens (no display is given, so a window would fail differently).
# Usage: test_window_options.sh <quenvale>
set -u
program=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# arguments | expected status | what standard error starts with
while IFS='|' read -r arguments status message; do
    # shellcheck disable=SC2086
    env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=none timeout 20 "$program" $arguments \
        >"$work/out" 2>"$work/err"
    got=$?
    [ "$got" = "$status" ] || fail "quenvale $arguments: status $got, not $status ($(head -c 300 "$work/err"))"
    [ "$(head -n 1 "$work/err")" = "$message" ] ||
        fail "quenvale $arguments: standard error said: $(head -n 2 "$work/err")"
    if [ "$status" = 2 ]; then
        grep -qx 'Usage: quenvale \[--help\] \[--version\] \[Qt options\]' "$work/err" ||
            fail "quenvale $arguments: no usage line on standard error"
        [ ! -s "$work/out" ] || fail "quenvale $arguments: wrote to standard output"
    fi
done <<'CASES'
-v|2|quenvale: unknown option '-v'
--bogus|2|quenvale: unknown option '--bogus'
help|2|quenvale: unexpected argument 'help'
-platform offscreen --verbose|2|quenvale: unknown option '--verbose'
-style|2|quenvale: option '-style' needs a value
-style fusion -reverse -v|2|quenvale: unknown option '-v'
--version|0|
-platform offscreen --version|0|
-style=fusion --help|0|
CASES

version=$(QT_QPA_PLATFORM=none "$program" --version 2>/dev/null)
[[ "$version" =~ ^quenvale\ [0-9]+\.[0-9]+\.[0-9]+$ ]] || fail "--version printed: $version"
QT_QPA_PLATFORM=none "$program" --help 2>/dev/null | grep -q '^Usage: quenvale' || fail "--help prints no usage"

# In the person's language, from the system's settings, like the window.
german=$(env -u DISPLAY LANGUAGE=de LANG=de_DE.UTF-8 QT_QPA_PLATFORM=none "$program" -v 2>&1 >/dev/null | head -n 1)
[ "$german" = "quenvale: unbekannte Option „-v“" ] || fail "in German, -v gave: $german"
LANGUAGE=de QT_QPA_PLATFORM=none "$program" --help 2>/dev/null | grep -q '^Aufruf: quenvale' ||
    fail "--help is not in German under LANGUAGE=de"

if [ "$failures" -gt 0 ]; then
    echo "$failures failure(s)"
    exit 1
fi
echo "window options: all checks passed"

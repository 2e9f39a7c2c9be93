#!/bin/bash
# The AppStream metainfo as software centres read it: the file this build configured, then the
# whole installed tree (metainfo found, desktop entry matched by its id, icon and binaries there).
# Skipped (77) where appstreamcli is not installed.
# Usage: test_appstream.sh <build dir>
set -u
build=$1
command -v appstreamcli >/dev/null || { echo "appstreamcli is not installed"; exit 77; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

id=app.quenvale.quenvale
appstreamcli validate --pedantic --no-net --explain "$build/metainfo/$id.metainfo.xml" ||
    fail "the configured metainfo does not validate"

prefix=$work/prefix
cmake --install "$build" --prefix "$prefix" >"$work/install.log" 2>&1 || { cat "$work/install.log"; exit 1; }
metainfo=$prefix/share/metainfo/$id.metainfo.xml
[ -f "$metainfo" ] || fail "no metainfo installed as share/metainfo/$id.metainfo.xml"
[ -f "$prefix/share/applications/$id.desktop" ] || fail "no desktop entry named after the id $id"
appstreamcli validate-tree --pedantic --no-net --explain "$prefix" ||
    fail "the installed tree does not validate"

version=$(sed -n 's/^Quenvale //p; s/^quenvale //p' <(QT_QPA_PLATFORM=offscreen "$prefix/bin/quenvale" --version))
grep -q "<release version=\"$version\"" "$metainfo" || fail "no release for version '$version'"
for binary in $(sed -n 's:.*<binary>\(.*\)</binary>.*:\1:p' "$metainfo"); do
    [ -x "$prefix/bin/$binary" ] || fail "metainfo provides $binary, which is not installed"
done
for shot in $(sed -n 's:.*<image[^>]*>https\?\://[^/]*/\(.*\)</image>.*:\1:p' "$metainfo"); do
    [ -f "$prefix/share/quenvale/$shot" ] || fail "screenshot $shot is not installed"
done
grep -q '<image' "$metainfo" || fail "no screenshots"

if [ "$failures" -gt 0 ]; then
    echo "$failures failure(s)"
    exit 1
fi
echo "appstream: all checks passed"

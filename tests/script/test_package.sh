#!/bin/bash
# The Debian package made from a release build: its name, its files, its dependencies, lintian
# (no errors), and the unpacked programs working from where the package puts them.
# Usage: test_package.sh <release build dir>
# Exits 77 (skipped) when there is no release build or the packaging tools are missing.
set -u
build=$1
for tool in cpack dpkg-deb dpkg; do
    command -v "$tool" >/dev/null || { echo "skipped: $tool is not installed"; exit 77; }
done
if [ ! -f "$build/CPackConfig.cmake" ] || [ ! -x "$build/bin/quenvale-cli" ]; then
    echo "skipped: no release build in $build (scripts/test makes one)"
    exit 77
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
# shellcheck source=preview_in_sandbox.sh
. "$(dirname "$0")/preview_in_sandbox.sh"

version=$(sed -n 's/^set(CPACK_PACKAGE_VERSION "\(.*\)")$/\1/p' "$build/CPackConfig.cmake")
arch=$(dpkg --print-architecture)
(cd "$build" && cpack -G DEB -B "$work/out") >"$work/cpack.log" 2>&1 || {
    cat "$work/cpack.log"
    exit 1
}
deb=$work/out/quenvale_${version}_${arch}.deb
if [ ! -f "$deb" ]; then
    echo "FAIL: no $(basename "$deb"); cpack made: $(ls "$work/out")"
    exit 1
fi

# The files, where Debian wants them.
dpkg-deb -c "$deb" | awk '{ print $1, $6 }' >"$work/contents"
for expected in \
    '-rwxr-xr-x ./usr/bin/quenvale' \
    '-rwxr-xr-x ./usr/bin/quenvale-cli' \
    '-rwxr-xr-x ./usr/share/quenvale/mole/bin/clean.sh' \
    '-rwxr-xr-x ./usr/libexec/quenvale/quenvale-cleaner' \
    'lrwxrwxrwx ./usr/share/quenvale/mole/bin/quenvale-cleaner' \
    '-rw-r--r-- ./usr/share/applications/app.quenvale.quenvale.desktop' \
    '-rw-r--r-- ./usr/share/metainfo/app.quenvale.quenvale.metainfo.xml' \
    '-rw-r--r-- ./usr/share/quenvale/screenshots/clean-preview.png' \
    '-rw-r--r-- ./usr/share/quenvale/screenshots/uninstall-list.png' \
    '-rw-r--r-- ./usr/share/icons/hicolor/scalable/apps/quenvale.svg' \
    '-rw-r--r-- ./usr/share/man/man1/quenvale.1.gz' \
    '-rw-r--r-- ./usr/share/man/man1/quenvale-cli.1.gz' \
    '-rw-r--r-- ./usr/share/doc/quenvale/copyright' \
    '-rw-r--r-- ./usr/share/doc/quenvale/changelog.gz'; do
    grep -qxF -- "$expected" "$work/contents" || fail "not in the package: $expected"
done
grep -v -E '^d|^-[rwx-]{9} \./usr/(bin|share|libexec/quenvale)/|^lrwxrwxrwx \./usr/share/quenvale/mole/bin/quenvale-cleaner$' "$work/contents" |
    while read -r line; do fail "unexpected in the package: $line"; done

# Dependencies: the shared libraries the binaries link, and what the window loads by name.
depends=$(dpkg-deb -f "$deb" Depends)
for package in libqt6core6 libqt6quick6 libqt6network6 libc6 qml6-module-qtquick-controls \
    qml6-module-qtquick-shapes qml6-module-qt5compat-graphicaleffects procps; do
    echo "$depends" | grep -qE "(^|, )$package( |,|$)" || fail "Depends lacks $package: $depends"
done

if command -v lintian >/dev/null; then
    lintian --no-tag-display-limit "$deb" >"$work/lintian.log" 2>&1
    if grep -q '^E:' "$work/lintian.log"; then
        fail "lintian reports errors:"
        grep '^E:' "$work/lintian.log"
    fi
    # The manual pages are ours alone to get right: no tag about them is accepted.
    if grep -E '^[EWI]: .*(manpage|groff)' "$work/lintian.log"; then
        fail "lintian finds fault with the manual pages"
    fi
    grep '^W:' "$work/lintian.log" | sed 's/^/lintian warning (accepted): /'
else
    echo "lintian is not installed: its check is left out"
fi

# Unpacked: both programs say their version, the manual page is the program's own, and a preview
# through the command-line program finds the cleaner the package put beside it.
root=$work/root
dpkg-deb -x "$deb" "$root"
for program in quenvale quenvale-cli; do
    said=$(env -i PATH=/usr/bin:/bin QT_QPA_PLATFORM=offscreen "$root/usr/bin/$program" --version 2>&1)
    [ "$said" = "$program $version" ] || fail "$program --version said: $said"
done
if command -v appstreamcli >/dev/null; then
    appstreamcli validate-tree --pedantic --no-net "$root/usr" ||
        fail "the package's AppStream metadata does not validate"
else
    echo "appstreamcli is not installed: the AppStream check is left out"
fi
zcat "$root/usr/share/man/man1/quenvale-cli.1.gz" | grep -q -- '-plan' ||
    fail "the manual page of quenvale-cli does not describe its options"
# Each page reads cleanly through man, and quenvale-cli's has a section of its own per command
# (none filed under another's).
if command -v man >/dev/null; then
    for program in quenvale quenvale-cli; do
        page=$root/usr/share/man/man1/$program.1.gz
        MANWIDTH=80 LC_ALL=C.UTF-8 man --warnings -l "$page" >"$work/$program.txt" 2>"$work/$program.warnings" ||
            fail "man cannot show $program.1"
        [ ! -s "$work/$program.warnings" ] || fail "man warns about $program.1: $(cat "$work/$program.warnings")"
    done
    for section in Commands Preview Clean Apps Uninstall Space; do
        grep -qx "   $section:" "$work/quenvale-cli.txt" ||
            fail "the manual page of quenvale-cli has no section '$section'"
    done
    sed -n '/^   Apps:$/,/^   [A-Z][a-z]*:$/p' "$work/quenvale-cli.txt" | grep -q 'quenvale-cli uninstall' &&
        fail "the manual page of quenvale-cli files uninstall under apps"
    grep -q 'quenvale-cli space \[PATH\]' "$work/quenvale-cli.txt" ||
        fail "the manual page of quenvale-cli lost the space command's synopsis"
else
    echo "man is not installed: the manual pages' check is left out"
fi

preview_in_sandbox "$work" "$root/usr/bin/quenvale-cli" "$root/usr/share/quenvale/mole/bin/clean.sh"

if [ "$failures" -gt 0 ]; then
    echo "$failures failure(s)"
    exit 1
fi
echo "debian package: all checks passed ($(basename "$deb"))"

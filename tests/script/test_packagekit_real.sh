#!/usr/bin/env bash
#
# Packaged apps through the real PackageKit: a throwaway Debian package (a
# program, its desktop entry and icon) and a plug-in that depends on it are
# installed through packagekitd's apt backend, seen by the official client
# (pkcon), listed by quenvale-cli and uninstalled through it, which must go
# through PackageKit (a simulated removal, then the removal) and take the
# plug-in along.
#
#   tests/script/test_packagekit_real.sh path/to/quenvale-cli
#
# The machine's own system bus is left alone: a bus of our own stands in for
# it, with polkitd and packagekitd on it, both cut off from the network (a
# network namespace of their own), so apt cannot fetch anything. Everything
# started is stopped, the packages are purged and PackageKit's state folders
# are put back as they were, also when the test fails.
#
# Exits 77 (skipped) where it cannot run: not root, PackageKit or its apt
# backend missing, no network namespace, another packagekitd running, or the
# daemon not coming up.

set -u
CLI=${1:?usage: $0 path/to/quenvale-cli}
CLI=$(cd "$(dirname "$CLI")" && pwd)/$(basename "$CLI")

skip() { echo "skipped: $*"; exit 77; }
[ "$(id -u)" = 0 ] || skip "installing a package through packagekitd needs root"
PACKAGEKITD=/usr/libexec/packagekitd
POLKITD=/usr/lib/polkit-1/polkitd
[ -x "$PACKAGEKITD" ] || skip "packagekitd is not installed (the packagekit package)"
[ -x "$POLKITD" ] || skip "polkitd is not installed; packagekitd asks it before every change"
compgen -G "/usr/lib/*/packagekit-backend/libpk_backend_apt.so" >/dev/null ||
    skip "PackageKit's apt backend is not installed"
for tool in pkcon dbus-daemon dbus-monitor dbus-send dpkg dpkg-deb unshare python3; do
    command -v "$tool" >/dev/null || skip "$tool is not installed"
done
unshare -n true 2>/dev/null || skip "no network namespace here to keep packagekitd offline"
pgrep -x packagekitd >/dev/null &&
    skip "another packagekitd is running; two would share its state and apt's locks"

P=quenvale-test-hello
PLUGIN=$P-plugin
SHELL_PKG=quenvale-test-shell # in the section apt's backend counts as part of the system
V=1.2.3-1
installed() { dpkg-query -W -f='${db:Status-Abbrev}' "$1" 2>/dev/null | grep -q '^ii'; }

SANDBOX=$(mktemp -d "${TMPDIR:-/tmp}/quenvale-pk.XXXXXX") || exit 1
# polkitd drops to a user of its own and must reach the bus socket in here.
chmod 755 "$SANDBOX"
BUS_ADDRESS=unix:path=$SANDBOX/bus
PIDS=()
STATE_DIRS=(/var/lib/PackageKit /var/cache/PackageKit)

stop() {
    kill -TERM "$1" 2>/dev/null || return 0
    for _ in $(seq 50); do kill -0 "$1" 2>/dev/null || return 0; sleep 0.2; done
    kill -KILL "$1" 2>/dev/null
}

cleanup() {
    local i dir saved
    # Daemons first, newest first, so nothing holds apt's lock while the packages go.
    for ((i = ${#PIDS[@]} - 1; i >= 0; i--)); do stop "${PIDS[i]}"; done
    wait 2>/dev/null
    for pkg in "$PLUGIN" "$P" "$SHELL_PKG"; do
        dpkg-query -W "$pkg" >/dev/null 2>&1 || continue
        dpkg --purge "$pkg" >>"$SANDBOX/cleanup.log" 2>&1 ||
            echo "WARNING: could not purge $pkg: $(tail -n 1 "$SANDBOX/cleanup.log")"
    done
    for dir in "${STATE_DIRS[@]}"; do
        saved=$SANDBOX/saved${dir//\//_}
        if [ -d "$saved" ]; then
            find "$dir" -mindepth 1 -delete 2>/dev/null
            cp -a "$saved/." "$dir/"
        elif [ -e "$saved.absent" ]; then
            rm -rf "$dir"
        fi
    done
    rm -rf "$SANDBOX"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

# What PackageKit keeps between runs (its transaction database, its download cache) comes back as
# it was; a copy that fails stops the test before anything changes.
for dir in "${STATE_DIRS[@]}"; do
    saved=$SANDBOX/saved${dir//\//_}
    if [ -d "$dir" ]; then
        cp -a "$dir" "$saved" || { echo "FAIL: cannot keep a copy of $dir"; exit 1; }
    else
        touch "$saved.absent"
    fi
done

# Left behind by a run that was killed before its cleanup: the names are this test's own.
for pkg in "$PLUGIN" "$P" "$SHELL_PKG"; do
    dpkg-query -W "$pkg" >/dev/null 2>&1 && dpkg --purge "$pkg" >/dev/null 2>&1
done

FAILED=0
fail() { echo "FAIL: $*"; FAILED=1; }
cannot() { echo "skipped: $1: $(tail -n 3 "$2" | tr '\n' ' ')"; exit 77; }

# A bus like the system's (the policies the services install, default deny), that root may monitor.
cat >"$SANDBOX/bus.conf" <<EOF
<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>system</type>
  <auth>EXTERNAL</auth>
  <listen>$BUS_ADDRESS</listen>
  <policy context="default">
    <allow user="*"/>
    <deny own="*"/>
    <deny send_type="method_call"/>
    <allow send_type="signal"/>
    <allow send_requested_reply="true" send_type="method_return"/>
    <allow send_requested_reply="true" send_type="error"/>
    <allow receive_type="method_call"/>
    <allow receive_type="method_return"/>
    <allow receive_type="error"/>
    <allow receive_type="signal"/>
    <allow send_destination="org.freedesktop.DBus" send_interface="org.freedesktop.DBus"/>
    <allow send_destination="org.freedesktop.DBus" send_interface="org.freedesktop.DBus.Introspectable"/>
    <allow send_destination="org.freedesktop.DBus" send_interface="org.freedesktop.DBus.Properties"/>
  </policy>
  <policy user="root">
    <allow send_destination="org.freedesktop.DBus" send_interface="org.freedesktop.DBus.Monitoring"/>
  </policy>
  <includedir>/usr/share/dbus-1/system.d</includedir>
  <includedir>/etc/dbus-1/system.d</includedir>
</busconfig>
EOF

# The daemons get a clean environment: packagekitd clears its own unless told to keep it, and
# then would look for the machine's system bus.
daemon() {
    local log=$1
    shift
    env -i PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin LANG=C.UTF-8 \
        DBUS_SYSTEM_BUS_ADDRESS="$BUS_ADDRESS" unshare -n "$@" >"$SANDBOX/$log" 2>&1 &
    PIDS+=($!)
}
has_owner() {
    dbus-send --bus="$BUS_ADDRESS" --print-reply=literal --dest=org.freedesktop.DBus / \
        org.freedesktop.DBus.NameHasOwner "string:$1" 2>/dev/null | grep -q true
}
wait_for() { # name, seconds
    for _ in $(seq $(($2 * 5))); do has_owner "$1" && return 0; sleep 0.2; done
    return 1
}

daemon bus.log dbus-daemon --nofork --nopidfile --config-file="$SANDBOX/bus.conf"
for _ in $(seq 50); do [ -S "$SANDBOX/bus" ] && break; sleep 0.2; done
[ -S "$SANDBOX/bus" ] || cannot "the private bus did not come up" "$SANDBOX/bus.log"
dbus-monitor --address "$BUS_ADDRESS" >"$SANDBOX/monitor.log" 2>&1 &
PIDS+=($!)
daemon polkitd.log "$POLKITD" --no-debug
wait_for org.freedesktop.PolicyKit1 20 || cannot "polkitd did not come up" "$SANDBOX/polkitd.log"
daemon packagekitd.log "$PACKAGEKITD" --backend=apt --keep-environment --disable-timer --verbose
wait_for org.freedesktop.PackageKit 60 || cannot "packagekitd did not come up" "$SANDBOX/packagekitd.log"

export DBUS_SYSTEM_BUS_ADDRESS=$BUS_ADDRESS
pk() { timeout 180 pkcon --plain "$@"; }

# The app: a program, its desktop entry, its icon; the plug-in depends on it and has a desktop entry
# too, hidden from people (NoDisplay), so it is no app of its own. The shell is an app in the
# "shells" section, which PackageKit's apt backend puts in the group "system".
mkdir -p "$SANDBOX/app/DEBIAN" "$SANDBOX/app/usr/bin" "$SANDBOX/app/usr/share/applications" \
    "$SANDBOX/app/usr/share/icons/hicolor/scalable/apps" "$SANDBOX/app/usr/share/$P" \
    "$SANDBOX/plugin/DEBIAN" "$SANDBOX/plugin/usr/share/$P/plugins" "$SANDBOX/plugin/usr/share/applications" \
    "$SANDBOX/shell/DEBIAN" "$SANDBOX/shell/usr/share/applications"
printf '#!/bin/sh\necho hello\n' >"$SANDBOX/app/usr/bin/$P"
chmod 755 "$SANDBOX/app/usr/bin/$P"
printf '[Desktop Entry]\nType=Application\nName=Quenvale Test Hello\nExec=%s\nIcon=%s\nCategories=Utility;\n' \
    "$P" "$P" >"$SANDBOX/app/usr/share/applications/$P.desktop"
printf '<svg xmlns="http://www.w3.org/2000/svg" width="16" height="16"><rect width="16" height="16" fill="#3a7"/></svg>\n' \
    >"$SANDBOX/app/usr/share/icons/hicolor/scalable/apps/$P.svg"
head -c 300000 /dev/urandom >"$SANDBOX/app/usr/share/$P/data.bin"
echo "a plug-in" >"$SANDBOX/plugin/usr/share/$P/plugins/plugin.txt"
printf '[Desktop Entry]\nType=Application\nName=Quenvale Test Hello Helper\nExec=true\nNoDisplay=true\n' \
    >"$SANDBOX/plugin/usr/share/applications/$PLUGIN.desktop"
printf '[Desktop Entry]\nType=Application\nName=Quenvale Test Shell\nExec=sh\nTerminal=true\n' \
    >"$SANDBOX/shell/usr/share/applications/$SHELL_PKG.desktop"
control() { # dir, name, section, extra fields
    printf 'Package: %s\nVersion: %s\nArchitecture: all\nMaintainer: Quenvale tests <tests@quenvale.invalid>\nSection: %s\nPriority: optional\nInstalled-Size: %s\n%sDescription: throwaway package of the Quenvale tests\n Installed and removed again by its test.\n' \
        "$2" "$V" "$3" "$(du -sk --exclude=DEBIAN "$1" | cut -f1)" "$4" >"$1/DEBIAN/control"
}
control "$SANDBOX/app" "$P" misc ""
control "$SANDBOX/plugin" "$PLUGIN" misc "Depends: $P
"
control "$SANDBOX/shell" "$SHELL_PKG" shells ""
for pkg in app:"$P" plugin:"$PLUGIN" shell:"$SHELL_PKG"; do
    dpkg-deb --root-owner-group --build "$SANDBOX/${pkg%%:*}" "$SANDBOX/${pkg#*:}.deb" >/dev/null || {
        echo "FAIL: dpkg-deb could not build ${pkg#*:}"
        exit 1
    }
done

# Installed through PackageKit's InstallFiles: this also shows polkit lets root through.
pk --noninteractive install-local "$SANDBOX/$P.deb" "$SANDBOX/$PLUGIN.deb" "$SANDBOX/$SHELL_PKG.deb" \
    >"$SANDBOX/install.log" 2>&1 || cannot "PackageKit could not install the test packages" "$SANDBOX/install.log"
if ! installed "$P" || ! installed "$PLUGIN" || ! installed "$SHELL_PKG"; then
    cannot "dpkg does not show the test packages installed" "$SANDBOX/install.log"
fi

# The official client sees it: installed, found by its desktop entry, with a size.
resolved=$(pk --filter installed resolve "$P" 2>&1)
line=$(grep -E "^Installed +$P-$V\.all \(" <<<"$resolved")
[ -n "$line" ] || { echo "$resolved"; echo "FAIL: pkcon does not list $P as installed"; exit 1; }
ID="$P;$V;all;$(sed -E 's/.*\((.*)\)$/\1/' <<<"$line")"
echo "pkcon resolve: $line -> $ID"
pk search file "/usr/share/applications/$P.desktop" 2>&1 | grep -qE "^Installed +$P-$V\.all " ||
    fail "pkcon does not find $P by its desktop entry"
SIZE=$(pk get-details "$ID" 2>&1 | sed -nE 's/^ *size: *([0-9]+) bytes$/\1/p')
echo "pkcon get-details: size $SIZE bytes"
[ "${SIZE:-0}" -gt 300000 ] || fail "pkcon gives no installed size for $P: ${SIZE:-none}"
SHELL_GROUP=$(pk --filter installed get-details "$SHELL_PKG" 2>&1 | sed -nE 's/^ *group: *(.*)$/\1/p')
echo "pkcon get-details: $SHELL_PKG is in the group ${SHELL_GROUP:-none}"
[ "$SHELL_GROUP" = system ] || fail "PackageKit puts $SHELL_PKG in the group ${SHELL_GROUP:-none}, not system"

# A simulated removal through the official client names the plug-in too and changes nothing.
echo n | pk remove "$P" >"$SANDBOX/simulate.log" 2>&1
simulated=$(sed -n '/The following packages have to be removed:/,/^The transaction/p' "$SANDBOX/simulate.log")
grep -q " $PLUGIN-$V\.all" <<<"$simulated" || fail "pkcon's simulated removal does not name $PLUGIN: $(cat "$SANDBOX/simulate.log")"
if ! installed "$P" || ! installed "$PLUGIN"; then fail "a simulated removal removed something"; fi

# quenvale-cli, in a throwaway home, finds the bus where a real system's would be.
H=$SANDBOX/home
mkdir -p "$H/.cache" "$H/.config" "$H/.local/share" "$H/.local/state" "$H/.run"
chmod 700 "$H/.run"
cli() {
    env -u QUENVALE_PACKAGEKIT_BUS -u QUENVALE_SYSTEM_ROOT -u DBUS_SESSION_BUS_ADDRESS \
        HOME="$H" XDG_CACHE_HOME="$H/.cache" XDG_CONFIG_HOME="$H/.config" \
        XDG_DATA_HOME="$H/.local/share" XDG_STATE_HOME="$H/.local/state" XDG_RUNTIME_DIR="$H/.run" \
        "$CLI" "$@"
}
# What the app left in the person's folders.
mkdir -p "$H/.config/$P"
echo "greeting=hello" >"$H/.config/$P/settings.ini"

# What quenvale-cli asked PackageKit and what it answered, shown when a check fails.
bus_calls() { # monitor line to start from
    tail -n +"$1" "$SANDBOX/monitor.log" | python3 -c '
import sys
lines = sys.stdin.read().splitlines()
for i, line in enumerate(lines):
    member = line.rsplit("member=", 1)[-1]
    if "interface=org.freedesktop.PackageKit" in line and (line.startswith("method call") or member == "ErrorCode"):
        args = []
        for arg in lines[i + 1:i + 8]:
            if arg.startswith(("method", "signal", "error")):
                break
            args.append(arg.strip())
        print("   ", member, " ".join(args)[:300])'
}
mark=$(($(wc -l <"$SANDBOX/monitor.log") + 1))
cli apps --json >"$SANDBOX/apps.json" 2>"$SANDBOX/apps.log" ||
    fail "quenvale-cli apps --json failed: $(tail -n 3 "$SANDBOX/apps.log")"
python3 - "$SANDBOX/apps.json" "$ID" "$SIZE" "$H/.config/$P" "$PLUGIN" "$SHELL_PKG" >"$SANDBOX/listed" <<'PY' ||
import json, sys
path, package_id, size, leftover, plugin, shell = sys.argv[1:]
apps = json.load(open(path))["apps"]
packages = [a for a in apps if a.get("kind") == "package"]
for app in packages:
    print("listed", app.get("packageId", "").split(";")[0])
ours = [a for a in packages if a.get("packageId") == package_id]
problems = []
if len(ours) != 1:
    problems.append(f"{len(ours)} entries with the package id {package_id} among {[a.get('packageId') for a in packages]}")
else:
    app = ours[0]
    expected = {"id": "package/quenvale-test-hello", "name": "Quenvale Test Hello", "bytes": int(size)}
    for key, value in expected.items():
        if app.get(key) != value:
            problems.append(f"{key} is {app.get(key)!r}, not {value!r}")
    if leftover not in [l["path"] for l in app.get("leftovers", [])]:
        problems.append(f"leftovers {app.get('leftovers')} miss {leftover}")
    if app.get("removable", True) is not True:
        problems.append(f"{package_id} is not removable: {app.get('notRemovableReason')!r}")
shells = [a for a in packages if a.get("packageId", "").startswith(shell + ";")]
if len(shells) != 1:
    problems.append(f"{shell} is listed {len(shells)} times")
elif shells[0].get("removable") is not False or shells[0].get("notRemovableReason") != "Part of the system":
    problems.append(f"{shell}, in the group system, is listed as removable {shells[0].get('removable')!r}, "
                    f"reason {shells[0].get('notRemovableReason')!r}")
if any(a.get("packageId", "").startswith(plugin + ";") for a in packages):
    problems.append(f"{plugin} is listed, though its only desktop entry is hidden")
for problem in problems:
    print("problem", problem)
sys.exit(1 if problems else 0)
PY
    fail "quenvale-cli apps --json: $(sed -n 's/^problem //p' "$SANDBOX/listed" | tr '\n' ';')
  its PackageKit calls:
$(bus_calls "$mark")"
# Every package listed provides a desktop entry in the system's applications folder that is shown.
shown_entry() {
    dpkg -L "$1" 2>/dev/null | grep '^/usr/share/applications/.*\.desktop$' | while read -r entry; do
        grep -qx 'NoDisplay=true' "$entry" || echo "$entry"
    done | grep -q .
}
sed -n 's/^listed //p' "$SANDBOX/listed" | while read -r pkg; do
    shown_entry "$pkg" || echo "quenvale-cli lists $pkg, which has no shown desktop entry in /usr/share/applications"
done >"$SANDBOX/strays"
[ -s "$SANDBOX/strays" ] && fail "$(cat "$SANDBOX/strays")"
echo "quenvale-cli apps --json lists the packages: $(sed -n 's/^listed //p' "$SANDBOX/listed" | tr '\n' ' ')"

# The uninstall goes through PackageKit: a simulated removal first, then the removal, which takes
# the plug-in along; the leftover goes to the Trash.
mark=$(wc -l <"$SANDBOX/monitor.log")
cli uninstall "package/$P" --yes --json >"$SANDBOX/uninstall.json" 2>"$SANDBOX/uninstall.log" ||
    fail "quenvale-cli uninstall failed: $(cat "$SANDBOX/uninstall.json") $(tail -n 3 "$SANDBOX/uninstall.log")"
echo "quenvale-cli uninstall: $(cat "$SANDBOX/uninstall.json")"
installed "$P" && fail "$P is still installed after quenvale-cli uninstall"
installed "$PLUGIN" && fail "$PLUGIN, which depends on $P, is still installed after quenvale-cli uninstall"
sleep 1 # the monitor's last lines
tail -n +"$((mark + 1))" "$SANDBOX/monitor.log" >"$SANDBOX/uninstall-bus.log"
python3 - "$SANDBOX/uninstall-bus.log" "$ID" >"$SANDBOX/removals" <<'PY' ||
import sys
lines = open(sys.argv[1]).read().splitlines()
package_id = sys.argv[2]
calls = []
for i, line in enumerate(lines):
    if line.startswith("method call") and line.endswith("member=RemovePackages"):
        flags = int(lines[i + 1].split()[1])
        ids, j = [], i + 3
        while lines[j].strip() != "]":
            ids.append(lines[j].split('"')[1])
            j += 1
        calls.append((flags, ids, lines[j + 1].split()[1]))
    if line.startswith("signal") and line.endswith("member=ErrorCode"):
        print("error", lines[i + 1].strip(), lines[i + 2].strip())
SIMULATE = 1 << 2
order = ["simulated" if flags & SIMULATE else "real" for flags, ids, _ in calls if package_id in ids]
print("removals", order)
real = [c for c in calls if package_id in c[1] and not c[0] & SIMULATE]
ok = order[:1] == ["simulated"] and order.count("real") == 1 and order.index("real") > 0
sys.exit(0 if ok and real[0][2] == "true" else 1)
PY
    fail "quenvale-cli did not remove through PackageKit with a simulated removal first: $(tr '\n' ' ' <"$SANDBOX/removals")"
cat "$SANDBOX/removals"
python3 -c '
import json, sys
results = json.load(open(sys.argv[1]))["results"]
sys.exit(0 if [r.get("alsoRemoves") for r in results] == [[sys.argv[2]]] else 1)' \
    "$SANDBOX/uninstall.json" "$PLUGIN" || fail "quenvale-cli uninstall does not say that $PLUGIN goes along"
[ -e "$H/.config/$P" ] && fail "the leftover ~/.config/$P is still there"
[ -e "$H/.local/share/Trash/files/$P/settings.ini" ] || fail "the leftover ~/.config/$P is not in the Trash"
cli apps --json | grep -q "\"packageId\":\"$P;" && fail "quenvale-cli still lists $P"

# A package of the system is refused before PackageKit is asked to remove anything.
mark=$(($(wc -l <"$SANDBOX/monitor.log") + 1))
cli uninstall "package/$SHELL_PKG" --yes >"$SANDBOX/refused.log" 2>&1 &&
    fail "quenvale-cli uninstall of $SHELL_PKG, part of the system, succeeded: $(cat "$SANDBOX/refused.log")"
echo "quenvale-cli uninstall package/$SHELL_PKG: $(tr '\n' ' ' <"$SANDBOX/refused.log")"
installed "$SHELL_PKG" || fail "$SHELL_PKG, part of the system, was removed"
sleep 1 # the monitor's last lines
bus_calls "$mark" | awk '$1 == "RemovePackages" && $2 == "uint64" && int($3 / 4) % 2 == 0' | grep . &&
    fail "quenvale-cli asked PackageKit to remove $SHELL_PKG, not only to simulate it"

[ "$FAILED" = 0 ] || { echo "PackageKit tests FAILED"; exit 1; }
echo "PackageKit tests passed"

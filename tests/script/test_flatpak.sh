#!/usr/bin/env bash
#
# A real Flatpak installation, made offline with the real flatpak tool in a
# throwaway home (a runtime put together by hand and exported, an app built
# on it with build-init/build-finish/build-export, both installed from a
# file:// remote), listed by quenvale-cli exactly as `flatpak --user list
# --app` lists it, and uninstalled through quenvale-cli's own path.
#
#   tests/script/test_flatpak.sh path/to/quenvale-cli
#
# Exits 77 (skipped) where flatpak is missing or cannot work here.

set -u
CLI=${1:?usage: $0 path/to/quenvale-cli}
CLI=$(cd "$(dirname "$CLI")" && pwd)/$(basename "$CLI")
command -v flatpak >/dev/null || { echo "skipped: flatpak is not installed"; exit 77; }
command -v python3 >/dev/null || { echo "skipped: python3 reads the JSON"; exit 77; }

SANDBOX=$(mktemp -d "${TMPDIR:-/tmp}/quenvale-flatpak.XXXXXX") || exit 1
trap 'chmod -R u+rwx "$SANDBOX" 2>/dev/null; rm -rf "$SANDBOX"' EXIT
H=$SANDBOX/home
mkdir -p "$H/.cache" "$H/.config" "$H/.local/share" "$H/.local/state" "$H/.run"
chmod 700 "$H/.run"
export HOME=$H XDG_CACHE_HOME=$H/.cache XDG_CONFIG_HOME=$H/.config XDG_DATA_HOME=$H/.local/share
export XDG_STATE_HOME=$H/.local/state XDG_RUNTIME_DIR=$H/.run
unset FLATPAK_USER_DIR FLATPAK_SYSTEM_DIR
FAILED=0
fail() { echo "FAIL: $*"; FAILED=1; }
quiet() { "$@" >"$SANDBOX/last.log" 2>&1; }
cannot() { echo "skipped: flatpak cannot $1 here: $(tail -n 2 "$SANDBOX/last.log" | tr '\n' ' ')"; exit 77; }

cd "$SANDBOX" || exit 1
RUNTIME=org.quenvale.TestRuntime APP=org.quenvale.TestHello
mkdir -p runtime/usr/bin runtime/files
printf '[Runtime]\nname=%s\nruntime=%s/x86_64/1\nsdk=%s/x86_64/1\n' "$RUNTIME" "$RUNTIME" "$RUNTIME" >runtime/metadata
quiet flatpak build-export --runtime --files=usr repo runtime 1 || cannot "export a runtime"
quiet flatpak --user remote-add --no-gpg-verify local "file://$SANDBOX/repo" || cannot "add a file:// remote"
quiet flatpak --user install -y --noninteractive local "$RUNTIME" || cannot "install a runtime"
quiet flatpak build-init app "$APP" "$RUNTIME" "$RUNTIME" 1 || cannot "start a build"
mkdir -p app/files/bin app/files/share/applications
printf '#!/bin/sh\necho hello\n' >app/files/bin/hello && chmod +x app/files/bin/hello
printf '[Desktop Entry]\nType=Application\nName=Test Hello\nExec=hello\nIcon=%s\n' "$APP" \
    >"app/files/share/applications/$APP.desktop"
quiet flatpak build-finish --command=hello app || cannot "finish a build"
quiet flatpak build-export repo app || cannot "export an app"
quiet flatpak build-update-repo repo || cannot "update the repository"
quiet flatpak --user install -y --noninteractive local "$APP" || cannot "install the app"

# Links in place but no deployment: flatpak does not count it, nor may Quenvale.
fake=$XDG_DATA_HOME/flatpak/app/org.quenvale.HandMade
mkdir -p "$fake/x86_64/stable/abc123/files"
ln -s x86_64/stable "$fake/current" && ln -s abc123 "$fake/x86_64/stable/active"

ids_of_cli() {
    "$CLI" apps --json | python3 -c '
import json, sys
for app in json.load(sys.stdin)["apps"]:
    if app["kind"] == "flatpak":
        print(app["id"].split("/")[-1])' | sort
}
listed_by_flatpak=$(flatpak --user list --app --columns=application | sort)
listed_by_cli=$(ids_of_cli)
echo "flatpak --user list --app: $(echo $listed_by_flatpak)"
echo "quenvale-cli apps --json:  $(echo $listed_by_cli)"
[ "$listed_by_flatpak" = "$APP" ] || fail "flatpak itself lists: $listed_by_flatpak"
[ "$listed_by_cli" = "$listed_by_flatpak" ] || fail "quenvale-cli lists other Flatpaks than flatpak does"
"$CLI" apps --json | python3 -c '
import json, sys
apps = [a for a in json.load(sys.stdin)["apps"] if a["id"].endswith("'"$APP"'")]
sys.exit(0 if apps and apps[0]["name"] == "Test Hello" else 1)' || fail "the app is not named from its desktop entry"

"$CLI" uninstall "$APP" --yes >"$SANDBOX/uninstall.log" 2>&1 || fail "quenvale-cli uninstall failed: $(tail -n 3 "$SANDBOX/uninstall.log")"
[ -z "$(flatpak --user list --app --columns=application)" ] || fail "flatpak still lists the app"
[ -z "$(ids_of_cli)" ] || fail "quenvale-cli still lists a Flatpak"
flatpak --user list --runtime --columns=application | grep -qx "$RUNTIME" || fail "the runtime went with the app"

[ "$FAILED" = 0 ] || { echo "flatpak tests FAILED"; exit 1; }
echo "flatpak tests passed"

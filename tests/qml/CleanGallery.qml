// Renders the Clean tab in each of its states into PNG files for a person to look at.
// The states: idle, running, a preview's result collapsed and expanded, a clean's result, and a
// failure, each reached by a real run of a fixture script in the sandbox home; then the details
// of a real preview by the application's own cleaner (the categories with the Trash unchosen, a
// category open on long paths, the keep-list), the question before a clean, its result, and a
// stopped clean.
// Not a tst_ file, so the test run leaves it alone; scripts/screenshots runs it under Xvfb once
// per appearance, writing into the working directory.
import QtQuick
import QtTest
import Quenvale
import QuenvaleTest

Item {
    id: root
    width: 700
    height: 1160

    // A preview and a clean with enough findings to fill the details list past its height.
    readonly property string script: `
while [ ! -e "$HOME/release" ]; do sleep 0.02; done
if [ "$1" = --dry-run ]; then m=' dry'; else m=''; fi
echo "▶ Browser caches"
echo "  ✓ Chrome cache (1.5 GB$m)"
echo "  ✓ Safari cache (300 MB$m)"
echo "  ✓ Firefox cache (250 MB$m)"
echo "▶ Xcode DerivedData"
echo "  ✓ MyApp-abcdefghijklmnop (2.1 GB$m)"
echo "  ✓ Widgets-qrstuvwxyz (640 MB$m)"
echo "▶ Mail downloads"
echo "  ✓ Attachments (410 MB$m)"
echo "▶ User logs"
for i in 1 2 3 4 5 6 7; do echo "  ✓ app$i.log (3$i MB$m)"; done
echo "▶ Trash"
echo "  ✓ Old installer.dmg (820 MB$m)"
if [ "$1" = --dry-run ]; then echo "DRY RUN COMPLETE"; else echo "CLEANUP COMPLETE"; fi
echo "Space freed: 6.49 GB"
echo "Files cleaned: 1,284"
`

    // A clean that removes a log, records it and two entries it had to leave, and then works
    // on until it is stopped.
    readonly property string stoppedClean: `
if [ "$1" = --dry-run ]; then
  echo "▶ User logs"; echo "  ✓ app.log (30 MB dry)"
  echo "DRY RUN COMPLETE"; echo "Space that would be freed: 30 MB"; echo "Files cleaned: 1"
  exit 0
fi
report=$4
printf '%s\\0' V 1 C user-logs "User logs" T user-logs "$HOME/.local/state" \\
  I f 31457280 1 "editor/logs/app.log" \\
  S "$HOME/.cache/mozilla/firefox/k3v9x2.default-release/cache2" "Firefox is running" \\
  S "$HOME/.cache/com.example.PhotoEditor/render-cache/previews-2024" "changed since the preview" > "$report"
echo "▶ User logs"; echo "  ✓ app.log (30 MB)"
# Takes a moment to wind down, as a real removal in progress does.
trap 'sleep 1.5; exit 143' TERM
while :; do sleep 0.02; done
`

    Rectangle {
        id: frame
        anchors.fill: parent
        color: Theme.windowBackground
        CleanView {
            id: view
            anchors.fill: parent
        }
    }

    TestCase {
        name: "CleanGallery"
        when: windowShown

        function shot(name) {
            // Every card at the end of its fade, then the fonts and shadows settle.
            const parts = ["progressReveal", "resultReveal", "errorReveal", "keepListReveal",
                           "detailsList"].map(part => findChild(view, part))
            tryVerify(() => parts.every(part => part.progress === (part.shown ? 1 : 0)), 10000)
            wait(700)
            grabImage(frame).save("clean-" + name + "-" + (Appearance.isDark ? "dark" : "light") + ".png")
        }
        function settle() {
            tryCompare(view.viewModel, "isLoading", false, 20000)
        }
        function planList() {
            return findChild(view, "planList")
        }
        function rowIndex(test) {
            const list = planList()
            for (let i = 0; i < list.count; ++i) {
                const row = list.itemAtIndex(i)
                if (row && test(row))
                    return i
            }
            return -1
        }
        function categoryIndex(id) {
            let index = -1
            tryVerify(() => (index = rowIndex(row => row.isCategory && row.categoryId === id)) >= 0)
            return index
        }

        function test_states() {
            Sandbox.removeAll("release")
            Sandbox.writeCleanScript(root.script)
            const service = Sandbox.makeMoleService()
            tryCompare(service, "isChecking", false)
            view.moleService = service
            shot("idle")

            Sandbox.writeCleanScript("echo '  ✓ Chrome cache (1.5 GB dry)'\n" + root.script)
            view.viewModel.previewButtonTapped()
            tryCompare(view.viewModel, "statusText", "Scanning Chrome cache...", 20000)
            shot("running")
            Sandbox.makeFile("release", 0)
            settle()
            shot("preview")
            view.viewModel.toggleDetails()
            shot("preview-expanded")
            view.viewModel.toggleDetails()

            Sandbox.writeCleanScript(root.script)
            view.viewModel.cleanNowButtonTapped()
            tryCompare(view.viewModel, "isConfirming", true)
            view.viewModel.confirmClean()
            settle()
            shot("clean")

            Sandbox.writeCleanScript("echo 'rm: /Users/me/Library/Caches/com.apple.Safari: Operation not permitted' >&2\nexit 1")
            view.viewModel.previewButtonTapped()
            settle()
            shot("error")
            Sandbox.removeAll("release")
        }

        // The application's own cleaner on a home with caches, thumbnails, old logs deep in
        // their folders, and a Trash.
        function test_plan() {
            Sandbox.clearSettings()
            for (const folder of [".cache", ".local/state", ".local/share/Trash"])
                Sandbox.removeAll(folder)
            const files = [
                [".cache/com.example.PhotoEditor/render-cache/tiles.bin", 96 << 20],
                [".cache/com.example.PhotoEditor/previews/p1.bin", 12 << 20],
                [".cache/org.chromium.Chromium.ShaderCache-gpu-process-a8f3c2/data_1", 41 << 20],
                [".cache/spotify/Storage/aa/bb.file", 64 << 20],
                [".cache/pip-tools-resolver-http-cache/wheels/a.whl", 6 << 20],
                [".cache/fontconfig/CACHEDIR.TAG", 4 << 10],
                [".cache/thumbnails/large/3f2c0e8b9a.png", 3 << 20],
                [".cache/thumbnails/normal/8d7e6f5a4b.png", 1 << 20],
                [".local/state/com.example.PhotoEditor/logs/2024/render-worker-session-0412.log", 18 << 20],
                [".local/state/org.gnome.Builder/build-logs/flatpak-manifest-runner.log.1", 7 << 20],
                [".local/state/wireplumber/wireplumber.log.old", 2 << 20],
                [".local/share/Trash/files/Holiday photos 2019.zip", 14 << 20]
            ]
            for (const [path, bytes] of files)
                Sandbox.makeFile(path, bytes)
            for (const [path] of files.filter(([path]) => path.startsWith(".local/state")))
                Sandbox.makeOld(path, 40)
            Sandbox.makeFile(".local/share/Trash/info/Holiday photos 2019.zip.trashinfo", 80)

            const service = Sandbox.makeRealMoleService()
            tryCompare(service, "isChecking", false)
            view.moleService = service
            view.viewModel.previewButtonTapped()
            settle()
            view.viewModel.showDetails = true
            categoryIndex("trash")
            shot("plan")

            view.viewModel.details.toggleExpanded(categoryIndex("old-logs"))
            categoryIndex("old-logs")
            shot("plan-expanded")

            let kept = -1
            tryVerify(() => (kept = rowIndex(row => row.path.indexOf("PhotoEditor/logs") >= 0)) >= 0)
            view.viewModel.keepItem(kept)
            findChild(view, "cleanScroller").contentY = 400
            shot("keep-list")
            findChild(view, "cleanScroller").contentY = 0
            view.viewModel.removeFromKeepList(0)

            view.viewModel.setCategoryChecked("thumbnails", false)
            view.viewModel.cleanNowButtonTapped()
            tryCompare(findChild(view, "confirmation"), "opened", true)
            shot("confirm")
            view.viewModel.confirmClean()
            settle()
            shot("plan-clean")
            view.viewModel.showDetails = false
        }

        function test_stopped() {
            Sandbox.writeCleanScript(root.stoppedClean)
            const service = Sandbox.makeMoleService()
            tryCompare(service, "isChecking", false)
            view.moleService = service
            view.viewModel.cleanNowButtonTapped()
            tryCompare(view.viewModel, "isConfirming", true, 20000)
            view.viewModel.confirmClean()
            tryCompare(view.viewModel, "statusText", "Cleaning app.log...", 20000)
            view.viewModel.stopButtonTapped()
            shot("stopping")
            settle()
            shot("stopped")
            view.viewModel.showDetails = true
            shot("stopped-details")
            view.viewModel.showDetails = false
        }
    }
}

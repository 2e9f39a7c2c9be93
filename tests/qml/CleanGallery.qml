// Renders the Clean tab in each of its states into PNG files for a person to look at.
// The states: idle, running, a preview's result collapsed and expanded, a clean's result, and a
// failure, each reached by a real run of a fixture script in the sandbox home. Not a tst_ file, so
// the test run leaves it alone; scripts/screenshots runs it under Xvfb once per appearance,
// writing into the working directory.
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
echo "CLEANUP COMPLETE"
echo "Space freed: 6.49 GB"
echo "Files cleaned: 1,284"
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
            wait(700) // transitions, fonts and shadows settle
            grabImage(frame).save("clean-" + name + "-" + (Appearance.isDark ? "dark" : "light") + ".png")
        }
        function settle() {
            tryCompare(view.viewModel, "isLoading", false, 20000)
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
            tryCompare(view.viewModel, "statusText", "Cleaning Chrome cache...", 20000)
            shot("running")
            Sandbox.makeFile("release", 0)
            settle()
            shot("preview")
            view.viewModel.toggleDetails()
            shot("preview-expanded")
            view.viewModel.toggleDetails()

            Sandbox.writeCleanScript(root.script)
            view.viewModel.cleanNowButtonTapped()
            settle()
            shot("clean")

            Sandbox.writeCleanScript("echo 'rm: /Users/me/Library/Caches/com.apple.Safari: Operation not permitted' >&2\nexit 1")
            view.viewModel.previewButtonTapped()
            settle()
            shot("error")
            Sandbox.removeAll("release")
        }
    }
}

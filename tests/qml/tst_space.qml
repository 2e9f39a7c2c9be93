// The Space tab on screen, against a fixture folder in the sandbox home: scanning, opening a
// folder from the map, moving a file to the sandbox's Trash through the alert (or not), the way
// to Clean for a cache folder, and what a screen reader can reach.
import QtQuick
import QtTest
import Quenvale
import QuenvaleTest

Item {
    id: root
    width: 900
    height: 700

    Component {
        id: viewComponent
        SpaceView {
            anchors.fill: parent
        }
    }

    TestCase {
        name: "Space"
        when: windowShown

        function init() {
            Sandbox.removeAll("space")
            Sandbox.removeAll(".local/share/Trash")
            Sandbox.makeFile("space/Big/huge.bin", 600000)
            Sandbox.makeFile("space/Big/half.bin", 150000)
            Sandbox.makeFile("space/Small/tiny.txt", 30000)
            Sandbox.makeFile("space/loose.bin", 50000)
        }

        // A view scanned at folder (relative to the sandbox home), its map drawn.
        function scannedView(folder, properties) {
            const view = createTemporaryObject(viewComponent, root, properties || {})
            verify(view !== null)
            view.viewModel.rootPath = Sandbox.home + "/" + folder
            mouseClick(findChild(view, "scanButton"))
            tryCompare(view.viewModel, "hasTree", true, 30000)
            tryVerify(() => findChild(view, "treemap").count > 0, 10000)
            return view
        }

        function tile(view, name) {
            const found = findChild(view, "tile-" + name)
            return found !== null && found.width > 0 ? found : null
        }

        function test_scanOpenAFolderAndTrashAFile() {
            const view = scannedView("space")
            verify(findChild(view, "progressText").text.indexOf("4 files") >= 0)
            tryVerify(() => tile(view, "Big") !== null)
            mouseClick(tile(view, "Big"))
            tryCompare(view.viewModel, "currentPath", Sandbox.home + "/space/Big")
            tryVerify(() => tile(view, "huge.bin") !== null && tile(view, "half.bin") !== null)
            verify(findChild(view, "upButton").enabled)

            mouseClick(findChild(view, "trashButton-huge.bin"))
            const alert = findChild(view, "confirmation")
            tryCompare(alert, "opened", true)
            compare(findChild(alert.contentItem, "confirmationMessage").text,
                    "Move “huge.bin” to the Trash?")
            mouseClick(findChild(alert.contentItem, "confirmTrashButton"))

            tryVerify(() => !Sandbox.exists("space/Big/huge.bin"), 20000)
            verify(Sandbox.exists(".local/share/Trash/files/huge.bin"))
            verify(Sandbox.exists("space/Big/half.bin"))
            // The map loses the tile without a new scan.
            tryVerify(() => findChild(view, "tile-huge.bin") === null)
            verify(tile(view, "half.bin") !== null)
            verify(!view.viewModel.isScanning)
            tryVerify(() => findChild(view, "successRow").visible)

            mouseClick(findChild(view, "upButton"))
            tryCompare(view.viewModel, "currentPath", Sandbox.home + "/space")
        }

        function test_cancelFromTheKeyboardKeepsTheFile() {
            const view = scannedView("space")
            tryVerify(() => tile(view, "loose.bin") !== null)
            const loose = tile(view, "loose.bin")
            loose.forceActiveFocus(Qt.TabFocusReason)
            compare(view.viewModel.hovered.indexOf("loose.bin") >= 0, true)
            keyClick(Qt.Key_Delete)
            const alert = findChild(view, "confirmation")
            tryCompare(alert, "opened", true)
            keyClick(Qt.Key_Escape)
            tryCompare(alert, "opened", false)
            verify(!view.viewModel.showingConfirmation)
            verify(Sandbox.exists("space/loose.bin"))
            verify(!Sandbox.exists(".local/share/Trash/files/loose.bin"))
        }

        function test_returnOpensTheFocusedFolder() {
            const view = scannedView("space")
            tryVerify(() => tile(view, "Small") !== null)
            tile(view, "Small").forceActiveFocus(Qt.TabFocusReason)
            keyClick(Qt.Key_Return)
            tryCompare(view.viewModel, "currentPath", Sandbox.home + "/space/Small")
            // The keyboard stays in the map, on the opened folder's first tile.
            tryVerify(() => tile(view, "tiny.txt") !== null && tile(view, "tiny.txt").activeFocus)
        }

        function test_aCacheFolderLeadsToClean() {
            Sandbox.removeAll(".cache/spacetest")
            Sandbox.makeFile(".cache/spacetest/blob.bin", 40000)
            Sandbox.writeCleanScript("exit 0")
            const content = Sandbox.makeContentViewModel()
            content.selectedTab = 2
            const view = scannedView(".cache/spacetest", { contentModel: content })
            const banner = findChild(view, "cleanableBanner")
            tryVerify(() => banner.visible)
            // The banner's row gets its place and size at the layouts' next polish: click where
            // the button is by then, not where it was while hidden.
            const button = findChild(view, "openCleanButton")
            waitForItemPolished(banner.parent)
            waitForItemPolished(banner)
            tryVerify(() => button.width > 0 && button.height > 0)
            mouseClick(button)
            compare(content.selectedTab, 0)
        }

        function test_everyControlCanBeAnnounced() {
            const view = scannedView("space")
            compare(Sandbox.accessibilityProblems(view), [])
        }
    }
}

// The Space tab on screen, against a fixture folder in the sandbox home: scanning, opening a
// folder from the map, moving a file to the sandbox's Trash through the alert (or not), the way
// to Clean for a cache folder (landing on its category), the map's share of the window at the
// smallest and a large size, the keyboard's focus, and what a screen reader can reach.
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
    Component {
        id: windowComponent
        ContentView {}
    }
    Component {
        id: tabsComponent
        TabsView {}
    }

    Component {
        id: spyComponent
        SignalSpy {}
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
            const asked = createTemporaryObject(spyComponent, root, {
                target: content, signalName: "cleanCategoryRequested"
            })
            mouseClick(button)
            compare(content.selectedTab, 0)
            // The category that empties the folder goes along.
            compare(asked.count, 1)
            compare(asked.signalArguments[0][0], "user-cache")
        }

        // A window of the given size on the Space tab, and its screen scanned at folder.
        function spaceWindow(size, folder) {
            // Without a cleaner the window would only say it is missing.
            Sandbox.writeCleanScript("exit 0")
            const window = createTemporaryObject(windowComponent, root, {
                model: Sandbox.makeContentViewModel(), width: size[0], height: size[1]
            })
            tryVerify(() => window.model.screen !== RootGate.Initializing, 10000)
            window.model.pinScreen(RootGate.Tabs)
            window.model.selectedTab = 2
            let space = null
            tryVerify(() => (space = findChild(window, "spaceView")) !== null, 10000)
            if (folder !== undefined) {
                space.viewModel.rootPath = Sandbox.home + "/" + folder
                space.viewModel.scan()
                tryCompare(space.viewModel, "hasTree", true, 30000)
                tryVerify(() => findChild(space, "treemap").count > 0, 10000)
            }
            return space
        }

        function test_mapUsesTheWindow_data() {
            return [{ tag: "650x450", size: [650, 450] }, { tag: "1440x900", size: [1440, 900] }]
        }
        // The map spans the window (no reading column) and takes the height left; in the
        // smallest window it keeps half the screen, the largest files under it.
        function test_mapUsesTheWindow(data) {
            const space = spaceWindow(data.size, "space")
            const map = findChild(space, "treemap")
            const list = findChild(space, "largestFiles")
            waitForItemPolished(findChild(space, "spacePage").contentItem.children[0])
            compare(space.width, data.size[0])
            const side = space.wide ? list.width + 16 : 0
            verify(map.width >= space.width - 2 * 20 - side - 1,
                   "map " + map.width + " wide in a screen of " + space.width)
            verify(map.height >= space.height / 2,
                   "map " + map.height + " high in a screen of " + space.height)
            const mapBottom = map.mapToItem(space, 0, map.height).y
            if (space.wide) {
                // Down to the line under it and the screen's margin.
                verify(mapBottom >= space.height - 40, "map ends at " + mapBottom)
                verify(list.mapToItem(space, 0, 0).x >= map.mapToItem(space, map.width, 0).x)
            } else {
                verify(list.mapToItem(space, 0, 0).y >= mapBottom)
            }
            // The tiles are laid out in the map's own size.
            let right = 0, bottom = 0
            for (const tile of space.viewModel.tiles) {
                right = Math.max(right, tile.x + tile.w)
                bottom = Math.max(bottom, tile.y + tile.h)
            }
            fuzzyCompare(right, map.width, 1)
            fuzzyCompare(bottom, map.height, 1)
        }

        function test_largestRowsKeepTheirButtons_data() {
            return [{ tag: "narrowest side list", size: [880, 700] },
                    { tag: "widest side list", size: [1440, 900] },
                    { tag: "list under the map", size: [650, 450] }]
        }
        // A file Clean empties carries a note and a link under its name; where the list is
        // narrow the note wraps, and the row's buttons stay inside the row, where they can be
        // seen and clicked.
        function test_largestRowsKeepTheirButtons(data) {
            Sandbox.removeAll(".cache/spacetest")
            Sandbox.makeFile(".cache/spacetest/blob.bin", 40000)
            const space = spaceWindow(data.size, ".cache/spacetest")
            let row = null
            tryVerify(() => (row = findChild(space, "largestRow-blob.bin")) !== null, 10000)
            const link = findChild(row, "openCleanLink-blob.bin")
            tryVerify(() => link.visible && link.width > 0)
            for (const part of [link, findChild(row, "revealButton-blob.bin"),
                                findChild(row, "copyButton-blob.bin"),
                                findChild(row, "trashButton-blob.bin")]) {
                const place = part.mapToItem(row, 0, 0)
                verify(place.x >= 0 && place.x + part.width <= row.width,
                       part.objectName + " spans " + place.x + " to " + (place.x + part.width)
                       + " in a row " + row.width + " wide")
            }
        }

        // The screen gives the keyboard to its main control as it appears: the Scan button
        // before a scan, the map after one (the first arrow reaching its largest tile).
        function test_mainControlTakesTheFocus() {
            const space = spaceWindow([650, 450])
            const scan = findChild(space, "scanButton")
            tryVerify(() => scan.activeFocus)
            space.viewModel.rootPath = Sandbox.home + "/space"
            keyClick(Qt.Key_Space)
            tryCompare(space.viewModel, "hasTree", true, 30000)
            const map = findChild(space, "treemap")
            tryVerify(() => map.activeFocus)
            keyClick(Qt.Key_Right)
            tryVerify(() => tile(space, "Big") !== null && tile(space, "Big").activeFocus)
            // Away to another tab and back: the map again.
            const content = space.contentModel
            content.selectedTab = 0
            tryVerify(() => !space.visible)
            content.selectedTab = 2
            tryVerify(() => map.activeFocus)
        }

        // In the smallest window the list runs below the fold: the keyboard's row is always
        // scrolled into view, and so is any control that takes the focus.
        function test_focusStaysInView() {
            for (let i = 0; i < 12; ++i)
                Sandbox.makeFile("space/Many/file-" + i + ".bin", 20000 + 1000 * i)
            const space = spaceWindow([650, 450], "space")
            const page = findChild(space, "spacePage")
            const list = findChild(space, "largestList")
            verify(page.contentHeight > page.height)
            const inView = item => {
                const place = item.mapToItem(page, 0, 0)
                return place.y >= 0 && place.y + item.height <= page.height
            }
            list.forceActiveFocus(Qt.TabFocusReason)
            tryVerify(() => list.currentItem !== null && inView(list.currentItem))
            for (let i = 0; i < list.count - 1; ++i) {
                keyClick(Qt.Key_Down)
                tryVerify(() => inView(list.currentItem), 2000, "row " + list.currentIndex)
            }
            verify(page.contentY > 0)
            const field = findChild(space, "folderField")
            field.forceActiveFocus(Qt.TabFocusReason)
            tryVerify(() => inView(field))
            Sandbox.removeAll("space/Many")
        }

        // "Choose Folder…" is there whatever QML modules the system has; the folder its dialog
        // gives becomes the scanned one (the dialog itself is answered in the view-model's test).
        function test_chooseFolderButton() {
            const view = createTemporaryObject(viewComponent, root)
            const button = findChild(view, "chooseButton")
            verify(button.visible)
            verify(button.enabled)
            compare(button.text, "Choose Folder…")
            verify(Sandbox.hasAccessible(button, Accessible.Button, "Choose Folder…"))
            view.viewModel.chooseFolder("file://" + Sandbox.home + "/space/Big")
            tryCompare(view.viewModel, "hasTree", true, 30000)
            compare(view.viewModel.currentPath, Sandbox.home + "/space/Big")
            compare(findChild(view, "folderField").text, Sandbox.home + "/space/Big")
        }

        function test_openCleanLandsOnTheCategory_data() {
            return [{ tag: "before any preview", previewFirst: false },
                    { tag: "over a preview already shown", previewFirst: true }]
        }
        // "Open Clean" on the Trash: the Clean tab, a preview when there is none yet, and the
        // Trash checked (and remembered), open and in view, though it starts unchosen.
        function test_openCleanLandsOnTheCategory(data) {
            Sandbox.clearSettings()
            Sandbox.removeAll(".local/share/Trash")
            Sandbox.makeFile(".local/share/Trash/files/old-backup.zip", 300000)
            Sandbox.writeText(".local/share/Trash/info/old-backup.zip.trashinfo",
                              "[Trash Info]\nPath=%HOME%/old-backup.zip\n"
                              + "DeletionDate=2024-01-01T00:00:00\n")
            const content = Sandbox.makeRealContentViewModel()
            tryCompare(content.moleService, "isChecking", false)
            const tabs = createTemporaryObject(tabsComponent, root,
                                               { model: content, width: 800, height: 520 })
            if (data.previewFirst) {
                const first = tabs.view(0)
                first.viewModel.previewButtonTapped()
                tryCompare(first.viewModel, "hasResult", true, 60000)
                tryCompare(first.viewModel, "isLoading", false)
            }
            content.selectedTab = 2
            const space = tabs.view(2)
            space.viewModel.rootPath = Sandbox.home + "/.local/share/Trash"
            space.viewModel.scan()
            tryCompare(space.viewModel, "hasTree", true, 30000)
            const banner = findChild(space, "cleanableBanner")
            tryVerify(() => banner.visible)
            const button = findChild(space, "openCleanButton")
            waitForItemPolished(banner)
            tryVerify(() => button.width > 0 && button.height > 0)
            mouseClick(button)
            compare(content.selectedTab, 0)

            const clean = tabs.view(0)
            tryCompare(clean.viewModel, "hasResult", true, 60000)
            compare(Sandbox.setting("cleanSelection/trash"), true)
            let box = null
            tryVerify(() => (box = findChild(clean, "categoryCheckBox-trash")) !== null, 10000)
            tryVerify(() => box.checked)
            // Its row is open (the file shows under it) and on screen.
            tryVerify(() => box.parent.expanded)
            const scroller = findChild(clean, "cleanScroller")
            tryVerify(() => {
                const place = box.mapToItem(scroller, 0, 0)
                return box.visible && place.y >= 0 && place.y + box.height <= scroller.height
            }, 5000)
            verify(clean.viewModel.showDetails)
        }

        function test_everyControlCanBeAnnounced() {
            const view = scannedView("space")
            compare(Sandbox.accessibilityProblems(view), [])
        }
    }
}

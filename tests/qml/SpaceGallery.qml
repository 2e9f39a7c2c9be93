// Renders the Space tab in the whole window at its smallest (650 x 450) and a large size
// (1440 x 900): before a scan, a scanned fixture home, a folder opened, the Trash question, a file
// moved to the Trash, a cache folder marked for Clean, the keyboard down in the list, and the Clean
// tab that "Open Clean" leads to, on the Trash's category, into PNG
// files for a person to look at. Not a tst_ file, so the test run leaves it alone;
// scripts/screenshots runs it once per appearance, writing into the working directory.
import QtQuick
import QtTest
import Quenvale
import QuenvaleTest

Item {
    id: root
    width: 1440
    height: 900

    Component {
        id: windowComponent
        ContentView {}
    }

    TestCase {
        name: "SpaceGallery"
        when: windowShown

        readonly property string appearance: Appearance.isDark ? "dark" : "light"
        readonly property var sizes: [[650, 450], [1440, 900]]

        function shot(item, name, size) {
            wait(500) // fonts, tiles and cards settle
            grabImage(item).save("space-" + name + "-" + size[0] + "x" + size[1] + "-"
                                 + appearance + ".png")
        }

        // The sandbox's home (where the Clean tool's folders are) with the usual suspects:
        // videos, a project with its dependencies, downloads, a browser cache the Clean tool
        // empties, and some loose files.
        function makeHome() {
            const files = [
                ["Videos/holiday-2025.mkv", 2400000], ["Videos/talk.mp4", 900000],
                ["Videos/clips/intro.mov", 300000], ["Music/album/01.flac", 420000],
                ["Music/album/02.flac", 380000], ["Pictures/raw/IMG_0001.dng", 260000],
                ["Pictures/raw/IMG_0002.dng", 240000], ["Pictures/phone.jpg", 90000],
                ["Projects/app/node_modules/react/index.js", 350000],
                ["Projects/app/node_modules/lodash/lodash.js", 280000],
                ["Projects/app/src/main.cpp", 40000], ["Projects/app/build/app.o", 500000],
                ["Downloads/installer.tar.gz", 1100000], ["Downloads/backup.zip", 650000],
                ["Downloads/manual.pdf", 120000], [".cache/browser/Cache_Data/data_0", 700000],
                [".cache/browser/Cache_Data/data_1", 400000],
                [".cache/thumbnails/large/a.png", 150000],
                ["Applications/Krita.AppImage", 800000], ["notes.txt", 8000]
            ]
            for (const [path, bytes] of files)
                Sandbox.makeFile(path, bytes)
        }

        function test_space() {
            Sandbox.writeCleanScript("exit 0")
            for (const size of sizes) {
                // The window itself takes the size, so alerts centre in it as they would.
                root.width = size[0]
                root.height = size[1]
                Sandbox.removeAll(".local/share/Trash")
                makeHome()
                const window = createTemporaryObject(windowComponent, root, {
                    model: Sandbox.makeRealContentViewModel(), width: size[0], height: size[1]
                })
                tryVerify(() => window.model.screen !== RootGate.Initializing, 10000)
                window.model.pinScreen(RootGate.Tabs)
                window.model.selectedTab = 2
                let view = null
                tryVerify(() => (view = findChild(window, "spaceView")) !== null, 10000)
                view.viewModel.rootPath = Sandbox.home
                shot(window, "before-scan", size)

                view.viewModel.scan()
                tryCompare(view.viewModel, "hasTree", true, 30000)
                tryVerify(() => findChild(view, "treemap").count > 0, 10000)
                shot(window, "scanned", size)

                const cache = findChild(view, "tile-.cache")
                if (cache) {
                    mouseClick(cache)
                    tryVerify(() => findChild(view, "cleanableBanner").visible, 5000)
                    shot(window, "cache-folder", size)
                }
                view.viewModel.zoomTo(view.viewModel.breadcrumbs[0].index)

                const downloads = findChild(view, "tile-Downloads")
                if (downloads) {
                    mouseClick(downloads)
                    tryVerify(() => findChild(view, "tile-installer.tar.gz") !== null, 5000)
                    shot(window, "folder-opened", size)
                    // As the list's Trash button asks (the list may be below the fold).
                    const installer = findChild(view, "tile-installer.tar.gz")
                    view.viewModel.requestTrash(installer.tileData.index)
                    tryCompare(findChild(view, "confirmation"), "opened", true)
                    shot(window, "trash-question", size)
                    findChild(view, "confirmation").confirm()
                    tryVerify(() => view.viewModel.successMessage !== "", 10000)
                    tryCompare(findChild(view, "confirmation"), "opened", false)
                    shot(window, "trashed", size)
                }
                view.viewModel.zoomTo(view.viewModel.breadcrumbs[0].index)

                // The keyboard on the list's fifth row: the screen follows it.
                const list = findChild(view, "largestList")
                list.forceActiveFocus(Qt.TabFocusReason)
                for (let i = 0; i < 4; ++i)
                    keyClick(Qt.Key_Down)
                shot(window, "keyboard-in-list", size)

                // The success line's "Open Clean": the Clean tab previews and shows the Trash.
                findChild(view, "spacePage").contentY = 0
                wait(100)
                mouseClick(findChild(findChild(view, "successRow"), "noticeLink"))
                tryCompare(window.model, "selectedTab", 0)
                const clean = findChild(window, "cleanView")
                tryVerify(() => clean.viewModel.hasResult && clean.viewModel.showDetails, 60000)
                tryVerify(() => findChild(clean, "categoryCheckBox-trash") !== null, 10000)
                const box = findChild(clean, "categoryCheckBox-trash")
                const scroller = findChild(clean, "cleanScroller")
                tryVerify(() => {
                    const place = box.mapToItem(scroller, 0, 0)
                    return place.y >= 0 && place.y + box.height <= scroller.height
                }, 5000)
                shot(window, "open-clean", size)
                window.destroy()
                wait(100)
            }
        }
    }
}

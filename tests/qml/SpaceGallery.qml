// Renders the Space tab before a scan, while scanning and on a scanned fixture home (the map, a
// folder opened, the Trash question, a cache folder marked for Clean), at the smallest window and
// a large one, into PNG files for a person to look at. Not a tst_ file, so the test run leaves it
// alone; scripts/screenshots runs it once per appearance, writing into the working directory.
import QtQuick
import QtTest
import Quenvale
import QuenvaleTest

Item {
    id: root
    width: 1440
    height: 900

    Rectangle {
        id: backdrop
        width: view.width
        height: view.height
        color: Theme.windowBackground

        SpaceView {
            id: view
            anchors.fill: parent
        }
    }

    TestCase {
        name: "SpaceGallery"
        when: windowShown

        readonly property string appearance: Appearance.isDark ? "dark" : "light"
        // The window's smallest size less the header and tab bar, and a large window's.
        readonly property var sizes: [[610, 330], [1400, 780]]

        function shot(name, size) {
            wait(400) // fonts and tiles settle
            grabImage(backdrop).save("space-" + name + "-" + size[0] + "x" + size[1] + "-"
                                     + appearance + ".png")
        }

        // The sandbox's home (where the Clean tool's folders are) with the usual suspects: videos, a project with its dependencies, downloads, a
        // browser cache the Clean tool empties, and some loose files.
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
                [".cache/browser/Cache_Data/data_1", 400000], [".cache/thumbnails/large/a.png", 150000],
                ["Applications/Krita.AppImage", 800000], ["notes.txt", 8000]
            ]
            for (const [path, bytes] of files)
                Sandbox.makeFile(path, bytes)
        }

        function test_space() {
            Sandbox.writeCleanScript("exit 0")
            view.contentModel = Sandbox.makeContentViewModel()
            makeHome()
            for (const size of sizes) {
                backdrop.width = size[0]
                backdrop.height = size[1]
                view.viewModel.rootPath = Sandbox.home
                if (size === sizes[0])
                    shot("before-scan", size)
                view.viewModel.scan()
                tryCompare(view.viewModel, "hasTree", true, 30000)
                tryVerify(() => findChild(view, "treemap").count > 0, 10000)
                shot("scanned", size)

                view.viewModel.hover(-1)
                const videos = findChild(view, "tile-Videos")
                if (videos)
                    mouseMove(videos, videos.width / 2, videos.height / 2)
                shot("hovered", size)

                view.viewModel.zoomTo(view.viewModel.breadcrumbs[0].index)
                const cache = findChild(view, "tile-.cache")
                if (cache) {
                    mouseClick(cache)
                    tryVerify(() => findChild(view, "cleanableBanner").visible, 5000)
                    shot("cache-folder", size)
                }
                view.viewModel.zoomTo(view.viewModel.breadcrumbs[0].index)

                const downloads = findChild(view, "tile-Downloads")
                if (downloads) {
                    mouseClick(downloads)
                    tryVerify(() => findChild(view, "tile-installer.tar.gz") !== null, 5000)
                    shot("folder-opened", size)
                    mouseClick(findChild(view, "trashButton-installer.tar.gz"))
                    tryCompare(findChild(view, "confirmation"), "opened", true)
                    shot("trash-question", size)
                    view.viewModel.cancelTrash()
                    tryCompare(findChild(view, "confirmation"), "opened", false)
                }
                view.viewModel.zoomTo(view.viewModel.breadcrumbs[0].index)
            }
        }
    }
}

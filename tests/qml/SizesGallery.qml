// Renders the window at its smallest (650 x 450) and at a large size (1440 x 900): every tab, the
// sign-in and the onboarding preview page with its result, and a control with the keyboard's focus
// ring. Not a tst_ file, so the test run leaves it alone; scripts/screenshots runs it under Xvfb
// once per appearance, writing into the working directory.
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
        name: "SizesGallery"
        when: windowShown

        readonly property var sizes: [[650, 450], [1440, 900]]

        function shot(item, name, size) {
            wait(500) // transitions, spinners, fonts and shadows settle
            grabImage(item).save("sizes-" + name + "-" + size[0] + "x" + size[1] + "-"
                                 + (Appearance.isDark ? "dark" : "light") + ".png")
        }

        function initTestCase() {
            Sandbox.writeCleanScript("echo 'DRY RUN COMPLETE'\n"
                                     + "echo 'Space that would be freed: 5.7 GB'\n"
                                     + "echo 'Files cleaned: 1,284'")
            Sandbox.removeAll("Applications")
            for (const [name, bytes] of [["Krita", 215000000], ["Obsidian", 98000000],
                                         ["LocalSend", 31000000], ["Cursor", 180000000],
                                         ["Zed", 40000000], ["Joplin", 120000000]])
                Sandbox.makeFile("Applications/" + name + ".AppImage", bytes)
        }

        function makeWindow(size) {
            const view = createTemporaryObject(windowComponent, root, {
                model: Sandbox.makeContentViewModel(), width: size[0], height: size[1]
            })
            tryVerify(() => view.model.screen !== RootGate.Initializing, 10000)
            return view
        }

        function test_tabs() {
            for (const size of sizes) {
                const view = makeWindow(size)
                view.model.pinScreen(RootGate.SignIn)
                shot(view, "signin", size)
                view.model.pinScreen(RootGate.Tabs)
                for (const [tab, name] of [[0, "clean"], [1, "uninstall"], [2, "space"], [3, "account"]]) {
                    view.model.selectedTab = tab
                    if (tab === 1)
                        tryVerify(() => findChild(view, "appRow-Krita") !== null, 10000)
                    shot(view, name, size)
                }
                view.destroy()
                wait(100)
            }
        }

        function test_previewPage() {
            for (const size of sizes) {
                Sandbox.clearSettings()
                const view = makeWindow(size)
                tryCompare(view.model, "screen", RootGate.Onboarding, 10000)
                const onboarding = findChild(view, "onboardingView")
                while (onboarding.viewModel.currentPage < 4)
                    onboarding.viewModel.next()
                tryCompare(findChild(view, "pages"), "busy", false)
                tryVerify(() => onboarding.viewModel.previewResults !== undefined, 20000)
                shot(view, "preview-result", size)
                view.destroy()
                wait(100)
            }
        }

        // The row of the details list whose role (Qt.UserRole + offset) holds value.
        function rowWhere(details, offset, value) {
            for (let row = 0; row < details.rowCount(); ++row) {
                if (details.data(details.index(row, 0), Qt.UserRole + offset) === value)
                    return row
            }
            return -1
        }

        // A real preview by the application's own cleaner with one folder always kept, then the
        // question before the clean: the figures leave the kept folder and the Trash out.
        function test_cleanKept() {
            Sandbox.writeCleanScript('exec "$QUENVALE_CLEANER" "$@"')
            for (const [path, bytes] of [[".cache/JetBrains/IntelliJIdea2024.3/index.bin", 34600000],
                                         [".cache/mesa_shader_cache/shaders.bin", 12400000],
                                         [".cache/fontconfig/cache-8", 800000],
                                         [".cache/thumbnails/large/photo.png", 2400000],
                                         [".local/share/Trash/files/old-report.pdf", 23400000]])
                Sandbox.makeFile(path, bytes)
            Sandbox.writeText(".local/share/Trash/info/old-report.pdf.trashinfo",
                              "[Trash Info]\nPath=/home/me/old-report.pdf\n"
                              + "DeletionDate=2026-12-01T10:00:00\n")
            const window = root.Window.window
            for (const size of sizes) {
                // The question is centred in the window, so the window takes the size as well.
                window.width = size[0]
                window.height = size[1]
                Sandbox.clearSettings()
                const view = makeWindow(size)
                view.model.pinScreen(RootGate.Tabs)
                view.model.selectedTab = 0
                const preview = findChild(view, "previewButton")
                tryVerify(() => preview.visible && preview.enabled, 10000)
                preview.clicked()
                const card = findChild(view, "resultCard")
                tryVerify(() => card.viewModel && card.viewModel.hasResult
                          && !card.viewModel.isLoading, 30000)
                const vm = card.viewModel
                const details = vm.details
                vm.showDetails = true
                details.toggleExpanded(rowWhere(details, 2, "user-cache"))
                vm.keepItem(rowWhere(details, 4, "~/.cache/JetBrains"))
                shot(view, "clean-kept", size)
                vm.cleanNowButtonTapped()
                tryVerify(() => vm.isConfirming)
                shot(view, "clean-confirm", size)
                vm.cancelConfirmation()
                view.destroy()
                wait(100)
            }
            window.width = root.width
            window.height = root.height
        }

        function test_focusRing() {
            const size = sizes[0]
            const view = makeWindow(size)
            view.model.pinScreen(RootGate.Tabs)
            view.model.selectedTab = 0
            const preview = findChild(view, "previewButton")
            tryVerify(() => preview.visible)
            for (let i = 0; i < 10 && !preview.activeFocus; ++i)
                keyClick(Qt.Key_Tab)
            verify(preview.activeFocus)
            shot(view, "focus-ring", size)
        }
    }
}

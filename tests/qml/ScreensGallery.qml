// Renders every screen of the window, and its alerts and dialogs, at the smallest size (650 x 450)
// and a large one (1440 x 900), in the language the environment chooses (scripts/screenshots de
// runs it in German): the pictures a translator and a reviewer of the layouts look at. Not a tst_
// file, so the test run leaves it alone; writes into the working directory.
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

    DialogLayer {
        id: layer
    }

    TestCase {
        name: "ScreensGallery"
        when: windowShown

        readonly property var sizes: [[650, 450], [1440, 900]]
        property var size: sizes[0]

        function shot(item, name) {
            wait(500) // transitions, spinners, fonts and shadows settle
            grabImage(item).save("screen-" + name + "-" + size[0] + "x" + size[1] + "-"
                                 + (Appearance.isDark ? "dark" : "light") + ".png")
        }

        function initTestCase() {
            Sandbox.removeAll("Applications")
            for (const [name, bytes] of [["Krita", 215000000], ["Obsidian", 98000000],
                                         ["LocalSend", 31000000], ["Cursor", 180000000]])
                Sandbox.makeFile("Applications/" + name + ".AppImage", bytes)
            for (const [path, bytes] of [[".cache/JetBrains/IntelliJIdea2024.3/index.bin", 34600000],
                                         [".cache/mesa_shader_cache/shaders.bin", 12400000],
                                         [".cache/thumbnails/large/photo.png", 2400000],
                                         ["Videos/holiday-2025.mkv", 240000000],
                                         ["Downloads/installer.tar.gz", 110000000],
                                         [".local/share/Trash/files/old-report.pdf", 23400000]])
                Sandbox.makeFile(path, bytes)
            Sandbox.writeText(".local/share/Trash/info/old-report.pdf.trashinfo",
                              "[Trash Info]\nPath=/home/me/old-report.pdf\n"
                              + "DeletionDate=2026-12-01T10:00:00\n")
            // The real cleaner, on the sandbox home.
            Sandbox.writeCleanScript('exec "$QUENVALE_CLEANER" "$@"')
        }

        // The window at the size, which alerts centre in.
        function makeWindow(real) {
            root.Window.window.width = size[0]
            root.Window.window.height = size[1]
            root.width = size[0]
            root.height = size[1]
            const view = createTemporaryObject(windowComponent, root, {
                model: real ? Sandbox.makeRealContentViewModel() : Sandbox.makeContentViewModel(),
                width: size[0], height: size[1]
            })
            tryVerify(() => view.model.screen !== RootGate.Initializing, 10000)
            return view
        }

        function eachSize(walk) {
            for (const each of sizes) {
                size = each
                walk()
                wait(100)
            }
        }

        function test_onboarding() {
            eachSize(() => {
                Sandbox.clearSettings()
                const view = makeWindow(false)
                tryCompare(view.model, "screen", RootGate.Onboarding, 10000)
                const onboarding = findChild(view, "onboardingView")
                for (let page = 0; page < 5; ++page) {
                    tryCompare(findChild(view, "pages"), "busy", false)
                    if (page === 0)
                        tryVerify(() => onboarding.viewModel.previewResults !== undefined, 30000)
                    shot(view, "onboarding-" + (page + 1))
                    if (page < 4)
                        onboarding.viewModel.next()
                }
                view.destroy()
            })
        }

        function test_signIn() {
            eachSize(() => {
                Sandbox.setSetting("authStep", "enterEmail")
                const view = makeWindow(false)
                view.model.pinScreen(RootGate.SignIn)
                shot(view, "signin-email")
                // The sign-in screen's own model, above its address field.
                let auth = findChild(view, "emailField")
                while (auth && !(auth.model && auth.model.isCodeStep !== undefined))
                    auth = auth.parent
                auth.model.email = "ann.example.com"
                auth.model.send()
                tryCompare(auth.model, "hasErrorMessage", true, 10000)
                shot(view, "signin-email-error")
                auth.model.email = "ann@example.com"
                auth.model.send()
                tryCompare(auth.model, "isCodeStep", true, 10000)
                tryCompare(auth.model, "isLoading", false, 10000)
                shot(view, "signin-code")
                view.destroy()
            })
        }

        function test_clean() {
            eachSize(() => {
                const view = makeWindow(true)
                view.model.pinScreen(RootGate.Tabs)
                view.model.selectedTab = 0
                const preview = findChild(view, "previewButton")
                tryVerify(() => preview.visible && preview.enabled, 10000)
                shot(view, "clean-idle")
                preview.clicked()
                const card = findChild(view, "resultCard")
                tryVerify(() => card.viewModel && card.viewModel.hasResult
                          && !card.viewModel.isLoading, 30000)
                shot(view, "clean-preview")
                const vm = card.viewModel
                vm.showDetails = true
                wait(300)
                shot(view, "clean-details")
                vm.cleanNowButtonTapped()
                tryVerify(() => vm.isConfirming)
                shot(view, "clean-confirm")
                vm.cancelConfirmation()
                view.destroy()
            })
        }

        function test_uninstall() {
            eachSize(() => {
                const view = makeWindow(false)
                view.model.pinScreen(RootGate.Tabs)
                view.model.selectedTab = 1
                let row = null
                tryVerify(() => (row = findChild(view, "appRow-Krita")) !== null, 10000)
                shot(view, "uninstall-list")
                mouseClick(row)
                mouseClick(findChild(view, "uninstallSelectedButton"))
                const confirmation = findChild(findChild(view, "uninstallView"), "confirmation")
                tryCompare(confirmation, "opened", true)
                shot(view, "uninstall-confirm")
                confirmation.close()
                view.destroy()
            })
        }

        // Packaged apps from a stand-in PackageKit: the list, and the alert naming what goes along.
        function test_uninstallPackages() {
            Sandbox.servePackages()
            eachSize(() => {
                const view = makeWindow(false)
                view.model.pinScreen(RootGate.Tabs)
                view.model.selectedTab = 1
                let row = null
                tryVerify(() => (row = findChild(view, "appRow-LibreOffice Writer")) !== null, 20000)
                shot(view, "uninstall-packages")
                row.clicked() // the row may be below the fold
                findChild(view, "uninstallSelectedButton").clicked()
                const uninstall = findChild(view, "uninstallView")
                const confirmation = findChild(uninstall, "confirmation")
                tryCompare(confirmation, "opened", true)
                tryCompare(uninstall.viewModel, "isSimulating", false, 20000)
                shot(view, "uninstall-packages-confirm")
                confirmation.close()
                view.destroy()
            })
        }

        function test_space() {
            eachSize(() => {
                const view = makeWindow(true)
                view.model.pinScreen(RootGate.Tabs)
                view.model.selectedTab = 2
                let space = null
                tryVerify(() => (space = findChild(view, "spaceView")) !== null, 10000)
                space.viewModel.rootPath = Sandbox.home
                shot(view, "space-before-scan")
                space.viewModel.scan()
                tryCompare(space.viewModel, "hasTree", true, 30000)
                tryVerify(() => findChild(space, "treemap").count > 0, 10000)
                shot(view, "space-scanned")
                view.destroy()
            })
        }

        function test_account() {
            eachSize(() => {
                const view = makeWindow(false)
                view.model.pinScreen(RootGate.Tabs)
                view.model.selectedTab = 3
                shot(view, "account")
                view.destroy()
            })
        }

        function test_dialogs() {
            eachSize(() => {
                const view = makeWindow(false)
                view.model.pinScreen(RootGate.Tabs)
                view.model.selectedTab = 0
                let menuButton = null
                tryVerify(() => (menuButton = findChild(view, "menuButton")) !== null, 10000)
                menuButton.forceActiveFocus(Qt.TabFocusReason)
                keyClick(Qt.Key_Space)
                keyClick(Qt.Key_Down)
                shot(root, "menu")
                keyClick(Qt.Key_Escape)
                AppCommands.showAbout()
                shot(root, "about")
                layer.about.close()
                layer.unopenedLink.show("http://127.0.0.1:54321/feedback.html")
                tryCompare(layer.unopenedLink, "opened", true)
                shot(root, "unopened-link")
                layer.unopenedLink.close()
                view.destroy()
            })
        }
    }
}

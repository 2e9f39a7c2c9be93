// Renders the Uninstall tab in each of its states, and the Full Disk Access guide, into PNG files
// for a person to look at. Not a tst_ file, so the test run leaves it alone; scripts/screenshots
// runs it once per appearance, writing into the working directory.
import QtQuick
import QtTest
import Quenvale
import QuenvaleTest

Item {
    id: root
    width: 700
    height: 700

    Rectangle {
        id: backdrop
        anchors.fill: parent
        color: Theme.windowBackground
    }

    Component {
        id: viewComponent
        UninstallView {
            anchors.fill: parent
        }
    }
    Component {
        id: guideComponent
        Rectangle {
            width: 500
            height: 450
            color: Theme.windowBackground
            PermissionsView {
                anchors.fill: parent
                settingsLink: "x-apple.systempreferences:com.apple.preference.security?Privacy_AllFiles"
            }
        }
    }

    TestCase {
        name: "UninstallGallery"
        when: windowShown

        readonly property string appearance: Appearance.isDark ? "dark" : "light"

        function shot(item, name) {
            wait(400) // spinners, fonts and shapes settle
            grabImage(item).save("uninstall-" + name + "-" + appearance + ".png")
        }

        function fixture() {
            Sandbox.writeCleanScript("exit 0")
            Sandbox.removeAll("Applications")
            const apps = [["Safari", 4200000], ["Slack", 9100000], ["Visual Studio Code", 23000000],
                          ["Zoom", 6400000], ["iTerm", 800000], ["Figma", 12500000],
                          ["Spotify", 3300000], ["Quenvale", 500000]]
            for (const [name, bytes] of apps)
                Sandbox.makeFile("Applications/" + name + ".AppImage", bytes)
            Sandbox.makeFile("Applications/Utilities/Terminal.AppImage", 1000)
        }

        function makeView(service) {
            const view = createTemporaryObject(viewComponent, root, { moleService: service })
            tryVerify(() => view.wasShown, 10000)
            tryCompare(view.viewModel, "isLoading", false, 20000)
            return view
        }

        function row(view, name) {
            return findChild(view, "appRow-" + name)
        }

        function test_states() {
            fixture()
            // The banner shows where the platform has the permission and it is missing.
            let view = makeView(Sandbox.makeMoleServiceWithoutFullDiskAccess())
            shot(view, "list-banner")

            mouseClick(row(view, "Slack"))
            mouseClick(row(view, "Safari"))
            shot(view, "selection")

            mouseClick(findChild(view, "uninstallSelectedButton"))
            tryCompare(findChild(view, "confirmation"), "opened", true)
            shot(root, "confirmation")
            mouseClick(findChild(findChild(view, "confirmation").contentItem, "cancelUninstallButton"))
            tryCompare(findChild(view, "confirmation"), "visible", false)

            mouseClick(findChild(findChild(view, "fullDiskAccessBanner"), "grantPermissionButton"))
            tryCompare(findChild(view, "permissionsSheet"), "opened", true)
            shot(root, "sheet")
            mouseClick(findChild(findChild(view, "permissionsSheet").contentItem, "cancelButton"))
            tryCompare(findChild(view, "permissionsSheet"), "visible", false)
            view.destroy()

            // Without the banner (as on Linux): a run of three where one fails.
            view = makeView(Sandbox.makeMoleService())
            mouseClick(row(view, "Figma"))
            mouseClick(row(view, "Spotify"))
            mouseClick(row(view, "Safari"))
            Sandbox.removeAll("Applications/Spotify.AppImage")
            view.viewModel.uninstallSelectedApps()
            tryVerify(() => view.viewModel.successMessage !== "", 20000)
            tryCompare(view.viewModel, "isLoading", false, 20000)
            shot(view, "messages")

            view.viewModel.searchText = "photoshop"
            shot(view, "search-no-match")
            view.viewModel.searchText = "S"
            shot(view, "search")
            view.destroy()

            Sandbox.removeAll("Applications")
            view = makeView(Sandbox.makeMoleService())
            shot(view, "empty")
            view.destroy()
        }

        function test_guide() {
            const guide = createTemporaryObject(guideComponent, root)
            shot(guide, "guide")
        }
    }
}

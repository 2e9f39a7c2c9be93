// The Uninstall tab on screen, against a fixture applications folder in the sandbox home:
// marking rows and confirming, cancelling, the empty and searched states, loading on showing, and
// the Full Disk Access banner with its guide.
import QtQuick
import QtTest
import Quenvale
import QuenvaleTest

Item {
    id: root
    width: 700
    height: 760

    Component {
        id: viewComponent
        UninstallView {
            anchors.fill: parent
        }
    }
    Component {
        id: stepComponent
        PermissionStep {}
    }

    TestCase {
        name: "Uninstall"
        when: windowShown

        function initTestCase() {
            Sandbox.writeCleanScript("exit 0")
        }

        function init() {
            Sandbox.removeAll("Applications")
            Sandbox.removeAll(".local/share/Trash")
            Sandbox.makeFile("Applications/.keep", 0)
        }

        function addApps(names) {
            for (const name of names)
                Sandbox.makeFile("Applications/" + name + ".AppImage", 2000)
        }

        function makeView(service) {
            const view = createTemporaryObject(viewComponent, root, {
                moleService: service || Sandbox.makeMoleService()
            })
            verify(view !== null)
            // The first load starts once the view has settled.
            tryVerify(() => view.wasShown, 10000)
            tryCompare(view.viewModel, "isLoading", false, 20000)
            return view
        }

        function row(view, name) {
            return findChild(view, "appRow-" + name)
        }

        function shownNames(view) {
            const list = findChild(view, "appList")
            const names = []
            for (let i = 0; i < list.count; ++i) {
                list.currentIndex = i
                names.push(list.currentItem.model.name)
            }
            return names
        }

        function uninstallButton(view) {
            return findChild(view, "uninstallSelectedButton")
        }

        function test_selectTwoRowsAndConfirm() {
            addApps(["Alpha", "Beta", "Gamma"])
            // What Alpha left behind: its settings go with it, its cache is unchecked and stays.
            Sandbox.makeFile(".config/Alpha/settings.ini", 3000)
            Sandbox.makeFile(".cache/alpha/big.bin", 90000)
            Sandbox.makeFile(".config/alphabet/keep.txt", 10)
            const view = makeView()
            tryVerify(() => row(view, "Gamma") !== null, 10000)
            compare(uninstallButton(view).text, "Uninstall Selected (0)")
            verify(!uninstallButton(view).enabled)

            mouseClick(row(view, "Alpha"))
            mouseClick(row(view, "Gamma"))
            verify(row(view, "Alpha").isSelected)
            verify(!row(view, "Beta").isSelected)
            compare(uninstallButton(view).text, "Uninstall Selected (2)")
            verify(uninstallButton(view).enabled)

            mouseClick(uninstallButton(view))
            const alert = findChild(view, "confirmation")
            tryCompare(alert, "opened", true)
            compare(findChild(alert.contentItem, "confirmationMessage").text,
                    "Are you sure you want to completely uninstall 2 apps (Alpha and Gamma)? The apps and the associated files checked below will be moved to the Trash.")
            const cache = findChild(alert.contentItem, "leftover-~/.cache/alpha")
            const settings = findChild(alert.contentItem, "leftover-~/.config/Alpha")
            verify(cache !== null && settings !== null)
            verify(cache.chosen && settings.chosen)
            const total = findChild(alert.contentItem, "confirmationTotal")
            const before = total.text
            mouseClick(cache)
            tryVerify(() => total.text !== before)
            // The list is drawn anew from the choices; the box shows the one made.
            tryVerify(() => {
                const box = findChild(alert.contentItem, "leftover-~/.cache/alpha")
                return box !== null && !box.chosen
            })
            mouseClick(findChild(alert.contentItem, "confirmUninstallButton"))

            tryVerify(() => !Sandbox.exists("Applications/Alpha.AppImage")
                      && !Sandbox.exists("Applications/Gamma.AppImage"), 20000)
            verify(Sandbox.exists("Applications/Beta.AppImage"))
            tryCompare(view.viewModel, "isLoading", false, 20000)
            // In the Trash, each with its .trashinfo, ready to be put back.
            for (const name of ["Alpha.AppImage", "Gamma.AppImage", "Alpha"]) {
                verify(Sandbox.exists(".local/share/Trash/files/" + name), name)
                verify(Sandbox.exists(".local/share/Trash/info/" + name + ".trashinfo"), name)
            }
            verify(Sandbox.exists(".local/share/Trash/files/Alpha/settings.ini"))
            verify(Sandbox.exists(".cache/alpha/big.bin"))
            verify(Sandbox.exists(".config/alphabet/keep.txt"))
            const success = findChild(view, "successMessage")
            verify(success.visible)
            compare(success.text, "2 apps moved to the Trash")
            verify(!findChild(view, "errorMessage").visible)
            compare(uninstallButton(view).text, "Uninstall Selected (0)")
            compare(shownNames(view), ["Beta"])
            verify(!alert.opened)
        }

        function test_cancelChangesNothing() {
            addApps(["Alpha", "Beta"])
            const view = makeView()
            tryVerify(() => row(view, "Beta") !== null, 10000)
            mouseClick(row(view, "Beta"))
            mouseClick(uninstallButton(view))
            const alert = findChild(view, "confirmation")
            tryCompare(alert, "opened", true)
            compare(findChild(alert.contentItem, "confirmationMessage").text,
                    "Are you sure you want to completely uninstall Beta? The app and the associated files checked below will be moved to the Trash.")
            mouseClick(findChild(alert.contentItem, "cancelUninstallButton"))
            tryCompare(alert, "visible", false)
            compare(view.viewModel.showingConfirmation, false)
            compare(view.viewModel.selectedCount, 1)
            verify(row(view, "Beta").isSelected)
            verify(Sandbox.exists("Applications/Beta.AppImage"))
        }

        function test_clickingAgainUnmarks() {
            addApps(["Alpha"])
            const view = makeView()
            tryVerify(() => row(view, "Alpha") !== null, 10000)
            const box = findChild(row(view, "Alpha"), "checkBox")
            const unmarkedBorder = box.border.color
            mouseClick(row(view, "Alpha"))
            compare(box.border.color, Theme.red)
            mouseClick(row(view, "Alpha"))
            verify(!row(view, "Alpha").isSelected)
            compare(box.border.color, unmarkedBorder)
            compare(box.color, Qt.rgba(0, 0, 0, 0))
        }

        function test_contentForms() {
            // Nothing loaded: the empty state with its own Refresh; a search with no match leaves
            // an empty list instead.
            const cases = [
                { apps: [], search: "", empty: true, shown: [] },
                { apps: ["Safari", "Zoom"], search: "photoshop", empty: false, shown: [] },
                { apps: ["Safari", "Zoom", "iTerm"], search: "ZO", empty: false, shown: ["Zoom"] },
                { apps: ["Quenvale"], search: "", empty: false, shown: [] }
            ]
            for (const c of cases) {
                init()
                addApps(c.apps)
                const view = makeView()
                view.viewModel.searchText = c.search
                compare(findChild(view, "emptyState").visible, c.empty, JSON.stringify(c))
                compare(findChild(view, "appList").visible, !c.empty, JSON.stringify(c))
                compare(shownNames(view), c.shown, JSON.stringify(c))
                view.destroy()
            }
        }

        function test_searchFieldAndClearButton() {
            addApps(["Safari", "Zoom"])
            const view = makeView()
            const field = findChild(view, "searchField")
            const clear = findChild(view, "clearSearchButton")
            verify(!clear.visible)
            mouseClick(field)
            keyClick(Qt.Key_S)
            keyClick(Qt.Key_A)
            compare(view.viewModel.searchText, "sa")
            compare(shownNames(view), ["Safari"])
            verify(clear.visible)
            mouseClick(clear)
            compare(view.viewModel.searchText, "")
            compare(field.text, "")
            compare(shownNames(view), ["Safari", "Zoom"])
        }

        function test_loadsEachTimeItIsShown() {
            addApps(["Safari"])
            const view = makeView()
            compare(shownNames(view), ["Safari"])
            addApps(["Notes"])
            view.visible = false
            view.visible = true
            tryCompare(view.viewModel, "appCount", 2, 20000)
            tryCompare(view.viewModel, "isLoading", false, 20000)
            compare(shownNames(view), ["Notes", "Safari"])
            // The empty state's Refresh loads too.
            Sandbox.removeAll("Applications")
            mouseClick(findChild(view, "refreshButton"))
            tryCompare(view.viewModel, "appCount", 0, 20000)
            tryCompare(view.viewModel, "isLoading", false, 20000)
            verify(findChild(view, "emptyState").visible)
        }

        function test_fullDiskAccessBannerAndGuide() {
            // On Linux there is no such permission: no banner.
            const granted = makeView()
            tryCompare(granted.moleService, "hasFullDiskAccess", true)
            verify(!findChild(granted, "fullDiskAccessBanner").visible)
            granted.destroy()

            Sandbox.recordSettingsLinks()
            const view = makeView(Sandbox.makeMoleServiceWithoutFullDiskAccess())
            const banner = findChild(view, "fullDiskAccessBanner")
            tryVerify(() => banner.visible, 10000)
            mouseClick(findChild(banner, "grantPermissionButton"))
            const sheet = findChild(view, "permissionsSheet")
            tryCompare(sheet, "opened", true)

            // The pane opens on each click, and the guide stays for the remaining steps.
            const open = findChild(sheet.contentItem, "openSettingsButton")
            mouseClick(open)
            mouseClick(open)
            const link = "x-apple.systempreferences:com.apple.preference.security?Privacy_AllFiles"
            compare(Sandbox.openedSettingsLinks(), [link, link])
            verify(sheet.opened)
            verify(view.viewModel.showingPermissionsSheet)

            mouseClick(findChild(sheet.contentItem, "cancelButton"))
            tryCompare(sheet, "visible", false)
            compare(view.viewModel.showingPermissionsSheet, false)
            // Closing the guide changes nothing else; the banner stays until a restart.
            verify(banner.visible)
        }

        function test_stepBadgeLinesUpWithItsText() {
            const step = createTemporaryObject(stepComponent, root, { number: 4, text: "Restart Quenvale" })
            const badge = findChild(step, "stepBadge")
            const text = findChild(step, "stepText")
            compare(badge.width, 24)
            compare(badge.height, 24)
            compare(badge.radius, 12)
            compare(badge.color, Theme.blue)
            compare(badge.children[0].text, "4")
            compare(text.y, badge.y)
            compare(text.text, "Restart Quenvale")
        }

        function test_stepStaysInItsRoom_data() {
            const longStep = "Navigate to Privacy & Security → Full Disk Access, then scroll down"
            return [
                { tag: "no room given", lineWidth: Infinity, text: longStep, lines: 1 },
                { tag: "room enough", lineWidth: 600, text: "Restart Quenvale", lines: 1 },
                { tag: "too long for its room", lineWidth: 220, text: longStep, lines: 3 }
            ]
        }
        // A step longer than the guide's box wraps beside its badge instead of running past it.
        function test_stepStaysInItsRoom(data) {
            const step = createTemporaryObject(stepComponent, root,
                                               { number: 2, text: data.text, lineWidth: data.lineWidth })
            const text = findChild(step, "stepText")
            verify(text.lineCount >= data.lines, text.lineCount + " lines")
            if (data.lines === 1)
                compare(text.lineCount, 1)
            verify(text.x + text.width <= data.lineWidth)
            verify(text.contentWidth <= text.width)
        }
    }
}

// The window with the keyboard alone: signing in without the mouse, the order Tab walks through
// each screen, Return and Escape in the uninstall confirmation, the arrows and Space in the app
// list, and the shortcuts.
import QtQuick
import QtTest
import Quenvale
import QuenvaleTest

Item {
    id: root
    width: 700
    height: 820

    Component {
        id: windowComponent
        ContentView { anchors.fill: parent }
    }

    TestCase {
        name: "Keyboard"
        when: windowShown

        function init() {
            Sandbox.writeCleanScript("exit 0")
            Sandbox.setSetting("hasCompletedOnboarding", true)
            Sandbox.setSetting("authStep", "enterEmail")
            Sandbox.setSetting("authEmail", "")
            Sandbox.removeAll("Applications")
            Sandbox.removeAll(".local/share/Trash")
            for (const name of ["Alpha", "Beta", "Gamma"])
                Sandbox.makeFile("Applications/" + name + ".AppImage", 2000)
        }

        function openWindow(screen, tab) {
            const view = createTemporaryObject(windowComponent, root,
                                               { model: Sandbox.makeContentViewModel() })
            tryVerify(() => view.model.screen !== RootGate.Initializing, 10000)
            if (screen !== undefined)
                view.model.pinScreen(screen)
            if (tab !== undefined)
                view.model.selectedTab = tab
            return view
        }

        function focused() {
            return root.Window.window.activeFocusItem
        }

        // The focused control's name, or its nearest named container's (the list, for a row
        // the list handed its focus to).
        function nameOf(item) {
            for (; item; item = item.parent) {
                if (item.Accessible.name)
                    return item.Accessible.name
            }
            return ""
        }

        function type(text) {
            for (const character of text)
                keyClick(character)
        }

        function test_signInWithTheKeyboardOnly() {
            const view = openWindow()
            tryCompare(view.model, "screen", RootGate.SignIn, 10000)
            // The address field has the keyboard as soon as the screen shows.
            const emailField = findChild(view, "emailField")
            tryCompare(emailField, "activeFocus", true)
            const email = "keys@example.com"
            type(email)
            keyClick(Qt.Key_Return)
            // The code step takes the keyboard: what is typed next is the code, not more address.
            const codeField = findChild(view, "codeField")
            tryCompare(codeField, "visible", true, 10000)
            tryCompare(codeField, "activeFocus", true, 10000)
            const code = Sandbox.latestCode(email)
            compare(code.length, 6)
            type(code)
            tryCompare(view.model, "screen", RootGate.Tabs, 10000)
        }

        function test_changeGivesTheAddressBackTheKeyboard() {
            const view = openWindow()
            tryCompare(view.model, "screen", RootGate.SignIn, 10000)
            type("back@example.com")
            keyClick(Qt.Key_Return)
            tryCompare(findChild(view, "codeField"), "activeFocus", true, 10000)
            // Shift+Tab walks back to "Change"; Return presses it.
            for (let i = 0; i < 5 && nameOf(focused()) !== "Change"; ++i)
                keyClick(Qt.Key_Tab, Qt.ShiftModifier)
            compare(nameOf(focused()), "Change")
            keyClick(Qt.Key_Return)
            tryCompare(findChild(view, "emailField"), "activeFocus", true, 10000)
        }

        // The accessible name of the focused control after each Tab, from the window's start.
        function test_tabOrder_data() {
            return [
                { tag: "clean tab", tab: 0,
                  order: ["Menu", "Clean", "Uninstall", "Space", "Account", "Preview Clean (Dry Run)",
                          "Clean Now", "Menu"] },
                { tag: "uninstall tab", tab: 1,
                  order: ["Menu", "Clean", "Uninstall", "Space", "Account", "Search apps...",
                          "Applications", "Refresh", "Menu"] },
                { tag: "space tab", tab: 2,
                  order: ["Menu", "Clean", "Uninstall", "Space", "Account", "Folder to scan",
                          "Choose Folder…", "Scan", "Menu"] },
                { tag: "account tab", tab: 3,
                  order: ["Menu", "Clean", "Uninstall", "Space", "Account", "support@quenvale.example",
                          "Rate us", "Share anonymous usage data", "Menu"] }
            ]
        }

        function test_tabOrder(data) {
            const view = openWindow(RootGate.Tabs, data.tab)
            if (data.tab === 1)
                tryVerify(() => findChild(view, "appRow-Gamma") !== null, 10000)
            wait(50)
            const names = []
            for (let i = 0; i < data.order.length; ++i) {
                keyClick(Qt.Key_Tab)
                names.push(nameOf(focused()))
            }
            compare(names, data.order)
            // Shift+Tab walks the same way back.
            keyClick(Qt.Key_Tab, Qt.ShiftModifier)
            compare(nameOf(focused()), data.order[data.order.length - 2])
        }

        function test_returnAndSpacePressTheFocusedButton_data() {
            return [{ tag: "Return", key: Qt.Key_Return }, { tag: "Space", key: Qt.Key_Space },
                    { tag: "Enter", key: Qt.Key_Enter }]
        }

        function test_returnAndSpacePressTheFocusedButton(data) {
            const view = openWindow(RootGate.Tabs, 0)
            for (let i = 0; i < 6 && nameOf(focused()) !== "Uninstall"; ++i)
                keyClick(Qt.Key_Tab)
            compare(nameOf(focused()), "Uninstall")
            keyClick(data.key)
            compare(view.model.selectedTab, 1)
        }

        function openConfirmation() {
            const view = openWindow(RootGate.Tabs, 1)
            tryVerify(() => findChild(view, "appRow-Gamma") !== null, 10000)
            const list = findChild(view, "appList")
            list.forceActiveFocus(Qt.TabFocusReason)
            // The arrows move through the rows, Space marks the one the ring is on.
            keyClick(Qt.Key_Down)
            compare(list.currentIndex, 1)
            keyClick(Qt.Key_Space)
            verify(findChild(view, "appRow-Beta").isSelected)
            keyClick(Qt.Key_Down)
            keyClick(Qt.Key_Space)
            keyClick(Qt.Key_Space)
            verify(!findChild(view, "appRow-Gamma").isSelected)
            const uninstall = findChild(view, "uninstallSelectedButton")
            compare(uninstall.text, "Uninstall Selected (1)")
            uninstall.forceActiveFocus(Qt.TabFocusReason)
            keyClick(Qt.Key_Return)
            const alert = findChild(findChild(view, "uninstallView"), "confirmation")
            tryCompare(alert, "opened", true)
            return [view, alert]
        }

        function test_escapeCancelsTheConfirmation() {
            const [view, alert] = openConfirmation()
            keyClick(Qt.Key_Escape)
            tryCompare(alert, "visible", false)
            verify(Sandbox.exists("Applications/Beta.AppImage"))
            compare(findChild(view, "uninstallSelectedButton").text, "Uninstall Selected (1)")
        }

        function test_returnConfirms() {
            const [view, alert] = openConfirmation()
            keyClick(Qt.Key_Return)
            tryCompare(alert, "visible", false)
            tryVerify(() => !Sandbox.exists("Applications/Beta.AppImage"), 20000)
            verify(Sandbox.exists(".local/share/Trash/files/Beta.AppImage"))
            verify(Sandbox.exists("Applications/Alpha.AppImage"))
        }

        function test_shortcuts() {
            const view = openWindow(RootGate.Tabs, 0)
            keyClick(Qt.Key_2, Qt.ControlModifier)
            compare(view.model.selectedTab, 1)
            keyClick(Qt.Key_3, Qt.ControlModifier)
            compare(view.model.selectedTab, 2)
            keyClick(Qt.Key_4, Qt.ControlModifier)
            compare(view.model.selectedTab, 3)
            keyClick(Qt.Key_1, Qt.ControlModifier)
            compare(view.model.selectedTab, 0)
            // The search is the Uninstall tab's: Ctrl+F goes there and puts the keyboard in it.
            keyClick(Qt.Key_F, Qt.ControlModifier)
            compare(view.model.selectedTab, 1)
            tryCompare(findChild(view, "searchField"), "activeFocus", true)
            type("gam")
            tryVerify(() => findChild(view, "appRow-Alpha") === null, 10000)
            verify(findChild(view, "appRow-Gamma") !== null)
            // Ctrl+R lists the apps again, and a new one shows.
            Sandbox.makeFile("Applications/Gamut.AppImage", 2000)
            keyClick(Qt.Key_R, Qt.ControlModifier)
            tryVerify(() => findChild(view, "appRow-Gamut") !== null, 10000)
        }
    }
}

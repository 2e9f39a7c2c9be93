// The window with the keyboard alone: signing in without the mouse, the control each screen hands
// the keyboard to and the order Tab walks from there, the focused control kept in view in short
// windows, Return and Escape in the uninstall confirmation, the arrows and Space in the app list,
// and the shortcuts.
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
    // The window's content at a size of its own (a short window: 650 x 450, its smallest).
    Component {
        id: sizedWindowComponent
        ContentView {}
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

        function openWindow(screen, tab, size) {
            const properties = { model: Sandbox.makeContentViewModel() }
            if (size !== undefined) {
                properties.width = size.width
                properties.height = size.height
            }
            const view = createTemporaryObject(size !== undefined ? sizedWindowComponent
                                                                  : windowComponent,
                                               root, properties)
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

        // The focused control's name (a link's is its label's), or its nearest named
        // container's (the list, for a row the list handed its focus to).
        function nameOf(item) {
            if (item && !item.Accessible.name && item.contentItem && item.contentItem.Accessible
                    && item.contentItem.Accessible.name)
                return item.contentItem.Accessible.name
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

        // Whether the focused item lies inside the window's content and inside every item around
        // it that clips (a list, a scroll view): on screen, not scrolled or cut away.
        function focusShownIn(view) {
            const item = focused()
            if (!item || !item.visible)
                return false
            const inside = (rect, width, height) => rect.x >= -1 && rect.y >= -1
                  && rect.x + rect.width <= width + 1 && rect.y + rect.height <= height + 1
            if (!inside(item.mapToItem(view, 0, 0, item.width, item.height), view.width, view.height))
                return false
            for (let around = item.parent; around && around !== view; around = around.parent) {
                if (around.clip && !inside(item.mapToItem(around, 0, 0, item.width, item.height),
                                           around.width, around.height))
                    return false
            }
            return true
        }

        // Tabs on count times; after each, the focused control must be in view. The names seen.
        function tabThrough(view, count) {
            const seen = []
            for (let i = 0; i < count; ++i) {
                keyClick(Qt.Key_Tab)
                const name = nameOf(focused())
                seen.push(name)
                // Let a list or scroll view catch up (it follows on the next turn of the loop).
                tryVerify(() => focusShownIn(view), 1000,
                          "after Tab " + (i + 1) + ", " + name + " is out of view; so far: " + seen)
            }
            return seen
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

        // The control a tab hands the keyboard to as it shows (none: the Space tab places its
        // own), then the accessible name of the focused control after each Tab.
        function test_tabOrder_data() {
            return [
                { tag: "clean tab", tab: 0, first: "Preview Clean (Dry Run)",
                  order: ["Clean Now", "Menu", "Clean", "Uninstall", "Space", "Account",
                          "Preview Clean (Dry Run)"] },
                { tag: "uninstall tab", tab: 1, first: "Search apps...",
                  order: ["Applications", "Refresh", "Menu", "Clean", "Uninstall", "Space",
                          "Account", "Search apps..."] },
                { tag: "space tab", tab: 2,
                  order: ["Menu", "Clean", "Uninstall", "Space", "Account", "Folder to scan",
                          "Choose Folder…", "Scan", "Menu"] },
                { tag: "account tab", tab: 3, first: "support@quenvale.example",
                  order: ["Rate us", "Share anonymous usage data", "Menu", "Clean", "Uninstall",
                          "Space", "Account", "support@quenvale.example"] }
            ]
        }

        function test_tabOrder(data) {
            const view = openWindow(RootGate.Tabs, data.tab)
            if (data.tab === 1)
                tryVerify(() => findChild(view, "appRow-Gamma") !== null, 10000)
            if (data.first !== undefined)
                tryVerify(() => nameOf(focused()) === data.first, 5000, "the keyboard is on " + nameOf(focused()))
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

        // A tab chosen on the tab bar keeps the keyboard there; one chosen by its shortcut hands
        // it to the tab's first control.
        function test_tabBarKeepsTheKeyboard() {
            const view = openWindow(RootGate.Tabs, 0)
            tryVerify(() => nameOf(focused()) === "Preview Clean (Dry Run)", 5000, "the keyboard is on " + nameOf(focused()))
            for (let i = 0; i < 6 && nameOf(focused()) !== "Account"; ++i)
                keyClick(Qt.Key_Tab)
            keyClick(Qt.Key_Space)
            compare(view.model.selectedTab, 3)
            wait(50)
            compare(nameOf(focused()), "Account")
            keyClick(Qt.Key_1, Qt.ControlModifier)
            tryVerify(() => nameOf(focused()) === "Preview Clean (Dry Run)", 5000, "the keyboard is on " + nameOf(focused()))
            verify(focused().visualFocus, "the keyboard moved it: the ring shows")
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

        // Every documented shortcut acts once, and none is ever ambiguous: a key sequence named
        // twice (a standard key that already holds it, and the same sequence again as text)
        // reaches its shortcut only as "ambiguous", and then does nothing.
        function test_shortcuts() {
            const view = openWindow(RootGate.Tabs, 0)
            let quits = 0
            let closes = 0
            view.quit = () => ++quits
            view.closeWindow = () => ++closes
            const names = ["findShortcut", "refreshShortcut", "quitShortcut", "closeShortcut"]
            const ambiguous = names.map(name => {
                const spy = createTemporaryObject(spyComponent, root,
                                                  { target: findChild(view, name) })
                verify(spy.valid, name)
                return spy
            })

            keyClick(Qt.Key_2, Qt.ControlModifier)
            compare(view.model.selectedTab, 1)
            keyClick(Qt.Key_3, Qt.ControlModifier)
            compare(view.model.selectedTab, 2)
            keyClick(Qt.Key_4, Qt.ControlModifier)
            compare(view.model.selectedTab, 3)
            keyClick(Qt.Key_1, Qt.ControlModifier)
            compare(view.model.selectedTab, 0)
            // Ctrl+R and F5 preview again on the Clean tab.
            const clean = findChild(view, "cleanView")
            keyClick(Qt.Key_R, Qt.ControlModifier)
            tryCompare(clean.viewModel, "hasResult", true, 10000)
            tryCompare(clean.viewModel, "isLoading", false, 10000)
            Sandbox.writeCleanScript("echo 'DRY RUN COMPLETE'\necho 'Space that would be freed: 2 MB'\n"
                                     + "echo 'Files cleaned: 3'")
            keyClick(Qt.Key_F5)
            tryCompare(clean.viewModel, "itemsCleaned", 3, 10000)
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
            Sandbox.makeFile("Applications/Gamma Ray.AppImage", 2000)
            keyClick(Qt.Key_F5)
            tryVerify(() => findChild(view, "appRow-Gamma Ray") !== null, 10000)

            keyClick(Qt.Key_W, Qt.ControlModifier)
            compare(closes, 1)
            keyClick(Qt.Key_Q, Qt.ControlModifier)
            compare(quits, 1)
            for (let i = 0; i < names.length; ++i)
                compare(ambiguous[i].count, 0, names[i] + " was ambiguous")
        }

        // --- The focused control stays in view, and each screen hands the keyboard on. --------

        // The Clean tab's details in a short window: Tab walks from the details row through the
        // categories and their items; the outer scroll view and the list follow.
        function test_cleanDetailsFollowTheFocus() {
            Sandbox.writeCleanScript(`
report=$3
{
  printf '%s\\0' V 1
  for c in 1 2 3 4 5 6; do
    printf '%s\\0' C "cat$c" "Category $c" T "cat$c" "$HOME/.cache/cat$c"
    i=0
    while [ $i -lt 12 ]; do printf '%s\\0' I f $(( (i + 1) * 4096 )) 1 "item$c-$i.bin"; i=$((i + 1)); done
  done
} > "$report"
echo 'DRY RUN COMPLETE'
echo 'Space that would be freed: 1.9 MB'
echo 'Files cleaned: 72'
`)
            const view = openWindow(RootGate.Tabs, 0, { width: 650, height: 450 })
            tryVerify(() => nameOf(focused()) === "Preview Clean (Dry Run)", 5000, "the keyboard is on " + nameOf(focused()))
            keyClick(Qt.Key_Return)
            const clean = findChild(view, "cleanView")
            tryCompare(clean.viewModel, "hasPlan", true, 10000)
            tryCompare(clean.viewModel, "isLoading", false, 10000)
            const details = findChild(view, "detailsList")
            const list = findChild(view, "planList")
            // Open the details and two categories from the keyboard.
            const toggle = findChild(view, "detailsRow")
            toggle.forceActiveFocus(Qt.TabFocusReason)
            keyClick(Qt.Key_Space)
            tryCompare(details, "progress", 1)
            // The later one first: opening a category moves the rows below it.
            for (const id of ["cat2", "cat1"])
                clean.viewModel.details.toggleExpanded(
                    [...Array(list.count).keys()].find(
                        i => list.itemAtIndex(i) && list.itemAtIndex(i).categoryId === id
                             && list.itemAtIndex(i).isCategory))
            tryVerify(() => list.count === 6 + 24)
            // The progress card has faded out by now: nothing of it is left to Tab to.
            tryCompare(findChild(view, "progressReveal"), "progress", 0)
            toggle.forceActiveFocus(Qt.TabFocusReason)
            const seen = tabThrough(view, 40)
            // Top to bottom, as the list shows them: each category, then its items if open.
            const keep = Array(12).fill("Always keep")
            let expected = ["Category 1", "Hide items of Category 1", ...keep,
                            "Category 2", "Hide items of Category 2", ...keep]
            for (let c = 3; c <= 6; ++c)
                expected.push("Category " + c, "Show items of Category " + c)
            expected.push("Menu", "Clean", "Uninstall", "Space")
            compare(seen, expected)
            verify(findChild(view, "cleanScroller").contentY > 0, "the tab scrolled")
            verify(list.contentY > 0, "the list scrolled")
        }

        // The app list after a search narrowed it: Tab into it puts the ring on a row at once.
        function test_narrowedListShowsItsRing() {
            for (let i = 0; i < 30; ++i)
                Sandbox.makeFile("Applications/Tool " + (i < 10 ? "0" : "") + i + ".AppImage", 2000)
            const view = openWindow(RootGate.Tabs, 1, { width: 650, height: 450 })
            tryVerify(() => findChild(view, "appRow-Gamma") !== null, 10000)
            tryVerify(() => nameOf(focused()) === "Search apps...", 5000, "the keyboard is on " + nameOf(focused()))
            const list = findChild(view, "appList")
            // Down the list first, so the current row is far from the top.
            list.forceActiveFocus(Qt.TabFocusReason)
            for (let i = 0; i < 25; ++i) {
                keyClick(Qt.Key_Down)
                verify(focusShownIn(view), "row " + list.currentIndex + " out of view")
            }
            findChild(view, "searchField").forceActiveFocus(Qt.TabFocusReason)
            type("gam")
            tryCompare(list, "count", 1, 10000)
            keyClick(Qt.Key_Tab) // the clear button
            keyClick(Qt.Key_Tab) // the list
            verify(list.activeFocus)
            compare(list.currentIndex, 0)
            verify(list.currentItem, "a row is current")
            verify(findChild(list.currentItem, "appRow-Gamma"))
            verify(focusShownIn(view))
        }

        // The onboarding with the keyboard alone, in a short window: Next has the keyboard, Return
        // walks on, the last page hands it to Back while the scan runs and to "Get Started" once
        // the result is there, and Return then completes.
        function test_onboardingWithTheKeyboardOnly() {
            Sandbox.setSetting("hasCompletedOnboarding", false)
            Sandbox.writeCleanScript('while [ ! -e "$HOME/keys-release" ]; do sleep 0.02; done\n'
                                     + "echo 'DRY RUN COMPLETE'\n"
                                     + "echo 'Space that would be freed: 2 MB'\n"
                                     + "echo 'Files cleaned: 3'")
            Sandbox.removeAll("keys-release")
            const view = openWindow(undefined, undefined, { width: 650, height: 450 })
            tryCompare(view.model, "screen", RootGate.Onboarding, 10000)
            tryVerify(() => nameOf(focused()) === "Next", 5000, "the keyboard is on " + nameOf(focused()))
            const onboarding = findChild(view, "onboardingView")
            for (let page = 1; page <= 4; ++page) {
                keyClick(Qt.Key_Return)
                tryCompare(onboarding.viewModel, "currentPage", page)
                tryCompare(findChild(onboarding, "pages"), "busy", false)
                tryVerify(() => focusShownIn(view), 1000, "page " + page)
            }
            tryVerify(() => nameOf(focused()) === "Back", 5000, "the keyboard is on " + nameOf(focused()))
            verify(focused().visualFocus, "Return is the keyboard: the ring shows")
            // Tab round the last page: the header's menu, the links, the switch, Back again; each
            // in view.
            compare(tabThrough(view, 5), ["Menu", "privacy policy", "terms of use",
                                          "Share anonymous usage data", "Back"])
            Sandbox.makeFile("keys-release", 0)
            tryVerify(() => nameOf(focused()) === "Get Started", 10000, "the keyboard is on " + nameOf(focused()))
            verify(focused().visualFocus)
            verify(focusShownIn(view))
            keyClick(Qt.Key_Return)
            compare(view.model.hasCompletedOnboarding, true)
            // The sign-in screen takes the keyboard next.
            tryVerify(() => nameOf(focused()) === "Email Address", 5000, "the keyboard is on " + nameOf(focused()))
            verify(focusShownIn(view))
        }

        // The account tab of someone signed in, in a short window: the scroll view follows the
        // focus down to the switch below the fold.
        function test_accountFollowsTheFocus() {
            const view = openWindow(RootGate.Tabs, 3, { width: 650, height: 450 })
            Sandbox.signInWithoutEmail(view.model.supabaseService)
            const share = findChild(view, "shareUsageSwitch")
            tryVerify(() => findChild(view, "accountCard").visible, 10000)
            tryVerify(() => share.mapToItem(view, 0, share.height).y > view.height, 5000,
                      "the switch starts below the fold")
            findChild(view, "signOutButton").forceActiveFocus(Qt.TabFocusReason)
            verify(focusShownIn(view))
            const seen = tabThrough(view, 3)
            compare(seen, ["support@quenvale.example", "Rate us", "Share anonymous usage data"])
        }
    }

    Component {
        id: spyComponent
        SignalSpy {
            signalName: "activatedAmbiguously"
        }
    }
}

// Every screen in its main states as a screen reader meets it: no control without a role and a
// name, the names the end-to-end tests look controls up by, and presses that do what clicks do.
import QtQuick
import QtTest
import Quenvale
import QuenvaleTest

Item {
    id: root
    // In the pseudo language every screen is read at the smallest window size.
    width: Sandbox.pseudoTranslation ? 650 : 700
    height: Sandbox.pseudoTranslation ? 450 : 820

    Component {
        id: windowComponent
        ContentView { anchors.fill: parent }
    }
    Component {
        id: onboardingComponent
        OnboardingView { anchors.fill: parent }
    }
    Component {
        id: signInComponent
        AuthenticationView { anchors.fill: parent }
    }
    Component {
        id: accountComponent
        AccountView { anchors.fill: parent }
    }
    Component {
        id: cleanComponent
        CleanView { anchors.fill: parent }
    }
    Component {
        id: uninstallComponent
        UninstallView { anchors.fill: parent }
    }

    TestCase {
        id: testCase
        name: "Accessibility"
        when: windowShown

        // The onboarding's preview and the Clean tab's runs: a short report, held back until the
        // release file exists when a case needs to see the run under way.
        readonly property string cleaner: `
while [ -e "$HOME/hold" ] && [ ! -e "$HOME/release" ]; do sleep 0.02; done
if [ "$1" = --dry-run ]; then m=' dry'; else m=''; fi
echo "▶ Browser caches"
echo "  ✓ Chrome cache (1.5 GB$m)"
echo "▶ User logs"
echo "  ✓ app.log (30 MB$m)"
echo "CLEANUP COMPLETE"
echo "Space freed: 1.53 GB"
echo "Files cleaned: 12"
`

        function init() {
            Sandbox.clearSettings()
            Sandbox.removeAll("hold")
            Sandbox.removeAll("release")
            Sandbox.writeCleanScript(cleaner)
            Sandbox.removeAll("Applications")
            for (const name of ["Alpha", "Beta", "Gamma"])
                Sandbox.makeFile("Applications/" + name + ".AppImage", 2000)
        }

        function cleanup() {
            // A run held for a case must not outlive it.
            Sandbox.makeFile("release", 0)
        }

        // --- Ways into each screen; each returns the item to audit. -----------------------------

        function openWindow(screen, tab) {
            const view = createTemporaryObject(windowComponent, root,
                                               { model: Sandbox.makeContentViewModel() })
            tryVerify(() => view.model.screen !== RootGate.Initializing, 10000)
            view.model.pinScreen(screen)
            if (tab !== undefined)
                view.model.selectedTab = tab
            return view
        }

        function openOnboarding(page) {
            Sandbox.makeFile("hold", 0)
            const model = Sandbox.makeContentViewModel()
            tryCompare(model, "screen", RootGate.Onboarding, 10000)
            const view = createTemporaryObject(onboardingComponent, root, {
                moleService: model.moleService,
                supabaseService: model.supabaseService,
                contentModel: model
            })
            while (view.viewModel.currentPage < page)
                view.viewModel.next()
            tryCompare(findChild(view, "pages"), "busy", false)
            return view
        }

        function openPreviewResult() {
            const view = openOnboarding(4)
            Sandbox.makeFile("release", 0)
            tryCompare(view.viewModel, "isAnalyzing", false, 20000)
            tryVerify(() => view.viewModel.previewResults !== undefined, 20000)
            return view
        }

        function openSignIn(step) {
            Sandbox.setSetting("authStep", "enterEmail")
            const view = createTemporaryObject(signInComponent, root,
                                               { supabaseService: Sandbox.makeSupabaseService() })
            if (step === "invalid") {
                view.model.email = "ann.example.com"
                view.model.send()
                tryCompare(view.model, "hasErrorMessage", true, 10000)
            } else if (step === "code") {
                view.model.email = "ann@example.com"
                view.model.send()
                tryCompare(view.model, "isCodeStep", true, 10000)
                tryCompare(view.model, "isLoading", false, 10000)
            }
            return view
        }

        function openClean(state) {
            if (state === "running")
                Sandbox.makeFile("hold", 0)
            const service = Sandbox.makeMoleService()
            tryCompare(service, "isChecking", false, 10000)
            const view = createTemporaryObject(cleanComponent, root, { moleService: service })
            if (state === "idle")
                return view
            if (state === "error")
                Sandbox.writeCleanScript("printf 'rm: Operation not permitted' >&2; exit 1")
            if (state === "clean" || state === "confirmation")
                view.viewModel.cleanNowButtonTapped()
            else
                view.viewModel.previewButtonTapped()
            if (state === "running") {
                tryCompare(view.viewModel, "isLoading", true, 10000)
                return view
            }
            if (state === "confirmation")
                return openCleanConfirmation(view)
            if (state === "clean") {
                tryCompare(view.viewModel, "isConfirming", true, 20000)
                view.viewModel.confirmClean()
            }
            tryCompare(view.viewModel, "isLoading", false, 20000)
            tryVerify(() => !findChild(view, "progressReveal").visible, 10000)
            if (state === "details") {
                view.viewModel.toggleDetails()
                tryCompare(findChild(view, "detailsList"), "progress", 1, 5000)
            }
            return view
        }

        function openCleanConfirmation(view) {
            tryCompare(view.viewModel, "isConfirming", true, 20000)
            const popup = findChild(view, "confirmation")
            tryCompare(popup, "opened", true, 5000)
            // The alert lives in the window's overlay, not under the view.
            return popup.contentItem.parent
        }

        // The real cleaner's preview of a few caches and the Trash, its details open with the
        // user caches expanded; or, asked to keep one, that one kept and the details closed.
        function openCleanPlan(keep) {
            for (const folder of [".cache", ".local/share/Trash"])
                Sandbox.removeAll(folder)
            Sandbox.makeFile(".cache/photo-editor/render.bin", 40000)
            Sandbox.makeFile(".cache/chat-app/blob.bin", 20000)
            Sandbox.makeFile(".cache/thumbnails/normal/t1.png", 8000)
            Sandbox.makeFile(".local/share/Trash/files/old.zip", 30000)
            const service = Sandbox.makeRealMoleService()
            tryCompare(service, "isChecking", false, 10000)
            const view = createTemporaryObject(cleanComponent, root, { moleService: service })
            view.viewModel.previewButtonTapped()
            tryCompare(view.viewModel, "isLoading", false, 30000)
            verify(view.viewModel.hasPlan)
            view.viewModel.toggleDetails()
            tryCompare(findChild(view, "detailsList"), "progress", 1, 5000)
            const list = findChild(view, "planList")
            tryVerify(() => list.count > 0)
            for (let i = 0; i < list.count; ++i) {
                if (list.itemAtIndex(i) && list.itemAtIndex(i).categoryId === "user-cache")
                    view.viewModel.details.toggleExpanded(i)
            }
            tryVerify(() => list.count > 3)
            if (keep) {
                let row = null
                tryVerify(() => {
                    for (let i = 0; i < list.count && !row; ++i) {
                        const each = list.itemAtIndex(i)
                        if (each && each.path === "~/.cache/chat-app")
                            row = each
                    }
                    return row !== null
                })
                view.viewModel.keepItem(row.index)
                tryCompare(view.viewModel.keepList, "length", 1)
                // The list closes again, so that the keep-list under it is on screen.
                tryVerify(() => row.kept)
                view.viewModel.showDetails = false
                tryCompare(findChild(view, "detailsList"), "progress", 0, 5000)
                // Closed for good: no row of it is offered any more.
                tryVerify(() => !view.viewModel.showDetails
                          && !Sandbox.hasAccessible(view, Accessible.Button,
                                                    Sandbox.translated("Always keep")), 5000)
            }
            return view
        }

        function openCleanStopped() {
            Sandbox.writeCleanScript(`
if [ "$1" = --dry-run ]; then
  echo "▶ User logs"; echo "  ✓ app.log (30 MB dry)"
  echo "DRY RUN COMPLETE"; echo "Space that would be freed: 30 MB"; echo "Files cleaned: 1"
  exit 0
fi
echo "▶ User logs"; echo "  ✓ app.log (30 MB)"
while :; do sleep 0.02; done
`)
            const service = Sandbox.makeMoleService()
            tryCompare(service, "isChecking", false, 10000)
            const view = createTemporaryObject(cleanComponent, root, { moleService: service })
            view.viewModel.cleanNowButtonTapped()
            tryCompare(view.viewModel, "isConfirming", true, 20000)
            view.viewModel.confirmClean()
            tryVerify(() => view.viewModel.statusText.indexOf("app.log") >= 0, 20000)
            view.viewModel.stopButtonTapped()
            tryCompare(view.viewModel, "isLoading", false, 20000)
            tryVerify(() => !findChild(view, "progressReveal").visible, 10000)
            return view
        }

        function openUninstall(service) {
            const view = createTemporaryObject(uninstallComponent, root,
                                               { moleService: service || Sandbox.makeMoleService() })
            tryVerify(() => view.wasShown, 10000)
            tryCompare(view.viewModel, "isLoading", false, 20000)
            return view
        }

        function openUninstallPopup(popupName, flag) {
            const view = openUninstall(Sandbox.makeMoleServiceWithoutFullDiskAccess())
            tryVerify(() => findChild(view, "appRow-Alpha") !== null, 10000)
            mouseClick(findChild(view, "appRow-Alpha"))
            view.viewModel[flag] = true
            const popup = findChild(view, popupName)
            tryCompare(popup, "opened", true, 5000)
            // The popup lives in the window's overlay, not under the view.
            return popup.contentItem.parent
        }

        function openAccount(signedIn) {
            const service = Sandbox.makeSupabaseService()
            const view = createTemporaryObject(accountComponent, root, { supabaseService: service })
            if (signedIn) {
                Sandbox.signInWithoutEmail(service)
                tryCompare(service, "hasCurrentUser", true, 10000)
            }
            return view
        }

        // --- The audit. ---------------------------------------------------------------------------

        // Like tryVerify, but leaves the failure message to the caller, so that it shows the
        // tree as it was at the end of the wait rather than at its start.
        function eventually(check) {
            for (let waited = 0; waited < 10000 && !check(); waited += 50)
                wait(50)
            return check()
        }

        function tree(item) {
            return "\n" + Sandbox.accessibleTree(item).join("\n")
        }

        // One row per screen state: how to get there, the [role, name] pairs that must be found
        // on show (or a function of the opened item giving them), and those that must not be
        // (hidden controls a finder must skip).
        function test_screens_data() {
            const button = Accessible.Button
            const heading = Accessible.Heading
            const text = Accessible.StaticText
            const field = Accessible.EditableText
            const link = Accessible.Link
            const tab = Accessible.PageTab
            const accountTab = Sandbox.makeContentViewModel().screenNames[3]
            const tabs = [[tab, "Clean"], [tab, "Uninstall"], [tab, "Space"], [tab, accountTab]]
            const notice = [[link, "privacy policy"], [link, "terms of use"]]
            return [
                { tag: "window initializing", open: () => openWindow(RootGate.Initializing),
                  found: [[heading, "Quenvale"], [text, "Initializing..."]] },
                { tag: "window loading", open: () => openWindow(RootGate.Loading),
                  found: [[text, "Loading..."]] },
                { tag: "window sign-in", open: () => openWindow(RootGate.SignIn),
                  found: [[heading, "Sign In"], [field, "Email Address"], [button, "Send Code"]] },
                { tag: "window clean tab", open: () => openWindow(RootGate.Tabs, 0),
                  found: tabs.concat([[heading, "Clean Your Computer"],
                                      [button, "Preview Clean (Dry Run)"], [button, "Clean Now"]]),
                  absent: [[heading, "Uninstall Apps"]] },
                { tag: "window uninstall tab", open: () => openWindow(RootGate.Tabs, 1),
                  found: tabs.concat([[heading, "Uninstall Apps"], [field, "Search apps..."],
                                      [Accessible.CheckBox, "Alpha"], [button, "Refresh"],
                                      [button, "Uninstall Selected (0)"]]),
                  absent: [[button, "Clean Now"]] },
                { tag: "window account tab", open: () => openWindow(RootGate.Tabs, 3),
                  found: tabs.concat([[heading, "Need Help?"], [button, "Rate us"]]),
                  absent: [[button, "Sign Out"]] },

                { tag: "onboarding first page", open: () => openOnboarding(0),
                  found: notice.concat([[heading, "Your Computer is Drowning"],
                                        [heading, "In Hidden Junk"], [button, "Next"],
                                        [Accessible.ProgressBar, "Page 1 of 5"]]),
                  absent: [[button, "Back"]] },
                { tag: "onboarding second page", open: () => openOnboarding(1),
                  found: notice.concat([[heading, "You Can't See It"], [button, "Back"],
                                        [button, "Next"]]) },
                { tag: "onboarding third page", open: () => openOnboarding(2),
                  found: notice.concat([[heading, "This Is Killing"], [button, "Back"],
                                        [button, "Next"]]) },
                { tag: "onboarding solutions", open: () => openOnboarding(3),
                  found: notice.concat([[heading, "Here's How We"], [button, "Back"],
                                        [button, "Next"]]) },
                { tag: "onboarding preview analyzing", open: () => openOnboarding(4),
                  found: notice.concat([[heading, "Let's See What We Can Clean"],
                                        [text, "Analyzing your computer..."], [button, "Back"]]),
                  absent: [[button, "Get Started"], [button, "Next"]] },
                { tag: "onboarding preview result", open: openPreviewResult,
                  found: notice.concat([[text, "12 items can be cleaned"], [text, "1.64 GB"],
                                        [button, "Back"], [button, "Get Started"]]),
                  absent: [[text, "Analyzing your computer..."]] },

                { tag: "sign-in email", open: () => openSignIn("email"),
                  found: [[heading, "Sign In"], [field, "Email Address"], [button, "Send Code"],
                          [text, "No Password Needed"]],
                  absent: [[field, "Verification Code"], [button, "Resend Code"]] },
                { tag: "sign-in invalid address", open: () => openSignIn("invalid"),
                  found: [[field, "Email Address"], [button, "Send Code"]] },
                { tag: "sign-in code", open: () => openSignIn("code"),
                  found: [[heading, "Verify Code"], [field, "Verification Code"],
                          [button, "Change"], [button, "Resend Code"], [button, "Verify Code"],
                          [text, "Code Sent!"]],
                  absent: [[field, "Email Address"], [button, "Send Code"]] },

                { tag: "clean idle", open: () => openClean("idle"),
                  found: [[heading, "Clean Your Computer"], [button, "Preview Clean (Dry Run)"],
                          [button, "Clean Now"]] },
                { tag: "clean running", open: () => openClean("running"),
                  found: [[text, "Previewing Clean"], [button, "Clean Now"], [button, "Stop"]] },
                { tag: "clean preview result", open: () => openClean("preview"),
                  found: [[text, "Preview Complete"], [text, "1.64 GB"], [text, "12 files"],
                          [button, "Details"]],
                  absent: [[text, "Previewing Clean"]] },
                { tag: "clean details open", open: () => openClean("details"),
                  found: [[text, "Preview Complete"], [button, "Details"]] },
                { tag: "clean result", open: () => openClean("clean"),
                  found: [[text, "Clean Complete"], [button, "Details"]],
                  absent: [[button, "Stop"], [button, "Delete"]] },
                { tag: "clean confirmation", open: () => openClean("confirmation"),
                  found: view => [[heading, findChild(view, "confirmationTitle").text],
                                  [text, "This cannot be undone."], [button, "Cancel"],
                                  [button, "Delete"]] },
                { tag: "clean details from the plan", open: () => openCleanPlan(false),
                  found: [[Accessible.CheckBox, "User caches"], [Accessible.CheckBox, "Trash"],
                          [Accessible.CheckBox, "Thumbnails"],
                          [button, "Hide items of User caches"], [button, "Show items of Trash"],
                          [text, "~/.cache/photo-editor"], [button, "Always keep"]],
                  absent: [[heading, "Always kept"]] },
                { tag: "clean keep-list", open: () => openCleanPlan(true),
                  found: [[heading, "Always kept"], [text, "~/.cache/chat-app"],
                          [button, "Remove ~/.cache/chat-app"]],
                  absent: [[button, "Always keep"]] },
                { tag: "clean stopped", open: openCleanStopped,
                  found: [[text, "Clean Stopped"],
                          [text, "Stopped before the end: the figures cover what was removed until then"],
                          [button, "Details"]],
                  absent: [[button, "Stop"]] },
                { tag: "clean error", open: () => openClean("error"),
                  found: [[text, "Command failed: rm: Operation not permitted"],
                          [button, "Clean Now"]],
                  absent: [[text, "Preview Complete"]] },

                { tag: "uninstall list with banner",
                  open: () => openUninstall(Sandbox.makeMoleServiceWithoutFullDiskAccess()),
                  found: [[heading, "Uninstall Apps"], [field, "Search apps..."],
                          [text, "Full Disk Access required to uninstall apps"],
                          [button, "Grant Permission"], [Accessible.CheckBox, "Alpha"],
                          [Accessible.CheckBox, "Gamma"], [button, "Refresh"],
                          [button, "Uninstall Selected (0)"]],
                  absent: [[button, "Clear search"]] },
                { tag: "uninstall searching",
                  open: () => {
                      const view = openUninstall()
                      view.viewModel.searchText = "Al"
                      return view
                  },
                  found: [[button, "Clear search"], [Accessible.CheckBox, "Alpha"]],
                  absent: [[Accessible.CheckBox, "Beta"]] },
                { tag: "uninstall empty",
                  open: () => {
                      Sandbox.removeAll("Applications")
                      Sandbox.makeFile("Applications/.keep", 0)
                      return openUninstall()
                  },
                  found: [[text, "No applications found"], [button, "Refresh"]] },
                { tag: "uninstall confirmation",
                  open: () => openUninstallPopup("confirmation", "showingConfirmation"),
                  found: [[heading, "Confirm Uninstall"], [button, "Cancel"],
                          [button, "Uninstall"]] },
                { tag: "uninstall permissions guide",
                  open: () => openUninstallPopup("permissionsSheet", "showingPermissionsSheet"),
                  found: [[heading, "Permissions Required"], [button, "Cancel"],
                          [button, "Open System Settings"]] },

                { tag: "account signed out", open: () => openAccount(false),
                  found: view => [[button, view.model.supportEmail], [button, "Rate us"]],
                  absent: [[button, "Sign Out"]] },
                { tag: "account signed in", open: () => openAccount(true),
                  found: view => [[text, "No email"], [button, "Sign Out"],
                                  [button, view.model.supportEmail], [button, "Rate us"]] }
            ]
        }

        // The names no translation touches: the fixture's apps and files, the sizes its cleaner
        // prints (shown as printed when a cleaner writes no report), the kind of package an app
        // comes in, and the app's own name.
        readonly property var dataWords: ["Quenvale", "Alpha", "Beta", "Gamma", "Chrome cache",
                                          "app.log", "1.5 GB", "30 MB", "AppImage"]

        function test_screens(data) {
            const item = data.open()
            verify(item)
            if (Sandbox.pseudoTranslation) {
                // Some parts come after a load or a fade: give them the time they take.
                eventually(() => Sandbox.pseudoProblems(item, dataWords).length === 0)
                compare(Sandbox.pseudoProblems(item, dataWords), [])
                return
            }
            const found = typeof data.found === "function" ? data.found(item) : data.found
            // Some parts come after a load or a fade: wait for each to show.
            for (const [role, name] of found)
                verify(eventually(() => Sandbox.hasAccessible(item, role, name)),
                       "no role " + role + " named \"" + name + "\" in" + tree(item))
            compare(Sandbox.accessibilityProblems(item), [])
            for (const [role, name] of (data.absent || []))
                verify(!Sandbox.hasAccessible(item, role, name),
                       "hidden role " + role + " \"" + name + "\" is offered in" + tree(item))
        }

        // The audit itself must catch what it is there for; a scene with every kind of fault.
        Component {
            id: faultyComponent
            Column {
                Rectangle {
                    objectName: "bareMouseArea"
                    width: 40; height: 20
                    MouseArea { anchors.fill: parent }
                }
                Rectangle {
                    objectName: "bareTapHandler"
                    width: 40; height: 20
                    TapHandler {}
                }
                Rectangle {
                    objectName: "unnamedButton"
                    width: 40; height: 20
                    Accessible.role: Accessible.Button
                    MouseArea { anchors.fill: parent }
                }
                TextInput { objectName: "unnamedInput"; width: 40; height: 20 }
                Rectangle {
                    objectName: "hiddenMouseArea"
                    visible: false
                    width: 40; height: 20
                    MouseArea { anchors.fill: parent }
                }
                Rectangle {
                    objectName: "goodButton"
                    width: 40; height: 20
                    Accessible.role: Accessible.Button
                    Accessible.name: "Good"
                    MouseArea { anchors.fill: parent }
                }
            }
        }

        function test_auditFindsFaults() {
            if (Sandbox.pseudoTranslation)
                skip("looks controls up by their English names")
            const scene = createTemporaryObject(faultyComponent, root)
            const problems = Sandbox.accessibilityProblems(scene)
            const about = name => problems.filter(line => line.indexOf("(" + name + ")") >= 0)
            for (const name of ["bareMouseArea", "bareTapHandler", "unnamedButton", "unnamedInput"])
                compare(about(name).length, 1, name + " in:\n" + problems.join("\n"))
            compare(about("hiddenMouseArea"), [])
            compare(about("goodButton"), [])
            compare(problems.length, 4, problems.join("\n"))
        }

        // The pseudo-language audit must catch what it is there for, and only that.
        Component {
            id: pseudoFaultsComponent
            Column {
                width: 200
                Text { objectName: "english"; text: "Scan Now" }
                Text { objectName: "translated"; text: qsTr("Scan") }
                Text { objectName: "tooWide"; width: 40; text: qsTr("Choose a Folder to Scan") }
                Text {
                    objectName: "elidesByDesign"
                    width: 40
                    elide: Text.ElideRight
                    text: qsTr("Choose a Folder to Scan")
                }
                Text {
                    objectName: "cutShort"
                    width: 200
                    wrapMode: Text.Wrap
                    maximumLineCount: 1
                    text: qsTr("Choose a Folder to Scan, then wait while it is measured")
                }
                Text { objectName: "data"; text: "~/.cache/chat-app" }
                Text { objectName: "hiddenEnglish"; visible: false; text: "Scan Now" }
                Rectangle {
                    objectName: "englishName"
                    width: 10; height: 10
                    Accessible.role: Accessible.Button
                    Accessible.name: "Delete"
                }
            }
        }

        function test_pseudoAuditFindsFaults() {
            if (!Sandbox.pseudoTranslation)
                skip("runs in the pseudo language")
            const scene = createTemporaryObject(pseudoFaultsComponent, root)
            const problems = Sandbox.pseudoProblems(scene, [])
            const about = name => problems.filter(line => line.indexOf("(" + name + ")") >= 0)
            for (const name of ["english", "tooWide", "cutShort", "englishName"])
                verify(about(name).length >= 1, name + " in:\n" + problems.join("\n"))
            for (const name of ["translated", "elidesByDesign", "data", "hiddenEnglish"])
                compare(about(name), [], name)
        }

        // What a screen reader does to a control does what a click does, and its state follows.
        function test_actions() {
            if (Sandbox.pseudoTranslation)
                skip("looks controls up by their English names")
            const view = openUninstall()
            tryVerify(() => findChild(view, "appRow-Beta") !== null, 10000)
            const checkBox = Accessible.CheckBox
            verify(Sandbox.doAccessibleAction(view, checkBox, "Alpha", "toggle"), tree(view))
            verify(Sandbox.doAccessibleAction(view, checkBox, "Beta", "press"), tree(view))
            compare(view.viewModel.selectedCount, 2)
            const lines = Sandbox.accessibleTree(view).map(line => line.trim())
            verify(lines.indexOf("CheckBox \"Alpha\" [checked]") >= 0, tree(view))
            verify(lines.indexOf("CheckBox \"Gamma\" [unchecked]") >= 0, tree(view))
            verify(Sandbox.doAccessibleAction(view, Accessible.Button, "Uninstall Selected (2)",
                                              "press"), tree(view))
            tryCompare(findChild(view, "confirmation"), "opened", true, 5000)
            verify(Sandbox.doAccessibleAction(view, Accessible.Button, "Cancel", "press"))
            tryCompare(findChild(view, "confirmation"), "visible", false, 5000)
            compare(view.viewModel.selectedCount, 2)
            view.visible = false // the finder looks at the shown part of the window only

            const window = openWindow(RootGate.Tabs, 0)
            verify(Sandbox.doAccessibleAction(window, Accessible.PageTab, "Uninstall", "press"))
            compare(window.model.selectedTab, 1)
            const tabLines = Sandbox.accessibleTree(window).map(line => line.trim())
            verify(tabLines.indexOf("PageTab \"Uninstall\" [checked]") >= 0, tree(window))
            verify(tabLines.indexOf("PageTab \"Clean\" [unchecked]") >= 0, tree(window))
            window.visible = false

            const onboarding = openOnboarding(0)
            verify(Sandbox.doAccessibleAction(onboarding, Accessible.Button, "Next", "press"))
            tryCompare(onboarding.viewModel, "currentPage", 1)
            Sandbox.recordLegalLinks()
            verify(Sandbox.doAccessibleAction(onboarding, Accessible.Link, "privacy policy", "press"))
            compare(Sandbox.openedLegalLinks().length, 1)
        }

        // The Clean tab's choices as a screen reader makes them: a category's box toggles, its row
        // opens, an item is kept, and the alert's Cancel deletes nothing.
        function test_cleanActions() {
            if (Sandbox.pseudoTranslation)
                skip("looks controls up by their English names")
            const view = openCleanPlan(false)
            const lines = () => Sandbox.accessibleTree(view).map(line => line.trim())
            verify(lines().indexOf("CheckBox \"Thumbnails\" [checked]") >= 0, tree(view))
            verify(lines().indexOf("CheckBox \"Trash\" [unchecked]") >= 0, tree(view))
            const items = view.viewModel.itemsCleaned
            verify(Sandbox.doAccessibleAction(view, Accessible.CheckBox, "Thumbnails", "toggle"))
            tryVerify(() => lines().indexOf("CheckBox \"Thumbnails\" [unchecked]") >= 0)
            compare(view.viewModel.itemsCleaned, items - 1)
            verify(Sandbox.doAccessibleAction(view, Accessible.CheckBox, "Trash", "press"))
            tryVerify(() => lines().indexOf("CheckBox \"Trash\" [checked]") >= 0)

            verify(Sandbox.doAccessibleAction(view, Accessible.Button, "Show items of Trash", "press"))
            verify(eventually(() => Sandbox.hasAccessible(view, Accessible.Button,
                                                          "Hide items of Trash")), tree(view))
            verify(eventually(() => Sandbox.hasAccessible(view, Accessible.StaticText,
                                                          "~/.local/share/Trash/files/old.zip")),
                   tree(view))

            verify(Sandbox.doAccessibleAction(view, Accessible.Button, "Clean Now", "press"))
            tryCompare(findChild(view, "confirmation"), "opened", true, 5000)
            verify(Sandbox.doAccessibleAction(view, Accessible.Button, "Cancel", "press"))
            tryCompare(findChild(view, "confirmation"), "visible", false, 5000)
            compare(view.viewModel.isConfirming, false)
            verify(Sandbox.exists(".local/share/Trash/files/old.zip"))
            verify(Sandbox.exists(".cache/thumbnails/normal/t1.png"))
        }

        // Qt 6.4 does not tell a screen reader that a control is disabled (no state for it), so
        // at least a press on one must do nothing: here it would ask to uninstall nothing.
        function test_pressOnDisabledButtonDoesNothing() {
            if (Sandbox.pseudoTranslation)
                skip("looks controls up by their English names")
            const view = openUninstall()
            const name = "Uninstall Selected (0)"
            verify(eventually(() => Sandbox.hasAccessible(view, Accessible.Button, name)), tree(view))
            verify(!findChild(view, "uninstallSelectedButton").enabled)
            verify(Sandbox.doAccessibleAction(view, Accessible.Button, name, "press"))
            compare(view.viewModel.showingConfirmation, false)
            compare(findChild(view, "confirmation").visible, false)
        }
    }
}

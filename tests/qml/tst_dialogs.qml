// The window's own dialogs at the window's smallest width: the header menu closing before About
// shows, the update offer fitting its words and answering Return and Escape, and links nothing on
// the computer opens, shown to copy.
import QtQuick
import QtQuick.Controls
import QtTest
import Quenvale
import QuenvaleTest

Item {
    id: root
    width: 650
    height: 600

    HeaderBar {
        id: header
        x: 20
        y: 20
        width: root.width - 40
    }

    DialogLayer {
        id: layer
    }

    Component {
        id: accountComponent
        AccountView {
            y: 100
            width: root.width
            height: root.height - 100
        }
    }

    TestCase {
        id: testCase
        name: "Dialogs"
        when: windowShown

        readonly property var menuButton: findChild(header, "menuButton")

        function init() {
            Sandbox.clearSettings()
            Sandbox.recordLegalLinks()
            header.updaterService = null
        }

        function cleanup() {
            header.menu.close()
            for (const dialog of [layer.about, layer.notice, layer.offer, layer.unopenedLink])
                dialog.close()
        }

        // The FocusRing a control carries, wherever inside it sits.
        function focusRing(control) {
            let level = [control]
            for (let depth = 0; depth < 4; ++depth) {
                const next = []
                for (const item of level) {
                    for (let i = 0; i < item.children.length; ++i) {
                        const child = item.children[i]
                        if (child.shown !== undefined && child.target === control)
                            return child
                        next.push(child)
                    }
                }
                level = next
            }
            return null
        }

        function verifyRing(control, shown) {
            const ring = focusRing(control)
            verify(ring !== null, "no focus ring in " + control)
            compare(ring.shown, shown, "focus ring of " + control)
            compare(ring.visible, shown)
        }

        // Every Text shown inside the item, as its words.
        function textsIn(item) {
            let found = []
            for (let i = 0; i < item.children.length; ++i) {
                const child = item.children[i]
                if (!child.visible)
                    continue
                if (child instanceof Text)
                    found.push(child.text)
                found = found.concat(textsIn(child))
            }
            return found
        }

        function verifyAccessible(item) {
            compare(Sandbox.accessibilityProblems(item), [])
        }

        // Opens the offer through the menu, as a person does.
        function offerUpdate(notes) {
            header.updaterService = Sandbox.makeUpdaterService("1.2.0", notes)
            mouseClick(menuButton)
            tryCompare(header.menu, "opened", true)
            const updates = header.menu.itemAt(1)
            tryCompare(updates, "enabled", true)
            let menuShownWithOffer = true
            const seeMenu = () => { menuShownWithOffer = header.menu.visible }
            layer.offer.aboutToShow.connect(seeMenu)
            mouseClick(updates)
            tryCompare(layer.offer, "opened", true, 10000)
            layer.offer.aboutToShow.disconnect(seeMenu)
            verify(!menuShownWithOffer, "the menu was still open when the offer showed")
            return layer.offer
        }

        function test_menuClosesBeforeAbout_data() {
            return [{ tag: "mouse", keyboard: false }, { tag: "keyboard", keyboard: true }]
        }

        function test_menuClosesBeforeAbout(data) {
            const menu = header.menu
            if (data.keyboard) {
                menuButton.forceActiveFocus(Qt.TabFocusReason)
                verifyRing(menuButton, true)
                keyClick(Qt.Key_Space)
                tryCompare(menu, "opened", true)
                compare(menu.currentIndex, 0)
            } else {
                mouseClick(menuButton)
                tryCompare(menu, "opened", true)
            }

            // Wide enough for every item's words.
            for (let i = 0; i < menu.count; ++i) {
                const item = menu.itemAt(i)
                if (!(item instanceof MenuItem))
                    continue
                verify(item.width >= item.implicitWidth, item.text)
                verify(!item.contentItem.truncated, item.text)
                verifyAccessible(item)
            }

            let menuShownWithAbout = true
            const seeMenu = () => { menuShownWithAbout = menu.visible }
            layer.about.aboutToShow.connect(seeMenu)
            if (data.keyboard)
                keyClick(Qt.Key_Return)
            else
                mouseClick(menu.itemAt(0))
            tryCompare(layer.about, "opened", true)
            layer.about.aboutToShow.disconnect(seeMenu)
            verify(!menuShownWithAbout, "the menu was still open when About showed")
            verify(!menu.visible)

            const about = layer.about.contentItem
            const words = ["About Quenvale", "Quenvale", "Version " + Qt.application.version,
                           "Frees disk space: caches, old logs, the Trash and unused applications."]
            for (const each of words)
                verify(textsIn(about).includes(each), each)
            verifyAccessible(about)

            // OK is the default: Return closes it, and the keyboard is back on the menu button.
            keyClick(Qt.Key_Return)
            tryCompare(layer.about, "visible", false)
            if (data.keyboard) {
                verify(menuButton.activeFocus)
                verifyRing(menuButton, true)
            }
        }

        function test_menuKeys() {
            header.updaterService = Sandbox.makeUpdaterService("", "")
            const menu = header.menu
            menuButton.forceActiveFocus(Qt.TabFocusReason)
            keyClick(Qt.Key_Return)
            tryCompare(menu, "opened", true)
            compare(menu.currentIndex, 0)
            keyClick(Qt.Key_Down)
            compare(menu.currentIndex, 1)
            verifyRing(menu.itemAt(1), true)
            verifyRing(menu.itemAt(0), false)
            // Tab walks the items too, over the separator.
            keyClick(Qt.Key_Tab)
            compare(menu.currentIndex, 3)
            verifyRing(menu.itemAt(3), true)
            keyClick(Qt.Key_Tab, Qt.ShiftModifier)
            compare(menu.currentIndex, 1)
            // Escape closes without choosing.
            keyClick(Qt.Key_Escape)
            tryCompare(menu, "visible", false)
            verify(!layer.about.visible && !layer.notice.visible)
            verify(menuButton.activeFocus)
        }

        function test_upToDateNotice() {
            header.updaterService = Sandbox.makeUpdaterService("", "")
            mouseClick(menuButton)
            tryCompare(header.menu, "opened", true)
            tryCompare(header.menu.itemAt(1), "enabled", true)
            mouseClick(header.menu.itemAt(1))
            const notice = layer.notice
            tryCompare(notice, "opened", true, 10000)
            // After the symbol's glyph.
            compare(textsIn(notice.contentItem).slice(1, 4),
                    ["Software Update", "You're up to date!",
                     "Quenvale 1.0.0 is currently the newest version available."])
            verify(!notice.titleText.truncated)
            compare(notice.titleText.lineCount, 1)
            verifyAccessible(notice.contentItem)
            keyClick(Qt.Key_Escape)
            tryCompare(notice, "visible", false)
        }

        function test_offerFitsTheSmallestWindow() {
            compare(root.Window.width, 650)
            const offer = offerUpdate("<ul><li>Faster scans</li><li>A calmer menu</li></ul>")
            const title = offer.titleText
            compare(title.text, "A new version of Quenvale is available!")
            verify(!title.truncated)
            compare(title.lineCount, 1)
            const caption = findChild(offer.contentItem, "dialogCaption")
            compare(caption.text, "Software Update")
            verify(!caption.truncated)
            compare(caption.lineCount, 1)
            compare(findChild(offer.contentItem, "dialogMessage").text,
                    "Quenvale 1.2.0 is now available—you have 1.0.0. "
                    + "Would you like to download it now?")
            const texts = textsIn(offer.contentItem)
            verify(texts.includes("Release Notes:"))
            verify(texts.includes("Faster scans\nA calmer menu"), JSON.stringify(texts))
            verify(offer.width <= root.width)

            for (const name of ["skipButton", "laterButton", "downloadButton"]) {
                const button = findChild(offer.contentItem, name)
                verify(button.width >= button.implicitWidth, name)
                verifyRing(button, false)
            }
            compare(findChild(offer.contentItem, "downloadButton").activeFocus, true)
            verifyAccessible(offer.contentItem)
        }

        function test_offerKeys_data() {
            const skip = [[Qt.Key_Tab, Qt.ShiftModifier], [Qt.Key_Tab, Qt.ShiftModifier],
                          [Qt.Key_Space, Qt.NoModifier]]
            return [
                { tag: "Return downloads", keys: [[Qt.Key_Return, Qt.NoModifier]],
                  focused: "downloadButton", download: true, skipped: undefined },
                { tag: "Enter downloads", keys: [[Qt.Key_Enter, Qt.KeypadModifier]],
                  focused: "downloadButton", download: true, skipped: undefined },
                { tag: "Escape reminds later", keys: [[Qt.Key_Escape, Qt.NoModifier]],
                  focused: "downloadButton", download: false, skipped: undefined },
                { tag: "Space on Skip This Version, two Shift+Tabs back", keys: skip,
                  focused: "skipButton", download: false, skipped: "1.2.0" },
                { tag: "Return on Remind Me Later, one Shift+Tab back",
                  keys: [[Qt.Key_Tab, Qt.ShiftModifier], [Qt.Key_Return, Qt.NoModifier]],
                  focused: "laterButton", download: false, skipped: undefined },
                // Tab goes round inside the dialog: from Download back to the first button.
                { tag: "Escape after Tab still reminds later",
                  keys: [[Qt.Key_Tab, Qt.NoModifier], [Qt.Key_Escape, Qt.NoModifier]],
                  focused: "skipButton", download: false, skipped: undefined }
            ]
        }

        function test_offerKeys(data) {
            const offer = offerUpdate("<p>Faster scans</p>")
            for (let i = 0; i < data.keys.length; ++i) {
                if (i === data.keys.length - 1) {
                    const focused = findChild(offer.contentItem, data.focused)
                    verify(focused.activeFocus, data.focused + " has the focus")
                    if (data.focused !== "downloadButton")
                        verifyRing(focused, true)
                }
                keyClick(data.keys[i][0], data.keys[i][1])
            }
            tryCompare(offer, "visible", false)

            const download = Sandbox.devServerUrl() + "/downloads/Quenvale-1.2.0.zip"
            compare(Sandbox.openedLegalLinks(), data.download ? [download] : [])
            compare(Sandbox.setting("skippedUpdateVersion"), data.skipped)
            // The check is over: the next one the user asks for offers again.
            header.updaterService.updaterController.checkForUpdates()
            tryCompare(offer, "opened", true, 10000)
            keyClick(Qt.Key_Escape)
            tryCompare(offer, "visible", false)
        }

        function test_downloadNothingOpens() {
            const offer = offerUpdate("")
            Sandbox.refuseLinks()
            DialogRequests.copyText("")
            keyClick(Qt.Key_Return)
            const unopened = layer.unopenedLink
            tryCompare(unopened, "opened", true)
            verify(!offer.visible)
            const download = Sandbox.devServerUrl() + "/downloads/Quenvale-1.2.0.zip"
            compare(Sandbox.openedLegalLinks(), [download])
            compare(findChild(unopened.contentItem, "unopenedAddress").text, download)
            compare(unopened.title, "No browser opened the page")
            verifyAccessible(unopened.contentItem)
            // Copy is the default answer.
            keyClick(Qt.Key_Return)
            compare(Sandbox.clipboardText(), download)
            compare(findChild(unopened.contentItem, "copiedNote").opacity, 1)
            keyClick(Qt.Key_Escape)
            tryCompare(unopened, "visible", false)
        }

        function test_accountLinkNothingOpens_data() {
            return [
                { tag: "mail, pressed with Space, copied with Return", button: "mailButton",
                  press: Qt.Key_Space, copyByKey: true },
                { tag: "mail, pressed with Return, copied by click", button: "mailButton",
                  press: Qt.Key_Return, copyByKey: false },
                { tag: "rate us, pressed with Return, copied with Return", button: "rateButton",
                  press: Qt.Key_Return, copyByKey: true },
                { tag: "rate us, pressed with Space, copied by click", button: "rateButton",
                  press: Qt.Key_Space, copyByKey: false }
            ]
        }

        function test_accountLinkNothingOpens(data) {
            Sandbox.refuseLinks()
            DialogRequests.copyText("")
            const view = createTemporaryObject(accountComponent, root,
                                               { supabaseService: Sandbox.makeSupabaseService() })
            const button = findChild(view, data.button)
            const dialog = findChild(view, "unopenedLinkDialog")
            button.forceActiveFocus(Qt.TabFocusReason)
            verifyRing(button, true)
            keyClick(data.press)
            tryCompare(dialog, "opened", true)

            const opened = Sandbox.openedLegalLinks()
            compare(opened.length, 1)
            const mail = data.button === "mailButton"
            // The bare address for mail, not the mailto link with its subject.
            const address = mail ? view.model.supportEmail : opened[0]
            if (mail)
                verify(opened[0].startsWith("mailto:" + address + "?"), opened[0])
            compare(findChild(dialog.contentItem, "unopenedAddress").text, address)
            compare(dialog.title, mail ? "No mail program opened" : "No browser opened the page")
            verifyAccessible(dialog.contentItem)

            const copy = findChild(dialog.contentItem, "copyButton")
            if (data.copyByKey)
                keyClick(Qt.Key_Return)
            else
                mouseClick(copy)
            compare(Sandbox.clipboardText(), address)
            keyClick(Qt.Key_Escape)
            tryCompare(dialog, "visible", false)
        }
    }
}

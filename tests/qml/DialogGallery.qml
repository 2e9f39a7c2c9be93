// Renders the header menu and the window's own dialogs over the window at its smallest width, into
// PNG files for a person to look at. Not a tst_ file, so the test run leaves it alone;
// scripts/screenshots runs it under Xvfb once per appearance (QUENVALE_APPEARANCE=light|dark),
// writing into the working directory.
import QtQuick
import QtTest
import Quenvale
import QuenvaleTest

Item {
    id: root
    width: 650
    height: 620

    ContentView {
        id: view
        anchors.fill: parent
        model: {
            Sandbox.writeCleanScript("exit 0")
            return Sandbox.makeContentViewModel()
        }
    }

    DialogLayer {
        id: layer
    }

    TestCase {
        name: "DialogGallery"
        when: windowShown

        function shot(name) {
            wait(400) // fades, fonts and shadows settle
            const appearance = Appearance.isDark ? "dark" : "light"
            grabImage(root).save("dialogs-" + name + "-" + appearance + ".png")
        }

        function test_dialogs() {
            view.model.pinScreen(RootGate.Tabs)
            view.model.selectedTab = 3
            Sandbox.recordLegalLinks()

            const menuButton = findChild(view, "menuButton")
            menuButton.forceActiveFocus(Qt.TabFocusReason)
            keyClick(Qt.Key_Space)
            keyClick(Qt.Key_Down)
            shot("menu")
            keyClick(Qt.Key_Escape)

            AppCommands.showAbout()
            shot("about")
            layer.about.close()

            layer.offer.show(0, "Software Update", "A new version of Quenvale is available!",
                             "Quenvale 1.2 is now available—you have 1.0.0. "
                             + "Would you like to download it now?",
                             "1.2\nFaster scans of large folders\n"
                             + "The Trash is emptied in the background\n"
                             + "Uninstall finds the leftovers of Flatpak apps")
            shot("update-offer")
            layer.offer.close()

            let notes = []
            for (let i = 1; i <= 30; ++i)
                notes.push("Change number " + i + " of this release, described at some length")
            layer.offer.show(0, "Software Update", "A new version of Quenvale is available!",
                             "Quenvale 2.0 is now available—you have 1.0.0. "
                             + "Would you like to download it now?",
                             notes.join("\n"))
            tryCompare(layer.offer, "opened", true)
            keyClick(Qt.Key_Tab)
            keyClick(Qt.Key_Down)
            keyClick(Qt.Key_Down)
            shot("update-offer-long")
            layer.offer.close()

            layer.unopenedLink.show("http://127.0.0.1:54321/feedback.html")
            tryCompare(layer.unopenedLink, "opened", true)
            keyClick(Qt.Key_Return)
            shot("unopened-link")
            layer.unopenedLink.close()
        }
    }
}

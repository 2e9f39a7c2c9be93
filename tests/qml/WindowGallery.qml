// Renders the root view in each state of its gate (and each tab) into PNG files for a person to
// look at. Not a tst_ file, so the test run leaves it alone; scripts/screenshots runs it under Xvfb
// once per appearance (QUENVALE_APPEARANCE=light|dark), writing into the working directory.
import QtQuick
import QtTest
import Quenvale
import QuenvaleTest

Item {
    id: root
    width: 700
    height: 760

    ContentView {
        id: view
        anchors.fill: parent
        model: {
            Sandbox.writeCleanScript("exit 0")
            return Sandbox.makeContentViewModel()
        }
    }

    TestCase {
        name: "WindowGallery"
        when: windowShown

        function shot(name) {
            wait(400) // spinners, fonts and shadows settle
            grabImage(view).save("window-" + name + "-" + (Appearance.isDark ? "dark" : "light") + ".png")
        }

        function test_gateStates() {
            const states = [[RootGate.Initializing, "initializing"], [RootGate.Onboarding, "onboarding"],
                            [RootGate.Loading, "loading"], [RootGate.SignIn, "signin"]]
            for (const [screen, name] of states) {
                view.model.pinScreen(screen)
                shot(name)
            }
            view.model.pinScreen(RootGate.Tabs)
            const tabs = ["clean", "uninstall", "space", "account"]
            for (let tab = 0; tab < tabs.length; ++tab) {
                view.model.selectedTab = tab
                shot("tabs-" + tabs[tab])
            }
        }
    }
}

import QtQuick
import QtTest
import Quenvale
import QuenvaleTest

// The real sign-in screen inside the root view: typing an address and the mailed code signs the
// user in and brings the tabs; signing out on the account tab brings the screen back.
Item {
    id: root
    width: 700
    height: 820

    Component {
        id: windowComponent
        ContentView { anchors.fill: parent }
    }

    TestCase {
        name: "SignIn"
        when: windowShown

        function init() {
            Sandbox.writeCleanScript("exit 0")
            Sandbox.setSetting("hasCompletedOnboarding", true)
            Sandbox.setSetting("authStep", "enterEmail")
            Sandbox.setSetting("authEmail", "")
        }

        function openWindow() {
            const view = createTemporaryObject(windowComponent, root,
                                               { model: Sandbox.makeContentViewModel() })
            verify(view)
            tryCompare(view.model, "screen", RootGate.SignIn, 10000)
            return view
        }

        function part(view, name) {
            const item = findChild(view, name)
            verify(item, name)
            return item
        }

        function type(text) {
            for (const character of text)
                keyClick(character)
        }

        function messageOf(row) {
            return findChild(row, "messageText").text
        }

        function test_signInWithTheMailedCodeThenSignOut() {
            const view = openWindow()
            const email = "quinn@example.com"
            let field = part(view, "emailField")
            const button = part(view, "mainButton")
            compare(part(view, "authTitle").text, "Sign In")
            compare(button.enabled, false)
            compare(button.opacity, 0.5)

            // Return in the empty field asks for an address.
            field.forceActiveFocus()
            keyClick(Qt.Key_Return)
            tryCompare(part(view, "errorRow"), "visible", true)
            compare(messageOf(part(view, "errorRow")), "Please enter a valid email address")

            type(email)
            compare(field.text, email)
            compare(Sandbox.setting("authEmail"), email)
            compare(button.enabled, true)
            compare(button.opacity, 1.0)
            mouseClick(button)

            const codeField = part(view, "codeField")
            tryCompare(codeField, "visible", true, 10000)
            compare(part(view, "authTitle").text, "Verify Code")
            compare(part(view, "codeAddress").text, email)
            tryCompare(part(view, "successRow"), "visible", true)
            compare(messageOf(part(view, "successRow")),
                    "Code sent! Check your email (and spam folder).")
            tryCompare(part(view, "errorRow"), "visible", false)
            compare(button.text, "Verify Code")
            compare(button.opacity, 0.5)

            // Letters vanish from the field as they are typed.
            codeField.forceActiveFocus()
            type("4x")
            compare(codeField.text, "4")
            keyClick(Qt.Key_Backspace)
            compare(codeField.text, "")

            const code = Sandbox.latestCode(email)
            compare(code.length, 6)
            type(code)
            tryCompare(view.model, "screen", RootGate.Tabs, 10000)
            tryVerify(() => Sandbox.receivedSignalTypes().includes("auth.signInCompleted"), 10000)
            verify(Sandbox.receivedSignalTypes().includes("auth.signInStarted"))
            verify(!Sandbox.receivedSignalTypes().includes("auth.signInFailed"))
            tryVerify(() => Sandbox.setting("authStep") === "enterEmail", 10000)
            compare(Sandbox.setting("authEmail"), "")

            view.model.selectedTab = 3
            tryCompare(part(view, "accountEmail"), "text", email)
            mouseClick(part(view, "signOutButton"))
            tryCompare(view.model, "screen", RootGate.SignIn, 10000)
            field = part(view, "emailField")
            compare(field.visible, true)
            compare(field.text, "")
            compare(part(view, "authTitle").text, "Sign In")
        }

        function test_codeStepAndAddressComeBackAfterARestart() {
            Sandbox.setSetting("authStep", "enterCode")
            Sandbox.setSetting("authEmail", "rae@example.com")
            const view = openWindow()
            compare(part(view, "authTitle").text, "Verify Code")
            compare(part(view, "codeAddress").text, "rae@example.com")
            compare(part(view, "codeField").text, "")

            mouseClick(part(view, "changeButton"))
            compare(part(view, "authTitle").text, "Sign In")
            compare(part(view, "emailField").text, "rae@example.com")
            compare(Sandbox.setting("authStep"), "enterEmail")
        }
    }
}

// Renders the sign-in screen in each step with its messages, and the account tab for each kind
// of user, into PNG files for a person to look at. Not a tst_ file, so the test run leaves it
// alone; scripts/screenshots runs it under Xvfb once per appearance.
import QtQuick
import QtTest
import Quenvale
import QuenvaleTest

Item {
    id: root
    width: 700
    height: 700

    property SupabaseService service: null

    // Each page is a direct child of the root, as grabImage wants; one shows at a time.
    Rectangle {
        id: signInPage
        width: root.width
        height: root.height
        color: Theme.windowBackground
        visible: false
        AuthenticationView {
            id: signIn
            anchors.fill: parent
            supabaseService: root.service
        }
    }
    Rectangle {
        id: accountPage
        width: root.width
        height: 420
        color: Theme.windowBackground
        visible: false
        AccountView {
            id: account
            anchors.fill: parent
            supabaseService: root.service
        }
    }

    // The main button while a request runs, in both steps' colours: a real request is over
    // before a picture can be taken.
    Rectangle {
        id: busyPage
        width: root.width
        height: 170
        color: Theme.windowBackground
        visible: false
        Column {
            x: 48
            y: 24
            width: parent.width - 96
            spacing: 24
            AuthMainButton {
                width: parent.width
                text: "Send Code"
                symbol: "arrow.right"
                color: Theme.blue
                busy: true
                enabled: false
            }
            AuthMainButton {
                width: parent.width
                text: "Verify Code"
                symbol: "checkmark"
                color: Theme.green
                busy: true
                enabled: false
            }
        }
    }

    TestCase {
        name: "AccountGallery"
        when: windowShown

        function shot(page, name, settle) {
            for (const each of [signInPage, accountPage, busyPage])
                each.visible = each === page
            wait(settle === undefined ? 500 : settle) // fades, fonts and shadows settle
            grabImage(page).save(name + "-" + (Appearance.isDark ? "dark" : "light") + ".png")
        }

        function test_gallery() {
            Sandbox.clearSettings()
            Sandbox.setSetting("authStep", "enterEmail")
            root.service = Sandbox.makeSupabaseService()
            const model = signIn.model
            shot(signInPage, "signin-email")

            model.email = "ann.example.com"
            model.send()
            shot(signInPage, "signin-email-error")

            model.email = "ann@example.com"
            model.send()
            tryCompare(model, "isCodeStep", true, 10000)
            shot(signInPage, "signin-code-sent")

            const right = Sandbox.latestCode("ann@example.com")
            model.editCode(right === "000000" ? "111111" : "000000")
            tryCompare(model, "hasErrorMessage", true, 10000)
            tryCompare(model, "hasSuccessMessage", false, 10000)
            shot(signInPage, "signin-code-error")

            model.editCode(right.slice(0, 3))
            shot(signInPage, "signin-code-partial")

            shot(busyPage, "signin-busy-buttons")

            model.editCode(right)
            tryCompare(root.service, "hasCurrentUser", true, 10000)
            tryCompare(model, "isLoading", false, 10000)
            shot(signInPage, "signin-verified")

            shot(accountPage, "account-signed-in")
            account.model.signOut()
            tryCompare(root.service, "hasCurrentUser", false, 10000)
            shot(accountPage, "account-signed-out")
            Sandbox.signInWithoutEmail(root.service)
            tryCompare(root.service, "hasCurrentUser", true, 10000)
            shot(accountPage, "account-no-email")
        }
    }
}

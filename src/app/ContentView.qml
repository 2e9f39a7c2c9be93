// The window's content: background, header bar, the gated content and the version corner.
import QtQuick
import QtQuick.Layouts
import Quenvale

Rectangle {
    id: root
    property UpdaterService updaterService
    // The window's services and state, made by the window with the view and living as long.
    required property ContentViewModel model

    implicitWidth: 700
    implicitHeight: 600
    color: Theme.windowBackground

    readonly property int contentMaximumWidth: 760

    // Return and Enter press the focused button, as Space does; anything else that wants them
    // (a text field's own action) has taken them before they reach this far.
    Keys.onReturnPressed: event => event.accepted = KeyActions.pressFocused(Window.activeFocusItem)
    Keys.onEnterPressed: event => event.accepted = KeyActions.pressFocused(Window.activeFocusItem)

    // The tools' shortcuts (Ctrl stands for the Command key on macOS).
    readonly property bool showsTabs: root.model.screen === RootGate.Tabs && gate.item !== null
    Shortcut {
        sequences: ["Ctrl+1"]
        enabled: root.showsTabs
        onActivated: root.model.selectedTab = 0
    }
    Shortcut {
        sequences: ["Ctrl+2"]
        enabled: root.showsTabs
        onActivated: root.model.selectedTab = 1
    }
    Shortcut {
        sequences: ["Ctrl+3"]
        enabled: root.showsTabs
        onActivated: root.model.selectedTab = 2
    }
    Shortcut {
        sequences: [StandardKey.Find]
        enabled: root.showsTabs
        onActivated: gate.item.focusSearch()
    }
    Shortcut {
        sequences: [StandardKey.Refresh, "Ctrl+R"]
        enabled: root.showsTabs
        onActivated: gate.item.refresh()
    }
    Shortcut {
        sequences: [StandardKey.Quit, "Ctrl+Q"]
        onActivated: Qt.quit()
    }
    Shortcut {
        sequences: [StandardKey.Close, "Ctrl+W"]
        onActivated: root.Window.window.close()
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        HeaderBar {
            Layout.fillWidth: true
            Layout.maximumWidth: root.contentMaximumWidth - 40
            Layout.alignment: Qt.AlignHCenter
            Layout.leftMargin: 20
            Layout.rightMargin: 20
            Layout.topMargin: 20
            updaterService: root.updaterService
        }

        Loader {
            id: gate
            objectName: "gate"
            // A comfortable reading width, centred in a large window.
            Layout.fillWidth: true
            Layout.maximumWidth: root.contentMaximumWidth
            Layout.alignment: Qt.AlignHCenter
            Layout.fillHeight: true
            sourceComponent: {
                switch (root.model.screen) {
                case RootGate.Initializing: return initializing
                case RootGate.Onboarding: return onboarding
                case RootGate.Loading: return loading
                case RootGate.SignIn: return signIn
                default: return tabs
                }
            }
        }
    }

    Text {
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.rightMargin: 16
        anchors.bottomMargin: 8
        visible: text !== ""
        text: root.model.versionLabel
        font.pixelSize: 10
        color: Theme.secondaryText
        opacity: 0.6
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }

    Component {
        id: initializing
        WaitingColumn { label: "Initializing..." }
    }
    Component {
        id: onboarding
        OnboardingView {
            objectName: "onboardingView"
            moleService: root.model.moleService
            supabaseService: root.model.supabaseService
            contentModel: root.model
        }
    }
    Component {
        id: loading
        WaitingColumn { label: "Loading..." }
    }
    Component {
        id: signIn
        AuthenticationView { supabaseService: root.model.supabaseService }
    }
    Component {
        id: tabs
        TabsView { model: root.model }
    }
}

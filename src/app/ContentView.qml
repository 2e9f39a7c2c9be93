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

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        HeaderBar {
            Layout.fillWidth: true
            Layout.leftMargin: 20
            Layout.rightMargin: 20
            Layout.topMargin: 20
            updaterService: root.updaterService
        }

        Loader {
            id: gate
            Layout.fillWidth: true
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

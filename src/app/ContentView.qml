// The window's content: background, header bar, the gated content and the version corner.
import QtQuick
import QtQuick.Layouts
import QtQuick.Window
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
    // The header's height, kept for it until it is built.
    readonly property int headerHeight: 60
    // The header's shadows come with the first screen after "Initializing...", which the window
    // holds for its first frame: under a software renderer they cost that frame the most.
    property bool decorated: false

    // Return and Enter press the focused button, as Space does; anything else that wants them
    // (a text field's own action) has taken them before they reach this far.
    Keys.onReturnPressed: event => event.accepted = KeyActions.pressFocused(Window.activeFocusItem)
    Keys.onEnterPressed: event => event.accepted = KeyActions.pressFocused(Window.activeFocusItem)

    // The keyboard's place is always in view: lists and scroll views follow it. How it moved
    // last (Tab or a click) decides whether a screen that appears shows its ring.
    Connections {
        target: root.Window.window
        function onActiveFocusItemChanged() {
            Qt.callLater(KeyActions.focusMoved, root.Window.activeFocusItem)
        }
    }

    // What Ctrl+Q and Ctrl+W do; a test that must not end its own window puts its own here.
    property var quit: () => Qt.quit()
    property var closeWindow: () => root.Window.window.close()

    // The tools' shortcuts (Ctrl stands for the Command key on macOS). Each key sequence is named
    // once: a standard key already holds Ctrl+Q, Ctrl+W (and on some desktops Ctrl+R), and a
    // sequence registered twice only ever reports itself as ambiguous, so it does nothing.
    readonly property bool showsTabs: root.model.screen === RootGate.Tabs && gate.item !== null
    // Ctrl+1 and on: one for each tab.
    Instantiator {
        model: root.model.screenNames.length
        delegate: Shortcut {
            required property int index
            sequences: ["Ctrl+" + (index + 1)]
            enabled: root.showsTabs
            onActivated: gate.item.showTab(index)
        }
    }
    Shortcut {
        objectName: "findShortcut"
        sequences: ["Ctrl+F"]
        enabled: root.showsTabs
        onActivated: gate.item.focusSearch()
    }
    Shortcut {
        objectName: "refreshShortcut"
        sequences: ["Ctrl+R", "F5"]
        enabled: root.showsTabs
        onActivated: gate.item.refresh()
    }
    Shortcut {
        objectName: "quitShortcut"
        sequences: ["Ctrl+Q"]
        onActivated: root.quit()
    }
    Shortcut {
        objectName: "closeShortcut"
        sequences: ["Ctrl+W"]
        onActivated: root.closeWindow()
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        // The header comes just after the window's first frame, which then waits only for the
        // first screen; its place is kept meanwhile, so nothing below it moves.
        Loader {
            id: header
            objectName: "header"
            Layout.fillWidth: true
            Layout.maximumWidth: root.contentMaximumWidth - 40
            Layout.alignment: Qt.AlignHCenter
            Layout.leftMargin: 20
            Layout.rightMargin: 20
            Layout.topMargin: 20
            Layout.preferredHeight: item ? item.implicitHeight : root.headerHeight
            function build() {
                if (!item)
                    setSource("HeaderBar.qml", {
                        updaterService: root.updaterService,
                        shadowsShown: Qt.binding(() => root.decorated)
                    })
            }
        }
        Connections {
            id: firstFrame
            target: root.Window.window
            function onFrameSwapped() {
                firstFrame.enabled = false
                header.build()
            }
        }
        // Where no frame comes soon (a view made in a window already drawn and still), the
        // header does not wait for one.
        Timer {
            interval: 500
            running: true
            onTriggered: header.build()
        }

        Loader {
            id: gate
            objectName: "gate"
            // A comfortable reading width, centred in a large window; a screen that asks for
            // it (a map) gets the whole width.
            Layout.fillWidth: true
            Layout.maximumWidth: item && item.fullWidth === true ? Number.POSITIVE_INFINITY
                                                                 : root.contentMaximumWidth
            Layout.alignment: Qt.AlignHCenter
            Layout.fillHeight: true
            // The file and the properties of each screen; a screen's types are loaded the first
            // time it is shown, so the first frame waits only for "Initializing...".
            readonly property var shownScreen: {
                switch (root.model.screen) {
                case RootGate.Initializing:
                    return { source: "WaitingColumn.qml", properties: { label: qsTr("Initializing...") } }
                case RootGate.Onboarding:
                    return {
                        source: "OnboardingView.qml",
                        properties: {
                            objectName: "onboardingView",
                            moleService: root.model.moleService,
                            supabaseService: root.model.supabaseService,
                            contentModel: root.model
                        }
                    }
                case RootGate.Loading:
                    return { source: "WaitingColumn.qml", properties: { label: qsTr("Loading...") } }
                case RootGate.SignIn:
                    return {
                        source: "AuthenticationView.qml",
                        properties: { supabaseService: root.model.supabaseService }
                    }
                default:
                    return { source: "TabsView.qml", properties: { model: root.model } }
                }
            }
            function show() {
                if (root.model.screen !== RootGate.Initializing)
                    root.decorated = true
                setSource(shownScreen.source, shownScreen.properties)
            }
            onShownScreenChanged: show()
            Component.onCompleted: show()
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
}

// One of the onboarding's wide buttons (Back, Next, Get Started): a symbol and a word on the
// shared primary or secondary look, the whole rectangle clickable.
import QtQuick
import QtQuick.Controls
import Quenvale

// Usage: OnboardingButton { text: "Next"; symbolName: "chevron.right"; isPrimary: true; ... }
AbstractButton {
    id: root
    FocusRing { target: root; controlRadius: 16 }

    // Primary: the solid look in tint with white text; otherwise the frosted look with the
    // secondary text colour.
    property bool isPrimary: false
    property color tint: Theme.blue
    property string symbolName
    // Back points backwards, so its symbol leads; the others' symbols trail the word.
    property bool symbolLeads: false
    property real gap: 8

    readonly property color labelColor: isPrimary ? "white" : Theme.secondaryText

    padding: 0
    implicitWidth: label.implicitWidth + 32
    implicitHeight: label.implicitHeight + 28
    focusPolicy: Qt.TabFocus
    Accessible.name: text
    // A screen reader's press clicks, unless the button is disabled (Qt 6.4 does not do it
    // for buttons of Qt Quick Controls).
    Accessible.onPressAction: if (root.enabled) root.clicked()

    // The look and the label are plain children filling the button, not its contentItem: the
    // look has no padding to sit in, and the press is the whole rectangle's anyway.
    contentItem: null

    Loader {
        anchors.fill: parent
        sourceComponent: root.isPrimary ? primaryLook : secondaryLook
    }

    Row {
        id: label
        anchors.centerIn: parent
        spacing: root.gap
        layoutDirection: root.symbolLeads ? Qt.LeftToRight : Qt.RightToLeft
        // The look sinks while pressed; the label sinks with it, about the same centre.
        scale: root.pressed ? 0.97 : 1.0

        Symbol {
            anchors.verticalCenter: parent.verticalCenter
            name: root.symbolName
            size: 14
            color: root.labelColor
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: root.text
            font.pixelSize: 16
            font.weight: Font.DemiBold
            color: root.labelColor
        }
    }

    Component {
        id: primaryLook
        PrimaryButton {
            color: root.tint
            isPressed: root.pressed
        }
    }
    Component {
        id: secondaryLook
        SecondaryButton {
            color: root.tint
            isPressed: root.pressed
        }
    }

    HoverHandler {
        cursorShape: Qt.PointingHandCursor
    }
}

// One of the Clean tab's two full-width actions, drawn in the primary or the secondary look.
import QtQuick
import QtQuick.Controls
import Quenvale

AbstractButton {
    id: root
    FocusRing { target: root; controlRadius: 16 }

    // The red main action (PrimaryButton) or the quieter secondary one (SecondaryButton).
    property bool primary: false
    property color tint: Theme.blue
    property color labelColor: "white"
    property string symbol
    property string trailingSymbol

    implicitWidth: label.implicitWidth + leftPadding + rightPadding
    implicitHeight: label.implicitHeight + topPadding + bottomPadding
    topPadding: 16
    bottomPadding: 16
    leftPadding: 20
    rightPadding: 20
    // The decorations have no disabled look of their own; a dimmed button reads as waiting.
    opacity: enabled ? 1 : 0.5
    Accessible.name: text
    // A screen reader's press clicks, unless the button is disabled (Qt 6.4 does not do it
    // for buttons of Qt Quick Controls).
    Accessible.onPressAction: if (root.enabled) root.clicked()

    // Only the chosen look is shown; the other stays unused.
    background: Item {
        PrimaryButton {
            anchors.fill: parent
            visible: root.primary
            color: root.tint
            isPressed: false
        }
        SecondaryButton {
            anchors.fill: parent
            visible: !root.primary
            color: root.tint
            isPressed: false
        }
    }

    // A plain child rather than the control's content item: centred in the whole button.
    Row {
        id: label
        anchors.centerIn: parent
        spacing: 8
        Symbol {
            anchors.verticalCenter: parent.verticalCenter
            name: root.symbol
            size: 17
            color: root.labelColor
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: root.text
            font.pixelSize: 15
            font.weight: Font.DemiBold
            color: root.labelColor
        }
        Symbol {
            anchors.verticalCenter: parent.verticalCenter
            visible: root.trailingSymbol !== ""
            name: root.trailingSymbol
            size: 15
            color: root.labelColor
        }
    }
}

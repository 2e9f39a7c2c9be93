// A button of the account tab's help card: symbol and words across the card on the shared
// secondary button, in purple.
import QtQuick
import QtQuick.Controls
import Quenvale

AbstractButton {
    id: root

    property string symbol
    readonly property color tint: Theme.isDark ? "white" : Theme.purple

    implicitHeight: label.implicitHeight + 24
    hoverEnabled: false
    focusPolicy: Qt.StrongFocus
    Accessible.role: Accessible.Button
    Accessible.name: text
    // A screen reader's press clicks, unless the button is disabled (Qt 6.4 does not do it
    // for buttons of Qt Quick Controls).
    Accessible.onPressAction: if (root.enabled) root.clicked()
    // Space presses it as any button; Return and Enter too.
    Keys.onReturnPressed: if (root.enabled) root.clicked()
    Keys.onEnterPressed: if (root.enabled) root.clicked()

    FocusRing {
        target: root
        controlRadius: 16
    }

    contentItem: Item {}
    background: SecondaryButton {
        // Sized by the button; its own size from the content would chase the label's centring.
        implicitWidth: 0
        implicitHeight: 0
        color: Theme.purple
        isPressed: false

        Row {
            id: label
            anchors.centerIn: parent
            spacing: 8
            Symbol {
                id: icon
                anchors.verticalCenter: parent.verticalCenter
                name: root.symbol
                size: 14
                font.weight: Font.DemiBold
                color: root.tint
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                // A long address is cut short rather than run over the button's inset of 16.
                width: Math.min(implicitWidth, root.width - 32 - icon.width - label.spacing)
                text: root.text
                elide: Text.ElideRight
                font.pixelSize: 14
                font.weight: Font.Medium
                color: root.tint
            }
        }
    }
}

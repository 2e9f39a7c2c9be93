// A small push button of the Space tab: an optional symbol and a label on a tinted panel.
import QtQuick
import QtQuick.Controls
import Quenvale

AbstractButton {
    id: root
    FocusRing { target: root; controlRadius: 6 }

    property string symbol
    property color tint: Theme.blue
    // Filled with the tint (the screen's main action) or a faint panel.
    property bool prominent: false
    // A symbol alone; the text is still the button's accessible name.
    property bool iconOnly: false

    padding: iconOnly ? 5 : 6
    leftPadding: iconOnly ? 5 : 12
    rightPadding: iconOnly ? 5 : 12
    font.pixelSize: Theme.bodySize
    hoverEnabled: true
    Accessible.role: Accessible.Button
    Accessible.name: text
    // A screen reader's press clicks, unless the button is disabled (Qt 6.4 does not do it
    // for buttons of Qt Quick Controls).
    Accessible.onPressAction: if (root.enabled) root.clicked()
    Keys.onReturnPressed: if (root.enabled) root.clicked()
    Keys.onEnterPressed: if (root.enabled) root.clicked()
    ToolTip.visible: iconOnly && hovered
    ToolTip.text: text
    ToolTip.delay: 600

    contentItem: Item {
        implicitWidth: row.implicitWidth
        implicitHeight: row.implicitHeight
        Row {
            id: row
            anchors.centerIn: parent
            spacing: 5
            Symbol {
                anchors.verticalCenter: parent.verticalCenter
                visible: root.symbol !== ""
                name: root.symbol
                size: 12
                color: root.prominent ? "white" : root.tint
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                visible: !root.iconOnly
                text: root.text
                font: root.font
                color: root.prominent ? "white" : Theme.primaryText
            }
        }
    }

    background: Rectangle {
        radius: 6
        color: root.prominent
               ? (root.pressed ? Qt.darker(root.tint, 1.15) : root.tint)
               : Theme.isDark ? Qt.rgba(1, 1, 1, root.pressed ? 0.2 : (root.hovered ? 0.16 : 0.1))
                              : Qt.rgba(0, 0, 0, root.pressed ? 0.12 : (root.hovered ? 0.08 : 0.05))
    }

    // A disabled button is drawn faded, like the platform's.
    opacity: enabled ? 1 : 0.5
}

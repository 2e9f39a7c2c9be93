// One of the Uninstall tab's two bottom buttons: symbol and label on a tinted rounded panel.
import QtQuick
import QtQuick.Controls
import Quenvale

AbstractButton {
    id: root
    FocusRing { target: root; controlRadius: 8 }

    property string symbol
    property color textColor
    property color fill

    padding: 16
    font.pixelSize: Theme.bodySize
    Accessible.name: text
    // A screen reader's press clicks, unless the button is disabled (Qt 6.4 does not do it
    // for buttons of Qt Quick Controls).
    Accessible.onPressAction: if (root.enabled) root.clicked()

    contentItem: Item {
        implicitWidth: row.implicitWidth
        implicitHeight: row.implicitHeight
        Row {
            id: row
            anchors.centerIn: parent
            spacing: 6
            Symbol {
                anchors.verticalCenter: parent.verticalCenter
                name: root.symbol
                size: 14
                color: root.textColor
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: root.text
                font: root.font
                color: root.textColor
            }
        }
    }

    background: Rectangle {
        radius: 8
        color: root.fill
    }

    // A disabled button is drawn faded, like the platform's.
    opacity: enabled ? (pressed ? 0.8 : 1) : 0.5
}

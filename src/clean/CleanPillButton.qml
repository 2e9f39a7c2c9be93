// A small capsule button for the Clean tab's lesser actions: Stop, Always keep, Remove.
import QtQuick
import QtQuick.Controls
import Quenvale

AbstractButton {
    id: root
    FocusRing { target: root; controlRadius: root.height / 2 }

    property color tint: Theme.secondaryText
    property string symbol
    // The words are drawn small; a control in a dense list may leave them out and show only
    // its symbol (its text still names it for a screen reader).
    property bool showsText: true

    implicitWidth: label.implicitWidth + leftPadding + rightPadding
    implicitHeight: label.implicitHeight + topPadding + bottomPadding
    topPadding: 4
    bottomPadding: 4
    leftPadding: showsText ? 10 : 6
    rightPadding: showsText ? 10 : 6
    font.pixelSize: 12
    opacity: enabled ? 1 : 0.5
    Accessible.name: text
    // A screen reader's press clicks, unless the button is disabled (Qt 6.4 does not do it
    // for buttons of Qt Quick Controls).
    Accessible.onPressAction: if (root.enabled) root.clicked()

    background: Rectangle {
        radius: height / 2
        color: root.pressed ? DecorationStyle.faded(root.tint, 0.2)
                            : root.hovered ? DecorationStyle.faded(root.tint, 0.12)
                                           : DecorationStyle.faded(root.tint, 0.06)
        border.width: 1
        border.color: DecorationStyle.faded(root.tint, 0.25)
    }

    Row {
        id: label
        anchors.centerIn: parent
        spacing: 4
        Symbol {
            anchors.verticalCenter: parent.verticalCenter
            visible: root.symbol !== ""
            name: root.symbol
            size: root.font.pixelSize + 1
            color: root.tint
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            visible: root.showsText
            text: root.text
            font.pixelSize: root.font.pixelSize
            font.weight: Font.Medium
            color: root.tint
        }
    }
}

// A summary of the last removal run: a symbol and the message on a faint tinted panel.
import QtQuick
import Quenvale

Rectangle {
    id: root

    property string symbol
    property color tint
    property string text

    // As wide as the message needs, up to what the bar allows; a long message wraps.
    implicitWidth: mark.implicitWidth + 8 + message.implicitWidth + 32
    implicitHeight: Math.max(mark.implicitHeight, message.height) + 32
    radius: 8
    color: DecorationStyle.faded(tint, 0.1)

    Symbol {
        id: mark
        x: 16
        anchors.verticalCenter: parent.verticalCenter
        name: root.symbol
        size: 14
        color: root.tint
    }
    Text {
        id: message
        objectName: "messageText"
        anchors.left: mark.right
        anchors.leftMargin: 8
        anchors.verticalCenter: parent.verticalCenter
        width: Math.min(implicitWidth, root.width - mark.width - 8 - 32)
        text: root.text
        wrapMode: Text.Wrap
        font.pixelSize: Theme.captionSize
        color: Theme.primaryText
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }
}

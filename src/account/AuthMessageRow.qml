// A message of the sign-in screen: a tinted symbol and the text on a faint band of the same
// tint. It fades in and out; while fading out it keeps its last words.
import QtQuick
import QtQuick.Layouts
import Quenvale

Item {
    id: root

    property bool shown: false
    property string message
    property string symbol
    property color tint

    // What the row says, kept while it fades out after the message has gone.
    property string shownMessage
    onMessageChanged: if (shown) shownMessage = message
    onShownChanged: if (shown) shownMessage = message

    implicitHeight: row.implicitHeight + 24
    opacity: shown ? 1 : 0
    visible: opacity > 0
    Behavior on opacity { NumberAnimation { duration: 200; easing.type: Easing.InOutQuad } }

    Accessible.role: Accessible.AlertMessage
    Accessible.name: shownMessage

    Rectangle {
        anchors.fill: parent
        radius: 12
        color: DecorationStyle.faded(root.tint, 0.1)
    }

    RowLayout {
        id: row
        x: 12
        y: 12
        width: root.width - 24
        spacing: 8
        Symbol {
            Layout.alignment: Qt.AlignVCenter
            name: root.symbol
            size: 14
            color: root.tint
        }
        Text {
            objectName: "messageText"
            Layout.fillWidth: true
            Layout.alignment: Qt.AlignVCenter
            text: root.shownMessage
            font.pixelSize: 13
            color: Theme.secondaryText
            wrapMode: Text.Wrap
            // The row itself announces the message; once is enough.
            Accessible.ignored: true
        }
    }
}

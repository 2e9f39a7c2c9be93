// One line about the last action on the Space tab: a symbol and the message on a faint tinted
// panel, and after it an optional note and a link ("Open Clean") that acts on it.
import QtQuick
import QtQuick.Layouts
import Quenvale

Rectangle {
    id: root

    property string symbol
    property color tint
    property string text
    property string detail
    property string linkText
    signal linkClicked()

    implicitHeight: row.implicitHeight + 16
    radius: 8
    color: DecorationStyle.faded(tint, 0.1)

    RowLayout {
        id: row
        x: 12
        y: 8
        width: root.width - 24
        spacing: 8
        Symbol {
            name: root.symbol
            size: 13
            color: root.tint
        }
        Text {
            objectName: "messageText"
            Layout.fillWidth: root.detail === ""
            Layout.maximumWidth: row.width - 24
            text: root.text
            wrapMode: Text.Wrap
            font.pixelSize: Theme.captionSize + 1
            color: Theme.primaryText
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
        Text {
            objectName: "detailText"
            Layout.fillWidth: true
            visible: root.detail !== ""
            text: root.detail
            elide: Text.ElideRight
            font.pixelSize: Theme.captionSize + 1
            color: Theme.secondaryText
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
        SpaceLinkButton {
            objectName: "noticeLink"
            visible: root.linkText !== ""
            text: root.linkText
            font.pixelSize: Theme.captionSize + 1
            onClicked: root.linkClicked()
        }
    }
}

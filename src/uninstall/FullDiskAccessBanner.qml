// The hint shown while the application lacks Full Disk Access, with the way to the guide.
import QtQuick
import QtQuick.Controls
import Quenvale

Rectangle {
    id: root

    signal grantPermission()

    implicitHeight: Math.max(message.implicitHeight, grant.implicitHeight) + 32
    radius: 8
    color: DecorationStyle.faded(Theme.orange, 0.1)

    Symbol {
        id: warning
        x: 16
        anchors.verticalCenter: parent.verticalCenter
        name: "exclamationmark.triangle.fill"
        size: 14
        color: Theme.orange
    }

    Text {
        id: message
        anchors.left: warning.right
        anchors.leftMargin: 8
        anchors.right: grant.left
        anchors.rightMargin: 8
        anchors.verticalCenter: parent.verticalCenter
        text: qsTr("Full Disk Access required to uninstall apps")
        elide: Text.ElideRight
        font.pixelSize: Theme.captionSize
        color: Theme.primaryText
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }

    AbstractButton {
        id: grant
        FocusRing { target: grant; controlRadius: 6 }
        objectName: "grantPermissionButton"
        anchors.right: parent.right
        anchors.rightMargin: 16
        anchors.verticalCenter: parent.verticalCenter
        leftPadding: 12
        rightPadding: 12
        topPadding: 6
        bottomPadding: 6
        text: qsTr("Grant Permission")
        font.pixelSize: Theme.captionSize
        Accessible.name: text
        // A screen reader's press clicks, unless the button is disabled (Qt 6.4 does not do it
        // for buttons of Qt Quick Controls).
        Accessible.onPressAction: if (grant.enabled) grant.clicked()
        contentItem: Text {
            text: grant.text
            font: grant.font
            color: "white"
        }
        background: Rectangle {
            radius: 6
            color: Theme.blue
            opacity: grant.pressed ? 0.8 : 1
        }
        onClicked: root.grantPermission()
    }
}

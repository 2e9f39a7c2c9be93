// The Uninstall tab's heading: the trash symbol, the title and what the tool does.
import QtQuick
import Quenvale

Item {
    id: root

    // A short window gives the room to the list: the title alone, with less space around it.
    property bool compact: false
    // The kinds of app the tool lists ("AppImages, Flatpaks, snaps and Debian packages").
    property string kinds

    implicitHeight: column.implicitHeight + (compact ? 12 : 32)
    implicitWidth: column.implicitWidth + 32

    Column {
        id: column
        anchors.centerIn: parent
        spacing: 10

        Symbol {
            anchors.horizontalCenter: parent.horizontalCenter
            visible: !root.compact
            name: "trash.circle"
            size: 60
            color: Theme.red
        }
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: qsTr("Uninstall Apps")
            font.pixelSize: Theme.titleSize
            font.bold: true
            color: Theme.titleText
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            visible: !root.compact
            text: qsTr("Completely remove apps and their associated files")
            horizontalAlignment: Text.AlignHCenter
            font.pixelSize: Theme.subheadlineSize
            color: Theme.secondaryText
        }
        Text {
            objectName: "kindsListed"
            anchors.horizontalCenter: parent.horizontalCenter
            width: Math.min(implicitWidth, root.width - 32)
            visible: !root.compact && root.kinds !== ""
            //: Under the Uninstall tab's title; %1 lists kinds: "AppImages, Flatpaks and snaps"
            text: qsTr("Lists %1").arg(root.kinds)
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
            font.pixelSize: Theme.captionSize
            color: Theme.secondaryText
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
    }
}

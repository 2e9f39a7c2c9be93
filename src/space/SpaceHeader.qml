// The Space tab's heading: the folder symbol, the title and what the tool does.
import QtQuick
import Quenvale

Item {
    id: root

    // A short window gives the room to the map: the title alone, with less space around it.
    property bool compact: false

    implicitHeight: column.implicitHeight + (compact ? 12 : 28)
    implicitWidth: column.implicitWidth + 32

    Column {
        id: column
        anchors.centerIn: parent
        spacing: 8

        Symbol {
            anchors.horizontalCenter: parent.horizontalCenter
            visible: !root.compact
            name: "gauge.with.dots.needle.67percent"
            size: 48
            color: Theme.indigo
        }
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: qsTr("Disk Space")
            font.pixelSize: Theme.titleSize
            font.bold: true
            color: Theme.titleText
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            visible: !root.compact
            text: qsTr("See which folders and files take up the most room")
            horizontalAlignment: Text.AlignHCenter
            font.pixelSize: Theme.subheadlineSize
            color: Theme.secondaryText
        }
    }
}

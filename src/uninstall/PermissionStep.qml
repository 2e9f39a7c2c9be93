// One numbered instruction of the Full Disk Access guide: a blue badge and the text beside it.
import QtQuick
import Quenvale

Row {
    id: root

    property int number
    property string text
    // The room the step may take, badge included.
    property real lineWidth: Infinity

    spacing: 12

    Rectangle {
        id: badge
        objectName: "stepBadge"
        width: 24
        height: 24
        radius: 12
        color: Theme.blue

        Text {
            anchors.centerIn: parent
            text: root.number
            font.pixelSize: Theme.captionSize
            font.bold: true
            color: "white"
        }
    }

    Text {
        id: instruction
        objectName: "stepText"
        // A longer instruction (as in some languages) wraps beside its badge rather than run out
        // of the guide's box.
        width: Math.min(implicitWidth, root.lineWidth - badge.width - root.spacing)
        wrapMode: Text.WordWrap
        text: root.text
        font.pixelSize: Theme.bodySize
        color: Theme.primaryText
        Accessible.role: Accessible.StaticText
        Accessible.name: root.number + ". " + text
    }
}

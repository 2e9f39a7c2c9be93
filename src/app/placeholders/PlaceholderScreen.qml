// Stands in for a screen that is still being built: just its name, centred.
import QtQuick
import Quenvale

Item {
    id: root
    property string screenName
    Text {
        anchors.centerIn: parent
        text: root.screenName
        font.pixelSize: Theme.titleSize
        font.bold: true
        color: Theme.titleText
    }
}

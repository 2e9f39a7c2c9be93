// The paths the cleaner always leaves alone, each with a button that takes it off the list again.
pragma ComponentBehavior: Bound
import QtQuick
import Quenvale

ContentCard {
    id: root

    // The keep-list as shown ("~/...").
    property var paths: []

    signal removeClicked(int index)

    readonly property real padding: 20

    accentColor: Theme.green

    Column {
        x: root.padding
        y: root.padding
        width: root.width - 2 * root.padding
        spacing: 12

        Row {
            spacing: 10
            Symbol {
                anchors.verticalCenter: parent.verticalCenter
                name: "lock.shield.fill"
                size: 18
                color: Theme.green
            }
            Column {
                anchors.verticalCenter: parent.verticalCenter
                spacing: 2
                Text {
                    //: Heading of the list of paths a clean never removes
                    text: qsTr("Always kept")
                    font.pixelSize: 15
                    font.weight: Font.DemiBold
                    color: Theme.titleText
                    Accessible.role: Accessible.Heading
                    Accessible.name: text
                }
                Text {
                    text: qsTr("Previews and cleans leave these alone")
                    font.pixelSize: 12
                    color: Theme.secondaryText
                }
            }
        }

        Column {
            width: parent.width
            spacing: 4

            Repeater {
                model: root.paths
                delegate: Item {
                    id: entry
                    required property string modelData
                    required property int index
                    width: parent.width
                    implicitHeight: Math.max(path.implicitHeight, remove.implicitHeight) + 4

                    Text {
                        id: path
                        objectName: "keptPath"
                        x: 28
                        anchors.verticalCenter: parent.verticalCenter
                        width: remove.x - 12 - x
                        elide: Text.ElideMiddle
                        text: entry.modelData
                        textFormat: Text.PlainText
                        font.pixelSize: 12
                        color: Theme.isDark ? Qt.rgba(1, 1, 1, 0.7) : Theme.primaryText
                        Accessible.role: Accessible.StaticText
                        Accessible.name: text
                    }
                    CleanPillButton {
                        id: remove
                        objectName: "removeKeptButton"
                        anchors.right: parent.right
                        anchors.verticalCenter: parent.verticalCenter
                        font.pixelSize: 11
                        symbol: "xmark.circle.fill"
                        //: Takes a path off the keep-list again
                        text: qsTr("Remove")
                        //: Accessible name of the button that takes the path %1 off the keep-list
                        Accessible.name: qsTr("Remove %1").arg(entry.modelData)
                        onClicked: root.removeClicked(entry.index)
                    }
                }
            }
        }
    }
}

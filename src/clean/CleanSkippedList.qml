// What a run left in place, each path with the reason, under the result's numbers.
pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Quenvale

Column {
    id: root

    // [{path, reason}]: the first of the skipped entries.
    property var entries: []
    // How many were skipped in all; the ones beyond the list are counted, not shown.
    property int count: 0

    readonly property int hiddenCount: Math.max(0, count - entries.length)
    readonly property real maximumListHeight: 150

    spacing: 8

    Row {
        spacing: 8
        Symbol {
            anchors.verticalCenter: parent.verticalCenter
            name: "exclamationmark.triangle.fill"
            size: 14
            color: Theme.orange
        }
        Text {
            objectName: "skippedHeading"
            anchors.verticalCenter: parent.verticalCenter
            // One is named apart so the English singular reads right without a translation of its own.
            text: root.count === 1 ? qsTr("1 entry was left in place")
                                   : qsTr("%n entries were left in place", "", root.count)
            font.pixelSize: 14
            font.weight: Font.DemiBold
            color: Theme.titleText
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
    }

    ListView {
        id: list
        objectName: "skippedList"
        width: root.width
        height: Math.min(contentHeight, root.maximumListHeight)
        model: root.entries
        interactive: contentHeight > height
        boundsBehavior: Flickable.StopAtBounds
        clip: true
        spacing: 6
        ScrollBar.vertical: ScrollBar {
            policy: list.contentHeight > list.height ? ScrollBar.AlwaysOn : ScrollBar.AlwaysOff
        }

        delegate: Column {
            id: entry
            required property var modelData
            x: 22
            width: list.width - x - 12
            spacing: 1
            Text {
                width: parent.width
                elide: Text.ElideMiddle
                text: entry.modelData.path
                textFormat: Text.PlainText
                font.pixelSize: 12
                color: Theme.isDark ? Qt.rgba(1, 1, 1, 0.7) : Theme.primaryText
                Accessible.role: Accessible.StaticText
                Accessible.name: text
                Accessible.description: entry.modelData.reason
            }
            Text {
                width: parent.width
                elide: Text.ElideRight
                text: entry.modelData.reason
                textFormat: Text.PlainText
                font.pixelSize: 11
                color: Theme.secondaryText
            }
        }
    }

    Text {
        x: 22
        visible: root.hiddenCount > 0
        //: Under a list of skipped entries: how many more there are
        text: qsTr("and %n more", "", root.hiddenCount)
        font.pixelSize: 12
        color: Theme.secondaryText
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }
}

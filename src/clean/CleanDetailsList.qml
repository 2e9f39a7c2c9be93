// The expanded details: each section with its symbol and its lines, scrolling beyond 350 points.
// It slides down from under the details row while fading in, and leaves the same way.
pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Quenvale

Item {
    id: root

    property bool shown: false
    // [{category, symbol, items}], as the section builder gives them.
    property var sections: []
    property color tint: Theme.blue
    // Room above the list that comes and goes with it.
    property real topGap: 0

    readonly property real maximumHeight: 350
    readonly property real listHeight: Math.min(blocks.implicitHeight, maximumHeight)
    // 0 closed, 1 open; animated between.
    property real progress: 0

    implicitHeight: (topGap + listHeight) * progress
    visible: progress > 0
    clip: true

    Flickable {
        id: list
        objectName: "detailsFlickable"
        y: root.topGap - (1 - root.progress) * root.listHeight
        width: root.width
        height: root.listHeight
        opacity: root.progress
        contentHeight: blocks.implicitHeight
        boundsBehavior: Flickable.StopAtBounds
        clip: true
        ScrollBar.vertical: ScrollBar {
            policy: list.contentHeight > list.height ? ScrollBar.AlwaysOn : ScrollBar.AlwaysOff
        }

        Column {
            id: blocks
            width: list.width - 12
            spacing: 16

            Repeater {
                model: root.sections
                delegate: Column {
                    id: block
                    required property var modelData
                    width: blocks.width
                    spacing: 8

                    Row {
                        spacing: 8
                        Symbol {
                            anchors.verticalCenter: parent.verticalCenter
                            name: block.modelData.symbol
                            size: 14
                            color: root.tint
                        }
                        Text {
                            anchors.verticalCenter: parent.verticalCenter
                            text: block.modelData.category
                            textFormat: Text.PlainText
                            font.pixelSize: 15
                            font.weight: Font.DemiBold
                            color: Theme.titleText
                        }
                    }

                    Repeater {
                        model: block.modelData.items
                        delegate: Row {
                            id: line
                            required property string modelData
                            x: 22
                            width: block.width - x
                            spacing: 8
                            Rectangle {
                                anchors.verticalCenter: parent.verticalCenter
                                width: 4
                                height: 4
                                radius: 2
                                color: DecorationStyle.faded(Theme.secondaryText, 0.3)
                            }
                            Text {
                                width: line.width - 4 - line.spacing
                                text: line.modelData
                                textFormat: Text.PlainText
                                wrapMode: Text.Wrap
                                font.pixelSize: 13
                                color: Theme.isDark ? Qt.rgba(1, 1, 1, 0.6) : Theme.secondaryText
                            }
                        }
                    }
                }
            }
        }
    }

    states: State {
        name: "shown"
        when: root.shown
        PropertyChanges { target: root; progress: 1 }
    }
    // The toggle's spring: 0.3 s, settling without a bounce.
    transitions: Transition {
        NumberAnimation { property: "progress"; duration: 300; easing.type: Easing.OutCubic }
    }
}

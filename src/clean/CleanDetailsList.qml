// The expanded details: every category of the run with its check box, each opening to its items;
// for a cleaner that writes no report, the sections of its summary text instead.
// It slides down from under the details row while fading in, and leaves the same way.
pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Quenvale

Item {
    id: root

    property bool shown: false
    // The run's categories and items (a CleanPlanModel), shown when usesPlan is set.
    property var planModel: null
    property bool usesPlan: false
    // A preview's categories can be chosen and its items kept; a clean's only show what went.
    property bool choosable: true
    // The keep-list as shown ("~/..."), to mark the items on it.
    property var keepList: []
    // The screen's view-model, which names each category's symbol; without one, folders.
    property CleanViewModel viewModel: null
    // [{category, symbol, items}], as the section builder gives them.
    property var sections: []
    property color tint: Theme.blue
    // Room above the list that comes and goes with it.
    property real topGap: 0

    signal categoryCheckClicked(string categoryId, bool checked)
    signal keepClicked(int row)

    readonly property real maximumHeight: usesPlan ? 420 : 350
    readonly property real listHeight: Math.min(usesPlan ? planList.contentHeight
                                                         : blocks.implicitHeight, maximumHeight)
    // 0 closed, 1 open; animated between.
    property real progress: 0

    // Puts a row of the plan at the top of the list's view and gives the item drawn for it
    // (null for no row, or without a plan).
    function showRow(row) {
        if (!root.usesPlan || row < 0)
            return null
        planList.forceLayout()
        planList.positionViewAtIndex(row, ListView.Beginning)
        return planList.itemAtIndex(row)
    }

    implicitHeight: (topGap + listHeight) * progress
    visible: progress > 0
    clip: true

    // --- From the run's report: categories and, on request, their items. ----------------------

    ListView {
        id: planList
        objectName: "planList"
        visible: root.usesPlan
        y: root.topGap - (1 - root.progress) * root.listHeight
        width: root.width
        height: root.listHeight
        opacity: root.progress
        // Rows are made as they scroll into view and handed back as they leave, so a preview of
        // a few hundred thousand items costs no more than a screenful.
        model: root.usesPlan ? root.planModel : null
        reuseItems: true
        interactive: contentHeight > height
        boundsBehavior: Flickable.StopAtBounds
        clip: true
        ScrollBar.vertical: ScrollBar {
            policy: planList.contentHeight > planList.height ? ScrollBar.AlwaysOn
                                                             : ScrollBar.AlwaysOff
        }

        // Tab walks the rows in the order they were made, not in the order they are shown: rows
        // are made as they scroll in, handed back and reused, and an opened category makes its
        // items after every row below it. So the made rows are put back in the order of their
        // index whenever one is made, reused or moved.
        function arrangeRows() {
            ReadingOrder.arrange(planList.contentItem)
        }

        delegate: CleanPlanRow {
            id: row
            Component.onCompleted: Qt.callLater(planList.arrangeRows)
            ListView.onReused: Qt.callLater(planList.arrangeRows)
            onIndexChanged: Qt.callLater(planList.arrangeRows)
            width: planList.width - 12
            tint: root.tint
            choosable: root.choosable
            symbol: row.isCategory && root.viewModel ? row.symbolName
                                                     : "folder.fill"
            kept: !row.isCategory && root.choosable && root.keepList.indexOf(row.path) >= 0
            onCheckClicked: root.categoryCheckClicked(row.categoryId, !row.checked)
            onExpandClicked: root.planModel.toggleExpanded(row.index)
            onKeepClicked: root.keepClicked(row.index)
        }
    }

    // --- From the summary text: each section with its symbol and its lines. ---------------------

    Flickable {
        id: list
        objectName: "detailsFlickable"
        visible: !root.usesPlan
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
                model: root.usesPlan ? [] : root.sections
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

// The result of a finished preview or clean: headline, the two numbers, what was left in place,
// and the details on request.
import QtQuick
import Quenvale

ContentCard {
    id: root

    property bool isDryRun: true
    // A clean cut short by Stop: its figures cover what it did until then.
    property bool wasStopped: false
    property bool showDetails: false
    property string spaceSaved
    property int itemsCleaned: 0
    // The count with its noun ("7,797 files").
    property string itemsText: String(itemsCleaned)
    // A clean that removed less than was asked says how much less and why.
    property string resultNote
    // The run's categories and items (a CleanPlanModel), when its cleaner wrote a report.
    property var planModel: null
    property bool usesPlan: false
    property var keepList: []
    // The screen's view-model, for the symbols of the categories.
    property CleanViewModel viewModel: null
    // The section builder's output: [{category, symbol, items}], for a run without a report.
    property var sections: []
    // [{path, reason}] and how many in all.
    property var skippedEntries: []
    property int skippedCount: 0

    // Pressing the details row; the screen owns showDetails and flips it.
    signal detailsToggled
    // A category's check box and an item's "Always keep", for the screen to act on.
    signal categoryCheckClicked(string categoryId, bool checked)
    signal keepClicked(int row)

    // Every word of the card follows the kind of run.
    readonly property color tint: isDryRun ? Theme.blue : wasStopped ? Theme.orange : Theme.green
    readonly property real padding: 24

    accentColor: tint

    Column {
        x: root.padding
        y: root.padding
        width: root.width - 2 * root.padding

        Column {
            width: parent.width
            spacing: 20

            Row {
                width: parent.width
                spacing: 12
                Symbol {
                    id: headlineSymbol
                    anchors.verticalCenter: parent.verticalCenter
                    name: root.isDryRun ? "eye.circle.fill"
                                        : root.wasStopped ? "exclamationmark.circle.fill"
                                                          : "checkmark.circle.fill"
                    size: 32
                    color: root.tint
                }
                Column {
                    anchors.verticalCenter: parent.verticalCenter
                    width: parent.width - headlineSymbol.width - parent.spacing
                    spacing: 2
                    Text {
                        objectName: "resultHeadline"
                        text: root.isDryRun ? qsTr("Preview Complete")
                                            : root.wasStopped ? qsTr("Clean Stopped") : qsTr("Clean Complete")
                        font.pixelSize: 22
                        font.bold: true
                        color: Theme.titleText
                        Accessible.role: Accessible.StaticText
                        Accessible.name: text
                    }
                    Text {
                        objectName: "resultSubline"
                        width: parent.width
                        visible: root.isDryRun || root.wasStopped
                        wrapMode: Text.WordWrap
                        text: root.isDryRun ? qsTr("No files were deleted")
                                            : qsTr("Stopped before the end: the figures cover what was removed until then")
                        font.pixelSize: 13
                        font.weight: Font.Medium
                        color: Theme.secondaryText
                        Accessible.role: Accessible.StaticText
                        Accessible.name: text
                    }
                }
            }

            // The two numbers either side of a divider.
            Item {
                width: parent.width
                implicitHeight: Math.max(space.implicitHeight, items.implicitHeight, divider.height)

                Column {
                    id: space
                    anchors.left: parent.left
                    anchors.verticalCenter: parent.verticalCenter
                    width: parent.width / 2 - 20
                    spacing: 4
                    Text {
                        //: Label over the size a preview would free, or a clean freed
                        text: root.isDryRun ? qsTr("Would Save") : qsTr("Space Saved")
                        font.pixelSize: 13
                        font.weight: Font.Medium
                        color: Theme.secondaryText
                    }
                    Text {
                        objectName: "spaceSavedValue"
                        width: parent.width
                        elide: Text.ElideRight
                        text: root.spaceSaved
                        font.pixelSize: 32
                        font.bold: true
                        color: root.tint
                        Accessible.role: Accessible.StaticText
                        Accessible.name: text
                        // Read on its own the figure needs the words over it.
                        Accessible.description: root.isDryRun ? qsTr("Would Save") : qsTr("Space Saved")
                    }
                }
                Rectangle {
                    id: divider
                    anchors.centerIn: parent
                    width: 1
                    height: 50
                    color: Theme.isDark ? Qt.rgba(1, 1, 1, 0.15) : Qt.rgba(0, 0, 0, 0.12)
                }
                Column {
                    id: items
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    width: parent.width / 2 - 20
                    spacing: 4
                    Text {
                        anchors.right: parent.right
                        //: Label over the number of items a preview would remove, or a clean removed
                        text: root.isDryRun ? qsTr("Would Clean") : qsTr("Items Cleaned")
                        font.pixelSize: 13
                        font.weight: Font.Medium
                        color: Theme.secondaryText
                    }
                    Text {
                        objectName: "itemsCleanedValue"
                        anchors.right: parent.right
                        text: root.itemsText
                        width: Math.min(implicitWidth, parent.width)
                        fontSizeMode: Text.HorizontalFit
                        minimumPixelSize: 16
                        font.pixelSize: 32
                        font.bold: true
                        color: Theme.titleText
                        Accessible.role: Accessible.StaticText
                        Accessible.name: text
                        Accessible.description: root.isDryRun ? qsTr("Would Clean") : qsTr("Items Cleaned")
                    }
                }
            }

            Text {
                objectName: "resultNote"
                width: parent.width
                visible: text !== ""
                text: root.resultNote
                wrapMode: Text.WordWrap
                font.pixelSize: Theme.bodySize
                color: Theme.primaryText
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }

            CleanSkippedList {
                objectName: "skippedSection"
                width: parent.width
                visible: root.skippedCount > 0
                entries: root.skippedEntries
                count: root.skippedCount
            }

            CleanDetailsRow {
                objectName: "detailsRow"
                width: parent.width
                tint: root.tint
                expanded: root.showDetails
                subline: root.isDryRun ? qsTr("See what would be cleaned") : qsTr("See what was cleaned")
                onClicked: root.detailsToggled()
            }
        }

        CleanDetailsList {
            objectName: "detailsList"
            width: parent.width
            topGap: 20
            shown: root.showDetails
            usesPlan: root.usesPlan
            planModel: root.planModel
            choosable: root.isDryRun
            keepList: root.keepList
            viewModel: root.viewModel
            sections: root.sections
            tint: root.tint
            onCategoryCheckClicked: (categoryId, checked) => root.categoryCheckClicked(categoryId, checked)
            onKeepClicked: row => root.keepClicked(row)
        }
    }
}

// The Clean tab: a preview and a real clean, the live progress of a run, then its result or error;
// the keep-list, and the alert that asks before a clean.
import QtQuick
import QtQuick.Controls
import Quenvale

Item {
    id: root

    // The window's one cleaning service, handed in by the root view.
    property MoleService moleService
    // The screen's own state and actions, living as long as the view.
    property CleanViewModel viewModel: CleanViewModel { moleService: root.moleService }

    readonly property real sideMargin: 40
    readonly property real sectionSpacing: 24

    implicitWidth: 700
    implicitHeight: 600

    // Another tool's "Open Clean": the category checked, open and in view.
    function showCategory(categoryId) {
        root.viewModel.showCategory(categoryId)
    }

    // The details row the view-model asked to show (-1: the details as a whole), until the
    // cards have finished coming in and it can be scrolled to; -2 when none is waiting.
    property int rowToShow: -2
    Connections {
        target: root.viewModel
        function onCategoryShown(row) {
            root.rowToShow = row
            revealRow.tries = 0
            revealRow.restart()
        }
    }
    function namedChild(item, name) {
        for (let i = 0; i < item.children.length; ++i) {
            const child = item.children[i]
            if (child.objectName === name)
                return child
            const found = root.namedChild(child, name)
            if (found)
                return found
        }
        return null
    }
    Timer {
        id: revealRow
        property int tries: 0
        interval: 50
        repeat: true
        onTriggered: {
            const details = root.namedChild(resultCard, "detailsList")
            const settled = details !== null && details.progress === 1
                            && root.namedChild(scroller.contentItem, "resultReveal").progress === 1
            // The cards slide in for half a second or so; past a few seconds, as it is.
            if (!settled && ++tries < 60)
                return
            stop()
            const row = root.rowToShow
            root.rowToShow = -2
            if (!details)
                return
            const shown = details.showRow(row) || details
            const place = shown.mapToItem(scroller.contentItem, 0, 0, shown.width, shown.height)
            scroller.contentY = Math.max(0, Math.min(place.y - root.sectionSpacing,
                                                     scroller.contentHeight - scroller.height))
        }
    }

    // A run's result comes in below the buttons; in a short window that is below the fold, so
    // once it has slid in its headline is brought into view.
    Connections {
        target: root.viewModel
        function onIsLoadingChanged() {
            if (!root.viewModel.isLoading && root.viewModel.hasResult && root.rowToShow === -2)
                revealResult.restart()
        }
    }
    Timer {
        id: revealResult
        interval: 600
        onTriggered: {
            const place = resultCard.mapToItem(scroller.contentItem, 0, 0)
            // The headline and the two figures: about the first 150 points of the card.
            const wanted = place.y + Math.min(resultCard.height, 150)
            if (place.y >= scroller.contentY && wanted <= scroller.contentY + scroller.height)
                return
            scroller.contentY = Math.max(0, Math.min(place.y - root.sectionSpacing,
                                                     scroller.contentHeight - scroller.height))
        }
    }

    Flickable {
        id: scroller
        objectName: "cleanScroller"
        anchors.fill: parent
        contentWidth: width
        contentHeight: column.implicitHeight + 2 * root.sectionSpacing
        boundsBehavior: Flickable.StopAtBounds
        clip: true
        ScrollBar.vertical: ScrollBar {}

        Column {
            id: column
            x: root.sideMargin
            y: root.sectionSpacing
            width: scroller.width - 2 * root.sideMargin

            CleanHeader {
                width: parent.width
            }

            Column {
                width: parent.width
                topPadding: root.sectionSpacing
                spacing: 16

                CleanActionButton {
                    objectName: "previewButton"
                    width: parent.width
                    text: qsTr("Preview Clean (Dry Run)")
                    symbol: "eye.fill"
                    trailingSymbol: "chevron.right"
                    tint: Theme.blue
                    labelColor: Theme.isDark ? "white" : Theme.blue
                    enabled: !root.viewModel.isLoading && root.moleService !== null
                    onClicked: root.viewModel.previewButtonTapped()
                }
                CleanActionButton {
                    objectName: "cleanNowButton"
                    width: parent.width
                    primary: true
                    text: qsTr("Clean Now")
                    symbol: "trash.fill"
                    tint: Theme.red
                    labelColor: "white"
                    enabled: !root.viewModel.isLoading && root.moleService !== null
                    onClicked: root.viewModel.cleanNowButtonTapped()
                }
            }

            // A run starts with the progress card already there; it fades out as the run ends.
            CleanReveal {
                objectName: "progressReveal"
                width: parent.width
                topGap: root.sectionSpacing
                shown: root.viewModel.isLoading
                showDuration: 0
                hideDuration: root.viewModel.isDryRun ? 500 : 350
                CleanProgressCard {
                    id: progressCard
                    objectName: "progressCard"
                    width: parent.width
                    isDryRun: root.viewModel.isDryRun
                    onStopRequested: root.viewModel.stopButtonTapped()
                }
            }

            CleanReveal {
                objectName: "resultReveal"
                width: parent.width
                topGap: root.sectionSpacing
                shown: root.viewModel.hasResult
                showDuration: root.viewModel.isDryRun ? 500 : 350
                hideDuration: 400
                CleanResultCard {
                    id: resultCard
                    objectName: "resultCard"
                    width: parent.width
                    showDetails: root.viewModel.showDetails
                    planModel: root.viewModel.details
                    keepList: root.viewModel.keepList
                    viewModel: root.viewModel
                    onDetailsToggled: root.viewModel.toggleDetails()
                    onCategoryCheckClicked: (categoryId, checked) =>
                        root.viewModel.setCategoryChecked(categoryId, checked)
                    onKeepClicked: row => root.viewModel.keepItem(row)
                }
            }

            CleanReveal {
                objectName: "errorReveal"
                width: parent.width
                topGap: root.sectionSpacing
                shown: root.viewModel.hasError
                showDuration: 500
                hideDuration: 400
                CleanErrorCard {
                    id: errorCard
                    objectName: "errorCard"
                    width: parent.width
                }
            }

            CleanReveal {
                objectName: "keepListReveal"
                width: parent.width
                topGap: root.sectionSpacing
                shown: root.viewModel.keepList.length > 0
                showDuration: 350
                hideDuration: 350
                CleanKeepListCard {
                    id: keepListCard
                    objectName: "keepListCard"
                    width: parent.width
                    onRemoveClicked: index => root.viewModel.removeFromKeepList(index)
                }
            }
        }
    }

    // A card on its way out keeps what it showed, instead of going blank or changing its words
    // while it fades: each follows the screen only while it is meant to be seen.
    Binding {
        target: progressCard; property: "statusText"; value: root.viewModel.statusText
        when: root.viewModel.isLoading; restoreMode: Binding.RestoreNone
    }
    Binding {
        target: progressCard; property: "isStopping"; value: root.viewModel.isStopping
        when: root.viewModel.isLoading; restoreMode: Binding.RestoreNone
    }
    Binding {
        target: resultCard; property: "isDryRun"; value: root.viewModel.isDryRun
        when: root.viewModel.hasResult; restoreMode: Binding.RestoreNone
    }
    Binding {
        target: resultCard; property: "spaceSaved"; value: root.viewModel.spaceSaved
        when: root.viewModel.hasResult; restoreMode: Binding.RestoreNone
    }
    Binding {
        target: resultCard; property: "itemsCleaned"; value: root.viewModel.itemsCleaned
        when: root.viewModel.hasResult; restoreMode: Binding.RestoreNone
    }
    Binding {
        target: resultCard; property: "itemsText"; value: root.viewModel.itemsText
        when: root.viewModel.hasResult; restoreMode: Binding.RestoreNone
    }
    Binding {
        target: resultCard; property: "resultNote"; value: root.viewModel.resultNote
        when: root.viewModel.hasResult; restoreMode: Binding.RestoreNone
    }
    Binding {
        target: resultCard; property: "sections"; value: root.viewModel.sections
        when: root.viewModel.hasResult; restoreMode: Binding.RestoreNone
    }
    Binding {
        target: resultCard; property: "usesPlan"; value: root.viewModel.hasPlan
        when: root.viewModel.hasResult; restoreMode: Binding.RestoreNone
    }
    Binding {
        target: resultCard; property: "wasStopped"; value: root.viewModel.wasStopped
        when: root.viewModel.hasResult; restoreMode: Binding.RestoreNone
    }
    Binding {
        target: resultCard; property: "skippedEntries"; value: root.viewModel.skippedEntries
        when: root.viewModel.hasResult; restoreMode: Binding.RestoreNone
    }
    Binding {
        target: resultCard; property: "skippedCount"; value: root.viewModel.skippedCount
        when: root.viewModel.hasResult; restoreMode: Binding.RestoreNone
    }
    // The last entry stays drawn while the card fades out.
    Binding {
        target: keepListCard; property: "paths"; value: root.viewModel.keepList
        when: root.viewModel.keepList.length > 0; restoreMode: Binding.RestoreNone
    }

    // The alert lives in the window's overlay, above everything; it follows the view-model.
    CleanConfirmation {
        id: confirmation
        objectName: "confirmation"
        title: root.viewModel.confirmationTitle
        categories: root.viewModel.confirmationCategories
        onDeleteConfirmed: root.viewModel.confirmClean()
        onCancelled: root.viewModel.cancelConfirmation()
    }
    Connections {
        target: root.viewModel
        function onIsConfirmingChanged() {
            if (root.viewModel.isConfirming)
                confirmation.open()
            else
                confirmation.close()
        }
    }
    Component.onCompleted: if (root.viewModel.isConfirming) confirmation.open()
    Binding {
        target: errorCard; property: "message"; value: root.viewModel.errorMessage
        when: root.viewModel.hasError; restoreMode: Binding.RestoreNone
    }
}

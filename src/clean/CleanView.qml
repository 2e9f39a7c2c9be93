// The Clean tab: a preview and a real clean, the live progress of a run, then its result or error.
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
                    text: "Preview Clean (Dry Run)"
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
                    text: "Clean Now"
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
                    onDetailsToggled: root.viewModel.toggleDetails()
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
        }
    }

    // A card on its way out keeps what it showed, instead of going blank or changing its words
    // while it fades: each follows the screen only while it is meant to be seen.
    Binding {
        target: progressCard; property: "statusText"; value: root.viewModel.statusText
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
        target: resultCard; property: "sections"; value: root.viewModel.sections
        when: root.viewModel.hasResult; restoreMode: Binding.RestoreNone
    }
    Binding {
        target: errorCard; property: "message"; value: root.viewModel.errorMessage
        when: root.viewModel.hasError; restoreMode: Binding.RestoreNone
    }
}

// The first-run onboarding: progress bar, the five pages with their transition, the legal notice
// and the Back and Next row. The state and the preview scan live in OnboardingViewModel.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import QtQuick.Window
import Quenvale

Item {
    id: root

    property MoleService moleService
    // Handed in like every screen's services; the onboarding itself never signs anyone in.
    property SupabaseService supabaseService
    // The root view's state; completing sets its hasCompletedOnboarding.
    property ContentViewModel contentModel

    readonly property OnboardingViewModel viewModel: OnboardingViewModel {
        moleService: root.moleService
        contentModel: root.contentModel
    }
    // The platform's default animation, for the page change and the progress colours alike.
    readonly property int animationDuration: 350

    function pageComponent(page) {
        switch (page) {
        case 1: return problemPage2
        case 2: return problemPage3
        case 3: return solutionsPage
        case 4: return previewCleanPage
        default: return problemPage1
        }
    }

    // The keyboard's place on the page on show: Next on the story pages; on the last page its own
    // choice (Back while the scan runs, then "Get Started").
    function focusMainControl() {
        if (root.viewModel.showsNavigation)
            KeyActions.focusMainControl(nextButton)
        else if (pages.currentItem && pages.currentItem.focusMainControl)
            pages.currentItem.focusMainControl()
    }
    // After a page change the focus stays on a control that is still on show (Back, pressed on a
    // middle page); one that went away with its row, or is leaving with its page, hands it to the
    // main control.
    function keepFocusInView() {
        const focused = root.Window.activeFocusItem
        const leaving = KeyActions.showsInside(focused, pages)
                        && !KeyActions.showsInside(focused, pages.currentItem)
        if (leaving || !KeyActions.showsInside(focused, root))
            focusMainControl()
    }

    Component.onCompleted: {
        viewModel.startPreviewIfNeeded()
        Qt.callLater(focusMainControl)
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        OnboardingProgressBar {
            objectName: "progressBar"
            Layout.fillWidth: true
            Layout.leftMargin: 40
            Layout.rightMargin: 40
            Layout.topMargin: 20
            Layout.bottomMargin: 10
            currentPage: root.viewModel.currentPage
            totalPages: root.viewModel.totalPages
        }

        StackView {
            id: pages
            objectName: "pages"
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            initialItem: root.pageComponent(root.viewModel.currentPage)

            // Whichever way the user goes, the new page arrives from the trailing edge and the
            // old one leaves toward the leading edge, both fading.
            replaceEnter: Transition {
                ParallelAnimation {
                    NumberAnimation {
                        property: "x"
                        from: pages.width
                        to: 0
                        duration: root.animationDuration
                        easing.type: Easing.InOutQuad
                    }
                    NumberAnimation {
                        property: "opacity"
                        from: 0
                        to: 1
                        duration: root.animationDuration
                        easing.type: Easing.InOutQuad
                    }
                }
            }
            replaceExit: Transition {
                ParallelAnimation {
                    NumberAnimation {
                        property: "x"
                        from: 0
                        to: -pages.width
                        duration: root.animationDuration
                        easing.type: Easing.InOutQuad
                    }
                    NumberAnimation {
                        property: "opacity"
                        from: 1
                        to: 0
                        duration: root.animationDuration
                        easing.type: Easing.InOutQuad
                    }
                }
            }

            Connections {
                target: root.viewModel
                function onCurrentPageChanged() {
                    pages.replace(root.pageComponent(root.viewModel.currentPage))
                    Qt.callLater(root.keepFocusInView)
                }
            }
        }

        LegalNoticeView {
            objectName: "legalNotice"
            visible: root.viewModel.showsNavigation
            Layout.fillWidth: true
            Layout.leftMargin: 40
            Layout.rightMargin: 40
            Layout.topMargin: 20
        }

        RowLayout {
            objectName: "navigationRow"
            visible: root.viewModel.showsNavigation
            Layout.fillWidth: true
            Layout.leftMargin: 40
            Layout.rightMargin: 40
            Layout.topMargin: 20
            Layout.bottomMargin: 40
            spacing: 16

            OnboardingButton {
                objectName: "backButton"
                visible: root.viewModel.showsBack
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                text: qsTr("Back")
                symbolName: "chevron.left"
                symbolLeads: true
                tint: Theme.gray
                onClicked: root.viewModel.back()
            }
            OnboardingButton {
                id: nextButton
                objectName: "nextButton"
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                text: qsTr("Next")
                symbolName: "chevron.right"
                isPrimary: true
                tint: Theme.blue
                onClicked: root.viewModel.next()
            }
        }
    }

    Component {
        id: problemPage1
        ProblemPage1 {
            measuring: root.viewModel.isAnalyzing
            measuredSize: root.viewModel.measuredSize
            measuredFiles: root.viewModel.measuredFiles
        }
    }
    Component {
        id: problemPage2
        ProblemPage2 {}
    }
    Component {
        id: problemPage3
        ProblemPage3 {}
    }
    Component {
        id: solutionsPage
        SolutionsPage {}
    }
    Component {
        id: previewCleanPage
        PreviewCleanPage {
            moleService: root.moleService
            isAnalyzing: root.viewModel.isAnalyzing
            previewResults: root.viewModel.previewResults
            reclaimSize: root.viewModel.measuredSize
            reclaimItems: root.viewModel.measuredItems
            unchosenText: root.viewModel.unchosenText
            findings: root.viewModel.findings
            usageModel: root.viewModel
            onContinueRequested: root.viewModel.completeOnboarding()
            onBackRequested: root.viewModel.back()
        }
    }
}

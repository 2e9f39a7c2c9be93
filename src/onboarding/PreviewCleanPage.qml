// The last onboarding page: a spinner while the preview scan runs, then what it found, the legal
// notice with the usage-data choice, and Back and "Get Started".
import QtQuick
// The application draws its controls in the Basic style; say so here, so a spinner and a scroll
// bar look the same wherever this page is shown.
import QtQuick.Controls.Basic
import QtQuick.Layouts
import QtQuick.Window
import Quenvale

Item {
    id: root

    // Observed only; the onboarding runs the scan and hands its state in.
    property MoleService moleService
    property bool isAnalyzing: false
    // The scan's CleanResult ({spaceSaved, itemsCleaned, output}); undefined until one succeeds.
    property var previewResults
    // What a clean would take (the categories chosen by default), what stays unchosen, and what
    // was found: the view-model works them out from the scan.
    property string reclaimSize
    property int reclaimItems: 0
    property string unchosenText
    property string findings
    // Holds the usage-data choice (shareUsageData), shown under the legal notice: nothing has left
    // this computer yet, and going on with "Get Started" is the answer.
    property var usageModel: null

    // "Get Started" (completes the onboarding) and "Back" (one page back).
    signal continueRequested()
    signal backRequested()

    readonly property bool hasResults: previewResults !== undefined && previewResults !== null

    // The keyboard's place on this page: "Get Started" once there is a result, Back before.
    function focusMainControl() {
        KeyActions.focusMainControl(root.hasResults ? getStartedButton : backButton)
    }
    // The result arrived: the focus moves on from Back, where the page put it, to "Get Started";
    // a control the person chose meanwhile keeps it.
    onHasResultsChanged: {
        if (hasResults)
            Qt.callLater(() => {
                const focused = root.Window.activeFocusItem
                if (!focused || !focused.visible || focused === backButton)
                    root.focusMainControl()
            })
    }

    function showResult() {
        if (resultLoader.item)
            scroller.contentY = Math.max(0, Math.min(resultLoader.y - 12,
                                                     scroller.contentHeight - scroller.height))
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        Flickable {
            id: scroller
            objectName: "previewScroller"
            Layout.fillWidth: true
            Layout.fillHeight: true
            contentWidth: width
            contentHeight: column.implicitHeight + 40
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            interactive: contentHeight > height
            ScrollBar.vertical: ScrollBar {
                policy: scroller.contentHeight > scroller.height ? ScrollBar.AlwaysOn
                                                                 : ScrollBar.AlwaysOff
            }

            ColumnLayout {
                id: column
                y: 20
                width: scroller.width
                spacing: 20

                Item {
                    Layout.preferredHeight: 16
                }
                OnboardingGradientText {
                    Layout.alignment: Qt.AlignHCenter
                    symbolName: "sparkles"
                    font.pixelSize: 48
                    startColor: Theme.green
                    endColor: Theme.blue
                }
                Text {
                    Layout.fillWidth: true
                    Layout.leftMargin: 20
                    Layout.rightMargin: 20
                    text: qsTr("Let's See What We Can Clean")
                    font.pixelSize: 26
                    font.bold: true
                    color: Theme.titleText
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.WordWrap
                    Accessible.role: Accessible.Heading
                    Accessible.name: text
                }

                // Centred by anchors, not by the layout: a layout child that starts hidden keeps
                // its natural width when it shows, and would sit at the leading edge.
                Item {
                    objectName: "analyzingColumn"
                    visible: root.isAnalyzing
                    Layout.fillWidth: true
                    Layout.preferredHeight: spinnerColumn.implicitHeight + 120
                    Column {
                        id: spinnerColumn
                        anchors.centerIn: parent
                        spacing: 16
                        BusyIndicator {
                            anchors.horizontalCenter: parent.horizontalCenter
                            width: 40
                            height: 40
                            running: root.isAnalyzing && root.visible
                            palette.dark: Theme.blue
                        }
                        Text {
                            anchors.horizontalCenter: parent.horizontalCenter
                            text: Words.text("analyzingYourMac")
                            font.pixelSize: 16
                            font.weight: Font.Medium
                            color: Theme.secondaryText
                            Accessible.role: Accessible.StaticText
                            Accessible.name: text
                        }
                    }
                }

                Loader {
                    id: resultLoader
                    objectName: "resultLoader"
                    // In a short window the result would sit below the fold: bring it up.
                    onLoaded: Qt.callLater(root.showResult)
                    Layout.fillWidth: true
                    Layout.leftMargin: 40
                    Layout.rightMargin: 40
                    // The spinner wins while a scan runs, even over an older result.
                    active: !root.isAnalyzing && root.hasResults
                    visible: active
                    sourceComponent: resultColumn
                }
            }
        }

        LegalNoticeView {
            Layout.fillWidth: true
            Layout.leftMargin: 40
            Layout.rightMargin: 40
            Layout.topMargin: 20
        }

        UsageDataSwitch {
            objectName: "onboardingUsageSwitch"
            Layout.alignment: Qt.AlignHCenter
            Layout.topMargin: 10
            model: root.usageModel
            showsLabel: true
            labelSize: 11
        }

        RowLayout {
            Layout.fillWidth: true
            Layout.leftMargin: 40
            Layout.rightMargin: 40
            Layout.topMargin: 20
            Layout.bottomMargin: 40
            spacing: 16

            OnboardingButton {
                id: backButton
                objectName: "previewBackButton"
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                text: qsTr("Back")
                symbolName: "chevron.left"
                symbolLeads: true
                tint: Theme.gray
                onClicked: root.backRequested()
            }
            OnboardingButton {
                id: getStartedButton
                objectName: "getStartedButton"
                visible: root.hasResults
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                text: qsTr("Get Started")
                symbolName: "arrow.right"
                gap: 12
                isPrimary: true
                tint: Theme.green
                onClicked: root.continueRequested()
            }
        }
    }

    Component {
        id: resultColumn

        ColumnLayout {
            spacing: 16

            ContentCard {
                objectName: "reclaimCard"
                Layout.fillWidth: true
                accentColor: Theme.green

                ColumnLayout {
                    y: 16
                    width: parent.width
                    spacing: 8
                    Text {
                        Layout.alignment: Qt.AlignHCenter
                        //: Above the size a clean would free
                        text: qsTr("You Can Reclaim")
                        font.pixelSize: 16
                        color: Theme.secondaryText
                    }
                    OnboardingGradientText {
                        objectName: "spaceSavedText"
                        Layout.alignment: Qt.AlignHCenter
                        Layout.maximumWidth: parent.width
                        text: root.hasResults ? root.reclaimSize : ""
                        font.pixelSize: 56
                        font.bold: true
                        startColor: Theme.green
                        endColor: Theme.blue
                        horizontal: true
                    }
                    Text {
                        objectName: "itemCountText"
                        Layout.alignment: Qt.AlignHCenter
                        text: qsTr("%n items can be cleaned", "", root.hasResults ? root.reclaimItems : 0)
                        font.pixelSize: 14
                        color: Theme.secondaryText
                        Accessible.role: Accessible.StaticText
                        Accessible.name: text
                    }
                    Text {
                        objectName: "unchosenText"
                        Layout.alignment: Qt.AlignHCenter
                        visible: root.hasResults && text !== ""
                        text: root.unchosenText
                        horizontalAlignment: Text.AlignHCenter
                        font.pixelSize: 12
                        color: Theme.secondaryText
                        Accessible.role: Accessible.StaticText
                        Accessible.name: text
                    }
                }
            }

            ContentCard {
                objectName: "findingsCard"
                visible: root.hasResults && root.findings !== ""
                Layout.fillWidth: true
                accentColor: Theme.blue

                ColumnLayout {
                    x: 14
                    y: 14
                    width: parent.width - 28
                    spacing: 10
                    Text {
                        text: qsTr("What We Found")
                        font.pixelSize: 16
                        font.bold: true
                        color: Theme.titleText
                    }
                    Text {
                        objectName: "findingsText"
                        Layout.fillWidth: true
                        Layout.preferredHeight: Math.min(implicitHeight, 180)
                        // What the scan printed comes from file names on disk: shown as plain
                        // text, never interpreted as markup. The summary ends in a newline, which
                        // would only cost the cut an empty line and mark the last real one as cut.
                        text: root.hasResults ? root.findings.replace(/\s+$/, "") : ""
                        textFormat: Text.PlainText
                        font.family: "monospace"
                        font.pixelSize: 12
                        color: Theme.secondaryText
                        wrapMode: Text.Wrap
                        elide: Text.ElideRight
                        clip: true
                    }
                }
            }

            ColumnLayout {
                Layout.fillWidth: true
                Layout.topMargin: 12
                spacing: 12

                OnboardingBox {
                    Layout.fillWidth: true
                    fillColor: DecorationStyle.faded(Theme.orange, 0.1)

                    RowLayout {
                        x: 14
                        y: 14
                        width: parent.width - 28
                        spacing: 12
                        Symbol {
                            name: "exclamationmark.triangle.fill"
                            size: 18
                            color: Theme.orange
                        }
                        ColumnLayout {
                            Layout.fillWidth: true
                            spacing: 3
                            Text {
                                Layout.fillWidth: true
                                text: Words.text("junkSlowingYourMac")
                                font.pixelSize: 14
                                font.weight: Font.DemiBold
                                color: Theme.titleText
                                wrapMode: Text.WordWrap
                            }
                            Text {
                                Layout.fillWidth: true
                                text: qsTr("Every day you wait, more space is wasted")
                                font.pixelSize: 12
                                color: Theme.secondaryText
                                wrapMode: Text.WordWrap
                            }
                        }
                    }
                }

                ColumnLayout {
                    Layout.alignment: Qt.AlignHCenter
                    spacing: 6
                    Text {
                        Layout.alignment: Qt.AlignHCenter
                        text: Words.text("usersCleanedTheirMacs")
                        font.pixelSize: 13
                        font.weight: Font.Medium
                        color: Theme.secondaryText
                    }
                    Row {
                        Layout.alignment: Qt.AlignHCenter
                        spacing: 14
                        Repeater {
                            model: [qsTr("Safe"), qsTr("Fast"), qsTr("Effective")]
                            Row {
                                required property string modelData
                                spacing: 5
                                Symbol {
                                    anchors.verticalCenter: parent.verticalCenter
                                    name: "checkmark.circle.fill"
                                    size: 12
                                    color: Theme.green
                                }
                                Text {
                                    anchors.verticalCenter: parent.verticalCenter
                                    text: parent.modelData
                                    font.pixelSize: 12
                                    font.weight: Font.Medium
                                    color: Theme.secondaryText
                                }
                            }
                        }
                    }
                }
            }
        }
    }
}

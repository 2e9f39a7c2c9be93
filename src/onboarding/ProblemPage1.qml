// Onboarding page 1: the hidden junk, with the two headline figures measured on this computer.
import QtQuick
import QtQuick.Layouts
import Quenvale

OnboardingPageFrame {
    id: root

    // The scan the onboarding starts as it opens: running, and what it measured ("334.7 MB",
    // "7,797 files"; empty until it has). The figures say nothing they have not measured: while
    // the scan runs they say so, and when it failed the card stays away.
    property bool measuring: false
    property string measuredSize
    property string measuredFiles
    readonly property bool measured: measuredSize !== ""

    spacing: 24
    topSpace: 20
    symbolName: "exclamationmark.triangle.fill"
    symbolSize: 64
    gradientTop: Theme.orange
    gradientBottom: Theme.red
    titleLine1: Words.text("macIsDrowning")
    //: Second line of the title whose first line is "Your Computer is Drowning"
    titleLine2: qsTr("In Hidden Junk")
    accentColor: Theme.orange

    ColumnLayout {
        Layout.fillWidth: true
        Layout.leftMargin: 32
        Layout.rightMargin: 32
        spacing: 16

        Text {
            Layout.fillWidth: true
            text: Words.text("filesCloggingYourMac")
            font.pixelSize: 16
            font.weight: Font.DemiBold
            color: Theme.isDark ? Qt.rgba(1, 1, 1, 0.95) : Theme.primaryText
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
        }

        OnboardingBox {
            objectName: "figuresCard"
            visible: root.measuring || root.measured
            Layout.alignment: Qt.AlignHCenter
            cornerRadius: 16
            fillColor: Theme.isDark ? Qt.rgba(0.15, 0.15, 0.15, 1) : "white"
            borderColor: DecorationStyle.faded(Theme.orange, 0.3)

            Row {
                x: 16
                y: 16
                spacing: 16

                Column {
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 2
                    Text {
                        objectName: "measuredSizeText"
                        anchors.horizontalCenter: parent.horizontalCenter
                        Accessible.role: Accessible.StaticText
                        Accessible.name: text
                        Accessible.description: qsTr("Hidden Junk")
                        text: root.measured ? root.measuredSize : qsTr("Measuring…")
                        font.pixelSize: 20
                        font.bold: true
                        color: Theme.orange
                    }
                    Text {
                        anchors.horizontalCenter: parent.horizontalCenter
                        //: Caption under the measured size of the hidden junk
                        text: qsTr("Hidden Junk")
                        font.pixelSize: 12
                        color: Theme.secondaryText
                    }
                }
                Rectangle {
                    anchors.verticalCenter: parent.verticalCenter
                    width: 1
                    height: 32
                    color: Theme.isDark ? Qt.rgba(1, 1, 1, 0.15) : Qt.rgba(0, 0, 0, 0.12)
                }
                Column {
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 2
                    Text {
                        objectName: "measuredFilesText"
                        anchors.horizontalCenter: parent.horizontalCenter
                        Accessible.role: Accessible.StaticText
                        Accessible.name: text
                        Accessible.description: qsTr("Files Wasted")
                        text: root.measured ? root.measuredFiles : qsTr("Measuring…")
                        font.pixelSize: 20
                        font.bold: true
                        color: Theme.red
                    }
                    Text {
                        anchors.horizontalCenter: parent.horizontalCenter
                        //: Caption under the number of files the hidden junk takes
                        text: qsTr("Files Wasted")
                        font.pixelSize: 12
                        color: Theme.secondaryText
                    }
                }
            }
        }

        Text {
            Layout.fillWidth: true
            text: Words.text("everyMinuteOnYourMac")
            font.pixelSize: 14
            color: Theme.secondaryText
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
        }
    }
}

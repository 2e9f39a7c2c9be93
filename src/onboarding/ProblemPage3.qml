// Onboarding page 3: what the junk costs the user, and why to act now.
pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Quenvale

OnboardingPageFrame {
    id: root

    spacing: 20
    topSpace: 16
    symbolName: "gauge.with.dots.needle.67percent"
    symbolSize: 48
    gradientTop: Theme.red
    gradientBottom: Theme.orange
    //: First line of a title whose second line is "Your Computer's Performance"
    titleLine1: qsTr("This Is Killing")
    titleLine2: Words.text("macsPerformance")
    accentColor: Theme.red

    Text {
        Layout.fillWidth: true
        Layout.leftMargin: 32
        Layout.rightMargin: 32
        text: qsTr("Every second counts. Here's what you're losing:")
        font.pixelSize: 14
        font.weight: Font.DemiBold
        color: Theme.orange
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.WordWrap
    }

    ColumnLayout {
        Layout.fillWidth: true
        Layout.leftMargin: 32
        Layout.rightMargin: 32
        spacing: 12

        Repeater {
            model: [
                { icon: "hourglass.fill", title: qsTr("Wasting Hours Every Week"),
                  description: qsTr("Waiting for apps to open and files to load") },
                { icon: "exclamationmark.triangle.fill", title: qsTr("Constant 'Disk Full' Warnings"),
                  description: qsTr("Can't download files or update apps") },
                { icon: "xmark.circle.fill", title: qsTr("Apps Crash and Freeze"),
                  description: qsTr("Losing unsaved work and progress") },
                { icon: "tortoise.fill", title: qsTr("Everything Feels Sluggish"),
                  description: Words.text("macUsedToBeFaster") }
            ]
            ImpactCard {
                required property var modelData
                Layout.fillWidth: true
                icon: modelData.icon
                title: modelData.title
                description: modelData.description
            }
        }
    }

    OnboardingBox {
        Layout.fillWidth: true
        Layout.leftMargin: 32
        Layout.rightMargin: 32
        fillColor: DecorationStyle.faded(Theme.red, 0.1)
        borderColor: DecorationStyle.faded(Theme.red, 0.3)

        ColumnLayout {
            x: 12
            y: 12
            width: parent.width - 24
            spacing: 8
            Row {
                Layout.alignment: Qt.AlignHCenter
                Layout.maximumWidth: parent.width
                spacing: 8
                Symbol {
                    anchors.verticalCenter: parent.verticalCenter
                    name: "clock.fill"
                    size: 14
                    color: Theme.red
                }
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: qsTr("The longer you wait, the worse it gets")
                    font.pixelSize: 14
                    font.bold: true
                    color: Theme.red
                }
            }
            Text {
                Layout.fillWidth: true
                text: qsTr("Let's find out how much space you can reclaim right now")
                font.pixelSize: 13
                color: Theme.secondaryText
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.WordWrap
            }
        }
    }
}

// Onboarding page 4: the application's two tools, each against the problem it solves.
import QtQuick
import QtQuick.Layouts
import Quenvale

OnboardingPageFrame {
    id: root

    spacing: 20
    topSpace: 16
    symbolName: "lightbulb.fill"
    symbolSize: 48
    gradientTop: Theme.green
    gradientBottom: Theme.blue
    //: First line of the two-line title "Here's How We / Fix These Problems"
    titleLine1: qsTr("Here's How We")
    //: Second line of the two-line title "Here's How We / Fix These Problems"
    titleLine2: qsTr("Fix These Problems")
    accentColor: Theme.green

    Text {
        Layout.fillWidth: true
        Layout.leftMargin: 32
        Layout.rightMargin: 32
        text: Words.text("controlOfYourMac")
        font.pixelSize: 14
        font.weight: Font.DemiBold
        color: Theme.secondaryText
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.WordWrap
    }

    ColumnLayout {
        Layout.fillWidth: true
        Layout.leftMargin: 32
        Layout.rightMargin: 32
        spacing: 16

        SolutionCard {
            Layout.fillWidth: true
            icon: "sparkles"
            iconColor: Theme.green
            //: Name of the Clean tool
            title: qsTr("Clean")
            problem: qsTr("Invisible junk filling your disk")
            description: Words.text("invisibleInFinder")
        }
        SolutionCard {
            Layout.fillWidth: true
            icon: "trash"
            iconColor: Theme.red
            //: Name of the Uninstall tool
            title: qsTr("Uninstall")
            problem: qsTr("Apps leave traces everywhere")
            description: qsTr("Deleting an app doesn't remove it completely. Leftover files, preferences, and data stay hidden across your system, wasting space forever.")
        }
    }
}

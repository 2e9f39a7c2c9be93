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
    titleLine1: "Here's How We"
    titleLine2: "Fix These Problems"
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
            title: "Clean"
            problem: "Invisible junk filling your disk"
            description: Words.text("invisibleInFinder")
        }
        SolutionCard {
            Layout.fillWidth: true
            icon: "trash"
            iconColor: Theme.red
            title: "Uninstall"
            problem: "Apps leave traces everywhere"
            description: "Deleting an app doesn't remove it completely. Leftover files, preferences, and data stay hidden across your system, wasting space forever."
        }
    }
}

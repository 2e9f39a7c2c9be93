// Onboarding page 2: the applications that fill the disk, and what it all adds up to.
pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Quenvale

OnboardingPageFrame {
    id: root

    spacing: 24
    topSpace: 20
    symbolName: "eye.slash.fill"
    symbolSize: 64
    gradientTop: Theme.purple
    gradientBottom: Theme.blue
    //: First line of a two-line title
    titleLine1: qsTr("You Can't See It")
    //: Second line of the title whose first line is "You Can't See It"
    titleLine2: qsTr("But It's Everywhere")
    accentColor: Theme.purple

    // The figures are fixed; only their decimal mark is the reader's.
    function decimal(value) {
        return Number(value).toLocaleString(Qt.locale(), "f", 1)
    }

    Text {
        Layout.fillWidth: true
        Layout.leftMargin: 32
        Layout.rightMargin: 32
        text: Words.text("appsFillingYourMac")
        font.pixelSize: 14
        font.weight: Font.DemiBold
        color: Theme.orange
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.WordWrap
    }

    ColumnLayout {
        Layout.fillWidth: true
        Layout.leftMargin: 48
        Layout.rightMargin: 48
        spacing: 12

        // The seven figures add up to the total below: 118.8 GB.
        Repeater {
            model: [
                { icon: "safari.fill", title: Words.text("browserCache"), gigabytes: 18.6 },
                { icon: "music.note", title: qsTr("Spotify/Music Cache"), gigabytes: 12.4 },
                { icon: "paperplane.fill", title: qsTr("Telegram/Slack Cache"), gigabytes: 9.7 },
                { icon: "chevron.left.forwardslash.chevron.right",
                  title: Words.text("developerTools"), gigabytes: 35.2 },
                { icon: "gearshape.fill", title: Words.text("systemJunk"), gigabytes: 22.5 },
                { icon: "arrow.down.circle.fill", title: qsTr("Incomplete Downloads"),
                  gigabytes: 8.3 },
                { icon: "doc.text.fill", title: qsTr("Old Logs & Temp Files"), gigabytes: 12.1 }
            ]
            JunkItemRow {
                required property var modelData
                Layout.fillWidth: true
                icon: modelData.icon
                title: modelData.title
                //: How much space a kind of junk can take; %1 is a number of gigabytes
                size: qsTr("Up to %1 GB").arg(root.decimal(modelData.gigabytes))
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
            // 32 points of margin for the text inside, and 12 more on every side.
            x: 44
            y: 12
            width: parent.width - 88
            spacing: 8
            Text {
                Layout.fillWidth: true
                //: %1 is a number of gigabytes
                text: qsTr("That's up to %1+ GB wasted").arg(root.decimal(118.8))
                font.pixelSize: 18
                font.bold: true
                color: Theme.red
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.WordWrap
            }
            Text {
                Layout.fillWidth: true
                text: qsTr("Enough space for thousands of photos or dozens of movies you'll never have room for")
                font.pixelSize: 13
                color: Theme.secondaryText
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.WordWrap
            }
        }
    }
}

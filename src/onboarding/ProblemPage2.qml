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
    titleLine1: "You Can't See It"
    titleLine2: "But It's Everywhere"
    accentColor: Theme.purple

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
                { icon: "safari.fill", title: Words.text("browserCache"), size: "Up to 18.6 GB" },
                { icon: "music.note", title: "Spotify/Music Cache", size: "Up to 12.4 GB" },
                { icon: "paperplane.fill", title: "Telegram/Slack Cache", size: "Up to 9.7 GB" },
                { icon: "chevron.left.forwardslash.chevron.right",
                  title: Words.text("developerTools"), size: "Up to 35.2 GB" },
                { icon: "gearshape.fill", title: Words.text("systemJunk"), size: "Up to 22.5 GB" },
                { icon: "arrow.down.circle.fill", title: "Incomplete Downloads",
                  size: "Up to 8.3 GB" },
                { icon: "doc.text.fill", title: "Old Logs & Temp Files", size: "Up to 12.1 GB" }
            ]
            JunkItemRow {
                required property var modelData
                Layout.fillWidth: true
                icon: modelData.icon
                title: modelData.title
                size: modelData.size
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
                text: "That's up to 118.8+ GB wasted"
                font.pixelSize: 18
                font.bold: true
                color: Theme.red
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.WordWrap
            }
            Text {
                Layout.fillWidth: true
                text: "Enough space for thousands of photos or dozens of movies you'll never have room for"
                font.pixelSize: 13
                color: Theme.secondaryText
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.WordWrap
            }
        }
    }
}

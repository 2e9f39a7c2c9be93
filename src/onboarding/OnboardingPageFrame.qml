// The frame the four content pages share: a scrolling centred column that opens with a gradient
// heading symbol and a two-line title, followed by the page's own body parts.
import QtQuick
// The application draws its controls in the Basic style; say so here, so a spinner and a scroll
// bar look the same wherever this page is shown.
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Quenvale

// Usage: OnboardingPageFrame { symbolName: "lightbulb.fill"; titleLine1: ...; ColumnLayout {...} }
// Body parts are children of a ColumnLayout as wide as the page: they set their own
// Layout.leftMargin / rightMargin and fill the width.
Flickable {
    id: root

    property real spacing: 24
    property real topSpace: 20
    property string symbolName
    property real symbolSize: 64
    property color gradientTop
    property color gradientBottom
    property string titleLine1
    property string titleLine2
    property color accentColor

    default property alias body: column.data

    contentWidth: width
    contentHeight: column.implicitHeight + 40
    clip: true
    boundsBehavior: Flickable.StopAtBounds
    // Pages are read, never clicked; a drag should not pretend otherwise on a mouse.
    interactive: contentHeight > height
    ScrollBar.vertical: ScrollBar {
        policy: root.contentHeight > root.height ? ScrollBar.AlwaysOn : ScrollBar.AlwaysOff
    }

    ColumnLayout {
        id: column
        y: 20
        width: root.width
        spacing: root.spacing

        Item {
            Layout.preferredHeight: root.topSpace
        }
        OnboardingGradientText {
            Layout.alignment: Qt.AlignHCenter
            symbolName: root.symbolName
            font.pixelSize: root.symbolSize
            startColor: root.gradientTop
            endColor: root.gradientBottom
        }
        // A plain column: it follows each line's height as the width wraps it, where a nested
        // layout kept a stale height for the first line and let the body below run into the
        // second.
        Column {
            objectName: "titles"
            Layout.fillWidth: true
            spacing: 8
            Text {
                objectName: "titleLine1"
                x: 20
                width: parent.width - 40
                text: root.titleLine1
                font.pixelSize: 28
                font.bold: true
                color: Theme.titleText
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.WordWrap
                Accessible.role: Accessible.Heading
                Accessible.name: text
            }
            Text {
                objectName: "titleLine2"
                x: 20
                width: parent.width - 40
                text: root.titleLine2
                font.pixelSize: 28
                font.bold: true
                color: root.accentColor
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.WordWrap
                Accessible.role: Accessible.Heading
                Accessible.name: text
            }
        }
    }
}

// One of the two tools on the fourth onboarding page: its symbol and name, the problem it
// answers and how.
import QtQuick
import QtQuick.Layouts
import Quenvale

// Sized from outside (a layout's width); its height follows the text.
ContentCard {
    id: root

    property string icon
    property color iconColor
    property string title
    property string problem
    property string description

    accentColor: iconColor

    ColumnLayout {
        x: 16
        y: 16
        width: parent.width - 32
        spacing: 10

        RowLayout {
            spacing: 10
            Item {
                Layout.preferredWidth: 32
                Layout.preferredHeight: glyph.implicitHeight
                Symbol {
                    id: glyph
                    anchors.centerIn: parent
                    name: root.icon
                    size: 24
                    color: root.iconColor
                }
            }
            Text {
                text: root.title
                font.pixelSize: 18
                font.bold: true
                color: Theme.titleText
            }
        }

        Rectangle {
            Layout.fillWidth: true
            Layout.preferredHeight: 1
            color: Theme.isDark ? Qt.rgba(1, 1, 1, 0.15) : Qt.rgba(0, 0, 0, 0.12)
        }

        ColumnLayout {
            Layout.fillWidth: true
            spacing: 6
            RowLayout {
                Layout.fillWidth: true
                spacing: 6
                Symbol {
                    Layout.alignment: Qt.AlignTop
                    // Level with the first line of the problem's text.
                    Layout.topMargin: Math.max(0, (problemText.lineHeightPx - size) / 2)
                    name: "exclamationmark.circle.fill"
                    size: 12
                    color: Theme.orange
                }
                Text {
                    id: problemText
                    readonly property real lineHeightPx: problemMetrics.height
                    Layout.fillWidth: true
                    Layout.alignment: Qt.AlignTop
                    text: root.problem
                    font.pixelSize: 13
                    font.weight: Font.DemiBold
                    color: Theme.orange
                    wrapMode: Text.WordWrap
                    FontMetrics {
                        id: problemMetrics
                        font: problemText.font
                    }
                }
            }
            Text {
                id: descriptionText
                Layout.fillWidth: true
                text: root.description
                font.pixelSize: 13
                color: Theme.secondaryText
                wrapMode: Text.WordWrap
                // Three points of extra space between the lines.
                lineHeightMode: Text.FixedHeight
                lineHeight: Math.ceil(descriptionMetrics.lineSpacing) + 3
                FontMetrics {
                    id: descriptionMetrics
                    font: descriptionText.font
                }
            }
        }
    }
}

// The sign-in screen's header: the step's symbol in a blue-to-purple gradient beside its title
// and subtitle.
import QtQuick
import QtQuick.Layouts
import Qt5Compat.GraphicalEffects as Effects
import Quenvale

Item {
    id: root

    property string symbol
    property string title
    property string subtitle

    implicitWidth: row.implicitWidth + 48
    implicitHeight: row.implicitHeight + 48

    RowLayout {
        id: row
        x: 24
        y: 24
        width: root.width - 48
        spacing: 16

        Item {
            Layout.preferredWidth: 48
            Layout.preferredHeight: 48
            Layout.alignment: Qt.AlignVCenter

            Symbol {
                id: icon
                anchors.fill: parent
                name: root.symbol
                size: 48
                color: Theme.blue
                // With shaders the glyph only shapes the gradient below; without them (the
                // software renderer) it stays, in plain blue.
                visible: !gradient.visible
            }
            Effects.LinearGradient {
                id: gradient
                anchors.fill: parent
                visible: DecorationStyle.effectsAvailable(GraphicsInfo.shaderType)
                source: icon
                start: Qt.point(0, 0)
                end: Qt.point(0, height)
                gradient: Gradient {
                    GradientStop { position: 0; color: Theme.blue }
                    GradientStop { position: 1; color: Theme.purple }
                }
            }
        }

        ColumnLayout {
            Layout.alignment: Qt.AlignVCenter
            spacing: 4
            Text {
                objectName: "authTitle"
                text: root.title
                font.pixelSize: 28
                font.bold: true
                color: Theme.titleText
                Accessible.role: Accessible.Heading
                Accessible.name: text
            }
            Text {
                text: root.subtitle
                font.pixelSize: 14
                color: Theme.isDark ? Qt.rgba(1, 1, 1, 0.7) : Theme.secondaryText
            }
        }

        Item { Layout.fillWidth: true }
    }
}

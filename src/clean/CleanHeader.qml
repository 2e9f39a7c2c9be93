// The Clean tab's header: the sparkles symbol in a blue-to-cyan gradient, the title and its line.
import QtQuick
import QtQuick.Shapes
import Quenvale

Column {
    id: root

    // The system cyan, which the shared theme does not carry.
    readonly property color cyan: Theme.isDark ? "#64D2FF" : "#32ADE6"

    spacing: 10

    // The glyph is drawn as a path so the gradient can fill it without a shader effect, which the
    // software renderer does not have.
    Shape {
        id: sparkles
        anchors.horizontalCenter: parent.horizontalCenter
        width: 48
        height: 48
        layer.enabled: true
        layer.samples: 4
        ShapePath {
            strokeWidth: -1
            strokeColor: "transparent"
            fillGradient: LinearGradient {
                x1: 0
                y1: 0
                x2: sparkles.width
                y2: sparkles.height
                GradientStop { position: 0; color: Theme.blue }
                GradientStop { position: 1; color: root.cyan }
            }
            PathText {
                x: 0
                y: 0
                text: SymbolTable.ligature("sparkles")
                font.family: SymbolTable.fontFamily
                font.pixelSize: 48
            }
        }
        // Decoration: the title beside it names the screen.
        Accessible.ignored: true
    }

    Text {
        anchors.horizontalCenter: parent.horizontalCenter
        text: Words.text("cleanYourMac")
        font.pixelSize: 28
        font.bold: true
        color: Theme.titleText
        Accessible.role: Accessible.Heading
        Accessible.name: text
    }

    Text {
        anchors.horizontalCenter: parent.horizontalCenter
        width: Math.min(implicitWidth, root.width)
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.WordWrap
        text: qsTr("Remove system caches, logs, and temporary files")
        font.pixelSize: 14
        color: Theme.isDark ? Qt.rgba(1, 1, 1, 0.7) : Theme.secondaryText
    }
}

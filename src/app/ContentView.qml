// The window's content: background, header bar, gated content and the version corner.
import QtQuick
import Quenvale

Rectangle {
    id: root
    color: Appearance.isDark ? Qt.rgba(0.08, 0.08, 0.08, 1) : Qt.rgba(0.96, 0.96, 0.96, 1)
    Text {
        anchors.centerIn: parent
        text: "Quenvale"
        color: Appearance.isDark ? "white" : "black"
    }
}

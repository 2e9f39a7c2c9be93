// A text link that acts within the window ("Open Clean"): blue words, underlined while hovered.
import QtQuick
import QtQuick.Controls
import Quenvale

AbstractButton {
    id: root
    FocusRing { target: root; controlRadius: 3 }

    padding: 1
    hoverEnabled: true
    font.pixelSize: Theme.captionSize
    Accessible.role: Accessible.Link
    Accessible.name: text
    Accessible.onPressAction: if (root.enabled) root.clicked()
    Keys.onReturnPressed: root.clicked()
    Keys.onEnterPressed: root.clicked()

    contentItem: Text {
        text: root.text
        font.pixelSize: root.font.pixelSize
        font.underline: root.hovered
        color: Theme.blue
    }
    background: null
}

// The check box of a details row: a rounded square that fills with the tint when checked.
import QtQuick
import QtQuick.Controls
import Quenvale

// Usage: CleanCheckBox { text: "Thumbnails"; checked: model.checked; onClicked: ... }
// The text is the accessible name only; the row draws its own words. A click does not flip the
// box itself: the owner of the choice does, and the box follows it.
AbstractButton {
    id: root

    property color tint: Theme.blue

    implicitWidth: 20
    implicitHeight: 20
    padding: 0
    Accessible.role: Accessible.CheckBox
    Accessible.name: text
    Accessible.checkable: true
    Accessible.checked: checked
    // A screen reader's press or toggle clicks, as the mouse does (Qt 6.4 does not do it for
    // controls of Qt Quick Controls).
    Accessible.onPressAction: if (root.enabled) root.clicked()
    Accessible.onToggleAction: if (root.enabled) root.clicked()

    background: Rectangle {
        radius: 6
        color: root.checked ? root.tint : "transparent"
        border.width: root.checked ? 0 : 1.5
        border.color: root.hovered ? DecorationStyle.faded(root.tint, 0.7)
                                   : DecorationStyle.faded(Theme.secondaryText, 0.35)
        Behavior on color { ColorAnimation { duration: 120 } }
    }

    contentItem: Item {
        Symbol {
            anchors.centerIn: parent
            visible: root.checked
            name: "checkmark"
            size: 14
            font.bold: true
            color: "white"
        }
    }
}

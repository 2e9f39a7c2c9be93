// The check box of a details row: a rounded square that fills with the tint when checked.
import QtQuick
import QtQuick.Controls
import Quenvale

// Usage: CleanCheckBox { text: "Thumbnails"; checked: model.checked; onClicked: ... }
// The text is the accessible name only; the row draws its own words. A click does not flip the
// box itself: the owner of the choice does, and the box follows it. (A check box control rather
// than a button: Qt Quick Controls give a control's own role over one set in QML.)
CheckBox {
    id: root
    FocusRing { target: root; controlRadius: 6 }

    property color tint: Theme.blue

    // Clicks leave the state alone; the binding to the choice moves it.
    nextCheckState: function() { return checkState }
    implicitWidth: 20
    implicitHeight: 20
    padding: 0
    spacing: 0
    Accessible.name: text
    // A screen reader's press or toggle clicks, as the mouse does (Qt 6.4 does not do it for
    // controls of Qt Quick Controls).
    Accessible.onPressAction: if (root.enabled) root.clicked()
    Accessible.onToggleAction: if (root.enabled) root.clicked()

    indicator: Rectangle {
        x: 0
        y: 0
        width: root.width
        height: root.height
        radius: 6
        color: root.checked ? root.tint : "transparent"
        border.width: root.checked ? 0 : 1.5
        border.color: root.hovered ? DecorationStyle.faded(root.tint, 0.7)
                                   : DecorationStyle.faded(Theme.secondaryText, 0.35)
        Behavior on color { ColorAnimation { duration: 120 } }

        Symbol {
            anchors.centerIn: parent
            visible: root.checked
            name: "checkmark"
            size: 14
            font.bold: true
            color: "white"
        }
    }
    contentItem: Item {}
    background: Item {}
}

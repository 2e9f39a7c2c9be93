// An item of the header bar's menu: the window's text on a rounded highlight in the system blue.
// Return, Enter and Space trigger it, as a screen reader's press does.
import QtQuick
import QtQuick.Controls
import Quenvale

MenuItem {
    id: root

    // The highlight sits 3 points inside the item, so the focus ring around it stays inside the
    // menu's clipped list.
    leftPadding: 15
    rightPadding: 15
    topPadding: 9
    bottomPadding: 9
    // Sized by its words, never cut short; the menu takes the widest item's width.
    implicitWidth: label.implicitWidth + leftPadding + rightPadding
    implicitHeight: label.implicitHeight + topPadding + bottomPadding
    hoverEnabled: true
    focusPolicy: Qt.TabFocus

    Accessible.role: Accessible.MenuItem
    Accessible.name: text
    Accessible.onPressAction: if (root.enabled) root.triggered()
    Keys.onReturnPressed: if (root.enabled) root.triggered()
    Keys.onEnterPressed: if (root.enabled) root.triggered()

    contentItem: Text {
        id: label
        text: root.text
        font.pixelSize: Theme.bodySize
        color: !root.enabled ? Theme.secondaryText : root.highlighted ? "white" : Theme.primaryText
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideNone
    }

    background: Rectangle {
        implicitWidth: 0
        implicitHeight: 0
        x: 3
        y: 3
        width: root.width - 6
        height: root.height - 6
        radius: 6
        color: {
            if (!root.enabled || !root.highlighted)
                return "transparent"
            return root.down ? Qt.darker(Theme.blue, 1.15) : Theme.blue
        }
        FocusRing {
            target: root
            controlRadius: 6
        }
    }
}

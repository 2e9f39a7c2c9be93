// The ring that shows which control the keyboard is on: drawn just outside the control's shape,
// only while it has focus from the keyboard (a click does not show it).
import QtQuick
import Quenvale

// Usage, inside the control: FocusRing { target: button; controlRadius: 8 }
// target: the item that may have focus (a control's visualFocus is used when it has one).
Rectangle {
    id: root

    required property Item target
    // The control's own corner radius; the ring follows it 3 points further out.
    property real controlRadius: 8
    // Text fields show it whenever they have the focus, however it came: typing goes there.
    property bool whileFocused: false
    readonly property bool shown: target !== null && target.enabled &&
                                  (whileFocused || target.visualFocus === undefined
                                       ? target.activeFocus
                                       : target.visualFocus)

    anchors.fill: parent
    anchors.margins: -3
    radius: controlRadius + 3
    color: "transparent"
    border.width: 3
    border.color: Theme.focusRing
    visible: shown
    z: 100
}

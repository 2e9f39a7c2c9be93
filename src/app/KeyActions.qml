// What the keyboard does beyond what the controls do themselves: Return and Enter press the
// focused button, as Space does; a screen that appears hands the keyboard to its main control;
// and whatever has the focus is scrolled into view.
pragma Singleton
import QtQuick
import Quenvale

QtObject {
    // Whether the person works with the keyboard right now rather than a pointer: a main control
    // given the focus then shows its ring, which a mouse user is not shown, and the focus is
    // scrolled into view (a click lands on what is in view already).
    readonly property bool keyboardInUse: KeyboardUse.active

    // The room kept around a focused control when it is scrolled into view: its ring and a little
    // air.
    readonly property real revealMargin: 8

    // Presses item when it is an enabled button (anything with a clicked signal and a pressed
    // state: the controls' buttons, check boxes, tabs); true when it did.
    function pressFocused(item) {
        if (!item || !item.enabled || item.pressed === undefined || typeof item.clicked !== "function")
            return false
        item.clicked()
        return true
    }

    // Follows a change of the window's focus made from the keyboard: brings the item into view.
    function focusMoved(item) {
        if (item && keyboardInUse)
            reveal(item)
    }

    // Gives item the focus as the main control of a screen that has just appeared.
    function focusMainControl(item) {
        if (item && item.visible && item.enabled)
            item.forceActiveFocus(keyboardInUse ? Qt.TabFocusReason : Qt.OtherFocusReason)
    }

    // Whether item shows on screen and lies inside container (an item counts as inside itself).
    function showsInside(item, container) {
        if (!item || !container || !item.visible)
            return false
        for (let step = item; step; step = step.parent) {
            if (step === container)
                return true
        }
        return false
    }

    // Scrolls every list and scroll view around item, innermost first, just far enough that the
    // item and its ring are inside each one's visible part.
    function reveal(item) {
        for (let view = item.parent; view; view = view.parent) {
            // Flickable and everything made of it (ListView, the content of a ScrollView).
            if (view.contentY === undefined || view.contentItem === undefined
                    || typeof view.flick !== "function")
                continue
            const rect = item.mapToItem(view.contentItem, 0, 0, item.width, item.height)
            const top = rect.y - revealMargin
            const bottom = rect.y + rect.height + revealMargin
            let y = view.contentY
            if (bottom > y + view.height)
                y = bottom - view.height
            if (top < y)
                y = top
            const first = view.originY - view.topMargin
            const last = Math.max(first, view.originY + view.contentHeight + view.bottomMargin
                                         - view.height)
            y = Math.max(first, Math.min(y, last))
            if (y !== view.contentY)
                view.contentY = y
        }
    }
}

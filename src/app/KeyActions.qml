// What the keyboard does beyond what the controls do themselves: Return and Enter press the
// focused button, as Space does.
pragma Singleton
import QtQuick

QtObject {
    // Presses item when it is an enabled button (anything with a clicked signal and a pressed
    // state: the controls' buttons, check boxes, tabs); true when it did.
    function pressFocused(item) {
        if (!item || !item.enabled || item.pressed === undefined || typeof item.clicked !== "function")
            return false
        item.clicked()
        return true
    }
}

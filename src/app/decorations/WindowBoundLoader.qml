// A Loader whose item lives only while the loader is in a window. Qt 6.4's software renderer can
// crash when a Shape comes back into a window it left (a popup closes by leaving the window and
// opens by coming back), so the decorations inside popups are made anew on every opening.
import QtQuick

// Usage, for a popup's shaped parts: background: WindowBoundLoader { sourceComponent: ... }
Loader {
    active: Window.window !== null
}

// The application's one window: the root view, never smaller than 650 x 450.
import QtQuick
import QtQuick.Window
import Quenvale

Window {
    id: root
    required property UpdaterService updaterService

    width: 700
    height: 760
    minimumWidth: 650
    minimumHeight: 450
    visible: true
    color: content.color

    // The root view's state, for the session that shows this window.
    readonly property ContentViewModel contentModel: content.model

    ContentView {
        id: content
        anchors.fill: parent
        updaterService: root.updaterService
        // The window's two services live in here, for as long as the window.
        model: ContentViewModel {}
    }

    // About, the update checker's windows and links nothing opened, over the content. None is
    // needed before the window is on screen, so they are built just after its first frame; named
    // by file, their types (and the modules those use) are not even loaded before it.
    Loader {
        id: dialogs
        anchors.fill: parent
    }
    Connections {
        id: firstFrame
        target: root
        function onFrameSwapped() {
            firstFrame.enabled = false
            dialogs.source = "DialogLayer.qml"
        }
    }
}

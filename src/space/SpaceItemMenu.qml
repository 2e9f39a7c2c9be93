// The actions on one entry of the map or the list: open it, show it in its folder, copy its path,
// move it to the Trash, and for what Clean empties, go to Clean.
import QtQuick
import QtQuick.Controls
import Quenvale

Menu {
    id: root

    property SpaceViewModel viewModel
    // The entry the menu acts on (a tree index) and what may be done with it.
    property int entry: -1
    property bool zoomable: false
    property bool trashable: false
    property bool cleanable: false
    // The Clean category that empties the entry.
    property string category
    // Where the keyboard goes back to when the menu closes.
    property Item returnFocusTo: null
    signal openCleanRequested(string categoryId)

    // Opens for entry {index, zoomable, trashable, cleanable, category} at the pointer, or under
    // item when the keyboard asked.
    function showFor(data, item, fromKeyboard) {
        entry = data.index
        zoomable = data.zoomable === true
        trashable = data.trashable !== false
        cleanable = data.cleanable === true
        category = data.category || ""
        returnFocusTo = item
        if (fromKeyboard)
            popup(item, 0, Math.min(item.height, 24))
        else
            popup()
        if (fromKeyboard)
            currentIndex = 0
    }

    padding: 4
    width: Math.max(180, openItem.implicitWidth, revealItem.implicitWidth, copyItem.implicitWidth,
                    trashItem.implicitWidth, cleanItem.implicitWidth) + leftPadding + rightPadding
    background: WindowBoundLoader {
        sourceComponent: MenuSurface {}
    }
    onClosed: if (returnFocusTo) returnFocusTo.forceActiveFocus(Qt.TabFocusReason)

    HeaderMenuItem {
        id: openItem
        objectName: "openItem"
        //: Menu item: opens the folder in the map
        text: qsTr("Open")
        enabled: root.zoomable
        onTriggered: root.viewModel.zoomInto(root.entry)
    }
    HeaderMenuItem {
        id: revealItem
        objectName: "revealItem"
        text: qsTr("Reveal in Folder")
        onTriggered: root.viewModel.revealItem(root.entry)
    }
    HeaderMenuItem {
        id: copyItem
        objectName: "copyPathItem"
        text: qsTr("Copy Path")
        onTriggered: root.viewModel.copyPath(root.entry)
    }
    HeaderMenuItem {
        id: trashItem
        objectName: "trashItem"
        text: qsTr("Move to Trash…")
        enabled: root.trashable
        onTriggered: root.viewModel.requestTrash(root.entry)
    }
    HeaderMenuItem {
        id: cleanItem
        objectName: "openCleanItem"
        //: Goes to the Clean tab, which can empty this entry
        text: qsTr("Open Clean")
        enabled: root.cleanable
        onTriggered: root.openCleanRequested(root.category)
    }
}

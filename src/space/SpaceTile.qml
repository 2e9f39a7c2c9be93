// One rectangle of the map: an entry coloured by its kind, its name and size when they fit, and
// a sparkles badge when Clean empties it.
import QtQuick
import QtQuick.Controls
import Quenvale

AbstractButton {
    id: root

    // {index, name, path, sizeText, x, y, w, h, kind, cleanable, zoomable, trashable}
    required property var tileData
    signal zoomRequested(bool fromKeyboard)
    signal menuRequested(bool fromKeyboard)
    signal trashRequested()
    // An arrow key: the map moves the keyboard to the neighbouring tile that way.
    signal moveRequested(int dx, int dy)

    readonly property bool labelled: width >= 52 && height >= 30
    readonly property color kindColor: {
        switch (tileData.kind) {
        case "folder": return Theme.blue
        case "media": return Theme.purple
        case "archive": return Theme.orange
        case "code": return Theme.teal
        case "cache": return Theme.yellow
        case "application": return Theme.indigo
        case "mount-point": return Theme.green
        case "unreadable": return Theme.red
        default: return Theme.gray
        }
    }

    objectName: "tile-" + tileData.name
    x: tileData.x
    y: tileData.y
    width: tileData.w
    height: tileData.h
    padding: 0
    hoverEnabled: true
    focusPolicy: tileData.index >= 0 ? Qt.StrongFocus : Qt.NoFocus
    Accessible.role: Accessible.Button
    readonly property string nameAndSize: tileData.name + ", " + tileData.sizeText
    Accessible.name: tileData.cleanable
                     //: A tile of the disk space map; %1 is its name and size, e.g. "Caches, 1.2 GB"
                     ? qsTr("%1, Clean can free this").arg(root.nameAndSize)
                     : root.nameAndSize
    Accessible.description: tileData.zoomable ? qsTr("Folder: press to open") : ""
    Accessible.onPressAction: root.zoomRequested(false)

    onClicked: root.zoomRequested(false)
    Keys.onReturnPressed: root.zoomRequested(true)
    Keys.onEnterPressed: root.zoomRequested(true)
    Keys.onDeletePressed: if (tileData.trashable) root.trashRequested()
    Keys.onLeftPressed: root.moveRequested(-1, 0)
    Keys.onRightPressed: root.moveRequested(1, 0)
    Keys.onUpPressed: root.moveRequested(0, -1)
    Keys.onDownPressed: root.moveRequested(0, 1)
    Keys.onPressed: event => {
        if (event.key === Qt.Key_Menu ||
                (event.key === Qt.Key_F10 && (event.modifiers & Qt.ShiftModifier))) {
            if (tileData.index >= 0)
                root.menuRequested(true)
            event.accepted = true
        }
    }

    TapHandler {
        acceptedButtons: Qt.RightButton
        onTapped: if (root.tileData.index >= 0) root.menuRequested(false)
    }

    background: Rectangle {
        // A hairline of the window between tiles, once they are wide enough to spare it.
        anchors.fill: parent
        anchors.margins: root.width > 4 && root.height > 4 ? 1 : 0
        radius: Math.min(4, root.width / 4, root.height / 4)
        color: DecorationStyle.faded(root.kindColor,
                                     (root.hovered || root.activeFocus ? 0.2 : 0) +
                                     (Theme.isDark ? 0.45 : 0.38))
        border.width: root.visualFocus ? 2 : 0
        border.color: Theme.focusRing
    }

    contentItem: Item {
        clip: true
        Column {
            x: 6
            y: 4
            width: parent.width - 12
            visible: root.labelled
            spacing: 1
            Text {
                width: parent.width - (badge.visible ? 16 : 0)
                text: root.tileData.name
                elide: Text.ElideRight
                font.pixelSize: Theme.captionSize + 1
                font.weight: Font.DemiBold
                color: Theme.primaryText
            }
            Text {
                width: parent.width
                visible: root.height >= 42
                text: root.tileData.sizeText
                elide: Text.ElideRight
                font.pixelSize: Theme.captionSize
                color: Theme.primaryText
                opacity: 0.75
            }
        }
        Symbol {
            id: badge
            anchors.right: parent.right
            anchors.top: parent.top
            anchors.margins: 4
            visible: root.tileData.cleanable && root.width >= 28 && root.height >= 22
            name: "sparkles"
            size: 11
            color: Theme.isDark ? "white" : Theme.blue
        }
    }
}

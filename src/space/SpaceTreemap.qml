// The map of the shown folder: one tile per child, areas by size. Hovering or focusing a tile
// names it under the map; a click or Return opens a folder; the arrows move between tiles. The
// map itself takes the focus when the screen appears, without marking a tile: the first key
// that moves goes to its largest tile.
import QtQuick
import Quenvale

Item {
    id: root

    property SpaceViewModel viewModel
    property SpaceItemMenu itemMenu
    // The tile the pointer is over (a tree index), -1 when none.
    property int hoveredIndex: -1
    // Set when the keyboard opened a folder: its first tile takes the focus once drawn.
    property bool focusFirstTile: false

    readonly property alias count: tiles.count

    clip: true
    Keys.onPressed: event => {
        const keys = [Qt.Key_Left, Qt.Key_Right, Qt.Key_Up, Qt.Key_Down, Qt.Key_Return,
                      Qt.Key_Enter, Qt.Key_Space]
        if (root.activeFocus && keys.indexOf(event.key) >= 0) {
            root.focusFirst()
            event.accepted = true
        }
    }
    Accessible.role: Accessible.Pane
    Accessible.name: qsTr("Disk space map")

    function sendSize() {
        if (root.viewModel)
            root.viewModel.setMapSize(width, height)
    }
    onWidthChanged: Qt.callLater(sendSize)
    onHeightChanged: Qt.callLater(sendSize)
    Component.onCompleted: sendSize()
    onHoveredIndexChanged: if (root.viewModel) root.viewModel.hover(hoveredIndex)

    function zoom(data, fromKeyboard) {
        if (!data.zoomable)
            return
        focusFirstTile = fromKeyboard
        root.hoveredIndex = -1
        root.viewModel.zoomInto(data.index)
    }

    // The nearest tile whose centre lies the given way from the tile's centre.
    function neighbour(from, dx, dy) {
        const cx = from.x + from.width / 2
        const cy = from.y + from.height / 2
        let best = null
        let bestScore = Infinity
        for (let i = 0; i < tiles.count; ++i) {
            const tile = tiles.itemAt(i)
            if (!tile || tile === from || tile.focusPolicy === Qt.NoFocus)
                continue
            const ox = tile.x + tile.width / 2 - cx
            const oy = tile.y + tile.height / 2 - cy
            const along = ox * dx + oy * dy
            if (along <= 0)
                continue
            // Straight ahead counts more than off to the side.
            const across = Math.abs(ox * dy) + Math.abs(oy * dx)
            const score = along + 2 * across
            if (score < bestScore) {
                bestScore = score
                best = tile
            }
        }
        return best
    }

    function focusFirst() {
        for (let i = 0; i < tiles.count; ++i) {
            const tile = tiles.itemAt(i)
            if (tile && tile.focusPolicy !== Qt.NoFocus) {
                tile.forceActiveFocus(Qt.TabFocusReason)
                return
            }
        }
    }

    Rectangle {
        anchors.fill: parent
        radius: 6
        color: Theme.isDark ? Qt.rgba(1, 1, 1, 0.04) : Qt.rgba(0, 0, 0, 0.03)
    }

    Text {
        anchors.centerIn: parent
        visible: tiles.count === 0 && root.viewModel !== null && root.viewModel.hasTree
        text: qsTr("This folder is empty")
        font.pixelSize: Theme.bodySize
        color: Theme.secondaryText
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }

    Repeater {
        id: tiles
        model: root.viewModel ? root.viewModel.tiles : []
        onCountChanged: {
            if (root.focusFirstTile && count > 0) {
                root.focusFirstTile = false
                Qt.callLater(root.focusFirst)
            }
        }
        delegate: SpaceTile {
            id: tile
            required property var modelData
            tileData: modelData
            onHoveredChanged: {
                if (hovered)
                    root.hoveredIndex = modelData.index
                else if (root.hoveredIndex === modelData.index)
                    root.hoveredIndex = -1
            }
            onActiveFocusChanged: if (activeFocus) root.viewModel.hover(modelData.index)
            onZoomRequested: fromKeyboard => root.zoom(modelData, fromKeyboard)
            onMenuRequested: fromKeyboard => {
                if (root.itemMenu)
                    root.itemMenu.showFor(modelData, tile, fromKeyboard)
            }
            onTrashRequested: root.viewModel.requestTrash(modelData.index)
            onMoveRequested: (dx, dy) => {
                const next = root.neighbour(tile, dx, dy)
                if (next)
                    next.forceActiveFocus(Qt.TabFocusReason)
            }
        }
    }
}

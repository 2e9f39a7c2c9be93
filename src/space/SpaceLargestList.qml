// The largest files at and below the shown folder, each with Reveal, Copy Path and Move to Trash,
// and for what Clean empties a note with a way there.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quenvale

ColumnLayout {
    id: root

    property SpaceViewModel viewModel
    property SpaceItemMenu itemMenu
    // Scrolls within its own height (beside the map); otherwise it is as tall as its rows and
    // the screen scrolls instead.
    property bool scrolls: true
    readonly property alias listView: list
    signal openCleanRequested(string categoryId)
    // The keyboard moved to a row: a screen that scrolls brings it into view.
    signal rowFocused(Item row)

    spacing: 6

    Text {
        text: qsTr("Largest Files")
        font.pixelSize: Theme.headlineSize
        font.bold: true
        color: Theme.titleText
        Accessible.role: Accessible.Heading
        Accessible.name: text
    }

    ListView {
        id: list
        objectName: "largestList"
        Layout.fillWidth: true
        Layout.fillHeight: root.scrolls
        Layout.preferredHeight: root.scrolls ? -1 : contentHeight
        interactive: root.scrolls
        // As tall as its rows: every row is made at once, so the height is known in one go
        // instead of growing as rows come into a view that grows with them.
        cacheBuffer: root.scrolls ? 320 : 100000
        clip: true
        spacing: 2
        boundsBehavior: Flickable.StopAtBounds
        model: root.viewModel ? root.viewModel.largest : []
        // The keyboard reaches the rows through the list: the arrows move between them, Delete
        // asks to move the file to the Trash, the menu key opens the row's actions.
        activeFocusOnTab: true
        keyNavigationEnabled: true
        onActiveFocusChanged: {
            if (activeFocus && currentIndex < 0 && count > 0)
                currentIndex = 0
            if (activeFocus && currentItem)
                root.rowFocused(currentItem)
        }
        onCurrentItemChanged: if (activeFocus && currentItem) root.rowFocused(currentItem)
        Keys.onDeletePressed: if (currentItem) root.viewModel.requestTrash(currentItem.entry.index)
        Keys.onReturnPressed: if (currentItem) root.viewModel.revealItem(currentItem.entry.index)
        Keys.onPressed: event => {
            if (currentItem && (event.key === Qt.Key_Menu ||
                                (event.key === Qt.Key_F10 && (event.modifiers & Qt.ShiftModifier)))) {
                root.itemMenu.showFor(currentItem.entry, currentItem, true)
                event.accepted = true
            }
        }
        Accessible.role: Accessible.List
        Accessible.name: qsTr("Largest files")
        ScrollBar.vertical: ScrollBar {
            policy: root.scrolls && list.contentHeight > list.height ? ScrollBar.AsNeeded
                                                                     : ScrollBar.AlwaysOff
        }

        delegate: Rectangle {
            id: row
            required property var modelData
            required property int index
            readonly property var entry: modelData
            objectName: "largestRow-" + modelData.name
            width: list.width - 10
            implicitHeight: rowLayout.implicitHeight + 10
            radius: 6
            color: hover.hovered || ListView.isCurrentItem && list.activeFocus
                   ? (Theme.isDark ? Qt.rgba(1, 1, 1, 0.08) : Qt.rgba(0, 0, 0, 0.05))
                   : "transparent"
            // A row opens its actions (reveal, copy, Trash, Clean) as a menu.
            Accessible.role: Accessible.ButtonMenu
            Accessible.name: modelData.name + ", " + modelData.sizeText
            Accessible.onPressAction: {
                list.currentIndex = row.index
                root.itemMenu.showFor(row.modelData, row, true)
            }

            HoverHandler {
                id: hover
                onHoveredChanged: root.viewModel.hover(hovered ? row.modelData.index : -1)
            }
            TapHandler {
                acceptedButtons: Qt.LeftButton | Qt.RightButton
                onTapped: (point, button) => {
                    list.currentIndex = row.index
                    if (button === Qt.RightButton)
                        root.itemMenu.showFor(row.modelData, row, false)
                }
            }
            FocusRing {
                target: list
                controlRadius: 6
                whileFocused: true
                visible: shown && row.ListView.isCurrentItem
            }

            RowLayout {
                id: rowLayout
                x: 6
                y: 5
                width: parent.width - 12
                spacing: 6

                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 1
                    RowLayout {
                        Layout.fillWidth: true
                        Text {
                            Layout.fillWidth: true
                            text: row.modelData.name
                            elide: Text.ElideMiddle
                            font.pixelSize: Theme.captionSize + 1
                            font.weight: Font.DemiBold
                            color: Theme.primaryText
                        }
                        Text {
                            text: row.modelData.sizeText
                            font.pixelSize: Theme.captionSize + 1
                            color: Theme.secondaryText
                        }
                    }
                    Text {
                        Layout.fillWidth: true
                        text: row.modelData.shownPath
                        elide: Text.ElideMiddle
                        font.pixelSize: Theme.captionSize
                        color: Theme.secondaryText
                    }
                    // As wide as the row: in a narrow list a longer note (as in some languages)
                    // wraps instead of pushing the row's buttons out of the list.
                    RowLayout {
                        Layout.fillWidth: true
                        visible: row.modelData.cleanable
                        spacing: 4
                        Symbol {
                            name: "sparkles"
                            size: 10
                            color: Theme.blue
                        }
                        Text {
                            Layout.fillWidth: true
                            Layout.maximumWidth: implicitWidth
                            text: qsTr("Clean can free this")
                            wrapMode: Text.WordWrap
                            font.pixelSize: Theme.captionSize
                            color: Theme.secondaryText
                        }
                        SpaceLinkButton {
                            objectName: "openCleanLink-" + row.modelData.name
                            text: qsTr("Open Clean")
                            onClicked: root.openCleanRequested(row.modelData.category)
                        }
                        Item { Layout.fillWidth: true }
                    }
                }
                SpaceButton {
                    objectName: "revealButton-" + row.modelData.name
                    //: %1 is a file name
                    text: qsTr("Reveal %1").arg(row.modelData.name)
                    symbol: "folder.fill"
                    iconOnly: true
                    focusPolicy: Qt.NoFocus
                    onClicked: root.viewModel.revealItem(row.modelData.index)
                }
                SpaceButton {
                    objectName: "copyButton-" + row.modelData.name
                    //: %1 is a file name
                    text: qsTr("Copy Path of %1").arg(row.modelData.name)
                    symbol: "doc.text.fill"
                    iconOnly: true
                    focusPolicy: Qt.NoFocus
                    onClicked: root.viewModel.copyPath(row.modelData.index)
                }
                SpaceButton {
                    objectName: "trashButton-" + row.modelData.name
                    //: %1 is a file name
                    text: qsTr("Move %1 to Trash").arg(row.modelData.name)
                    symbol: "trash"
                    tint: Theme.red
                    iconOnly: true
                    focusPolicy: Qt.NoFocus
                    onClicked: root.viewModel.requestTrash(row.modelData.index)
                }
            }
        }
    }

    Text {
        Layout.fillWidth: true
        visible: list.count === 0
        text: qsTr("No files here")
        font.pixelSize: Theme.captionSize
        color: Theme.secondaryText
        Accessible.role: Accessible.StaticText
        Accessible.name: text
    }
}

// The Space tab: pick a folder, scan it, and walk a map of what takes its room, with the largest
// files beside (or under) the map and the Trash a confirmation away.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import QtQuick.Window
import Quenvale

Item {
    id: root

    // The root view's model: "Open Clean" goes to its Clean tab.
    property ContentViewModel contentModel
    // The screen's own state and actions, living as long as the view.
    property SpaceViewModel viewModel: SpaceViewModel {}

    readonly property bool wide: width >= 880
    readonly property bool compact: height < 560
    readonly property real sideMargin: 20
    readonly property real bottomMargin: 14
    // The line under the map that names what the pointer or the keyboard is on.
    readonly property real hoverLineHeight: 22
    // In a narrow window the largest files come under the map; this much of them shows before
    // the screen is scrolled, while the map keeps at least half the screen's height.
    readonly property real listPeek: 120
    // Room below the controls at the top, for the map (and beside it, in a wide window, the list).
    readonly property real roomLeft: height - topBlock.implicitHeight - content.spacing
                                     - bottomMargin
    readonly property real mapHeight: Math.max(root.height / 2,
                                               roomLeft - hoverLineHeight
                                               - (wide ? 0 : listPeek + 8))

    implicitWidth: 800
    implicitHeight: 600

    function openClean(categoryId) {
        if (root.contentModel)
            root.contentModel.openClean(categoryId)
    }

    function chooseFolder() {
        root.viewModel.openFolderDialog(root.Window.window)
    }

    // Whether item is this screen or inside it.
    function holds(item) {
        for (let at = item; at; at = at.parent) {
            if (at === root)
                return true
        }
        return false
    }

    // The control the keyboard starts on: the map once there is one, else the scan's button.
    function focusMainControl() {
        if (!root.visible)
            return
        if (root.viewModel.hasTree)
            treemap.forceActiveFocus(Qt.OtherFocusReason)
        else if (root.viewModel.isScanning)
            stopButton.forceActiveFocus(Qt.OtherFocusReason)
        else
            scanButton.forceActiveFocus(Qt.OtherFocusReason)
    }

    // Scrolls the screen just enough that item shows whole (or its top, when taller than the
    // screen), with a little room around it.
    function ensureVisible(item) {
        if (!item || !root.holds(item) || page.contentHeight <= page.height)
            return
        const place = item.mapToItem(page.contentItem, 0, 0, item.width, item.height)
        const margin = 8
        let y = page.contentY
        if (place.y + place.height + margin > y + page.height)
            y = place.y + place.height + margin - page.height
        if (place.y - margin < y)
            y = place.y - margin
        page.contentY = Math.max(0, Math.min(y, page.contentHeight - page.height))
    }

    onVisibleChanged: if (visible) Qt.callLater(focusMainControl)
    Component.onCompleted: Qt.callLater(focusMainControl)

    // The keyboard never works out of sight: whatever takes the focus is scrolled into view (a
    // list row follows the list's own current row).
    Connections {
        target: root.Window.window
        function onActiveFocusItemChanged() {
            const item = root.Window.window.activeFocusItem
            if (item && item !== largestList.listView && root.holds(item))
                Qt.callLater(root.ensureVisible, item)
        }
    }
    // A scan that ends brings the map (or takes the Stop button away): the keyboard goes on to
    // it from wherever it was on this screen, or from nowhere in particular, never from another
    // part of the window.
    Connections {
        target: root.viewModel
        function onScanEnded() {
            const item = root.Window.window ? root.Window.window.activeFocusItem : null
            let above = false
            for (let at = root.parent; at && item; at = at.parent)
                above = above || at === item
            if (!item || above || root.holds(item) || !item.visible)
                Qt.callLater(root.focusMainControl)
        }
    }

    SpaceItemMenu {
        id: itemMenu
        objectName: "itemMenu"
        viewModel: root.viewModel
        onOpenCleanRequested: categoryId => root.openClean(categoryId)
    }

    Flickable {
        id: page
        objectName: "spacePage"
        anchors.fill: parent
        contentWidth: width
        contentHeight: content.implicitHeight + root.bottomMargin
        boundsBehavior: Flickable.StopAtBounds
        interactive: contentHeight > height
        clip: true
        ScrollBar.vertical: ScrollBar {
            policy: page.contentHeight > page.height ? ScrollBar.AsNeeded : ScrollBar.AlwaysOff
        }

        // A column, not a layout: the controls at the top get their width before the map's
        // height is worked out from theirs, so a message that wraps is measured once.
        Column {
            id: content
            x: root.sideMargin
            width: page.width - 2 * root.sideMargin
            spacing: 8

            // Everything above the map: the heading, the folder, the counts, the messages and
            // the way down to the shown folder.
            ColumnLayout {
                id: topBlock
                width: parent.width
                spacing: 8

                SpaceHeader {
                    Layout.fillWidth: true
                    compact: root.compact
                }

                // The folder, the picker and the scan.
                RowLayout {
                    Layout.fillWidth: true
                    spacing: 8

                    TextField {
                        id: folderField
                        objectName: "folderField"
                        Layout.fillWidth: true
                        text: root.viewModel.rootPath
                        enabled: !root.viewModel.isScanning
                        font.pixelSize: Theme.bodySize
                        color: Theme.primaryText
                        placeholderText: qsTr("Folder to scan")
                        placeholderTextColor: Theme.secondaryText
                        selectByMouse: true
                        leftPadding: 8
                        rightPadding: 8
                        Accessible.role: Accessible.EditableText
                        Accessible.name: placeholderText
                        onAccepted: {
                            root.viewModel.rootPath = text
                            root.viewModel.scan()
                        }
                        onEditingFinished: root.viewModel.rootPath = text
                        background: Rectangle {
                            implicitHeight: 28
                            radius: 6
                            color: Theme.isDark ? Qt.rgba(1, 1, 1, 0.08) : "white"
                            border.width: 0.5
                            border.color: Theme.isDark ? Qt.rgba(1, 1, 1, 0.2)
                                                       : Qt.rgba(0, 0, 0, 0.2)
                        }
                        FocusRing { target: folderField; controlRadius: 6; whileFocused: true }
                    }
                    SpaceButton {
                        objectName: "chooseButton"
                        enabled: !root.viewModel.isScanning && !root.viewModel.isChoosingFolder
                        text: qsTr("Choose Folder…")
                        symbol: "folder.fill"
                        onClicked: root.chooseFolder()
                    }
                    SpaceButton {
                        id: scanButton
                        objectName: "scanButton"
                        visible: !root.viewModel.isScanning
                        text: root.viewModel.hasTree ? qsTr("Scan Again") : qsTr("Scan")
                        symbol: "magnifyingglass"
                        prominent: true
                        onClicked: {
                            root.viewModel.rootPath = folderField.text
                            root.viewModel.scan()
                        }
                    }
                    SpaceButton {
                        id: stopButton
                        objectName: "stopButton"
                        visible: root.viewModel.isScanning
                        //: Stops the running scan
                        text: qsTr("Stop")
                        symbol: "xmark.circle.fill"
                        tint: Theme.red
                        onClicked: root.viewModel.stop()
                    }
                }

                // The running counts while scanning, the last scan's counts after it.
                RowLayout {
                    Layout.fillWidth: true
                    visible: root.viewModel.progressText !== ""
                    spacing: 8
                    BusyIndicator {
                        Layout.preferredWidth: 16
                        Layout.preferredHeight: 16
                        visible: root.viewModel.isScanning
                        running: visible
                    }
                    Text {
                        objectName: "progressText"
                        Layout.fillWidth: true
                        //: %1 is the running count of the scan, e.g. "1,234 files · 56 folders · 5.6 GB"
                        text: root.viewModel.isScanning
                              ? qsTr("Scanning… %1").arg(root.viewModel.progressText)
                              : root.viewModel.progressText
                        elide: Text.ElideRight
                        font.pixelSize: Theme.captionSize + 1
                        color: Theme.secondaryText
                        Accessible.role: Accessible.StaticText
                        Accessible.name: text
                    }
                    Text {
                        visible: text !== ""
                        text: root.viewModel.unreadableNote
                        font.pixelSize: Theme.captionSize + 1
                        color: Theme.orange
                        Accessible.role: Accessible.StaticText
                        Accessible.name: text
                    }
                }

                SpaceNotice {
                    objectName: "errorRow"
                    Layout.fillWidth: true
                    visible: root.viewModel.errorMessage !== ""
                    symbol: "exclamationmark.triangle.fill"
                    tint: Theme.red
                    text: root.viewModel.errorMessage
                }
                // After a move to the Trash: what became of the room, and the way to empty that
                // Trash.
                SpaceNotice {
                    objectName: "successRow"
                    Layout.fillWidth: true
                    visible: root.viewModel.successMessage !== ""
                    symbol: "checkmark.circle.fill"
                    tint: Theme.green
                    text: root.viewModel.successMessage
                    detail: root.viewModel.successDetail
                    linkText: root.viewModel.successCategory !== "" ? qsTr("Open Clean") : ""
                    onLinkClicked: root.openClean(root.viewModel.successCategory)
                }

                // Where the map is: "Up", then each folder from the scanned one down, then its
                // size.
                RowLayout {
                    Layout.fillWidth: true
                    visible: root.viewModel.hasTree
                    spacing: 6

                    SpaceButton {
                        objectName: "upButton"
                        //: Goes from the shown folder to the one that holds it
                        text: qsTr("Up")
                        symbol: "chevron.left"
                        enabled: root.viewModel.canGoUp
                        onClicked: root.viewModel.up()
                    }
                    Flickable {
                        id: crumbs
                        Layout.fillWidth: true
                        Layout.preferredHeight: crumbRow.implicitHeight
                        contentWidth: crumbRow.implicitWidth
                        clip: true
                        boundsBehavior: Flickable.StopAtBounds
                        // The deepest folder stays in view.
                        onContentWidthChanged: contentX = Math.max(0, contentWidth - width)
                        onWidthChanged: contentX = Math.max(0, contentWidth - width)
                        Row {
                            id: crumbRow
                            spacing: 2
                            Repeater {
                                model: root.viewModel.breadcrumbs
                                delegate: Row {
                                    id: crumb
                                    required property var modelData
                                    required property int index
                                    spacing: 2
                                    Symbol {
                                        anchors.verticalCenter: parent.verticalCenter
                                        visible: crumb.index > 0
                                        name: "chevron.right"
                                        size: 9
                                        color: Theme.secondaryText
                                    }
                                    SpaceButton {
                                        objectName: "crumb-" + crumb.modelData.name
                                        text: crumb.modelData.name
                                        leftPadding: 6
                                        rightPadding: 6
                                        onClicked: root.viewModel.zoomTo(crumb.modelData.index)
                                        onActiveFocusChanged: {
                                            if (activeFocus)
                                                crumbs.contentX = Math.max(0, Math.min(
                                                    crumb.x, crumbs.contentWidth - crumbs.width))
                                        }
                                    }
                                }
                            }
                        }
                    }
                    Text {
                        objectName: "currentTotal"
                        text: root.viewModel.currentTotal
                        font.pixelSize: Theme.bodySize
                        font.weight: Font.DemiBold
                        color: Theme.primaryText
                        Accessible.role: Accessible.StaticText
                        Accessible.name: qsTr("Folder size %1").arg(text)
                    }
                }

                // A folder Clean empties: the way there.
                RowLayout {
                    objectName: "cleanableBanner"
                    Layout.fillWidth: true
                    visible: root.viewModel.hasTree && root.viewModel.currentCleanable
                    spacing: 6
                    Symbol {
                        name: "sparkles"
                        size: 12
                        color: Theme.blue
                    }
                    Text {
                        text: qsTr("Clean can free this folder")
                        font.pixelSize: Theme.captionSize + 1
                        color: Theme.primaryText
                    }
                    SpaceLinkButton {
                        objectName: "openCleanButton"
                        text: qsTr("Open Clean")
                        onClicked: root.openClean(root.viewModel.currentCategory)
                    }
                    Item { Layout.fillWidth: true }
                }
            }

            // The map and the list: side by side in a wide window; in a narrow one the list comes
            // under the map, as tall as its rows, and the screen scrolls.
            // Placed by hand rather than by a layout: the list under the map grows with its rows
            // as they are made, which a layout would take for a loop.
            Item {
                id: body
                readonly property real listWidth: root.wide ? Math.min(360, root.width * 0.3)
                                                            : width
                readonly property real gap: root.wide ? 16 : 8
                width: parent.width
                height: root.wide ? mapColumn.height
                                  : mapColumn.height + gap + largestList.implicitHeight
                visible: root.viewModel.hasTree

                ColumnLayout {
                    id: mapColumn
                    width: root.wide ? body.width - body.listWidth - body.gap : body.width
                    height: root.mapHeight + root.hoverLineHeight
                    spacing: 0

                    SpaceTreemap {
                        id: treemap
                        objectName: "treemap"
                        Layout.fillWidth: true
                        Layout.preferredHeight: root.mapHeight
                        viewModel: root.viewModel
                        itemMenu: itemMenu
                    }
                    // What the pointer or the keyboard is on, and whether Clean empties it.
                    RowLayout {
                        Layout.fillWidth: true
                        Layout.preferredHeight: root.hoverLineHeight
                        spacing: 6
                        Text {
                            objectName: "hoveredText"
                            Layout.fillWidth: true
                            text: root.viewModel.hovered !== ""
                                  ? root.viewModel.hovered
                                  : qsTr("Click a folder to open it; right-click for more")
                            elide: Text.ElideMiddle
                            font.pixelSize: Theme.captionSize + 1
                            color: root.viewModel.hovered !== "" ? Theme.primaryText
                                                                 : Theme.secondaryText
                            Accessible.role: Accessible.StaticText
                            Accessible.name: text
                        }
                        Symbol {
                            visible: root.viewModel.hoveredCleanable
                            name: "sparkles"
                            size: 10
                            color: Theme.blue
                        }
                        Text {
                            visible: root.viewModel.hoveredCleanable
                            text: qsTr("Clean can free this")
                            font.pixelSize: Theme.captionSize + 1
                            color: Theme.secondaryText
                        }
                        SpaceLinkButton {
                            objectName: "hoverOpenCleanButton"
                            visible: root.viewModel.hoveredCleanable
                            text: qsTr("Open Clean")
                            onClicked: root.openClean(root.viewModel.hoveredCategory)
                        }
                    }
                }

                SpaceLargestList {
                    id: largestList
                    objectName: "largestFiles"
                    x: root.wide ? body.width - width : 0
                    y: root.wide ? 0 : mapColumn.height + body.gap
                    width: body.listWidth
                    height: root.wide ? mapColumn.height : implicitHeight
                    scrolls: root.wide
                    viewModel: root.viewModel
                    itemMenu: itemMenu
                    onOpenCleanRequested: categoryId => root.openClean(categoryId)
                    onRowFocused: row => Qt.callLater(root.ensureVisible, row)
                }
            }

            // Before the first scan (or after one that failed): what to do.
            ColumnLayout {
                objectName: "emptyState"
                width: parent.width
                height: Math.max(160, root.roomLeft)
                visible: !root.viewModel.hasTree
                spacing: 12
                // Filling the width too, so the column takes the whole row and centres its content.
                Item {
                    Layout.fillHeight: true
                    Layout.fillWidth: true
                }
                BusyIndicator {
                    Layout.alignment: Qt.AlignHCenter
                    visible: root.viewModel.isScanning
                    running: visible
                }
                Symbol {
                    Layout.alignment: Qt.AlignHCenter
                    visible: !root.viewModel.isScanning
                    name: "folder.fill"
                    size: 44
                    color: Theme.secondaryText
                }
                Text {
                    Layout.alignment: Qt.AlignHCenter
                    Layout.fillWidth: true
                    Layout.maximumWidth: 420
                    text: root.viewModel.isScanning
                          ? qsTr("Measuring every folder…")
                          : qsTr("Press Scan to see which folders and files take the most space.")
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.WordWrap
                    font.pixelSize: Theme.bodySize
                    color: Theme.secondaryText
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text
                }
                Item { Layout.fillHeight: true }
            }
        }
    }

    SpaceConfirmation {
        id: confirmation
        objectName: "confirmation"
        message: root.viewModel.confirmationMessage
        detail: root.viewModel.confirmationDetail
        onTrashConfirmed: root.viewModel.confirmTrash()
        onClosed: root.viewModel.cancelTrash()
    }

    // The alert follows the screen's flag; closing it clears the flag.
    Connections {
        target: root.viewModel
        function onShowingConfirmationChanged() {
            if (root.viewModel.showingConfirmation)
                confirmation.open()
            else
                confirmation.close()
        }
    }
}

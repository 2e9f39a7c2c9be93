// The Space tab: pick a folder, scan it, and walk a map of what takes its room, with the largest
// files beside (or under) the map and the Trash a confirmation away.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quenvale

Item {
    id: root

    // The root view's model: "Open Clean" switches its tab.
    property ContentViewModel contentModel
    // The screen's own state and actions, living as long as the view.
    property SpaceViewModel viewModel: SpaceViewModel {}
    // The system's folder picker where the platform has the module for it; else the path field.
    property var folderDialog: null

    readonly property bool wide: width >= 880
    readonly property bool compact: height < 560

    implicitWidth: 800
    implicitHeight: 600

    function openClean() {
        if (root.contentModel)
            root.contentModel.selectedTab = 0
    }

    Component.onCompleted: {
        try {
            folderDialog = Qt.createQmlObject(
                        'import QtQuick.Dialogs; FolderDialog { title: "Choose a Folder to Scan" }',
                        root, "SpaceFolderDialog")
            folderDialog.accepted.connect(() => root.viewModel.chooseFolder(folderDialog.selectedFolder))
        } catch (error) {
            folderDialog = null
        }
    }

    SpaceItemMenu {
        id: itemMenu
        objectName: "itemMenu"
        viewModel: root.viewModel
        onOpenCleanRequested: root.openClean()
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.leftMargin: 20
        anchors.rightMargin: 20
        anchors.bottomMargin: 14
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
                placeholderText: "Folder to scan"
                placeholderTextColor: Theme.secondaryText
                selectByMouse: true
                leftPadding: 8
                rightPadding: 8
                Accessible.role: Accessible.EditableText
                Accessible.name: "Folder to scan"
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
                    border.color: Theme.isDark ? Qt.rgba(1, 1, 1, 0.2) : Qt.rgba(0, 0, 0, 0.2)
                }
                FocusRing { target: folderField; controlRadius: 6; whileFocused: true }
            }
            SpaceButton {
                objectName: "chooseButton"
                visible: root.folderDialog !== null
                enabled: !root.viewModel.isScanning
                text: "Choose…"
                symbol: "folder.fill"
                onClicked: root.folderDialog.open()
            }
            SpaceButton {
                objectName: "scanButton"
                visible: !root.viewModel.isScanning
                text: root.viewModel.hasTree ? "Scan Again" : "Scan"
                symbol: "magnifyingglass"
                prominent: true
                onClicked: {
                    root.viewModel.rootPath = folderField.text
                    root.viewModel.scan()
                }
            }
            SpaceButton {
                objectName: "stopButton"
                visible: root.viewModel.isScanning
                text: "Stop"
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
                text: (root.viewModel.isScanning ? "Scanning… " : "") + root.viewModel.progressText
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

        UninstallMessageRow {
            objectName: "errorRow"
            Layout.fillWidth: true
            visible: root.viewModel.errorMessage !== ""
            symbol: "exclamationmark.triangle.fill"
            tint: Theme.red
            text: root.viewModel.errorMessage
        }
        UninstallMessageRow {
            objectName: "successRow"
            Layout.fillWidth: true
            visible: root.viewModel.successMessage !== ""
            symbol: "checkmark.circle.fill"
            tint: Theme.green
            text: root.viewModel.successMessage
        }

        // Where the map is: "Up", then each folder from the scanned one down, then its size.
        RowLayout {
            Layout.fillWidth: true
            visible: root.viewModel.hasTree
            spacing: 6

            SpaceButton {
                objectName: "upButton"
                text: "Up"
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
                                onActiveFocusChanged: if (activeFocus) crumbs.contentX = Math.max(
                                                          0, Math.min(crumb.x, crumbs.contentWidth - crumbs.width))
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
                Accessible.name: "Folder size " + text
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
                text: "Clean can free this folder"
                font.pixelSize: Theme.captionSize + 1
                color: Theme.primaryText
            }
            SpaceLinkButton {
                objectName: "openCleanButton"
                text: "Open Clean"
                onClicked: root.openClean()
            }
            Item { Layout.fillWidth: true }
        }

        // The map and the list: side by side in a wide window, one above the other otherwise.
        GridLayout {
            Layout.fillWidth: true
            Layout.fillHeight: true
            visible: root.viewModel.hasTree
            columns: root.wide ? 2 : 1
            columnSpacing: 16
            rowSpacing: 8

            ColumnLayout {
                Layout.fillWidth: true
                Layout.fillHeight: true
                Layout.minimumHeight: 120
                spacing: 4

                SpaceTreemap {
                    id: treemap
                    objectName: "treemap"
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                    viewModel: root.viewModel
                    itemMenu: itemMenu
                }
                // What the pointer or the keyboard is on, and whether Clean empties it.
                RowLayout {
                    Layout.fillWidth: true
                    Layout.preferredHeight: 18
                    spacing: 6
                    Text {
                        objectName: "hoveredText"
                        Layout.fillWidth: true
                        text: root.viewModel.hovered !== ""
                              ? root.viewModel.hovered
                              : "Click a folder to open it; right-click for more"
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
                        text: "Clean can free this"
                        font.pixelSize: Theme.captionSize + 1
                        color: Theme.secondaryText
                    }
                    SpaceLinkButton {
                        objectName: "hoverOpenCleanButton"
                        visible: root.viewModel.hoveredCleanable
                        text: "Open Clean"
                        onClicked: root.openClean()
                    }
                }
            }

            SpaceLargestList {
                Layout.fillWidth: !root.wide
                Layout.fillHeight: root.wide
                Layout.preferredWidth: root.wide ? Math.min(360, root.width * 0.32) : -1
                Layout.preferredHeight: root.wide ? -1 : Math.max(110, root.height * 0.28)
                viewModel: root.viewModel
                itemMenu: itemMenu
                onOpenCleanRequested: root.openClean()
            }
        }

        // Before the first scan (or after one that failed): what to do.
        ColumnLayout {
            objectName: "emptyState"
            Layout.fillWidth: true
            Layout.fillHeight: true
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
                      ? "Measuring every folder…"
                      : "Press Scan to see which folders and files take the most space."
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

// The Uninstall tab: search, mark and remove applications, with the Full Disk Access hint.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quenvale

Item {
    id: root

    // The window's one cleaning service, handed in by the root view.
    property MoleService moleService
    // The screen's own state and actions, living as long as the view.
    property UninstallViewModel viewModel: UninstallViewModel { moleService: root.moleService }

    // Whether the last look found the screen on view: a load starts each time it comes into view.
    property bool wasShown: false

    implicitWidth: 700
    implicitHeight: 600

    // The app's search and refresh shortcuts.
    function focusSearch() {
        search.focusField()
    }
    function refresh() {
        if (!viewModel.isLoading)
            viewModel.loadApps()
    }

    function noteVisibility() {
        if (visible && !wasShown) {
            wasShown = true
            viewModel.loadApps()
        } else if (!visible) {
            wasShown = false
        }
    }
    onVisibleChanged: noteVisibility()
    // The tab view hides the tabs not selected once they exist; look after it has.
    Component.onCompleted: Qt.callLater(noteVisibility)

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        UninstallHeader {
            Layout.fillWidth: true
            compact: root.height < 560
            kinds: root.viewModel.kindsText
        }

        UninstallSearchBox {
            id: search
            Layout.fillWidth: true
            Layout.leftMargin: 24
            Layout.rightMargin: 24
            Layout.bottomMargin: 12
            text: root.viewModel.searchText
            onEdited: text => root.viewModel.searchText = text
        }

        FullDiskAccessBanner {
            objectName: "fullDiskAccessBanner"
            Layout.fillWidth: true
            Layout.leftMargin: 16
            Layout.rightMargin: 16
            visible: root.moleService !== null && !root.moleService.hasFullDiskAccess
            onGrantPermission: root.viewModel.showingPermissionsSheet = true
        }

        // Why the system's packaged apps are missing from the list, when they cannot be listed.
        Text {
            objectName: "packagesUnavailable"
            Layout.fillWidth: true
            Layout.leftMargin: 24
            Layout.rightMargin: 24
            Layout.bottomMargin: 8
            visible: text !== "" && !root.viewModel.isLoading
            text: root.viewModel.packagesUnavailable
            wrapMode: Text.WordWrap
            horizontalAlignment: Text.AlignHCenter
            font.pixelSize: Theme.captionSize
            color: Theme.secondaryText
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }

        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true

            ColumnLayout {
                objectName: "loadingIndicator"
                anchors.centerIn: parent
                visible: root.viewModel.isLoading
                spacing: 12
                BusyIndicator {
                    Layout.alignment: Qt.AlignHCenter
                    running: parent.visible
                }
                Text {
                    Layout.alignment: Qt.AlignHCenter
                    text: qsTr("Loading applications...")
                    font.pixelSize: Theme.bodySize
                    color: Theme.secondaryText
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text
                }
            }

            ListView {
                id: list
                objectName: "appList"
                anchors.fill: parent
                visible: !root.viewModel.isLoading && root.viewModel.appCount > 0
                clip: true
                spacing: 8
                topMargin: root.height < 560 ? 8 : 24
                bottomMargin: root.height < 560 ? 8 : 24
                boundsBehavior: Flickable.StopAtBounds
                model: root.viewModel.filteredApps
                // The keyboard reaches the rows through the list: the arrows move between them
                // and Space marks or unmarks the one the ring is on.
                activeFocusOnTab: true
                keyNavigationEnabled: true
                // Coming in, the ring starts on the first row when no row of the list as it is
                // now is current (a new list has none; a search that narrowed it may have left the
                // current index past its end), and the list shows the row the ring is on.
                function showCurrentRow() {
                    if (count === 0)
                        return
                    if (currentIndex < 0 || currentIndex >= count)
                        currentIndex = 0
                    positionViewAtIndex(currentIndex, ListView.Contain)
                }
                onActiveFocusChanged: if (activeFocus) showCurrentRow()
                onCountChanged: if (activeFocus) showCurrentRow()
                Keys.onSpacePressed: {
                    if (list.currentItem)
                        root.viewModel.toggleSelection(list.currentItem.model.appId)
                }
                Accessible.role: Accessible.List
                //: Accessible name of the list of installed apps
                Accessible.name: qsTr("Applications")
                ScrollBar.vertical: ScrollBar {
                    policy: list.contentHeight > list.height ? ScrollBar.AlwaysOn
                                                             : ScrollBar.AsNeeded
                }
                delegate: Item {
                    id: cell
                    required property var model
                    required property int index
                    width: list.width
                    height: row.implicitHeight

                    AppRowView {
                        id: row
                        objectName: "appRow-" + cell.model.name
                        x: 24
                        width: cell.width - 48
                        name: cell.model.name
                        path: cell.model.path
                        displayPath: cell.model.displayPath
                        size: cell.model.size
                        icon: cell.model.icon
                        leftovers: cell.model.leftovers
                        notRemovableReason: cell.model.removable ? ""
                                                                 : cell.model.notRemovableReason
                        isSelected: cell.model.isSelected
                        onClicked: {
                            list.currentIndex = cell.index
                            root.viewModel.toggleSelection(cell.model.appId)
                        }
                        FocusRing {
                            target: list
                            controlRadius: 14
                            whileFocused: true
                            visible: shown && cell.ListView.isCurrentItem
                        }
                    }
                }
            }

            ColumnLayout {
                objectName: "emptyState"
                anchors.centerIn: parent
                visible: !root.viewModel.isLoading && root.viewModel.appCount === 0
                spacing: 15
                Symbol {
                    Layout.alignment: Qt.AlignHCenter
                    name: "app.badge"
                    size: 50
                    color: Theme.secondaryText
                }
                Text {
                    Layout.alignment: Qt.AlignHCenter
                    text: qsTr("No applications found")
                    font.pixelSize: Theme.bodySize
                    color: Theme.secondaryText
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text
                }
                Text {
                    objectName: "kindsLookedFor"
                    Layout.alignment: Qt.AlignHCenter
                    Layout.maximumWidth: 420
                    visible: root.viewModel.kindsText !== ""
                    //: Under "No applications found"; %1 lists kinds: "AppImages, Flatpaks and snaps"
                    text: qsTr("Looked for %1").arg(root.viewModel.kindsText)
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.WordWrap
                    font.pixelSize: Theme.captionSize
                    color: Theme.secondaryText
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text
                }
                Text {
                    objectName: "placesLookedIn"
                    Layout.alignment: Qt.AlignHCenter
                    Layout.maximumWidth: 420
                    visible: text !== ""
                    text: root.viewModel.placesLookedIn
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.WordWrap
                    font.pixelSize: Theme.captionSize
                    color: Theme.secondaryText
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text
                }
                // The platform's standard push button, in the window's appearance.
                Button {
                    id: emptyRefresh
                    FocusRing { target: emptyRefresh; controlRadius: 5 }
                    objectName: "emptyRefreshButton"
                    Layout.alignment: Qt.AlignHCenter
                    text: qsTr("Refresh")
                    leftPadding: 12
                    rightPadding: 12
                    topPadding: 4
                    bottomPadding: 4
                    font.pixelSize: Theme.bodySize
                    // Qt 6.4 leaves a Button made while accessibility is on without a name.
                    Accessible.name: text
                    // A screen reader's press clicks, unless the button is disabled (Qt 6.4 does not do it
                    // for buttons of Qt Quick Controls).
                    Accessible.onPressAction: if (emptyRefresh.enabled) emptyRefresh.clicked()
                    contentItem: Text {
                        text: emptyRefresh.text
                        font: emptyRefresh.font
                        color: Theme.primaryText
                        horizontalAlignment: Text.AlignHCenter
                    }
                    background: Rectangle {
                        radius: 5
                        color: Theme.isDark ? Qt.rgba(1, 1, 1, emptyRefresh.pressed ? 0.25 : 0.16)
                                            : (emptyRefresh.pressed ? Qt.rgba(0.9, 0.9, 0.9, 1)
                                                                    : "white")
                        border.width: Theme.isDark ? 0 : 0.5
                        border.color: Qt.rgba(0, 0, 0, 0.2)
                    }
                    onClicked: root.viewModel.loadApps()
                }
            }
        }

        UninstallBottomBar {
            Layout.fillWidth: true
            viewModel: root.viewModel
        }
    }

    UninstallConfirmation {
        id: confirmation
        objectName: "confirmation"
        message: root.viewModel.confirmationMessage
        apps: root.viewModel.confirmationApps
        total: root.viewModel.confirmationTotal
        alsoRemoves: root.viewModel.confirmationAlsoRemovesMessage
        simulationError: root.viewModel.simulationError
        simulating: root.viewModel.isSimulating
        onLeftoverToggled: (path, chosen) => root.viewModel.setLeftoverChosen(path, chosen)
        onClosed: root.viewModel.showingConfirmation = false
        onUninstallConfirmed: root.viewModel.uninstallSelectedApps()
    }

    Popup {
        id: permissionsSheet
        objectName: "permissionsSheet"
        modal: true
        dim: true
        closePolicy: Popup.CloseOnEscape
        anchors.centerIn: Overlay.overlay
        padding: 0
        background: Rectangle {
            radius: 12
            color: Theme.windowBackground
            border.width: 0.5
            border.color: Theme.isDark ? Qt.rgba(1, 1, 1, 0.15) : Qt.rgba(0, 0, 0, 0.15)
        }
        // Takes the keyboard while open: Escape closes it, Return opens the settings.
        focus: true
        contentItem: PermissionsView {
            focus: true
            settingsLink: root.viewModel.settingsLink
            onDismiss: permissionsSheet.close()
            Keys.onReturnPressed: pressDefault()
            Keys.onEnterPressed: pressDefault()
        }
        onClosed: root.viewModel.showingPermissionsSheet = false
    }

    // The alert and the sheet follow the screen's flags; closing either clears its flag.
    Connections {
        target: root.viewModel
        function onShowingConfirmationChanged() {
            if (root.viewModel.showingConfirmation)
                confirmation.open()
            else
                confirmation.close()
        }
        function onShowingPermissionsSheetChanged() {
            if (root.viewModel.showingPermissionsSheet)
                permissionsSheet.open()
            else
                permissionsSheet.close()
        }
    }
}

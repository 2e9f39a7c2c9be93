// The alert that asks before anything is removed: the chosen apps with their associated files,
// each file with its check box, and the total; "Cancel" changes nothing, "Uninstall" goes on.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quenvale

Popup {
    id: root

    property string message
    // [{name, size, location, icon, path, leftovers: [{path, shownPath, size, chosen}]}]
    property var apps: []
    property string total
    // What a simulated removal of the chosen packages found: a sentence per app naming the
    // packages that go along, and why a removal would be refused; the alert waits for it.
    property string alsoRemoves
    property string simulationError
    property bool simulating: false
    signal uninstallConfirmed()
    signal leftoverToggled(string path, bool chosen)

    modal: true
    dim: true
    closePolicy: Popup.CloseOnEscape
    anchors.centerIn: Overlay.overlay
    width: Math.min(480, (parent ? parent.width : 480) - 40)
    padding: 20

    background: Rectangle {
        radius: 12
        color: Theme.isDark ? Qt.rgba(0.17, 0.17, 0.18, 1) : Qt.rgba(0.96, 0.96, 0.96, 1)
        border.width: 0.5
        border.color: Theme.isDark ? Qt.rgba(1, 1, 1, 0.15) : Qt.rgba(0, 0, 0, 0.15)
    }

    // Made when the alert opens: a layout built while the alert is not in a window keeps the
    // sizes of that moment.
    // Takes the keyboard while open: Escape cancels, Return presses the focused button, else
    // "Uninstall", the alert's default (drawn in bold).
    focus: true
    readonly property bool canConfirm: !root.simulating && root.simulationError === ""
    function pressDefault() {
        if (!KeyActions.pressFocused(contentItem.Window.activeFocusItem) && root.canConfirm)
            confirm()
    }
    function confirm() {
        if (!root.canConfirm)
            return
        root.close()
        root.uninstallConfirmed()
    }

    contentItem: Loader {
        focus: true
        active: root.visible
        sourceComponent: alertContent
        Keys.onReturnPressed: root.pressDefault()
        Keys.onEnterPressed: root.pressDefault()
    }

    Component {
        id: alertContent

    ColumnLayout {
        spacing: 10

        Text {
            Layout.fillWidth: true
            text: qsTr("Confirm Uninstall")
            horizontalAlignment: Text.AlignHCenter
            font.pixelSize: Theme.headlineSize
            font.bold: true
            color: Theme.titleText
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }
        Text {
            objectName: "confirmationMessage"
            Layout.fillWidth: true
            visible: root.message !== ""
            text: root.message
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
            font.pixelSize: Theme.subheadlineSize
            color: Theme.primaryText
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
        // A few apps, each with a few files: a plain column that scrolls past 260 points.
        Flickable {
            id: chosenApps
            objectName: "confirmationApps"
            Layout.fillWidth: true
            Layout.preferredHeight: Math.min(appColumn.implicitHeight, 260)
            visible: root.apps.length > 0
            clip: true
            contentHeight: appColumn.implicitHeight
            boundsBehavior: Flickable.StopAtBounds
            // A changed choice draws the list anew; it stays where the person was reading.
            Connections {
                target: root
                function onAppsChanged() {
                    const y = chosenApps.contentY
                    Qt.callLater(() => chosenApps.contentY =
                                 Math.min(y, Math.max(0, chosenApps.contentHeight - chosenApps.height)))
                }
            }
            ScrollBar.vertical: ScrollBar {
                policy: chosenApps.contentHeight > chosenApps.height ? ScrollBar.AlwaysOn
                                                                     : ScrollBar.AsNeeded
            }
          Column {
            id: appColumn
            width: chosenApps.width - 12
            spacing: 8
           Repeater {
            model: root.apps
            delegate: Column {
                id: appEntry
                required property var modelData
                width: appColumn.width
                spacing: 4

                RowLayout {
                    width: parent.width
                    spacing: 8
                    AppIcon {
                        Layout.preferredWidth: 24
                        Layout.preferredHeight: 24
                        path: appEntry.modelData.path
                        icon: appEntry.modelData.icon
                    }
                    Text {
                        Layout.fillWidth: true
                        text: appEntry.modelData.name
                        elide: Text.ElideRight
                        font.pixelSize: Theme.bodySize
                        font.weight: Font.DemiBold
                        color: Theme.primaryText
                        Accessible.role: Accessible.StaticText
                        Accessible.name: text + ", " + appEntry.modelData.size
                    }
                    Text {
                        text: appEntry.modelData.size
                        font.pixelSize: Theme.captionSize + 1
                        color: Theme.secondaryText
                    }
                }
                Text {
                    x: 32
                    width: parent.width - 32
                    visible: appEntry.modelData.leftovers.length === 0
                    text: qsTr("No associated files found")
                    font.pixelSize: Theme.captionSize + 1
                    color: Theme.secondaryText
                }
                Repeater {
                    model: appEntry.modelData.leftovers
                    // The whole row is the check box: a click anywhere on it changes the choice.
                    delegate: AbstractButton {
                        id: leftoverRow
                        FocusRing { target: leftoverRow; controlRadius: 4 }
                        required property var modelData
                        objectName: "leftover-" + modelData.shownPath
                        readonly property bool chosen: modelData.chosen
                        x: 32
                        width: appEntry.width - 32
                        padding: 2
                        Accessible.role: Accessible.CheckBox
                        Accessible.name: modelData.shownPath + ", " + modelData.size
                        Accessible.checkable: true
                        Accessible.checked: chosen
                        Accessible.onPressAction: leftoverRow.clicked()
                        Accessible.onToggleAction: leftoverRow.clicked()
                        onClicked: root.leftoverToggled(modelData.path, !chosen)
                        contentItem: RowLayout {
                            spacing: 8
                            Rectangle {
                                Layout.preferredWidth: 16
                                Layout.preferredHeight: 16
                                radius: 5
                                color: leftoverRow.chosen ? Theme.red : "transparent"
                                border.width: leftoverRow.chosen ? 0 : 1.5
                                border.color: DecorationStyle.faded(Theme.secondaryText, 0.35)
                                Symbol {
                                    anchors.centerIn: parent
                                    visible: leftoverRow.chosen
                                    name: "checkmark"
                                    size: 10
                                    font.bold: true
                                    color: "white"
                                }
                            }
                            Text {
                                Layout.fillWidth: true
                                text: leftoverRow.modelData.shownPath
                                elide: Text.ElideMiddle
                                font.pixelSize: Theme.captionSize + 1
                                color: Theme.primaryText
                            }
                            Text {
                                text: leftoverRow.modelData.size
                                font.pixelSize: Theme.captionSize + 1
                                color: Theme.secondaryText
                            }
                        }
                    }
                }
            }
           }
          }
        }
        Text {
            objectName: "confirmationTotal"
            Layout.fillWidth: true
            visible: root.apps.length > 0
            text: root.total
            horizontalAlignment: Text.AlignRight
            font.pixelSize: Theme.subheadlineSize
            font.weight: Font.DemiBold
            color: Theme.primaryText
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
        Text {
            objectName: "checkingPackages"
            Layout.fillWidth: true
            visible: root.simulating
            text: qsTr("Checking which packages go along…")
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
            font.pixelSize: Theme.captionSize + 1
            color: Theme.secondaryText
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
        Text {
            objectName: "alsoRemoves"
            Layout.fillWidth: true
            visible: !root.simulating && root.alsoRemoves !== ""
            text: root.alsoRemoves
            wrapMode: Text.WordWrap
            font.pixelSize: Theme.captionSize + 1
            color: Theme.primaryText
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
        Text {
            objectName: "simulationError"
            Layout.fillWidth: true
            visible: !root.simulating && root.simulationError !== ""
            text: root.simulationError
            wrapMode: Text.WordWrap
            font.pixelSize: Theme.captionSize + 1
            color: Theme.red
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
        RowLayout {
            Layout.fillWidth: true
            Layout.topMargin: 6
            spacing: 8

            AlertButton {
                objectName: "cancelUninstallButton"
                text: qsTr("Cancel")
                textColor: Theme.primaryText
                onClicked: root.close()
            }
            AlertButton {
                objectName: "confirmUninstallButton"
                //: Button of the alert: removes the chosen apps and files
                text: qsTr("Uninstall")
                textColor: Theme.red
                font.bold: true
                enabled: root.canConfirm
                opacity: enabled ? 1 : 0.4
                onClicked: root.confirm()
            }
        }
    }
    }

    component AlertButton: AbstractButton {
        id: button
        FocusRing { target: button; controlRadius: 6 }
        property color textColor
        Layout.fillWidth: true
        Layout.preferredWidth: 1
        padding: 6
        font.pixelSize: Theme.bodySize
        Accessible.name: text
        // A screen reader's press clicks, unless the button is disabled (Qt 6.4 does not do it
        // for buttons of Qt Quick Controls).
        Accessible.onPressAction: if (button.enabled) button.clicked()
        contentItem: Text {
            text: button.text
            font: button.font
            color: button.textColor
            horizontalAlignment: Text.AlignHCenter
        }
        background: Rectangle {
            radius: 6
            color: Theme.isDark ? Qt.rgba(1, 1, 1, button.pressed ? 0.2 : 0.12)
                                : Qt.rgba(0, 0, 0, button.pressed ? 0.12 : 0.06)
        }
    }
}

// The Full Disk Access guide: what to do in the system settings, and a button that opens them.
import QtQuick
import QtQuick.Controls
import Quenvale

Item {
    id: root

    // The settings pane to open; empty on a platform without one (the button then does nothing).
    property string settingsLink
    // The sheet that shows the guide closes it on this.
    signal dismiss()

    // Return presses the focused button, else "Open System Settings", the sheet's default.
    function pressDefault() {
        if (!KeyActions.pressFocused(Window.activeFocusItem))
            openSettings.clicked()
    }

    readonly property var steps: [
        qsTr("Click 'Open System Settings' below"),
        qsTr("Navigate to Privacy & Security → Full Disk Access"),
        qsTr("Enable the toggle for 'Quenvale'"),
        qsTr("Restart Quenvale")
    ]

    // A fixed size, as sheets have; whoever shows it sizes itself from this.
    implicitWidth: 500
    implicitHeight: 450

    Column {
        id: column
        anchors.centerIn: parent
        width: parent.width - 32
        spacing: 20

        Symbol {
            anchors.horizontalCenter: parent.horizontalCenter
            name: "lock.shield"
            size: 60
            color: Theme.orange
        }

        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: qsTr("Permissions Required")
            font.pixelSize: Theme.titleSize
            font.bold: true
            color: Theme.titleText
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }

        Text {
            x: 16
            width: parent.width - 32
            text: qsTr("Quenvale needs Full Disk Access to uninstall applications.")
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
            font.pixelSize: Theme.bodySize
            color: Theme.secondaryText
        }

        Rectangle {
            objectName: "stepsBox"
            x: 16
            width: parent.width - 32
            height: stepColumn.implicitHeight + 32
            radius: 10
            color: DecorationStyle.faded(Theme.gray, 0.1)

            Column {
                id: stepColumn
                x: 16
                y: 16
                width: parent.width - 32
                spacing: 15

                Repeater {
                    model: root.steps
                    delegate: PermissionStep {
                        required property string modelData
                        required property int index
                        lineWidth: stepColumn.width
                        number: index + 1
                        text: modelData
                    }
                }
            }
        }

        Row {
            anchors.horizontalCenter: parent.horizontalCenter
            spacing: 15

            SheetButton {
                objectName: "cancelButton"
                text: qsTr("Cancel")
                fill: DecorationStyle.faded(Theme.gray, 0.2)
                textColor: Theme.primaryText
                onClicked: root.dismiss()
            }
            SheetButton {
                id: openSettings
                objectName: "openSettingsButton"
                text: qsTr("Open System Settings")
                fill: Theme.blue
                textColor: "white"
                // The guide stays open: the user reads the next steps while the pane is in front.
                onClicked: SettingsOpener.open(root.settingsLink)
            }
        }
    }

    component SheetButton: AbstractButton {
        id: button
        FocusRing { target: button; controlRadius: 8 }
        property color fill
        property color textColor
        leftPadding: 30
        rightPadding: 30
        topPadding: 10
        bottomPadding: 10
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
            verticalAlignment: Text.AlignVCenter
        }
        background: Rectangle {
            radius: 8
            color: button.fill
            opacity: button.pressed ? 0.8 : 1
        }
    }
}

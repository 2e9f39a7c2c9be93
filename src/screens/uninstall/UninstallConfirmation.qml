// The alert that asks before anything is removed: "Cancel" changes nothing, "Uninstall" goes on.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quenvale

Popup {
    id: root

    property string message
    signal uninstallConfirmed()

    modal: true
    dim: true
    closePolicy: Popup.CloseOnEscape
    anchors.centerIn: Overlay.overlay
    width: 300
    padding: 20

    background: Rectangle {
        radius: 12
        color: Theme.isDark ? Qt.rgba(0.17, 0.17, 0.18, 1) : Qt.rgba(0.96, 0.96, 0.96, 1)
        border.width: 0.5
        border.color: Theme.isDark ? Qt.rgba(1, 1, 1, 0.15) : Qt.rgba(0, 0, 0, 0.15)
    }

    contentItem: ColumnLayout {
        spacing: 10

        Text {
            Layout.fillWidth: true
            text: "Confirm Uninstall"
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
        RowLayout {
            Layout.fillWidth: true
            Layout.topMargin: 6
            spacing: 8

            AlertButton {
                objectName: "cancelUninstallButton"
                text: "Cancel"
                textColor: Theme.primaryText
                onClicked: root.close()
            }
            AlertButton {
                objectName: "confirmUninstallButton"
                text: "Uninstall"
                textColor: Theme.red
                font.bold: true
                onClicked: {
                    root.close()
                    root.uninstallConfirmed()
                }
            }
        }
    }

    component AlertButton: AbstractButton {
        id: button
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

// The alert that asks before an entry goes to the Trash: its name and size; "Cancel" changes
// nothing, "Move to Trash" goes on.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quenvale

Popup {
    id: root

    property string message
    property string detail
    signal trashConfirmed()

    modal: true
    dim: true
    closePolicy: Popup.CloseOnEscape
    anchors.centerIn: Overlay.overlay
    width: Math.min(420, (parent ? parent.width : 420) - 40)
    padding: 20

    background: Rectangle {
        radius: 12
        color: Theme.isDark ? Qt.rgba(0.17, 0.17, 0.18, 1) : Qt.rgba(0.96, 0.96, 0.96, 1)
        border.width: 0.5
        border.color: Theme.isDark ? Qt.rgba(1, 1, 1, 0.15) : Qt.rgba(0, 0, 0, 0.15)
    }

    // Takes the keyboard while open: Escape cancels, Return presses the focused button, else
    // "Move to Trash", the alert's default (drawn in bold).
    focus: true
    function pressDefault() {
        if (!KeyActions.pressFocused(contentItem.Window.activeFocusItem))
            confirm()
    }
    // The choice goes out before the alert closes: closing alone means "Cancel".
    function confirm() {
        root.trashConfirmed()
        root.close()
    }

    contentItem: ColumnLayout {
        spacing: 10
        focus: true
        Keys.onReturnPressed: root.pressDefault()
        Keys.onEnterPressed: root.pressDefault()

        Symbol {
            Layout.alignment: Qt.AlignHCenter
            name: "trash.fill"
            size: 32
            color: Theme.red
        }
        Text {
            objectName: "confirmationMessage"
            Layout.fillWidth: true
            text: root.message
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            font.pixelSize: Theme.headlineSize
            font.bold: true
            color: Theme.titleText
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }
        Text {
            objectName: "confirmationDetail"
            Layout.fillWidth: true
            visible: text !== ""
            text: root.detail
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            font.pixelSize: Theme.subheadlineSize
            color: Theme.secondaryText
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
        RowLayout {
            Layout.fillWidth: true
            Layout.topMargin: 6
            spacing: 8

            AlertButton {
                objectName: "cancelTrashButton"
                text: qsTr("Cancel")
                textColor: Theme.primaryText
                onClicked: root.close()
            }
            AlertButton {
                objectName: "confirmTrashButton"
                text: qsTr("Move to Trash")
                textColor: Theme.red
                font.bold: true
                onClicked: root.confirm()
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
        Accessible.role: Accessible.Button
        Accessible.name: text
        Accessible.onPressAction: if (button.enabled) button.clicked()
        contentItem: Text {
            text: button.text
            font: button.font
            color: button.textColor
            horizontalAlignment: Text.AlignHCenter
            // "Move to Trash" is long in some languages; in a narrow window it takes two lines.
            wrapMode: Text.WordWrap
        }
        background: Rectangle {
            radius: 6
            color: Theme.isDark ? Qt.rgba(1, 1, 1, button.pressed ? 0.2 : 0.12)
                                : Qt.rgba(0, 0, 0, button.pressed ? 0.12 : 0.06)
        }
    }
}

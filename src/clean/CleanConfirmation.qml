// The alert "Clean Now" raises before anything is deleted: what goes, from which categories, and
// that it cannot be undone. "Cancel" (or Escape) deletes nothing; "Delete" goes on.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quenvale

Popup {
    id: root

    // "Permanently delete 310.5 MB in 345 items?"
    property string title
    // The chosen categories' names, joined.
    property string categories

    signal deleteConfirmed()
    // Closed any other way than by "Delete": the button, Escape.
    signal cancelled()

    modal: true
    dim: true
    // Escape is the alert's cancel; a click beside it does nothing, as with the platform's alerts.
    closePolicy: Popup.CloseOnEscape
    // Takes the keyboard while open, so that Escape reaches it.
    focus: true
    anchors.centerIn: Overlay.overlay
    width: 360
    padding: 20

    property bool confirmed: false
    onAboutToShow: confirmed = false
    onClosed: if (!confirmed) root.cancelled()

    background: Rectangle {
        radius: 12
        color: Theme.isDark ? Qt.rgba(0.17, 0.17, 0.18, 1) : Qt.rgba(0.96, 0.96, 0.96, 1)
        border.width: 0.5
        border.color: Theme.isDark ? Qt.rgba(1, 1, 1, 0.15) : Qt.rgba(0, 0, 0, 0.15)
    }

    // Return presses the focused button, else "Delete", the alert's default (drawn in bold).
    function pressDefault() {
        if (!KeyActions.pressFocused(contentItem.Window.activeFocusItem))
            confirmButton.clicked()
    }

    contentItem: ColumnLayout {
        focus: true
        Keys.onReturnPressed: root.pressDefault()
        Keys.onEnterPressed: root.pressDefault()
        spacing: 10

        Symbol {
            Layout.alignment: Qt.AlignHCenter
            name: "trash.fill"
            size: 36
            color: Theme.red
        }
        Text {
            objectName: "confirmationTitle"
            Layout.fillWidth: true
            text: root.title
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
            font.pixelSize: Theme.headlineSize
            font.bold: true
            color: Theme.titleText
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }
        Text {
            objectName: "confirmationCategories"
            Layout.fillWidth: true
            visible: root.categories !== ""
            text: root.categories
            textFormat: Text.PlainText
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
            font.pixelSize: Theme.bodySize
            color: Theme.primaryText
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
        Text {
            Layout.fillWidth: true
            text: qsTr("This cannot be undone.")
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
            font.pixelSize: Theme.bodySize
            color: Theme.secondaryText
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
        RowLayout {
            Layout.fillWidth: true
            Layout.topMargin: 6
            spacing: 8

            AlertButton {
                objectName: "cancelCleanButton"
                text: qsTr("Cancel")
                textColor: Theme.primaryText
                onClicked: root.close()
            }
            AlertButton {
                id: confirmButton
                objectName: "confirmCleanButton"
                //: Button of the alert before a clean: deletes the chosen files for good
                text: qsTr("Delete")
                // Red, as the platform's alerts mark the button that destroys something.
                textColor: Theme.red
                font.bold: true
                onClicked: {
                    root.confirmed = true
                    root.deleteConfirmed()
                    root.close()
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

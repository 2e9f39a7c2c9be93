// What the window says when nothing on the computer opened a link or a mail address: the address,
// to copy and use by hand. Return copies it, Escape closes.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quenvale

AppDialog {
    id: root

    property string address
    // A mail address rather than a web page: the words speak of a mail program.
    readonly property bool isMail: address.indexOf("@") > 0 && address.indexOf("/") < 0
    property bool copied: false

    symbol: "exclamationmark.triangle.fill"
    accentColor: Theme.orange
    title: isMail ? qsTr("No mail program opened") : qsTr("No browser opened the page")
    message: isMail ? qsTr("Write to this address from any mail program:")
                    : qsTr("Open this address in a browser:")
    defaultButton: copyButton
    cancelButton: closeButton

    function show(text) {
        address = text
        copied = false
        open()
    }

    Rectangle {
        Layout.fillWidth: true
        implicitHeight: addressText.implicitHeight + 20
        radius: 10
        color: DecorationStyle.faded(Theme.primaryText, Theme.isDark ? 0.06 : 0.04)
        border.width: 1
        border.color: DecorationStyle.faded(Theme.primaryText, 0.1)

        // Selectable too, for a part of the address.
        TextEdit {
            id: addressText
            objectName: "unopenedAddress"
            x: 12
            y: 10
            width: parent.width - 24
            text: root.address
            readOnly: true
            selectByMouse: true
            activeFocusOnTab: false
            wrapMode: TextEdit.WrapAnywhere
            font.pixelSize: Theme.bodySize
            font.family: "monospace"
            color: Theme.primaryText
            selectionColor: Theme.blue
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
    }
    Text {
        objectName: "copiedNote"
        Layout.fillWidth: true
        // Keeps its line while hidden, so the card does not jump.
        opacity: root.copied ? 1 : 0
        text: qsTr("Copied to the clipboard.")
        font.pixelSize: Theme.calloutSize
        color: Theme.secondaryText
        Accessible.role: Accessible.StaticText
        Accessible.name: root.copied ? text : ""
        Accessible.ignored: !root.copied
    }

    buttons: [
        DialogButton {
            id: closeButton
            objectName: "closeButton"
            text: qsTr("Close")
            onClicked: root.close()
        },
        DialogButton {
            id: copyButton
            objectName: "copyButton"
            //: Button that copies the address to the clipboard
            text: qsTr("Copy")
            isDefault: true
            onClicked: {
                DialogRequests.copyText(root.address)
                root.copied = true
            }
        }
    ]
}

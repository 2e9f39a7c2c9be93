// The window's own dialogs: About, the update checker's notices and offers, and links nothing
// opened. Shows what DialogRequests asks for, over the whole window.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quenvale

Item {
    id: root

    // For tests and galleries.
    readonly property AppDialog about: aboutDialog
    readonly property AppDialog notice: noticeDialog
    readonly property UpdateOfferDialog offer: offerDialog
    readonly property UnopenedLinkDialog unopenedLink: unopenedLinkDialog

    Component.onCompleted: DialogRequests.attachHost()
    Component.onDestruction: DialogRequests.detachHost()

    Connections {
        target: DialogRequests
        function onAboutRequested() {
            aboutDialog.open()
        }
        function onNoticeRequested(kind, caption, title, message) {
            const warning = kind === DialogRequests.Warning
            noticeDialog.symbol = warning ? "exclamationmark.triangle.fill"
                                          : "checkmark.circle.fill"
            noticeDialog.accentColor = warning ? Theme.orange : Theme.green
            noticeDialog.caption = caption
            noticeDialog.title = title
            noticeDialog.message = message
            noticeDialog.open()
        }
        function onOfferRequested(offer, caption, title, message, notes, critical) {
            offerDialog.show(offer, caption, title, message, notes, critical)
        }
        function onUnopenedLinkRequested(address) {
            unopenedLinkDialog.show(address)
        }
    }

    AppDialog {
        id: aboutDialog
        objectName: "aboutDialog"
        symbol: "info.circle.fill"
        title: qsTr("About Quenvale")
        defaultButton: aboutOk
        cancelButton: aboutOk

        Text {
            text: "Quenvale"
            font.pixelSize: Theme.title3Size
            font.weight: Font.Bold
            color: Theme.titleText
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
        Text {
            text: qsTr("Version %1").arg(Qt.application.version)
            font.pixelSize: Theme.bodySize
            color: Theme.secondaryText
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
        Text {
            Layout.fillWidth: true
            Layout.preferredWidth: 0
            Layout.topMargin: 6
            text: qsTr("Frees disk space: caches, old logs, the Trash and unused applications.")
            font.pixelSize: Theme.bodySize
            color: Theme.primaryText
            wrapMode: Text.Wrap
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }

        buttons: [
            DialogButton {
                id: aboutOk
                objectName: "aboutOkButton"
                text: qsTr("OK")
                isDefault: true
                onClicked: aboutDialog.close()
            }
        ]
    }

    AppDialog {
        id: noticeDialog
        objectName: "noticeDialog"
        defaultButton: noticeOk
        cancelButton: noticeOk
        buttons: [
            DialogButton {
                id: noticeOk
                objectName: "noticeOkButton"
                text: qsTr("OK")
                isDefault: true
                onClicked: noticeDialog.close()
            }
        ]
    }

    UpdateOfferDialog {
        id: offerDialog
        objectName: "updateOfferDialog"
    }

    UnopenedLinkDialog {
        id: unopenedLinkDialog
        objectName: "unopenedLinkDialog"
    }
}

// The offer of a new version: what it brings and three answers. Return downloads, Escape (or the
// dialog going away unanswered) means "Remind Me Later".
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quenvale

AppDialog {
    id: root

    // The offer's number from DialogRequests; 0 while none is shown.
    property int offer: 0
    property string notes
    property bool answered: true
    // A critical update is offered without "Skip This Version".
    property bool critical: false

    symbol: "arrow.down.circle.fill"
    accentColor: Theme.blue
    maximumWidth: 600
    defaultButton: downloadButton
    cancelButton: laterButton

    function show(number, caption, title, message, notes, critical) {
        // A second offer while one is open (not expected: one check at a time) replaces it.
        if (opened && !answered)
            DialogRequests.answerOffer(offer, DialogRequests.RemindMeLater)
        offer = number
        root.caption = caption
        root.title = title
        root.message = message
        root.notes = notes
        root.critical = critical === true
        answered = false
        notesView.contentY = 0
        open()
    }

    // Closes first, so a dialog the answer leads to (a link nothing opened) shows over nothing.
    function answer(choice) {
        if (answered)
            return
        answered = true
        close()
        DialogRequests.answerOffer(offer, choice)
    }

    onClosed: answer(DialogRequests.RemindMeLater)
    Component.onDestruction: answer(DialogRequests.RemindMeLater)

    Text {
        Layout.fillWidth: true
        visible: root.notes !== ""
        text: qsTr("Release Notes:")
        font.pixelSize: Theme.headlineSize
        font.weight: Font.DemiBold
        color: Theme.titleText
        Accessible.role: Accessible.Heading
        Accessible.name: text
    }
    Rectangle {
        id: notesFrame
        Layout.fillWidth: true
        Layout.preferredHeight: Math.min(Math.ceil(notesText.implicitHeight) + 20, 180)
        visible: root.notes !== ""
        radius: 10
        color: DecorationStyle.faded(Theme.primaryText, Theme.isDark ? 0.06 : 0.04)
        border.width: 1
        border.color: DecorationStyle.faded(Theme.primaryText, 0.1)

        // Long notes scroll; from the keyboard too, once Tab has reached them.
        Flickable {
            id: notesView
            anchors.fill: parent
            anchors.margins: 10
            clip: true
            contentWidth: width
            contentHeight: notesText.implicitHeight
            boundsBehavior: Flickable.StopAtBounds
            readonly property bool scrolls: contentHeight > height + 1
            activeFocusOnTab: scrolls
            Accessible.role: Accessible.Pane
            Accessible.name: qsTr("Release Notes")
            ScrollBar.vertical: ScrollBar {
                policy: notesView.scrolls ? ScrollBar.AlwaysOn : ScrollBar.AlwaysOff
            }

            function scrollBy(delta) {
                contentY = Math.max(0, Math.min(contentHeight - height, contentY + delta))
            }
            Keys.onUpPressed: scrollBy(-20)
            Keys.onDownPressed: scrollBy(20)
            Keys.onPressed: (event) => {
                if (event.key === Qt.Key_PageUp || event.key === Qt.Key_PageDown) {
                    scrollBy(event.key === Qt.Key_PageUp ? -height : height)
                    event.accepted = true
                }
            }

            Text {
                id: notesText
                width: notesView.width - 12
                text: root.notes
                textFormat: Text.PlainText
                font.pixelSize: Theme.calloutSize
                color: Theme.primaryText
                wrapMode: Text.Wrap
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }
        }
        FocusRing {
            target: notesView
            controlRadius: 10
        }
    }

    buttons: [
        DialogButton {
            id: skipButton
            objectName: "skipButton"
            text: qsTr("Skip This Version")
            visible: !root.critical
            onClicked: root.answer(DialogRequests.SkipThisVersion)
        },
        DialogButton {
            id: laterButton
            objectName: "laterButton"
            text: qsTr("Remind Me Later")
            onClicked: root.answer(DialogRequests.RemindMeLater)
        },
        DialogButton {
            id: downloadButton
            objectName: "downloadButton"
            //: Button that downloads the offered new version
            text: qsTr("Download")
            isDefault: true
            onClicked: root.answer(DialogRequests.Download)
        }
    ]
}

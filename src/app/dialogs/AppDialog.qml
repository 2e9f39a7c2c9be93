// A dialog inside the window in the application's look: a card over the dimmed window with a
// symbol, a caption, a title, a message, any further content and a row of buttons. Return gives
// the default answer, Escape the cancelling one; the keyboard stays inside while it is open.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quenvale

// Usage: AppDialog { title: "..."; message: "..."; buttons: [DialogButton {...}, ...]
//                    defaultButton: ok; cancelButton: ok }
// The buttons line up at the trailing edge in the order given.
// Extra content (release notes, an address) goes between the message and the buttons.
Popup {
    id: root

    property string symbol: "info.circle.fill"
    property color accentColor: Theme.blue
    // A small line above the title naming where the dialog comes from; empty for none.
    property string caption
    property string title
    property string message
    default property alias content: extra.data
    property alias buttons: buttonRow.data
    // Pressed by Return when the focused control does not take it, and first in focus on opening.
    property AbstractButton defaultButton
    // Pressed by Escape.
    property AbstractButton cancelButton
    // The widest the card grows to fit its title on one line.
    property real maximumWidth: 560

    // The title's Text, for checking it fits.
    readonly property Text titleText: titleLabel
    // Where the focus was before the dialog, to give it back afterwards.
    property Item returnFocusTo: null
    property bool returnVisualFocus: false

    parent: Overlay.overlay
    anchors.centerIn: parent
    modal: true
    focus: true
    // Escape is the cancelling button's, handled below like any other key.
    closePolicy: Popup.NoAutoClose
    padding: 24
    width: Math.min(maximumWidth, Math.max(380, layout.implicitWidth + leftPadding + rightPadding),
                    parent ? parent.width - 48 : maximumWidth)

    background: WindowBoundLoader {
        sourceComponent: ContentCard {
            accentColor: root.accentColor
        }
    }
    Overlay.modal: Rectangle {
        color: Qt.rgba(0, 0, 0, Theme.isDark ? 0.45 : 0.2)
    }
    enter: Transition {
        NumberAnimation { property: "opacity"; from: 0; to: 1; duration: 120 }
    }

    function pressDefault() {
        if (defaultButton && defaultButton.enabled)
            defaultButton.clicked()
    }

    onAboutToShow: {
        const window = parent ? parent.Window.window : null
        const focused = window ? window.activeFocusItem : null
        returnFocusTo = focused
        returnVisualFocus = focused !== null && focused.visualFocus === true
        // The default button takes the keyboard as soon as the dialog does, before its fade ends.
        if (defaultButton)
            defaultButton.focus = true
    }
    onOpened: if (defaultButton) defaultButton.forceActiveFocus()
    onClosed: {
        if (returnFocusTo)
            returnFocusTo.forceActiveFocus(returnVisualFocus ? Qt.TabFocusReason
                                                             : Qt.OtherFocusReason)
        returnFocusTo = null
    }

    contentItem: FocusScope {
        focus: true
        implicitWidth: layout.implicitWidth
        implicitHeight: layout.implicitHeight
        Accessible.role: Accessible.Dialog
        Accessible.name: root.title

        Keys.onReturnPressed: root.pressDefault()
        Keys.onEnterPressed: root.pressDefault()
        Keys.onEscapePressed: {
            if (root.cancelButton)
                root.cancelButton.clicked()
            else
                root.close()
        }

        ColumnLayout {
            id: layout
            width: parent.width
            spacing: 16

            RowLayout {
                Layout.fillWidth: true
                spacing: 14
                Symbol {
                    Layout.alignment: Qt.AlignTop
                    name: root.symbol
                    size: 32
                    color: root.accentColor
                }
                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 6
                    Text {
                        objectName: "dialogCaption"
                        Layout.fillWidth: true
                        visible: text !== ""
                        text: root.caption
                        font.pixelSize: Theme.subheadlineSize
                        font.weight: Font.DemiBold
                        color: Theme.secondaryText
                        wrapMode: Text.Wrap
                        Accessible.role: Accessible.StaticText
                        Accessible.name: text
                    }
                    Text {
                        id: titleLabel
                        objectName: "dialogTitle"
                        Layout.fillWidth: true
                        text: root.title
                        font.pixelSize: Theme.title2Size
                        font.weight: Font.Bold
                        color: Theme.titleText
                        // A title longer than the window is wide goes on to a second line rather
                        // than losing its end.
                        wrapMode: Text.Wrap
                        Accessible.role: Accessible.Heading
                        Accessible.name: text
                    }
                    Text {
                        objectName: "dialogMessage"
                        Layout.fillWidth: true
                        // Wraps at the card's width instead of widening it.
                        Layout.preferredWidth: 0
                        visible: text !== ""
                        text: root.message
                        font.pixelSize: Theme.bodySize
                        color: Theme.primaryText
                        wrapMode: Text.Wrap
                        lineHeight: 1.15
                        Accessible.role: Accessible.StaticText
                        Accessible.name: text
                    }
                }
            }

            ColumnLayout {
                id: extra
                Layout.fillWidth: true
                visible: children.length > 0
                spacing: 8
            }

            RowLayout {
                id: buttonRow
                Layout.alignment: Qt.AlignRight
                Layout.topMargin: 4
                spacing: 10
            }
        }
    }
}

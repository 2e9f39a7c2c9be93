// The header bar: the product's mark and name on the glass surface, and (off the Mac) the
// application's menu at its trailing end.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quenvale

NavigationGlassSurface {
    id: root
    property UpdaterService updaterService
    // Whether closing the menu hands the focus back to its button: only when the keyboard opened
    // it, so a click leaves no ring behind.
    property bool restoreFocus: false
    // The application's menu, for tests.
    readonly property Menu menu: appMenu

    function openMenu(fromKeyboard) {
        restoreFocus = fromKeyboard
        appMenu.open()
        if (fromKeyboard)
            appMenu.currentIndex = 0
    }

    // An item's command runs after the menu has closed, so a dialog it opens is never under it.
    function choose(command) {
        appMenu.close()
        command()
    }

    implicitHeight: row.implicitHeight + 32

    RowLayout {
        id: row
        x: 16
        y: 16
        width: root.width - 32
        spacing: 16
        Text {
            text: "💻"
            font.pixelSize: 24
            Accessible.ignored: true
        }
        Text {
            text: "Quenvale"
            font.pixelSize: 20
            font.bold: true
            color: Theme.titleText
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }
        Item { Layout.fillWidth: true }
        ToolButton {
            id: menuButton
            objectName: "menuButton"
            visible: !AppCommands.hasApplicationMenu
            Layout.preferredHeight: 28
            Layout.preferredWidth: 28
            focusPolicy: Qt.StrongFocus
            contentItem: Symbol {
                name: "ellipsis.circle"
                size: 20
                color: Theme.primaryText
            }
            background: Rectangle {
                radius: 8
                color: menuButton.down || appMenu.visible ? Qt.rgba(0.5, 0.5, 0.5, 0.2)
                                                          : "transparent"
            }
            FocusRing {
                target: menuButton
                controlRadius: 8
            }
            Accessible.role: Accessible.ButtonMenu
            //: Accessible name of the button that opens the application's menu
            Accessible.name: qsTr("Menu")
            // A screen reader's press clicks, unless the button is disabled (Qt 6.4 does not do it
            // for buttons of Qt Quick Controls).
            Accessible.onPressAction: if (menuButton.enabled) menuButton.clicked()
            Keys.onReturnPressed: menuButton.clicked()
            Keys.onEnterPressed: menuButton.clicked()
            // From the keyboard the first item is highlighted at once, ready for Return.
            onClicked: root.openMenu(menuButton.visualFocus)

            Menu {
                id: appMenu
                objectName: "headerMenu"
                // Under the button, its trailing edge on the button's.
                x: menuButton.width - width
                y: menuButton.height + 6
                padding: 4
                width: Math.max(180, aboutItem.implicitWidth, updatesItem.implicitWidth,
                                quitItem.implicitWidth) + leftPadding + rightPadding
                // Opens with a short fade; closes at once, so it never lingers under the dialog
                // an item opens.
                enter: Transition {
                    NumberAnimation { property: "opacity"; from: 0; to: 1; duration: 100 }
                }
                exit: null
                background: WindowBoundLoader {
                    sourceComponent: MenuSurface {}
                }
                // Back on the button, so the keyboard goes on from where it was.
                onClosed: if (root.restoreFocus) menuButton.forceActiveFocus(Qt.TabFocusReason)

                HeaderMenuItem {
                    id: aboutItem
                    objectName: "aboutItem"
                    text: qsTr("About Quenvale")
                    onTriggered: root.choose(() => AppCommands.showAbout())
                }
                HeaderMenuItem {
                    id: updatesItem
                    objectName: "checkForUpdatesItem"
                    text: qsTr("Check for Updates...")
                    enabled: root.updaterService !== null && root.updaterService.canCheckForUpdates
                    onTriggered: root.choose(() => {
                        root.updaterService.updaterController.checkForUpdates()
                    })
                }
                MenuSeparator {
                    topPadding: 4
                    bottomPadding: 4
                    contentItem: Rectangle {
                        implicitWidth: 0
                        implicitHeight: 1
                        color: DecorationStyle.faded(Theme.primaryText, 0.15)
                    }
                }
                HeaderMenuItem {
                    id: quitItem
                    objectName: "quitItem"
                    text: qsTr("Quit")
                    onTriggered: root.choose(() => Qt.quit())
                }
            }
        }
    }
}

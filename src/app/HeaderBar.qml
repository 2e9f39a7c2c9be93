// The header bar: the product's mark and name on the glass surface, and (off the Mac) the
// application's menu at its trailing end.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quenvale

NavigationGlassSurface {
    id: root
    property UpdaterService updaterService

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
            visible: !AppCommands.hasApplicationMenu
            Layout.preferredHeight: 28
            Layout.preferredWidth: 28
            contentItem: Symbol {
                name: "ellipsis.circle"
                size: 20
                color: Theme.primaryText
            }
            background: Rectangle {
                radius: 8
                color: menuButton.down || menu.visible ? Qt.rgba(0.5, 0.5, 0.5, 0.2) : "transparent"
            }
            Accessible.name: "Menu"
            // A screen reader's press clicks, unless the button is disabled (Qt 6.4 does not do it
            // for buttons of Qt Quick Controls).
            Accessible.onPressAction: if (menuButton.enabled) menuButton.clicked()
            onClicked: menu.open()
            Menu {
                id: menu
                y: menuButton.height
                // A screen reader's press triggers an item as a click does.
                MenuItem {
                    id: aboutItem
                    text: "About Quenvale"
                    Accessible.onPressAction: aboutItem.triggered()
                    onTriggered: AppCommands.showAbout()
                }
                MenuItem {
                    id: updatesItem
                    objectName: "checkForUpdatesItem"
                    text: "Check for Updates..."
                    enabled: root.updaterService !== null && root.updaterService.canCheckForUpdates
                    Accessible.onPressAction: if (updatesItem.enabled) updatesItem.triggered()
                    onTriggered: root.updaterService.updaterController.checkForUpdates()
                }
                MenuSeparator {}
                MenuItem {
                    id: quitItem
                    text: "Quit"
                    Accessible.onPressAction: quitItem.triggered()
                    onTriggered: Qt.quit()
                }
            }
        }
    }
}

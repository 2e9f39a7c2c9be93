// One cost of the junk on the third onboarding page: a red symbol, a title and a line about it.
import QtQuick
import QtQuick.Layouts
import Quenvale

// Sized from outside (a layout's width); its height follows the text.
ContentCard {
    id: root

    property string icon
    property string title
    property string description

    accentColor: Theme.red

    RowLayout {
        x: 14
        y: 14
        width: parent.width - 28
        spacing: 12

        Symbol {
            name: root.icon
            size: 24
            color: Theme.red
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 2
            Text {
                Layout.fillWidth: true
                text: root.title
                font.pixelSize: 15
                font.bold: true
                color: Theme.titleText
                wrapMode: Text.WordWrap
            }
            Text {
                Layout.fillWidth: true
                text: root.description
                font.pixelSize: 13
                color: Theme.secondaryText
                wrapMode: Text.WordWrap
            }
        }
    }
}

// The card under the sign-in form that says what happens in the current step.
import QtQuick
import QtQuick.Layouts
import Quenvale

ContentCard {
    id: root

    property string symbol
    property string title
    property string text

    accentColor: Theme.blue
    implicitHeight: row.implicitHeight + 32

    RowLayout {
        id: row
        x: 16
        y: 16
        width: root.width - 32
        spacing: 12

        Symbol {
            Layout.alignment: Qt.AlignVCenter
            name: root.symbol
            size: 20
            color: Theme.blue
        }
        ColumnLayout {
            Layout.fillWidth: true
            Layout.alignment: Qt.AlignVCenter
            spacing: 4
            Text {
                Layout.fillWidth: true
                text: root.title
                font.pixelSize: 15
                font.weight: Font.DemiBold
                color: Theme.titleText
                wrapMode: Text.Wrap
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }
            Text {
                objectName: "infoText"
                Layout.fillWidth: true
                text: root.text
                font.pixelSize: 13
                color: Theme.secondaryText
                wrapMode: Text.Wrap
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }
        }
    }
}

// One kind of junk on the second onboarding page: its symbol, its name and how big it gets.
import QtQuick
import QtQuick.Layouts
import Quenvale

RowLayout {
    id: root

    property string icon
    property string title
    property string size

    spacing: 12

    Item {
        Layout.preferredWidth: 28
        Layout.preferredHeight: glyph.implicitHeight
        Symbol {
            id: glyph
            anchors.centerIn: parent
            name: root.icon
            size: 20
            color: Theme.blue
        }
    }
    ColumnLayout {
        Layout.fillWidth: true
        spacing: 1
        Text {
            Layout.fillWidth: true
            text: root.title
            font.pixelSize: 14
            font.weight: Font.DemiBold
            color: Theme.titleText
            wrapMode: Text.WordWrap
        }
        Text {
            Layout.fillWidth: true
            text: root.size
            font.pixelSize: 12
            color: Theme.secondaryText
            wrapMode: Text.WordWrap
        }
    }
}

// The card shown when a run failed: a warning symbol beside the error's description.
import QtQuick
import Quenvale

ContentCard {
    id: root

    property string message

    readonly property real padding: 20

    accentColor: Theme.orange

    Row {
        x: root.padding
        y: root.padding
        width: root.width - 2 * root.padding
        spacing: 12
        Symbol {
            id: warning
            name: "exclamationmark.triangle.fill"
            size: 20
            color: Theme.orange
        }
        Text {
            objectName: "errorText"
            width: parent.width - warning.width - parent.spacing
            // The script's error text usually ends in a newline, which would draw as an empty line.
            text: root.message.replace(/\s+$/, "")
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            // A failing cleaner may have said a great deal; the card shows the start of it.
            maximumLineCount: 12
            elide: Text.ElideRight
            font.pixelSize: 14
            font.weight: Font.Medium
            color: Theme.primaryText
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
    }
}

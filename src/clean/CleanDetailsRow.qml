// The result card's "Details" row: a button that opens and closes the list of what was found.
import QtQuick
import QtQuick.Controls
import Quenvale

AbstractButton {
    id: root
    FocusRing { target: root; controlRadius: 12 }

    property color tint: Theme.blue
    property bool expanded: false
    property string subline

    padding: 16
    implicitWidth: row.implicitWidth + leftPadding + rightPadding
    implicitHeight: row.implicitHeight + topPadding + bottomPadding
    //: Row of the result card that opens the list of what a run found
    text: qsTr("Details")
    Accessible.name: text
    // A screen reader's press clicks, unless the button is disabled (Qt 6.4 does not do it
    // for buttons of Qt Quick Controls).
    Accessible.onPressAction: if (root.enabled) root.clicked()
    Accessible.description: subline

    background: Rectangle {
        radius: 12
        color: root.hovered ? DecorationStyle.faded(root.tint, 0.06) : "transparent"
        border.width: 1
        border.color: Theme.isDark ? Qt.rgba(1, 1, 1, 0.1) : Qt.rgba(0, 0, 0, 0.08)
    }

    Row {
        id: row
        x: root.leftPadding
        y: root.topPadding
        width: root.availableWidth
        spacing: 12
        Symbol {
            anchors.verticalCenter: parent.verticalCenter
            name: "doc.text.fill"
            size: 16
            color: root.tint
        }
        Column {
            anchors.verticalCenter: parent.verticalCenter
            width: row.width - 16 - chevron.width - 2 * row.spacing
            spacing: 2
            Text {
                text: root.text
                font.pixelSize: 15
                font.weight: Font.DemiBold
                color: Theme.titleText
            }
            Text {
                width: parent.width
                elide: Text.ElideRight
                text: root.subline
                font.pixelSize: 12
                color: Theme.secondaryText
            }
        }
        Symbol {
            id: chevron
            objectName: "detailsChevron"
            anchors.verticalCenter: parent.verticalCenter
            name: root.expanded ? "chevron.up" : "chevron.down"
            size: 13
            color: Theme.secondaryText
        }
    }
}

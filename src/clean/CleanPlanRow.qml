// One row of the details list: a category (check box, symbol, name, count, size, chevron) or,
// under an expanded category, one of its items (path, size, "Always keep").
// Kept light on purpose: the list makes and reuses these as it scrolls through any number of
// items.
import QtQuick
import QtQuick.Controls
import Quenvale

Item {
    id: root

    // The model's roles for this row.
    required property int index
    required property bool isCategory
    required property string categoryId
    // The symbol of a category, chosen by the name the cleaner gives it.
    required property string symbolName
    required property string name
    required property string path
    required property string sizeText
    required property int itemCount
    required property int fileCount
    required property bool checked
    required property bool expanded

    property color tint: Theme.blue
    // A preview's rows can be chosen and kept; a clean's only show what went.
    property bool choosable: true
    property string symbol: "folder.fill"
    // Whether this item's path is on the keep-list already.
    property bool kept: false

    signal checkClicked()
    signal expandClicked()
    signal keepClicked()

    // "2 items": a trashed file with its record is one item, as the file manager shows it.
    required property string countText

    implicitHeight: isCategory ? 44 : 32

    // --- A category. ---------------------------------------------------------------------------

    CleanCheckBox {
        id: checkBox
        objectName: "categoryCheckBox-" + root.categoryId
        x: 10
        anchors.verticalCenter: parent.verticalCenter
        visible: root.isCategory && root.choosable
        z: 1
        tint: root.tint
        text: root.name
        checked: root.checked
        onClicked: root.checkClicked()
    }

    // The whole row opens and closes the category; the check box above it keeps its own clicks.
    CleanRowButton {
        objectName: "categoryRow-" + root.categoryId
        anchors.fill: parent
        visible: root.isCategory
        tint: root.tint
        text: root.expanded
              //: Accessible name of a category row that closes its items; %1 is the category
              ? qsTr("Hide items of %1").arg(root.name)
              //: Accessible name of a category row that opens its items; %1 is the category
              : qsTr("Show items of %1").arg(root.name)
        Accessible.description: root.sizeText + ", " + root.countText
        onClicked: root.expandClicked()

        Symbol {
            id: categorySymbol
            x: root.choosable ? checkBox.x + checkBox.width + 12 : 12
            anchors.verticalCenter: parent.verticalCenter
            name: root.symbol
            size: 15
            color: root.tint
        }
        Text {
            id: categoryName
            x: categorySymbol.x + categorySymbol.width + 8
            anchors.verticalCenter: parent.verticalCenter
            width: Math.min(implicitWidth, categorySize.x - x - countLabel.implicitWidth - 24)
            elide: Text.ElideRight
            text: root.name
            textFormat: Text.PlainText
            font.pixelSize: 14
            font.weight: Font.DemiBold
            color: Theme.titleText
            opacity: root.checked || !root.choosable ? 1 : 0.55
        }
        Text {
            id: countLabel
            objectName: "categoryCount"
            x: categoryName.x + categoryName.width + 8
            anchors.verticalCenter: parent.verticalCenter
            text: root.countText
            font.pixelSize: 12
            color: Theme.secondaryText
        }
        Text {
            id: categorySize
            x: chevron.x - 10 - width
            anchors.verticalCenter: parent.verticalCenter
            text: root.sizeText
            font.pixelSize: 13
            font.weight: Font.Medium
            color: root.checked || !root.choosable ? Theme.primaryText : Theme.secondaryText
        }
        Symbol {
            id: chevron
            x: parent.width - 12 - width
            anchors.verticalCenter: parent.verticalCenter
            name: "chevron.right"
            size: 14
            color: Theme.secondaryText
            rotation: root.expanded ? 90 : 0
            Behavior on rotation { NumberAnimation { duration: 200; easing.type: Easing.OutCubic } }
        }
    }

    // --- An item. ------------------------------------------------------------------------------

    Item {
        anchors.fill: parent
        visible: !root.isCategory
        // Items of a category left out of the clean stay readable but step back.
        opacity: root.checked || !root.choosable ? 1 : 0.45

        Text {
            id: itemPath
            objectName: "itemPath"
            // Under the category's name.
            x: categoryName.x
            anchors.verticalCenter: parent.verticalCenter
            width: itemSize.x - 12 - x
            elide: Text.ElideMiddle
            text: root.path
            textFormat: Text.PlainText
            font.pixelSize: 12
            color: Theme.isDark ? Qt.rgba(1, 1, 1, 0.7) : Theme.primaryText
            Accessible.role: Accessible.StaticText
            Accessible.name: root.path
            Accessible.description: root.sizeText
        }
        Text {
            id: itemSize
            x: (root.choosable ? keepSlot.x - 10 : parent.width - 12) - width
            anchors.verticalCenter: parent.verticalCenter
            text: root.sizeText
            font.pixelSize: 12
            color: Theme.secondaryText
        }
        // The keep action and the mark that replaces it share one slot, as wide as the wider.
        Item {
            id: keepSlot
            x: parent.width - 8 - width
            width: Math.max(keepButton.implicitWidth, keptMark.implicitWidth)
            height: parent.height
            visible: root.choosable
        }
        CleanPillButton {
            id: keepButton
            objectName: "keepButton"
            anchors.right: keepSlot.right
            anchors.verticalCenter: parent.verticalCenter
            visible: root.choosable && !root.kept
            font.pixelSize: 11
            symbol: "lock.shield.fill"
            //: Puts a path on the keep-list: cleans leave it alone from now on
            text: qsTr("Always keep")
            tint: root.tint
            Accessible.description: root.path
            onClicked: root.keepClicked()
        }
        Row {
            id: keptMark
            objectName: "keptMark"
            anchors.right: keepSlot.right
            anchors.verticalCenter: parent.verticalCenter
            visible: root.choosable && root.kept
            spacing: 4
            Symbol {
                anchors.verticalCenter: parent.verticalCenter
                name: "checkmark"
                size: 12
                color: Theme.green
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                //: Mark of a path that is on the keep-list
                text: qsTr("Kept")
                font.pixelSize: 11
                font.weight: Font.Medium
                color: Theme.green
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }
        }
    }

    component CleanRowButton: AbstractButton {
        id: rowButton
        FocusRing { target: rowButton; controlRadius: 10 }
        property color tint
        Accessible.name: text
        Accessible.onPressAction: if (rowButton.enabled) rowButton.clicked()
        background: Rectangle {
            radius: 10
            color: rowButton.pressed ? DecorationStyle.faded(rowButton.tint, 0.1)
                                     : rowButton.hovered ? DecorationStyle.faded(rowButton.tint, 0.06)
                                                         : "transparent"
        }
    }
}

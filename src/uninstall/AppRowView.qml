// One application in the Uninstall list: check box, icon, name and path, and the size capsule.
import QtQuick
import QtQuick.Shapes
import Quenvale

Item {
    id: root

    property string name
    property string path
    property string displayPath
    property string size
    property string icon
    // "2 associated items · 120 MB": what else goes with the app; empty when nothing.
    property string leftovers
    // Why the app cannot be removed here ("Part of the system"); empty when it can.
    property string notRemovableReason
    property bool isSelected: false
    // Follows the application; a preview may pin it.
    property bool isDark: Appearance.isDark

    // The whole row is one target; the list decides what a click does.
    signal clicked()

    readonly property real cornerRadius: 14
    readonly property color regularMaterial: isDark ? Qt.rgba(0.19, 0.19, 0.2, 0.8)
                                                    : Qt.rgba(1, 1, 1, 0.8)
    readonly property color borderStart: isSelected ? DecorationStyle.faded(Theme.red, 0.4)
                                                    : isDark ? Qt.rgba(1, 1, 1, 0.12)
                                                             : Qt.rgba(0, 0, 0, 0.08)
    readonly property color borderEnd: isSelected ? DecorationStyle.faded(Theme.red, 0.2)
                                                  : isDark ? Qt.rgba(1, 1, 1, 0.05)
                                                           : Qt.rgba(0, 0, 0, 0.03)

    implicitWidth: 480
    implicitHeight: Math.max(40, texts.implicitHeight) + 32

    Accessible.role: Accessible.CheckBox
    Accessible.name: name
    Accessible.description: displayPath + (leftovers !== "" ? ", " + leftovers : "") + ", " + size
                            + (notRemovableReason !== "" ? ", " + notRemovableReason : "")
    Accessible.checkable: true
    Accessible.checked: isSelected
    // A screen reader presses or toggles the row as a click would.
    Accessible.onPressAction: root.clicked()
    Accessible.onToggleAction: root.clicked()

    ContinuousShape {
        id: background
        anchors.fill: parent
        cornerRadius: root.cornerRadius

        FillPath {
            svg: background.outline
            fillColor: root.isSelected ? DecorationStyle.faded(Theme.red, 0.08)
                                       : root.regularMaterial
        }
    }

    Rectangle {
        id: checkBox
        objectName: "checkBox"
        x: 16
        anchors.verticalCenter: parent.verticalCenter
        width: 22
        height: 22
        radius: 6
        color: root.isSelected ? DecorationStyle.faded(Theme.red, 0.1) : "transparent"
        border.width: 2
        border.color: root.isSelected ? Theme.red : DecorationStyle.faded(Theme.secondaryText, 0.3)

        Symbol {
            anchors.centerIn: parent
            visible: root.isSelected
            name: "checkmark"
            size: 12
            font.bold: true
            color: Theme.red
        }
    }

    AppIcon {
        id: icon
        x: checkBox.x + checkBox.width + 16
        anchors.verticalCenter: parent.verticalCenter
        width: 40
        height: 40
        path: root.path
        icon: root.icon
    }

    Column {
        id: texts
        x: icon.x + icon.width + 16
        anchors.verticalCenter: parent.verticalCenter
        width: capsule.x - 16 - x
        spacing: 4

        Text {
            objectName: "nameText"
            width: parent.width
            text: root.name
            elide: Text.ElideRight
            font.pixelSize: 15
            font.weight: Font.DemiBold
            color: root.isDark ? "white" : Theme.primaryText
        }
        Text {
            objectName: "pathText"
            width: parent.width
            text: root.displayPath
            elide: Text.ElideMiddle
            font.pixelSize: 11
            color: Theme.secondaryText
            opacity: 0.8
        }
        Text {
            objectName: "notRemovableText"
            width: parent.width
            visible: root.notRemovableReason !== ""
            //: Under an app that cannot be removed; %1 says why ("Part of the system")
            text: qsTr("Cannot be removed: %1").arg(root.notRemovableReason)
            wrapMode: Text.WordWrap
            font.pixelSize: 11
            color: Theme.red
        }
        Text {
            objectName: "leftoversText"
            width: parent.width
            visible: root.leftovers !== ""
            text: root.leftovers
            elide: Text.ElideRight
            font.pixelSize: 11
            color: Theme.secondaryText
            opacity: 0.8
        }
    }

    Rectangle {
        id: capsule
        objectName: "sizeCapsule"
        anchors.right: parent.right
        anchors.rightMargin: 16
        anchors.verticalCenter: parent.verticalCenter
        width: sizeText.implicitWidth + 20
        height: sizeText.implicitHeight + 8
        radius: height / 2
        color: root.isDark ? Qt.rgba(1, 1, 1, 0.1) : Qt.rgba(0, 0, 0, 0.05)

        Text {
            id: sizeText
            anchors.centerIn: parent
            text: root.size
            font.pixelSize: 13
            font.weight: Font.Medium
            color: Theme.secondaryText
        }
    }

    ContinuousShape {
        id: border
        anchors.fill: parent
        cornerRadius: root.cornerRadius
        borderWidth: root.isSelected ? 1.5 : 1

        FillPath {
            svg: border.ring
            fillRule: ShapePath.OddEvenFill
            fillGradient: LinearGradient {
                x1: 0
                y1: 0
                x2: border.width
                y2: border.height
                GradientStop { position: 0; color: root.borderStart }
                GradientStop { position: 1; color: root.borderEnd }
            }
        }
    }

    MouseArea {
        anchors.fill: parent
        cursorShape: Qt.PointingHandCursor
        onClicked: root.clicked()
    }
}

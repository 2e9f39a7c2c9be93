// The search field over the application list, with a button that empties it.
import QtQuick
import QtQuick.Controls
import QtQuick.Shapes
import Quenvale

Item {
    id: root

    // What the list is narrowed by; the field follows it and reports every edit.
    property string text
    signal edited(string text)

    readonly property real cornerRadius: 12

    implicitWidth: 400
    implicitHeight: Math.max(field.implicitHeight, 18) + 24

    // Puts the keyboard in the field (the app's search shortcut).
    function focusField() {
        field.forceActiveFocus(Qt.ShortcutFocusReason)
        field.selectAll()
    }

    // The ring goes round the whole box while typing goes into the field.
    FocusRing { target: field; controlRadius: root.cornerRadius; whileFocused: true }

    ContinuousShape {
        id: background
        anchors.fill: parent
        cornerRadius: root.cornerRadius

        FillPath {
            svg: background.outline
            fillColor: DecorationStyle.ultraThinMaterial(Theme.isDark)
        }
    }

    Symbol {
        id: glass
        x: 12
        anchors.verticalCenter: parent.verticalCenter
        name: "magnifyingglass"
        size: 14
        color: Theme.secondaryText
    }

    TextField {
        id: field
        objectName: "searchField"
        anchors.left: glass.right
        anchors.leftMargin: 12
        anchors.right: clear.visible ? clear.left : parent.right
        anchors.rightMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        padding: 0
        background: null
        placeholderText: qsTr("Search apps...")
        placeholderTextColor: Theme.secondaryText
        color: Theme.primaryText
        selectByMouse: true
        font.pixelSize: 14
        Accessible.role: Accessible.EditableText
        // The field has no label of its own; its prompt says what it is for.
        Accessible.name: placeholderText
        Accessible.searchEdit: true
        onTextEdited: root.edited(text)
    }
    // Typing leaves the field's own text; a cleared search comes back through here.
    Binding {
        target: field
        property: "text"
        value: root.text
    }

    AbstractButton {
        id: clear
        FocusRing { target: clear; controlRadius: 8 }
        objectName: "clearSearchButton"
        anchors.right: parent.right
        anchors.rightMargin: 12
        anchors.verticalCenter: parent.verticalCenter
        visible: root.text !== ""
        implicitWidth: 16
        implicitHeight: 16
        Accessible.name: qsTr("Clear search")
        // A screen reader's press clicks, unless the button is disabled (Qt 6.4 does not do it
        // for buttons of Qt Quick Controls).
        Accessible.onPressAction: if (clear.enabled) clear.clicked()
        contentItem: Symbol {
            name: "xmark.circle.fill"
            size: 14
            color: Theme.secondaryText
        }
        onClicked: root.edited("")
    }

    ContinuousShape {
        id: border
        anchors.fill: parent
        cornerRadius: root.cornerRadius
        borderWidth: 1

        FillPath {
            svg: border.ring
            fillRule: ShapePath.OddEvenFill
            fillGradient: LinearGradient {
                x1: 0
                y1: 0
                x2: border.width
                y2: border.height
                GradientStop {
                    position: 0
                    color: Theme.isDark ? Qt.rgba(1, 1, 1, 0.15) : Qt.rgba(0, 0, 0, 0.08)
                }
                GradientStop {
                    position: 1
                    color: Theme.isDark ? Qt.rgba(1, 1, 1, 0.05) : Qt.rgba(0, 0, 0, 0.03)
                }
            }
        }
    }
}

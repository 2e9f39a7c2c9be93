// A button of the application's dialogs: the primary look for the default answer, the secondary
// one for the others. Return, Enter and Space press it.
import QtQuick
import QtQuick.Controls
import Quenvale

AbstractButton {
    id: root

    // The answer Return gives when the focus is elsewhere in the dialog.
    property bool isDefault: false
    property color color: Theme.blue
    readonly property color textColor: isDefault ? "white" : Theme.isDark ? "white" : color

    implicitWidth: Math.max(88, label.implicitWidth + 32)
    implicitHeight: label.implicitHeight + 16
    focusPolicy: Qt.StrongFocus
    hoverEnabled: false
    Accessible.role: Accessible.Button
    Accessible.name: text
    // A screen reader's press clicks, unless the button is disabled (Qt 6.4 does not do it
    // for buttons of Qt Quick Controls).
    Accessible.onPressAction: if (root.enabled) root.clicked()
    Keys.onReturnPressed: if (root.enabled) root.clicked()
    Keys.onEnterPressed: if (root.enabled) root.clicked()

    FocusRing {
        target: root
        controlRadius: 12
    }

    contentItem: Item {}
    background: Item {
        implicitWidth: 0
        implicitHeight: 0
        WindowBoundLoader {
            anchors.fill: parent
            sourceComponent: root.isDefault ? primary : secondary
        }
        Text {
            id: label
            anchors.centerIn: parent
            text: root.text
            font.pixelSize: Theme.bodySize
            font.weight: root.isDefault ? Font.DemiBold : Font.Medium
            color: root.textColor
        }
    }

    Component {
        id: primary
        PrimaryButton {
            color: root.color
            isPressed: root.down
        }
    }
    Component {
        id: secondary
        SecondaryButton {
            color: root.color
            isPressed: root.down
        }
    }
}

// The "Share anonymous usage data" switch of the account tab and of the onboarding's last page:
// one stored choice, on by default; off stops and forgets every signal not yet sent.
import QtQuick
import QtQuick.Controls
import Quenvale

// Usage: UsageDataSwitch { model: viewModel }, where the model has a shareUsageData property.
// With showsLabel the switch carries its words to its right; otherwise the screen writes them.
Switch {
    id: root

    property var model: null
    property bool showsLabel: false
    property real labelSize: 12

    text: qsTr("Share anonymous usage data")
    checked: root.model ? root.model.shareUsageData : true
    onToggled: if (root.model) root.model.shareUsageData = checked
    focusPolicy: Qt.StrongFocus
    hoverEnabled: false
    padding: 0
    spacing: 8
    leftPadding: showsLabel ? indicator.width + spacing : 0
    implicitWidth: showsLabel ? leftPadding + label.implicitWidth : indicator.implicitWidth
    implicitHeight: Math.max(indicator.implicitHeight, showsLabel ? label.implicitHeight : 0)

    // As a click does (Space already does it).
    function flip() {
        toggle()
        toggled()
    }
    Keys.onReturnPressed: flip()
    Keys.onEnterPressed: flip()
    Accessible.role: Accessible.CheckBox
    Accessible.name: text
    Accessible.checkable: true
    Accessible.checked: checked
    Accessible.onPressAction: flip()
    Accessible.onToggleAction: flip()

    FocusRing {
        target: root
        controlRadius: 10
        // Around the switch itself, not its words.
        anchors.fill: undefined
        x: root.indicator.x - 3
        y: root.indicator.y - 3
        width: root.indicator.width + 6
        height: root.indicator.height + 6
    }

    indicator: Rectangle {
        x: 0
        y: (root.height - height) / 2
        implicitWidth: 36
        implicitHeight: 20
        radius: 10
        color: root.checked ? Theme.green : DecorationStyle.faded(Theme.secondaryText, 0.25)
        Rectangle {
            x: root.checked ? parent.width - width - 2 : 2
            anchors.verticalCenter: parent.verticalCenter
            width: 16
            height: 16
            radius: 8
            color: "white"
            Behavior on x {
                NumberAnimation { duration: 120 }
            }
        }
    }

    contentItem: Text {
        id: label
        visible: root.showsLabel
        text: root.text
        font.pixelSize: root.labelSize
        font.weight: Font.Medium
        color: Theme.secondaryText
        verticalAlignment: Text.AlignVCenter
    }
}

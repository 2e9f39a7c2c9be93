// A large spinner with a label under it, centred: shown while the window waits for a service.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quenvale

Item {
    id: root
    property string label

    ColumnLayout {
        anchors.centerIn: parent
        spacing: 20
        BusyIndicator {
            Layout.alignment: Qt.AlignHCenter
            Layout.preferredWidth: 48
            Layout.preferredHeight: 48
            running: root.visible
        }
        Text {
            Layout.alignment: Qt.AlignHCenter
            text: root.label
            font.pixelSize: Theme.bodySize
            color: Theme.secondaryText
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
    }
}

// A large spinner with a label under it, centred: shown while the window waits for a service.
// It is the window's first screen: the spinner comes from its own file, loaded in the background,
// so the first frame does not wait for the controls module, only for the label.
import QtQuick
import QtQuick.Layouts
import Quenvale

Item {
    id: root
    property string label

    ColumnLayout {
        anchors.centerIn: parent
        spacing: 20
        Loader {
            Layout.alignment: Qt.AlignHCenter
            Layout.preferredWidth: 48
            Layout.preferredHeight: 48
            asynchronous: true
            source: "WaitingSpinner.qml"
            onLoaded: item.running = Qt.binding(() => root.visible)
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

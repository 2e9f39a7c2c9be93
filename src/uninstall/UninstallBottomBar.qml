// The foot of the Uninstall tab: the last run's summaries over the Refresh and Uninstall buttons.
import QtQuick
import QtQuick.Layouts
import Quenvale

Item {
    id: root

    required property UninstallViewModel viewModel

    implicitHeight: column.implicitHeight + 32

    ColumnLayout {
        id: column
        x: 16
        y: 16
        width: root.width - 32
        spacing: 10

        UninstallMessageRow {
            objectName: "successMessage"
            Layout.alignment: Qt.AlignHCenter
            Layout.maximumWidth: column.width
            visible: root.viewModel.successMessage !== ""
            symbol: "checkmark.circle.fill"
            tint: Theme.green
            text: root.viewModel.successMessage
        }
        UninstallMessageRow {
            objectName: "errorMessage"
            Layout.alignment: Qt.AlignHCenter
            Layout.maximumWidth: column.width
            visible: root.viewModel.errorMessage !== ""
            symbol: "exclamationmark.triangle.fill"
            tint: Theme.orange
            text: root.viewModel.errorMessage
        }

        RowLayout {
            Layout.fillWidth: true
            spacing: 15
            // An empty list has its own Refresh button, and nothing to uninstall.
            visible: root.viewModel.isLoading || root.viewModel.appCount > 0

            UninstallButton {
                objectName: "refreshButton"
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                //: Reads the list of installed apps again
                text: qsTr("Refresh")
                symbol: "arrow.clockwise"
                textColor: Theme.blue
                fill: DecorationStyle.faded(Theme.blue, 0.1)
                enabled: !root.viewModel.isLoading
                onClicked: root.viewModel.loadApps()
            }
            UninstallButton {
                objectName: "uninstallSelectedButton"
                readonly property bool hasSelection: root.viewModel.selectedCount > 0
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                //: %1 is how many apps are marked
                text: qsTr("Uninstall Selected (%1)").arg(root.viewModel.selectedCount)
                symbol: "trash"
                textColor: "white"
                fill: hasSelection ? DecorationStyle.faded(Theme.red, 0.8)
                                   : DecorationStyle.faded(Theme.gray, 0.3)
                enabled: hasSelection && !root.viewModel.isLoading
                onClicked: root.viewModel.showingConfirmation = true
            }
        }
    }
}

// The large spinner of WaitingColumn.
import QtQuick
import QtQuick.Controls

BusyIndicator {
    implicitWidth: 48
    implicitHeight: 48
}

// The card shown while a run is under way: which run, its live status, what it does to files, and
// a way to stop it.
import QtQuick
import QtQuick.Shapes
import Quenvale

Item {
    id: root

    property bool isDryRun: true
    property string statusText
    // Stop was pressed and the cleaner has not ended yet.
    property bool isStopping: false

    signal stopRequested

    readonly property real padding: 20

    implicitHeight: column.implicitHeight + 2 * padding

    ContinuousShape {
        id: background
        anchors.fill: parent
        cornerRadius: 16
        borderWidth: 1

        FillPath {
            svg: background.outline
            fillColor: DecorationStyle.thinMaterial(Theme.isDark)
        }
        FillPath {
            svg: background.ring
            fillRule: ShapePath.OddEvenFill
            fillGradient: LinearGradient {
                x1: 0
                y1: 0
                x2: background.width
                y2: background.height
                GradientStop { position: 0; color: DecorationStyle.faded(Theme.blue, 0.5) }
                GradientStop { position: 1; color: DecorationStyle.faded(Theme.blue, 0.15) }
            }
        }
    }

    Column {
        id: column
        x: root.padding
        y: root.padding
        width: root.width - 2 * root.padding
        spacing: 12

        Text {
            objectName: "progressTitle"
            anchors.horizontalCenter: parent.horizontalCenter
            text: root.isDryRun ? qsTr("Previewing Clean") : Words.text("cleaningYourMac")
            font.pixelSize: 20
            font.weight: Font.DemiBold
            color: Theme.titleText
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }

        Row {
            anchors.horizontalCenter: parent.horizontalCenter
            width: Math.min(implicitWidth, column.width)
            spacing: 10
            CleanSpinner {
                id: spinner
                objectName: "progressSpinner"
                anchors.verticalCenter: parent.verticalCenter
                running: root.visible
            }
            Text {
                objectName: "progressStatus"
                anchors.verticalCenter: parent.verticalCenter
                width: Math.min(implicitWidth, column.width - spinner.width - parent.spacing)
                // One line: a long path must not make the card jump in height with every item.
                elide: Text.ElideMiddle
                textFormat: Text.PlainText
                text: root.statusText
                font.pixelSize: 14
                font.weight: Font.Medium
                color: Theme.secondaryText
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }
        }

        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: root.isDryRun ? qsTr("No files will be deleted") : qsTr("Please wait...")
            font.pixelSize: 12
            color: Theme.secondaryText
        }

        CleanPillButton {
            objectName: "stopButton"
            anchors.horizontalCenter: parent.horizontalCenter
            //: Stops the running preview or clean
            text: qsTr("Stop")
            symbol: "xmark.circle.fill"
            tint: Theme.isDark ? Qt.rgba(1, 1, 1, 0.8) : Theme.primaryText
            font.pixelSize: 13
            topPadding: 5
            bottomPadding: 5
            leftPadding: 14
            rightPadding: 14
            // One press is enough; the card says "Stopping..." until the cleaner is gone.
            enabled: !root.isStopping
            onClicked: root.stopRequested()
        }
    }
}

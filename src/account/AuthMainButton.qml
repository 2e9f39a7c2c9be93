// The sign-in screen's main action: the shared primary button across the card, with a small
// spinner in front of its words while a request runs.
import QtQuick
import QtQuick.Controls
import QtQuick.Shapes
import Quenvale

AbstractButton {
    id: root
    FocusRing { target: root; controlRadius: 16 }

    property color color
    property string symbol
    property bool busy: false

    implicitHeight: label.implicitHeight + 28
    // The look comes from the primary button alone; a disabled state draws nothing extra.
    hoverEnabled: false
    Accessible.role: Accessible.Button
    Accessible.name: text
    // A screen reader's press clicks, unless the button is disabled (Qt 6.4 does not do it
    // for buttons of Qt Quick Controls).
    Accessible.onPressAction: if (root.enabled) root.clicked()

    contentItem: Item {}
    background: PrimaryButton {
        // Sized by the button; its own size from the content would chase the label's centring.
        implicitWidth: 0
        implicitHeight: 0
        color: root.color
        isPressed: false

        Row {
            id: label
            anchors.centerIn: parent
            spacing: 12

            // A three-quarter ring turning in white: drawn by the scene itself, so it shows in
            // every renderer and in a grabbed picture alike.
            Item {
                id: spinner
                anchors.verticalCenter: parent.verticalCenter
                visible: root.busy
                width: 16
                height: 16
                Accessible.role: Accessible.Animation
                //: Accessible name of the spinner on the sign-in button while a request runs
                Accessible.name: qsTr("Loading")
                Shape {
                    anchors.fill: parent
                    layer.enabled: true
                    layer.samples: 4
                    ShapePath {
                        strokeColor: "white"
                        strokeWidth: 2
                        fillColor: "transparent"
                        capStyle: ShapePath.RoundCap
                        PathAngleArc {
                            centerX: 8
                            centerY: 8
                            radiusX: 6.5
                            radiusY: 6.5
                            startAngle: 0
                            sweepAngle: 270
                        }
                    }
                }
                NumberAnimation on rotation {
                    from: 0
                    to: 360
                    duration: 900
                    loops: Animation.Infinite
                    running: spinner.visible
                }
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: root.text
                font.pixelSize: 16
                font.weight: Font.DemiBold
                color: "white"
            }
            Symbol {
                anchors.verticalCenter: parent.verticalCenter
                name: root.symbol
                size: 14
                font.weight: Font.DemiBold
                color: "white"
            }
        }
    }
}

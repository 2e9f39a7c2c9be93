// A small wheel of spokes that turns while a run is under way, like the platform's small spinner.
pragma ComponentBehavior: Bound
import QtQuick
import Quenvale

Item {
    id: root

    property color color: Theme.secondaryText
    property bool running: true

    implicitWidth: 16
    implicitHeight: 16

    Item {
        id: wheel
        anchors.fill: parent

        Repeater {
            model: 8
            Rectangle {
                id: spoke
                required property int index
                x: (root.width - width) / 2
                width: Math.max(1.5, root.width / 8)
                height: root.height * 0.3
                radius: width / 2
                color: root.color
                // The leading spoke is the darkest; the ones behind it fade.
                opacity: 1 - spoke.index * 0.11
                transform: Rotation {
                    origin.x: spoke.width / 2
                    origin.y: root.height / 2
                    angle: -spoke.index * 45
                }
            }
        }
    }

    // The wheel moves a spoke at a time, ten times a second, as the platform's does. Each step
    // redraws the window; a smooth turn would redraw it every frame, which without a graphics
    // card takes enough of the machine to slow the cleaner's own run by half.
    Timer {
        interval: 100
        repeat: true
        running: root.running && root.visible
        onTriggered: wheel.rotation = (wheel.rotation + 45) % 360
    }
}

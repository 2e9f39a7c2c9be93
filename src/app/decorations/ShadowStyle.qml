// One drop shadow as the decorations describe it: colour, blur radius and offset.
import QtQuick

QtObject {
    property color color: "transparent"
    property real radius: 0
    property real offsetX: 0
    property real offsetY: 0 // downwards; negative lifts the shadow above the shape
}

// The rounded box behind the sign-in screen's fields: a fill with continuous corners and a line
// drawn just inside its edge.
import QtQuick
import QtQuick.Shapes
import Quenvale

ContinuousShape {
    id: root

    property color fillColor
    property color lineColor
    property real lineWidth: 1

    cornerRadius: 12
    borderWidth: lineWidth

    FillPath {
        svg: root.outline
        fillColor: root.fillColor
    }
    FillPath {
        svg: root.ring
        fillRule: ShapePath.OddEvenFill
        fillColor: root.lineColor
    }
}

// A filled, unstroked ShapePath whose outline is given as SVG path data.
import QtQuick
import QtQuick.Shapes

ShapePath {
    property alias svg: outline.path

    // A ShapePath strokes by default; the decorations draw their borders as filled rings.
    strokeWidth: -1
    strokeColor: "transparent"

    PathSvg {
        id: outline
    }
}

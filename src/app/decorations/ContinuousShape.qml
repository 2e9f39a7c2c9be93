// A Shape that knows the decoration's continuous-corner outline and the ring of its border.
import QtQuick
import QtQuick.Shapes
import Quenvale

Shape {
    id: root

    property real cornerRadius: 0
    property real borderWidth: 0

    readonly property string outline: DecorationStyle.continuousRectPath(0, 0, width, height,
                                                                           cornerRadius)
    // A border sits inside the edge: the band between the outline and the same outline inset by
    // its width, filled even-odd so only the band is painted and the content shows through.
    readonly property string ring: outline + " " + DecorationStyle.continuousRectPath(
                                       borderWidth, borderWidth, width - 2 * borderWidth,
                                       height - 2 * borderWidth, cornerRadius - borderWidth)

    // Shapes in Qt 6.4 have hard, stair-stepped edges; a multisampled layer smooths them.
    // Smooth sampling keeps the edges clean when a pressed button scales the layer down.
    layer.enabled: true
    layer.samples: 4
    layer.smooth: true
}

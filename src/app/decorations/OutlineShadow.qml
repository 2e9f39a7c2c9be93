// One drop shadow of a continuous-corner outline, the outline's size; the user places it at the
// shadow's offset.
import QtQuick
import QtQuick.Shapes
import Qt5Compat.GraphicalEffects as Effects
import Quenvale

Item {
    id: root

    property ShadowStyle shadow
    property real cornerRadius: 0
    // A blur of a pixel or two is no more than antialiasing: such shadows (the light hairlines
    // above the buttons and the header) are the outline itself, moved.
    readonly property bool crisp: shadow.radius <= 2

    visible: shadow.color.a > 0

    // A blurred rectangle fades from r inside its outline to r outside. RectangularGlow's fade
    // starts at its own edge and runs glowRadius outwards, so the glow's rectangle is the
    // outline pulled in by r and reaches 2r. It is one shader pass from geometry, with no
    // offscreen copy of the decoration to blur.
    Effects.RectangularGlow {
        visible: !root.crisp
        x: root.shadow.radius
        y: root.shadow.radius
        width: Math.max(0, root.width - 2 * root.shadow.radius)
        height: Math.max(0, root.height - 2 * root.shadow.radius)
        glowRadius: 2 * root.shadow.radius
        cornerRadius: 0
        spread: 0
        color: root.shadow.color
    }

    Shape {
        visible: root.crisp
        anchors.fill: parent
        layer.enabled: root.crisp
        layer.samples: 4
        layer.smooth: true
        FillPath {
            fillColor: root.shadow.color
            svg: root.crisp ? DecorationStyle.continuousRectPath(0, 0, root.width, root.height,
                                                                 root.cornerRadius)
                            : ""
        }
    }
}

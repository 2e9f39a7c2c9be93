// The drop shadows behind a decoration; drawn only where the renderer can run shaders.
pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Shapes
import Qt5Compat.GraphicalEffects as Effects
import Quenvale

Item {
    id: root

    // Back to front, as the decoration lists them.
    property list<ShadowStyle> shadows
    property real cornerRadius: 0
    // Under a see-through shape a shadow would show through and cloud it; with knockout the
    // shadows are kept to the outside of the outline (at the cost of two offscreen layers).
    property bool knockout: false

    // The content never depends on the shadows: without shaders (the software renderer,
    // "-platform offscreen") nothing here is created and the decoration has no shadow.
    readonly property bool drawn: DecorationStyle.effectsAvailable(GraphicsInfo.shaderType)
    // Room around the shape for the blur and the offset, so the knockout layer cuts nothing off.
    readonly property real margin: {
        let reach = 0
        for (let i = 0; i < shadows.length; ++i) {
            const s = shadows[i]
            reach = Math.max(reach, s.radius + Math.max(Math.abs(s.offsetX), Math.abs(s.offsetY)))
        }
        return Math.ceil(reach) + 2
    }

    anchors.fill: parent

    Repeater {
        model: root.drawn && !root.knockout ? root.shadows : []
        OutlineShadow {
            required property ShadowStyle modelData
            shadow: modelData
            cornerRadius: root.cornerRadius
            x: modelData.offsetX
            y: modelData.offsetY
            width: root.width
            height: root.height
        }
    }

    Item {
        id: knockedOut
        readonly property bool used: root.drawn && root.knockout
        visible: used
        x: -root.margin
        y: -root.margin
        width: root.width + 2 * root.margin
        height: root.height + 2 * root.margin
        Repeater {
            model: knockedOut.used ? root.shadows : []
            OutlineShadow {
                required property ShadowStyle modelData
                shadow: modelData
                cornerRadius: root.cornerRadius
                x: root.margin + modelData.offsetX
                y: root.margin + modelData.offsetY
                width: root.width
                height: root.height
            }
        }
        layer.enabled: used
        layer.effect: Effects.OpacityMask {
            maskSource: silhouette
            invert: true
        }
    }

    Shape {
        id: silhouette
        visible: false
        width: knockedOut.width
        height: knockedOut.height
        layer.enabled: knockedOut.used
        layer.samples: 4
        FillPath {
            fillColor: "black"
            svg: knockedOut.used ? DecorationStyle.continuousRectPath(
                                       root.margin, root.margin, root.width, root.height,
                                       root.cornerRadius)
                                 : ""
        }
    }
}

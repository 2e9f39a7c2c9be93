// The look of a screen's main action: a glossy button in the caller's colour that sinks a little
// while pressed. It looks the same in light and dark.
import QtQuick
import QtQuick.Shapes
import Quenvale

// Usage: PrimaryButton { color: "red"; isPressed: tap.pressed; Text { ... } }
// The caller owns the pressed state, the gestures and any animation (a Behavior on scale); the
// button neither pads nor sizes its content (see ContentCard).
Item {
    id: root

    required property color color
    property bool isPressed: false

    default property alias content: body.data

    readonly property real cornerRadius: 16
    readonly property color fillStartColor: DecorationStyle.faded(color, isPressed ? 0.88 : 0.95)
    readonly property color fillEndColor: DecorationStyle.faded(color, isPressed ? 0.75 : 0.82)
    readonly property color highlightColor: Qt.rgba(1, 1, 1, isPressed ? 0.15 : 0.25)
    readonly property color borderStartColor: Qt.rgba(1, 1, 1, 0.4)
    readonly property color borderEndColor: Qt.rgba(1, 1, 1, 0.1)
    readonly property real borderWidth: 1.5
    // Pressing brings the button closer to the surface: a tighter, fainter shadow.
    readonly property ShadowStyle firstShadow: ShadowStyle {
        color: DecorationStyle.faded(root.color, root.isPressed ? 0.35 : 0.45)
        radius: root.isPressed ? 10 : 18
        offsetX: 0
        offsetY: root.isPressed ? 3 : 8
    }
    // A hairline of light just above the top edge.
    readonly property ShadowStyle secondShadow: ShadowStyle {
        color: Qt.rgba(1, 1, 1, root.isPressed ? 0.1 : 0.2)
        radius: 2
        offsetX: 0
        offsetY: -1
    }

    implicitWidth: body.childrenRect.width + 2 * body.childrenRect.x
    implicitHeight: body.childrenRect.height + 2 * body.childrenRect.y
    // About the centre, which is Item's default transform origin.
    scale: isPressed ? 0.97 : 1.0

    // The fill is nearly opaque, so a shadow showing faintly through it reads as depth, as it
    // does on the home platform; no knockout needed.
    DecorationShadows {
        shadows: [root.firstShadow, root.secondShadow]
        cornerRadius: root.cornerRadius
    }

    ContinuousShape {
        id: background
        anchors.fill: parent
        cornerRadius: root.cornerRadius

        FillPath {
            svg: background.outline
            fillGradient: LinearGradient {
                x1: 0
                y1: 0
                x2: background.width
                y2: background.height
                GradientStop { position: 0; color: root.fillStartColor }
                GradientStop { position: 1; color: root.fillEndColor }
            }
        }
        // Light on the upper half only, fading out at the middle.
        FillPath {
            svg: background.outline
            fillGradient: LinearGradient {
                x1: 0
                y1: 0
                x2: 0
                y2: background.height / 2
                GradientStop { position: 0; color: root.highlightColor }
                GradientStop { position: 1; color: DecorationStyle.clearOf(root.highlightColor) }
            }
        }
    }

    Item {
        id: body
        anchors.fill: parent
    }

    ContinuousShape {
        id: border
        anchors.fill: parent
        cornerRadius: root.cornerRadius
        borderWidth: root.borderWidth

        FillPath {
            svg: border.ring
            fillRule: ShapePath.OddEvenFill
            fillGradient: LinearGradient {
                x1: 0
                y1: 0
                x2: 0
                y2: border.height
                GradientStop { position: 0; color: root.borderStartColor }
                GradientStop { position: 1; color: root.borderEndColor }
            }
        }
    }
}

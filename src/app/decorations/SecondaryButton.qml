// The look of a secondary action: a frosted button tinted with the caller's colour in light,
// plain white glass in dark; it sinks a little while pressed.
import QtQuick
import QtQuick.Shapes
import Quenvale

// Usage: SecondaryButton { color: "blue"; isPressed: tap.pressed; Row { ... } }
// Pressed state, gestures, animation, padding and size belong to the caller (see PrimaryButton).
Item {
    id: root

    required property color color
    property bool isPressed: false
    // Follows the application; a preview may pin it.
    property bool isDark: Appearance.isDark

    default property alias content: body.data

    readonly property real cornerRadius: 16
    readonly property color materialColor: DecorationStyle.thinMaterial(isDark)
    // In dark the colour would turn muddy on the dark glass, so the glass stays white only.
    readonly property color tintStartColor: isDark
                                            ? Qt.rgba(1, 1, 1, isPressed ? 0.18 : 0.12)
                                            : DecorationStyle.faded(color, isPressed ? 0.2 : 0.12)
    readonly property color tintEndColor: isDark
                                          ? Qt.rgba(1, 1, 1, isPressed ? 0.12 : 0.08)
                                          : DecorationStyle.faded(color, isPressed ? 0.15 : 0.08)
    readonly property color highlightColor: Qt.rgba(1, 1, 1, isPressed ? 0.08 : 0.15)
    readonly property color borderStartColor: isDark ? Qt.rgba(1, 1, 1, 0.25)
                                                     : DecorationStyle.faded(color, 0.4)
    readonly property color borderEndColor: isDark ? Qt.rgba(1, 1, 1, 0.08)
                                                   : DecorationStyle.faded(color, 0.15)
    readonly property real borderWidth: 1.5
    readonly property ShadowStyle shadow: ShadowStyle {
        color: Qt.rgba(0, 0, 0, 0.08)
        radius: root.isPressed ? 4 : 8
        offsetX: 0
        offsetY: root.isPressed ? 1 : 3
    }

    implicitWidth: body.childrenRect.width + 2 * body.childrenRect.x
    implicitHeight: body.childrenRect.height + 2 * body.childrenRect.y
    scale: isPressed ? 0.97 : 1.0

    // A black shadow this faint barely shows through the glass, not worth a knockout layer.
    DecorationShadows {
        shadows: [root.shadow]
        cornerRadius: root.cornerRadius
    }

    ContinuousShape {
        id: background
        anchors.fill: parent
        cornerRadius: root.cornerRadius

        FillPath {
            svg: background.outline
            fillColor: root.materialColor
        }
        FillPath {
            svg: background.outline
            fillGradient: LinearGradient {
                x1: 0
                y1: 0
                x2: background.width
                y2: background.height
                GradientStop { position: 0; color: root.tintStartColor }
                GradientStop { position: 1; color: root.tintEndColor }
            }
        }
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
                x2: border.width
                y2: border.height
                GradientStop { position: 0; color: root.borderStartColor }
                GradientStop { position: 1; color: root.borderEndColor }
            }
        }
    }
}

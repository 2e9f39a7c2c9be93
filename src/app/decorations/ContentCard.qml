// The card behind onboarding, sign-in and account content: an opaque rounded panel with a soft
// glow from its top-left corner, a border tinted by the card's theme colour, and two shadows.
import QtQuick
import QtQuick.Shapes
import Quenvale

// Usage: ContentCard { accentColor: "orange"; Row { x: 16; y: 16; ... } }
// The card neither pads nor sizes its content. Its natural size is the content's, with the
// content's offset repeated on the far side; content anchored to the card's edges needs the
// card sized from outside (a layout, or width and implicitHeight).
Item {
    id: root

    // The card's theme colour, or undefined for a card without one.
    property var accentColor
    // Follows the application; a preview may pin it.
    property bool isDark: Appearance.isDark

    default property alias content: body.data

    readonly property real cornerRadius: 22
    readonly property bool hasAccent: accentColor !== undefined && accentColor !== null
    // Without a theme colour the border is drawn in the text colour, faintly.
    readonly property color borderBaseColor: hasAccent ? accentColor
                                                       : DecorationStyle.primaryText(isDark)
    readonly property color fillColor: isDark ? Qt.rgba(0.13, 0.13, 0.13, 1) : Qt.rgba(1, 1, 1, 1)
    readonly property color glowColor: Qt.rgba(1, 1, 1, isDark ? 0.03 : 0.8)
    readonly property real glowRadius: 300
    readonly property color borderStartColor: DecorationStyle.faded(borderBaseColor,
                                                                    isDark ? 0.25 : 0.15)
    readonly property color borderEndColor: DecorationStyle.faded(borderBaseColor,
                                                                  isDark ? 0.1 : 0.05)
    readonly property real borderWidth: 1.5
    readonly property ShadowStyle firstShadow: DecorationStyle.cardShadow
    // The accent shadow is the only one that depends on the card, so it is the only one built
    // per card; without an accent it is clear and draws nothing.
    readonly property ShadowStyle secondShadow: ShadowStyle {
        color: root.hasAccent ? DecorationStyle.faded(root.accentColor, 0.1)
                              : Qt.rgba(0, 0, 0, 0)
        radius: 20
        offsetX: 0
        offsetY: 10
    }

    implicitWidth: body.childrenRect.width + 2 * body.childrenRect.x
    implicitHeight: body.childrenRect.height + 2 * body.childrenRect.y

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
            fillColor: root.fillColor
        }
        FillPath {
            svg: background.outline
            fillGradient: RadialGradient {
                centerX: 0
                centerY: 0
                centerRadius: root.glowRadius
                focalX: 0
                focalY: 0
                focalRadius: 0
                GradientStop { position: 0; color: root.glowColor }
                GradientStop { position: 1; color: DecorationStyle.clearOf(root.glowColor) }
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

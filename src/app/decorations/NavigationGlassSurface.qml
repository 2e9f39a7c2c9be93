// The header bar's glass: a see-through rounded panel with a sheen, a light rim and a shadow.
import QtQuick
import QtQuick.Shapes
import Quenvale

// Usage: NavigationGlassSurface { width: parent.width; implicitHeight: 56; Row { ... } }
// Padding and size belong to the caller (see ContentCard).
Item {
    id: root

    // Follows the application; a preview may pin it.
    property bool isDark: Appearance.isDark

    default property alias content: body.data

    readonly property real cornerRadius: 18
    readonly property color materialColor: DecorationStyle.ultraThinMaterial(isDark)
    readonly property color sheenStartColor: Qt.rgba(1, 1, 1, isDark ? 0.08 : 0.6)
    readonly property color sheenEndColor: Qt.rgba(1, 1, 1, isDark ? 0.03 : 0.3)
    readonly property color borderStartColor: Qt.rgba(1, 1, 1, isDark ? 0.15 : 0.8)
    readonly property color borderEndColor: isDark ? Qt.rgba(1, 1, 1, 0.05) : Qt.rgba(0, 0, 0, 0.08)
    readonly property real borderWidth: 1
    // Fixed in either appearance, so every header bar shares the same two objects.
    readonly property ShadowStyle firstShadow: DecorationStyle.navigationShadow
    readonly property ShadowStyle secondShadow: DecorationStyle.navigationRimShadow

    implicitWidth: body.childrenRect.width + 2 * body.childrenRect.x
    implicitHeight: body.childrenRect.height + 2 * body.childrenRect.y

    // Whether the shadows and the multisampled edges are drawn. Both are costly to set up the
    // first time under a software renderer, so a window may leave them out of its first frame.
    // Once shown they stay; the shadows' file (and the effects module it imports) is loaded only
    // then.
    property bool shadowsShown: true

    // The glass is see-through, so the shadows are kept outside its outline; otherwise the
    // white rim shadow would fog the whole bar.
    Loader {
        id: shadows
        anchors.fill: parent
        function build() {
            if (root.shadowsShown && !shadows.item)
                shadows.setSource("DecorationShadows.qml", {
                    shadows: [root.firstShadow, root.secondShadow],
                    cornerRadius: root.cornerRadius,
                    knockout: true
                })
        }
        Component.onCompleted: build()
    }
    onShadowsShownChanged: shadows.build()

    ContinuousShape {
        id: background
        anchors.fill: parent
        layer.samples: root.shadowsShown ? 4 : 0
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
                x2: 0
                y2: background.height
                GradientStop { position: 0; color: root.sheenStartColor }
                GradientStop { position: 1; color: root.sheenEndColor }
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
        layer.samples: root.shadowsShown ? 4 : 0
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

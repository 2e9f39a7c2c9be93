// The panel behind a menu: an opaque rounded sheet with a faint border and the card's shadow,
// lifted a little further off the window than a card.
import QtQuick
import QtQuick.Shapes
import Quenvale

// Usage: Menu { background: MenuSurface {} } (the menu pads and sizes its items).
Item {
    id: root

    // Follows the application; a preview may pin it.
    property bool isDark: Appearance.isDark
    property real cornerRadius: 12

    readonly property color fillColor: isDark ? Qt.rgba(0.17, 0.17, 0.18, 1) : Qt.rgba(1, 1, 1, 1)
    readonly property color borderColor: DecorationStyle.faded(DecorationStyle.primaryText(isDark),
                                                               isDark ? 0.16 : 0.1)
    readonly property real borderWidth: 1
    readonly property ShadowStyle firstShadow: DecorationStyle.cardShadow
    // A tight shadow under the edge, so the sheet reads as above the header's glass.
    readonly property ShadowStyle secondShadow: ShadowStyle {
        color: Qt.rgba(0, 0, 0, root.isDark ? 0.3 : 0.08)
        radius: 4
        offsetX: 0
        offsetY: 2
    }

    // The shadows' file, and the effects module it imports, load the first time the menu shows:
    // a window's menus are built with it, and its first frame need not wait for them.
    Loader {
        anchors.fill: parent
        active: root.visible
        Component.onCompleted: setSource("DecorationShadows.qml", {
            shadows: Qt.binding(() => [root.firstShadow, root.secondShadow]),
            cornerRadius: Qt.binding(() => root.cornerRadius)
        })
    }

    ContinuousShape {
        id: background
        anchors.fill: parent
        cornerRadius: root.cornerRadius

        FillPath {
            svg: background.outline
            fillColor: root.fillColor
        }
    }

    ContinuousShape {
        id: border
        anchors.fill: parent
        cornerRadius: root.cornerRadius
        borderWidth: root.borderWidth

        FillPath {
            svg: border.ring
            fillRule: ShapePath.OddEvenFill
            fillColor: root.borderColor
        }
    }
}

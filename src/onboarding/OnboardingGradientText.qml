// A line of text, or a symbol, filled with a two-colour linear gradient (the onboarding's heading
// symbols and the reclaimable space).
import QtQuick
import QtQuick.Shapes
import Quenvale

// Usage: OnboardingGradientText { symbolName: "sparkles"; font.pixelSize: 48; ... }
// Gradient text needs no shader: the glyphs become a filled path, so it draws the same under
// every renderer, the software one included.
Item {
    id: root

    // Either a symbol's name (drawn from the icon font at font.pixelSize) or plain text.
    property string symbolName
    property string text
    property font font
    property color startColor
    property color endColor
    // Leading to trailing when true, top to bottom otherwise.
    property bool horizontal: false

    readonly property bool isSymbol: symbolName !== ""
    readonly property string shown: isSymbol ? SymbolTable.ligature(symbolName) : text
    readonly property font shownFont: isSymbol ? Qt.font({ family: SymbolTable.fontFamily,
                                                           pixelSize: font.pixelSize })
                                               : font

    implicitWidth: Math.ceil(metrics.advanceWidth)
    implicitHeight: Math.ceil(fontMetrics.height)

    Accessible.role: Accessible.StaticText
    Accessible.name: isSymbol ? "" : text
    // A heading symbol is decoration; the title under it says the same in words.
    Accessible.ignored: isSymbol

    TextMetrics {
        id: metrics
        font: root.shownFont
        text: root.shown
    }
    FontMetrics {
        id: fontMetrics
        font: root.shownFont
    }

    Shape {
        id: shape
        // Centred, so a box wider than the text (a layout that fills) keeps it in the middle.
        x: Math.round((root.width - root.implicitWidth) / 2)
        width: root.implicitWidth
        height: root.implicitHeight
        // Paths have hard edges in Qt 6.4; a multisampled layer smooths the glyph outlines.
        layer.enabled: true
        layer.samples: 4
        layer.smooth: true

        ShapePath {
            strokeWidth: -1
            strokeColor: "transparent"
            fillRule: ShapePath.WindingFill
            fillGradient: LinearGradient {
                x1: 0
                y1: 0
                x2: root.horizontal ? shape.width : 0
                y2: root.horizontal ? 0 : shape.height
                GradientStop { position: 0; color: root.startColor }
                GradientStop { position: 1; color: root.endColor }
            }
            PathText {
                x: 0
                // PathText puts the top of the ink, not the baseline, at y (Qt 6.4): move the
                // ink down to where a Text of the same font would draw it.
                y: Math.max(0, fontMetrics.ascent + metrics.tightBoundingRect.y)
                text: root.shown
                font: root.shownFont
            }
        }
    }
}

// Symbol draws one glyph of the icon font for a name, and a neutral one for a name it lacks.
import QtQuick
import QtTest
import Quenvale

Item {
    id: stage
    width: 200
    height: 100

    Component {
        id: symbol
        Symbol {}
    }

    TestCase {
        name: "Symbol"
        when: windowShown

        // An icon glyph is as wide as it is tall; its ligature's letters drawn as text would be
        // many times wider, which is what a misspelt ligature or a missing font looks like.
        function test_drawsOneSquareGlyph_data() {
            return [
                { tag: "known", name: "sparkles", ligature: "auto_awesome" },
                { tag: "known, dotted", name: "arrow.down.circle.fill",
                  ligature: "arrow_circle_down" },
                { tag: "unknown", name: "no.such.symbol", ligature: "radio_button_unchecked" },
            ]
        }
        function test_drawsOneSquareGlyph(data) {
            const s = createTemporaryObject(symbol, stage, { name: data.name, size: 24,
                                                             color: "red" })
            compare(s.text, data.ligature)
            compare(s.font.family, "Material Icons")
            compare(s.font.pixelSize, 24)
            fuzzyCompare(s.implicitWidth, 24, 1)
            fuzzyCompare(s.implicitHeight, 24, 1)
        }

        function test_followsItsName() {
            const s = createTemporaryObject(symbol, stage, { name: "star" })
            s.name = "star.fill"
            compare(s.text, "star")
        }
    }
}

// The four decorations: colours per appearance and accent, the pressed look, shared shadows, and
// content that shows even where the renderer has no shaders for shadows.
pragma ComponentBehavior: Bound
import QtQuick
import QtTest
import Quenvale

Item {
    id: stage
    width: 400
    height: 300

    readonly property color orange: "#FF9500"
    readonly property color blue: "#007AFF"
    readonly property color red: "#FF3B30"

    Component {
        id: card
        ContentCard {}
    }
    Component {
        id: primary
        PrimaryButton {
            color: stage.red
        }
    }
    Component {
        id: secondary
        SecondaryButton {
            color: stage.blue
        }
    }
    Component {
        id: glass
        NavigationGlassSurface {}
    }
    // A decoration around a plain block of colour, placed with a 16-point inset.
    Component {
        id: cardAroundBlock
        ContentCard {
            Rectangle {
                objectName: "block"
                x: 16
                y: 16
                width: 60
                height: 30
                color: "#00FF00"
            }
        }
    }

    TestCase {
        name: "Decorations"
        when: windowShown

        function rgba(c, a) {
            return Qt.rgba(c.r, c.g, c.b, a)
        }
        function compareColor(actual, expected, what) {
            const channels = ["r", "g", "b", "a"]
            for (const ch of channels)
                fuzzyCompare(actual[ch], expected[ch], 0.002, what + "." + ch + ": " + actual
                             + " vs " + expected)
        }
        function compareShadow(actual, expected, what) {
            compareColor(actual.color, expected.color, what + " colour")
            compare(actual.radius, expected.radius, what + " radius")
            compare(actual.offsetX, expected.offsetX, what + " x")
            compare(actual.offsetY, expected.offsetY, what + " y")
        }

        function test_cardBorderAndShadows_data() {
            const black = Qt.rgba(0, 0, 0, 1)
            const white = Qt.rgba(1, 1, 1, 1)
            return [
                { tag: "light, no accent", dark: false, accent: undefined, key: black,
                  start: 0.15, end: 0.05, accentShadow: Qt.rgba(0, 0, 0, 0) },
                { tag: "dark, no accent", dark: true, accent: undefined, key: white,
                  start: 0.25, end: 0.1, accentShadow: Qt.rgba(0, 0, 0, 0) },
                { tag: "light, orange", dark: false, accent: stage.orange, key: stage.orange,
                  start: 0.15, end: 0.05, accentShadow: rgba(stage.orange, 0.1) },
                { tag: "dark, orange", dark: true, accent: stage.orange, key: stage.orange,
                  start: 0.25, end: 0.1, accentShadow: rgba(stage.orange, 0.1) },
                // Colours by name work as accents, as they do everywhere else in QML.
                { tag: "named accent", dark: true, accent: "orange", key: Qt.rgba(1, 0.647, 0, 1),
                  start: 0.25, end: 0.1, accentShadow: Qt.rgba(1, 0.647, 0, 0.1) },
            ]
        }
        function test_cardBorderAndShadows(data) {
            const c = createTemporaryObject(card, stage, { isDark: data.dark,
                                                           accentColor: data.accent })
            compareColor(c.borderStartColor, rgba(data.key, data.start), "border start")
            compareColor(c.borderEndColor, rgba(data.key, data.end), "border end")
            compareShadow(c.firstShadow, { color: Qt.rgba(0, 0, 0, 0.1), radius: 15, offsetX: 0,
                                           offsetY: 8 }, "first shadow")
            compareShadow(c.secondShadow, { color: data.accentShadow, radius: 20, offsetX: 0,
                                            offsetY: 10 }, "accent shadow")
            compareColor(c.fillColor, data.dark ? Qt.rgba(0.13, 0.13, 0.13, 1)
                                                : Qt.rgba(1, 1, 1, 1), "fill")
            compareColor(c.glowColor, Qt.rgba(1, 1, 1, data.dark ? 0.03 : 0.8), "glow")
        }

        function test_cardLosingItsAccentFallsBackToTheTextColour() {
            const c = createTemporaryObject(card, stage, { isDark: false,
                                                           accentColor: stage.orange })
            c.accentColor = undefined
            compareColor(c.borderStartColor, Qt.rgba(0, 0, 0, 0.15), "border start")
            compare(c.secondShadow.color.a, 0)
        }

        // The fixed shadows are one object per process, not one per card or bar.
        function test_fixedShadowsAreShared() {
            const a = createTemporaryObject(card, stage, { accentColor: stage.orange })
            const b = createTemporaryObject(card, stage, { isDark: !a.isDark })
            verify(a.firstShadow === b.firstShadow)
            verify(a.secondShadow !== b.secondShadow)
            const g = createTemporaryObject(glass, stage, { isDark: false })
            const h = createTemporaryObject(glass, stage, { isDark: true })
            verify(g.firstShadow === h.firstShadow && g.secondShadow === h.secondShadow)
            compareShadow(g.firstShadow, { color: Qt.rgba(0, 0, 0, 0.12), radius: 10,
                                           offsetX: 0, offsetY: 5 }, "glass shadow")
            compareShadow(g.secondShadow, { color: Qt.rgba(1, 1, 1, 0.4), radius: 0.5,
                                            offsetX: 0, offsetY: -1 }, "glass rim")
        }

        function test_glassPerAppearance_data() {
            return [
                { tag: "light", dark: false, sheen: [0.6, 0.3],
                  border: [Qt.rgba(1, 1, 1, 0.8), Qt.rgba(0, 0, 0, 0.08)] },
                { tag: "dark", dark: true, sheen: [0.08, 0.03],
                  border: [Qt.rgba(1, 1, 1, 0.15), Qt.rgba(1, 1, 1, 0.05)] },
            ]
        }
        function test_glassPerAppearance(data) {
            const g = createTemporaryObject(glass, stage, { isDark: data.dark })
            compareColor(g.sheenStartColor, Qt.rgba(1, 1, 1, data.sheen[0]), "sheen top")
            compareColor(g.sheenEndColor, Qt.rgba(1, 1, 1, data.sheen[1]), "sheen bottom")
            compareColor(g.borderStartColor, data.border[0], "border top")
            compareColor(g.borderEndColor, data.border[1], "border bottom")
            verify(g.materialColor.a > 0 && g.materialColor.a < 1, "see-through base")
        }

        // Whatever the application's appearance, the primary button shows these values.
        function test_primaryButtonLook_data() {
            return [
                { tag: "released", pressed: false, fill: [0.95, 0.82], highlight: 0.25,
                  shadow: { color: rgba(stage.red, 0.45), radius: 18, offsetX: 0, offsetY: 8 },
                  rim: 0.2 },
                { tag: "pressed", pressed: true, fill: [0.88, 0.75], highlight: 0.15,
                  shadow: { color: rgba(stage.red, 0.35), radius: 10, offsetX: 0, offsetY: 3 },
                  rim: 0.1 },
            ]
        }
        function test_primaryButtonLook(data) {
            const b = createTemporaryObject(primary, stage, { isPressed: data.pressed })
            compareColor(b.fillStartColor, rgba(stage.red, data.fill[0]), "fill start")
            compareColor(b.fillEndColor, rgba(stage.red, data.fill[1]), "fill end")
            compareColor(b.highlightColor, Qt.rgba(1, 1, 1, data.highlight), "highlight")
            compareColor(b.borderStartColor, Qt.rgba(1, 1, 1, 0.4), "border top")
            compareColor(b.borderEndColor, Qt.rgba(1, 1, 1, 0.1), "border bottom")
            compareShadow(b.firstShadow, data.shadow, "colour shadow")
            compareShadow(b.secondShadow, { color: Qt.rgba(1, 1, 1, data.rim), radius: 2,
                                            offsetX: 0, offsetY: -1 }, "rim")
        }

        // Pressing shrinks a button about its centre and flattens its shadow; releasing the
        // same button brings both back.
        function test_pressAndRelease_data() {
            return [
                { tag: "primary", component: primary, shadow: "firstShadow",
                  released: [18, 8], pressed: [10, 3] },
                { tag: "secondary", component: secondary, shadow: "shadow",
                  released: [8, 3], pressed: [4, 1] },
            ]
        }
        function test_pressAndRelease(data) {
            const b = createTemporaryObject(data.component, stage,
                                            { x: 40, y: 50, width: 200, height: 48 })
            const centre = b.mapToItem(stage, 100, 24)
            const corner = b.mapToItem(stage, 0, 0)
            compare(b.scale, 1.0)

            b.isPressed = true
            compare(b.scale, 0.97)
            const pressedCentre = b.mapToItem(stage, 100, 24)
            fuzzyCompare(pressedCentre.x, centre.x, 0.001)
            fuzzyCompare(pressedCentre.y, centre.y, 0.001)
            fuzzyCompare(b.mapToItem(stage, 0, 0).x, corner.x + 200 * 0.015, 0.001)
            compare(b[data.shadow].radius, data.pressed[0])
            compare(b[data.shadow].offsetY, data.pressed[1])

            b.isPressed = false
            compare(b.scale, 1.0)
            compare(b[data.shadow].radius, data.released[0])
            compare(b[data.shadow].offsetY, data.released[1])
        }

        // In dark the secondary button is white glass whatever its colour; in light both the
        // tint and the border follow the colour.
        function test_secondaryButtonColour_data() {
            return [
                { tag: "dark", dark: true, pressed: false, tint: [0.12, 0.08] },
                { tag: "dark, pressed", dark: true, pressed: true, tint: [0.18, 0.12] },
                { tag: "light", dark: false, pressed: false, tint: [0.12, 0.08] },
                { tag: "light, pressed", dark: false, pressed: true, tint: [0.2, 0.15] },
            ]
        }
        function test_secondaryButtonColour(data) {
            for (const colour of [stage.blue, stage.orange]) {
                const b = createTemporaryObject(secondary, stage, { isDark: data.dark,
                                                                    isPressed: data.pressed,
                                                                    color: colour })
                const base = data.dark ? Qt.rgba(1, 1, 1, 1) : colour
                compareColor(b.tintStartColor, rgba(base, data.tint[0]), "tint start")
                compareColor(b.tintEndColor, rgba(base, data.tint[1]), "tint end")
                compareColor(b.borderStartColor, rgba(base, data.dark ? 0.25 : 0.4), "border start")
                compareColor(b.borderEndColor, rgba(base, data.dark ? 0.08 : 0.15), "border end")
                compareColor(b.highlightColor, Qt.rgba(1, 1, 1, data.pressed ? 0.08 : 0.15),
                             "highlight")
                compareColor(b.shadow.color, Qt.rgba(0, 0, 0, 0.08), "shadow")
            }
        }

        // The decoration takes its size from the content, leaves the content where the caller
        // put it, and the content is drawn even here, where (offscreen) no shadow can be.
        function test_contentKeepsItsPlaceAndShows() {
            const c = createTemporaryObject(cardAroundBlock, stage, { x: 20, y: 20 })
            const block = findChild(c, "block")
            compare(c.width, 60 + 2 * 16)
            compare(c.height, 30 + 2 * 16)
            compare(block.x, 16)
            compare(block.y, 16)
            waitForRendering(c)
            const image = grabImage(c)
            compare(image.pixel(16 + 30, 16 + 15), Qt.rgba(0, 1, 0, 1))
        }
    }
}

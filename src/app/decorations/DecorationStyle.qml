// What the four decorations share: colour helpers, materials, the continuous-corner outline and
// the shadows that never change.
pragma Singleton
import QtQuick
// No "import Quenvale": a singleton of the module that imports the module waits on the module's
// other singletons, and two of them doing so is a load cycle. ShadowStyle is found beside this
// file all the same.

QtObject {
    id: root

    // The fixed shadows live here, one object each for the whole process: every card and every
    // header bar binds to the same object instead of building its own, and only the accent
    // shadow of a card is made per use (it depends on that card's colour).
    readonly property ShadowStyle cardShadow: ShadowStyle {
        color: Qt.rgba(0, 0, 0, 0.1); radius: 15; offsetX: 0; offsetY: 8
    }
    readonly property ShadowStyle navigationShadow: ShadowStyle {
        color: Qt.rgba(0, 0, 0, 0.12); radius: 10; offsetX: 0; offsetY: 5
    }
    readonly property ShadowStyle navigationRimShadow: ShadowStyle {
        color: Qt.rgba(1, 1, 1, 0.4); radius: 0.5; offsetX: 0; offsetY: -1
    }

    // c at opacity a. Like the home platform, a colour that is already see-through gets fainter
    // still rather than more solid.
    function faded(c, a) {
        // Tinting with transparent returns the colour untouched, and takes a name ("orange")
        // as readily as a colour.
        const colour = Qt.tint(c, "transparent")
        return Qt.rgba(colour.r, colour.g, colour.b, colour.a * a)
    }

    // "Clear" as a gradient stop: the neighbouring colour with no opacity, so a fade to clear
    // never passes through grey the way a fade to transparent black would.
    function clearOf(c) {
        return faded(c, 0)
    }

    function primaryText(dark) {
        return dark ? Qt.rgba(1, 1, 1, 1) : Qt.rgba(0, 0, 0, 1)
    }

    // The see-through stand-ins for the platform's blurred materials: without a blur, a fill
    // that lets the window behind show a little keeps the glassy feel and the text readable.
    function thinMaterial(dark) {
        return dark ? Qt.rgba(0.17, 0.17, 0.18, 0.72) : Qt.rgba(0.98, 0.98, 0.98, 0.72)
    }
    function ultraThinMaterial(dark) {
        return dark ? Qt.rgba(0.15, 0.15, 0.16, 0.5) : Qt.rgba(1, 1, 1, 0.45)
    }

    // Shadows are shaders; the software renderer (and "-platform offscreen") has none, and a
    // decoration there simply goes without them.
    function effectsAvailable(shaderType) {
        return shaderType === GraphicsInfo.RhiShader
    }

    // The outline of a rounded rectangle with continuous corners, as SVG path data. A plain arc
    // meets the straight edge with a kink in curvature; these corners start bending earlier
    // (1.53 r from the corner) and ease into the turn, like the home platform's. The radius
    // shrinks when the rectangle is too small to hold such a corner.
    function continuousRectPath(x, y, w, h, r) {
        if (w <= 0 || h <= 0)
            return ""
        const reach = 1.52866483
        const radius = Math.max(0, Math.min(r, Math.min(w, h) / 2 / reach))
        // One corner, in units of the radius: u runs back along the edge arriving at the
        // corner, v along the edge leaving it. The corner is symmetric in u and v.
        const corner = [
            ["L", 1.52866483, 0],
            ["C", 1.08849323, 0, 0.86840689, 0, 0.66993427, 0.06549600],
            ["L", 0.63149399, 0.07491100],
            ["C", 0.37282392, 0.16905899, 0.16906013, 0.37282401, 0.07491100, 0.63149399],
            ["C", 0, 0.86840701, 0, 1.08849299, 0, 1.52866483]
        ]
        // Clockwise from the top-left, each corner as its point and the directions of travel
        // along the arriving and the leaving edge.
        const corners = [
            { px: x + w, py: y, inX: 1, inY: 0, outX: 0, outY: 1 },
            { px: x + w, py: y + h, inX: 0, inY: 1, outX: -1, outY: 0 },
            { px: x, py: y + h, inX: -1, inY: 0, outX: 0, outY: -1 },
            { px: x, py: y, inX: 0, inY: -1, outX: 1, outY: 0 }
        ]
        function point(c, u, v) {
            const px = c.px + (-u * c.inX + v * c.outX) * radius
            const py = c.py + (-u * c.inY + v * c.outY) * radius
            return px.toFixed(3) + " " + py.toFixed(3)
        }
        let d = "M " + (x + reach * radius).toFixed(3) + " " + y.toFixed(3)
        for (const c of corners) {
            for (const step of corner) {
                d += " " + step[0]
                for (let i = 1; i < step.length; i += 2)
                    d += " " + point(c, step[i], step[i + 1])
            }
        }
        return d + " Z"
    }
}

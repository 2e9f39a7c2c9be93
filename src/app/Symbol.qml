// A named symbol ("sparkles", "tray.fill") drawn as its glyph from the bundled icon font.
import QtQuick
import Quenvale

// Usage: Symbol { name: "trash.fill"; size: 14; color: "white" }
Text {
    id: root

    // The symbol's name as the screens use it; SymbolTable decides the glyph.
    property string name
    // The glyph's height in points; an icon font's em square is the whole glyph box.
    property real size: 16

    text: SymbolTable.ligature(name)
    textFormat: Text.PlainText
    font.family: SymbolTable.fontFamily
    font.pixelSize: size
    // The glyph is one ligature; never let a layout wrap or elide its letters.
    wrapMode: Text.NoWrap
    verticalAlignment: Text.AlignVCenter
    horizontalAlignment: Text.AlignHCenter
    // The glyph's text is the icon font's ligature ("more_horiz"), which a screen reader would
    // spell out; the control or the words beside it say what the symbol means.
    Accessible.ignored: true
}

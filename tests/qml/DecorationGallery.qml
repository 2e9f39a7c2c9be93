// Renders every decoration, light and dark, released and pressed, into PNG files for a person to
// look at. Not a tst_ file, so the test run leaves it alone; run it on a real display (or Xvfb),
// where the shadows draw:
//   cd OUTPUT_DIR && xvfb-run -a -s "-screen 0 1280x1024x24" BUILD/bin/tst_qml -input PATH/TO/DecorationGallery.qml
// Files are written to the working directory.
pragma ComponentBehavior: Bound
import QtQuick
import QtTest
import Quenvale

Item {
    id: root
    width: 1240
    height: 900

    // grabImage() cuts its picture at the item's x and y within its parent, so every item that
    // gets its own file is a direct child of this root, placed in window coordinates.
    readonly property var appearances: [{ dark: false, name: "light" }, { dark: true, name: "dark" }]
    readonly property real panelHeight: 450
    readonly property real panelWidth: 820
    readonly property color blue: "#007AFF"
    readonly property color red: "#FF3B30"
    readonly property color green: "#34C759"
    readonly property color orange: "#FF9500"

    // One panel per appearance, on the window backgrounds the root view uses.
    Repeater {
        model: root.appearances
        Rectangle {
            required property var modelData
            required property int index
            y: index * root.panelHeight
            width: root.panelWidth
            height: root.panelHeight
            color: modelData.dark ? Qt.rgba(0.08, 0.08, 0.08, 1) : Qt.rgba(0.96, 0.96, 0.96, 1)
        }
    }

    Repeater {
        model: root.appearances
        Item {
            id: header
            required property var modelData
            required property int index
            objectName: "NavigationGlassSurface-" + modelData.name
            y: index * root.panelHeight
            width: root.panelWidth
            height: 96
            NavigationGlassSurface {
                isDark: header.modelData.dark
                x: 24
                y: 24
                width: parent.width - 48
                Row {
                    x: 20; y: 14; spacing: 10
                    Text { text: "💻"; font.pixelSize: 22 }
                    Text {
                        text: "Quenvale"; font.pixelSize: 20; font.bold: true
                        color: header.modelData.dark ? "white" : "black"
                        anchors.verticalCenter: parent.verticalCenter
                    }
                }
            }
        }
    }

    Repeater {
        model: root.appearances
        Row {
            id: cards
            required property var modelData
            required property int index
            objectName: "ContentCard-" + modelData.name
            y: index * root.panelHeight + 96
            padding: 24
            spacing: 32
            Repeater {
                model: [undefined, root.orange, root.green]
                ContentCard {
                    id: sample
                    required property var modelData
                    isDark: cards.modelData.dark
                    accentColor: modelData
                    Row {
                        x: 16; y: 16; spacing: 12
                        Symbol {
                            name: sample.hasAccent ? "exclamationmark.triangle.fill" : "info.circle.fill"
                            size: 24
                            color: sample.hasAccent ? sample.modelData : root.blue
                        }
                        Column {
                            spacing: 2
                            Text {
                                text: sample.hasAccent ? "Accent" : "No accent"
                                font.pixelSize: 15; font.bold: true
                                color: cards.modelData.dark ? "white" : "black"
                            }
                            Text { text: "A card around its content"; font.pixelSize: 13; color: "#8E8E93" }
                        }
                    }
                }
            }
        }
    }

    Repeater {
        model: root.appearances
        Row {
            required property var modelData
            required property int index
            objectName: "PrimaryButton-" + modelData.name
            y: index * root.panelHeight + 230
            padding: 24
            spacing: 32
            Repeater {
                model: [false, true]
                PrimaryButton {
                    id: primary
                    required property bool modelData
                    color: root.red
                    isPressed: modelData
                    Row {
                        x: 24; y: 14; spacing: 12
                        Symbol {
                            name: "trash.fill"; size: 14; color: "white"
                            anchors.verticalCenter: parent.verticalCenter
                        }
                        Text {
                            text: primary.isPressed ? "Clean Now (pressed)" : "Clean Now"
                            font.pixelSize: 16; font.weight: Font.DemiBold; color: "white"
                        }
                    }
                }
            }
        }
    }

    Repeater {
        model: root.appearances
        Row {
            id: secondaries
            required property var modelData
            required property int index
            readonly property color labelColor: modelData.dark ? "white" : root.blue
            objectName: "SecondaryButton-" + modelData.name
            y: index * root.panelHeight + 330
            padding: 24
            spacing: 32
            Repeater {
                model: [false, true]
                SecondaryButton {
                    id: secondary
                    required property bool modelData
                    isDark: secondaries.modelData.dark
                    color: root.blue
                    isPressed: modelData
                    Row {
                        x: 24; y: 14; spacing: 12
                        Symbol {
                            name: "eye.fill"; size: 16; color: secondaries.labelColor
                            anchors.verticalCenter: parent.verticalCenter
                        }
                        Text {
                            text: secondary.isPressed ? "Preview (pressed)" : "Preview Clean (Dry Run)"
                            font.pixelSize: 16; font.weight: Font.DemiBold
                            color: secondaries.labelColor
                        }
                        Symbol {
                            name: "chevron.right"; size: 16; color: secondaries.labelColor
                            anchors.verticalCenter: parent.verticalCenter
                        }
                    }
                }
            }
        }
    }

    // Every symbol the screens name, beside its name, to judge the glyph choices.
    Rectangle {
        objectName: "Symbols"
        x: root.panelWidth
        width: root.width - x
        height: root.height
        color: "white"
        Grid {
            x: 16; y: 12; columnSpacing: 16; rowSpacing: 4; flow: Grid.TopToBottom
            rows: Math.ceil(SymbolTable.names.length / 2)
            Repeater {
                model: SymbolTable.names
                Row {
                    id: entry
                    required property string modelData
                    width: 196
                    spacing: 6
                    Symbol { name: entry.modelData; size: 22; color: "#333333" }
                    Text {
                        text: entry.modelData; font.pixelSize: 10; width: 168; elide: Text.ElideMiddle
                        anchors.verticalCenter: parent.verticalCenter
                    }
                }
            }
        }
    }

    TestCase {
        name: "DecorationGallery"
        when: windowShown

        function test_saveScreenshots() {
            waitForRendering(root)
            for (const appearance of root.appearances) {
                for (const kind of ["NavigationGlassSurface", "ContentCard", "PrimaryButton",
                                    "SecondaryButton"]) {
                    const item = findChild(root, kind + "-" + appearance.name)
                    verify(item, kind)
                    compare(item.parent, root, "grabImage cuts at parent coordinates")
                    grabImage(item).save(kind + "-" + appearance.name + ".png")
                }
            }
            grabImage(findChild(root, "Symbols")).save("Symbols.png")
            grabImage(root).save("gallery.png")
        }
    }
}

// A flat rounded box with continuous corners and an optional hairline border inside its edge:
// the onboarding's figures card and its tinted message boxes.
import QtQuick
import QtQuick.Shapes
import Quenvale

// Usage: OnboardingBox { fillColor: ...; borderColor: ...; Row { x: 12; y: 12; ... } }
// Like the shared decorations it neither pads nor sizes its content: its natural size is the
// content's, with the content's offset repeated on the far side.
Item {
    id: root

    property real cornerRadius: 12
    property color fillColor: "transparent"
    // Transparent draws no border.
    property color borderColor: "transparent"
    property real borderWidth: 1

    default property alias content: body.data

    implicitWidth: body.childrenRect.width + 2 * body.childrenRect.x
    implicitHeight: body.childrenRect.height + 2 * body.childrenRect.y

    ContinuousShape {
        id: shape
        anchors.fill: parent
        cornerRadius: root.cornerRadius
        borderWidth: root.borderWidth

        FillPath {
            svg: shape.outline
            fillColor: root.fillColor
        }
        FillPath {
            svg: root.borderColor.a > 0 ? shape.ring : ""
            fillRule: ShapePath.OddEvenFill
            fillColor: root.borderColor
        }
    }

    Item {
        id: body
        anchors.fill: parent
    }
}

// An app's icon, 40 points square: its own (an image file or a theme name), else the one the
// desktop shows for its file; a neutral tile when there is none.
import QtQuick
import Quenvale

Item {
    id: root

    property string path
    property string icon

    implicitWidth: 40
    implicitHeight: 40

    Image {
        id: image
        anchors.fill: parent
        source: root.icon !== "" ? FileIcons.appSource(root.icon, root.path)
                                 : FileIcons.source(root.path)
        sourceSize: Qt.size(80, 80)
        fillMode: Image.PreserveAspectFit
        smooth: true
        mipmap: true
        cache: true
    }

    // A desktop without an icon theme has no icon for an AppImage; the row keeps its shape.
    Rectangle {
        anchors.fill: parent
        visible: image.status !== Image.Ready || image.implicitWidth <= 1
        radius: 8
        color: DecorationStyle.faded(Theme.gray, Theme.isDark ? 0.3 : 0.2)

        Symbol {
            anchors.centerIn: parent
            name: "app.badge"
            size: 24
            color: Theme.secondaryText
        }
    }
}

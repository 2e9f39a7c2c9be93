// The onboarding's progress: one capsule per page, blue up to and including the current one.
pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Quenvale

RowLayout {
    id: root

    property int currentPage: 0
    property int totalPages: 5
    spacing: 8
    Accessible.role: Accessible.ProgressBar
    //: Accessible name of the onboarding's progress: the page shown and the number of pages
    Accessible.name: qsTr("Page %1 of %2").arg(currentPage + 1).arg(totalPages)

    Repeater {
        model: root.totalPages
        Rectangle {
            required property int index
            objectName: "capsule" + index
            // Equal preferred widths make the capsules share the row equally.
            Layout.fillWidth: true
            Layout.preferredWidth: 1
            Layout.preferredHeight: 4
            radius: 2
            color: index <= root.currentPage ? Theme.blue
                                             : DecorationStyle.faded(Theme.secondaryText, 0.3)
            Behavior on color {
                ColorAnimation { duration: 350; easing.type: Easing.InOutQuad }
            }
        }
    }
}

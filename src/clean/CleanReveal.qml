// Brings a card in and takes it out with a fade, its room growing or shrinking alongside.
// What lies below therefore slides instead of jumping.
import QtQuick

// Usage: CleanReveal { shown: viewModel.hasError; topGap: 24; CleanErrorCard { width: parent.width } }
// The content is sized by the caller (width) and by itself (implicitHeight).
Item {
    id: root

    property bool shown: false
    // Milliseconds; 0 shows the content at once.
    property int showDuration: 400
    property int hideDuration: 400
    // Room above the content that comes and goes with it, so a hidden card leaves no gap.
    property real topGap: 0

    default property alias content: holder.data
    // 0 hidden, 1 shown; animated between.
    property real progress: 0
    readonly property Item contentItem: holder.children.length > 0 ? holder.children[0] : null

    implicitHeight: (topGap + (contentItem ? contentItem.implicitHeight : 0)) * progress
    // A card on its way out stays drawn (and may overlap what slides up) until it has faded.
    visible: progress > 0
    opacity: progress

    Item {
        id: holder
        y: root.topGap
        width: root.width
        height: root.contentItem ? root.contentItem.implicitHeight : 0
    }

    states: State {
        name: "shown"
        when: root.shown
        PropertyChanges { target: root; progress: 1 }
    }
    // Spring-like: quick at first, settling gently.
    transitions: [
        Transition {
            to: "shown"
            NumberAnimation { property: "progress"; duration: root.showDuration; easing.type: Easing.OutCubic }
        },
        Transition {
            from: "shown"
            NumberAnimation { property: "progress"; duration: root.hideDuration; easing.type: Easing.OutCubic }
        }
    ]
}

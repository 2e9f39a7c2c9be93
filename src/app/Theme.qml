// The platform's named colours and text styles, in the light and the dark appearance.
pragma Singleton
import QtQuick
import Quenvale

QtObject {
    readonly property bool isDark: Appearance.isDark

    // Text: titles are white in the dark appearance and the primary colour in the light one.
    readonly property color primaryText: isDark ? Qt.rgba(1, 1, 1, 0.85) : Qt.rgba(0, 0, 0, 0.85)
    readonly property color secondaryText: isDark ? Qt.rgba(1, 1, 1, 0.55) : Qt.rgba(0, 0, 0, 0.5)
    readonly property color titleText: isDark ? "white" : primaryText
    readonly property color windowBackground: isDark ? Qt.rgba(0.08, 0.08, 0.08, 1)
                                                     : Qt.rgba(0.96, 0.96, 0.96, 1)

    // System colours, as the Mac draws them in each appearance.
    readonly property color blue: isDark ? "#0A84FF" : "#007AFF"
    readonly property color red: isDark ? "#FF453A" : "#FF3B30"
    readonly property color green: isDark ? "#30D158" : "#34C759"
    readonly property color orange: isDark ? "#FF9F0A" : "#FF9500"
    readonly property color yellow: isDark ? "#FFD60A" : "#FFCC00"
    readonly property color purple: isDark ? "#BF5AF2" : "#AF52DE"
    readonly property color pink: isDark ? "#FF375F" : "#FF2D55"
    readonly property color teal: isDark ? "#40C8E0" : "#30B0C7"
    readonly property color indigo: isDark ? "#5E5CE6" : "#5856D6"
    readonly property color gray: isDark ? "#98989D" : "#8E8E93"
    // The ring around the control that has the keyboard's focus (the platform's focus colour).
    readonly property color focusRing: isDark ? Qt.rgba(0.04, 0.52, 1, 0.75)
                                              : Qt.rgba(0, 0.48, 1, 0.6)

    // Text styles (point sizes of the Mac's named styles).
    readonly property int largeTitleSize: 26
    readonly property int titleSize: 22
    readonly property int title2Size: 17
    readonly property int title3Size: 15
    readonly property int headlineSize: 13
    readonly property int bodySize: 13
    readonly property int calloutSize: 12
    readonly property int subheadlineSize: 11
    readonly property int footnoteSize: 10
    readonly property int captionSize: 10
}

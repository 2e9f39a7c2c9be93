// The tools as tabs: a centred segmented bar over the selected screen.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import QtQuick.Window
import Quenvale

Item {
    id: root
    required property ContentViewModel model

    // The tabs in bar order, one entry each; the name is the model's (the one tab changes are
    // reported with) at the same place. A screen's file is loaded the first time its tab is
    // selected, so the window's first frame does not wait for every screen's types.
    readonly property var tabs: [
        {
            symbol: "sparkles",
            source: "CleanView.qml",
            properties: () => ({ objectName: "cleanView", moleService: root.model.moleService }),
            // Previews again, unless a preview is already under way.
            refresh: view => {
                if (!view.viewModel.isLoading)
                    view.viewModel.previewButtonTapped()
            }
        },
        {
            symbol: "trash",
            source: "UninstallView.qml",
            properties: () => ({ objectName: "uninstallView", moleService: root.model.moleService }),
            refresh: view => view.refresh(),
            hasSearch: true
        },
        {
            symbol: "chart.pie",
            source: "SpaceView.qml",
            properties: () => ({ objectName: "spaceView", contentModel: root.model }),
            // The map decides where the keyboard starts.
            placesOwnFocus: true,
            // A map wants all the room the window has, not a reading column.
            fullWidth: true
        },
        {
            symbol: "star",
            source: "AccountView.qml",
            properties: () => ({ supabaseService: root.model.supabaseService })
        }
    ]

    // Whether the selected tab's screen takes the window's whole width.
    readonly property bool fullWidth: {
        const entry = root.tabs[root.model.selectedTab]
        return entry !== undefined && entry.fullWidth === true
    }

    // Another tool's "Open Clean": the Clean tab (already selected by the model) shows the
    // category, built first if it has not been yet.
    Connections {
        target: root.model
        function onCleanCategoryRequested(categoryId) {
            const tab = root.tabs.findIndex(entry => entry.source === "CleanView.qml")
            const view = root.view(tab)
            if (view)
                view.showCategory(categoryId)
        }
    }

    // The given tab's screen, built now if it has not been yet.
    function view(tab) {
        const page = pages.itemAt(tab)
        if (!page)
            return null
        page.build()
        return page.item
    }

    // The search and refresh shortcuts: the search belongs to the tab that has one; refreshing
    // is the selected tab's, when it has a way to.
    function focusSearch() {
        const tab = root.tabs.findIndex(entry => entry.hasSearch === true)
        if (tab < 0)
            return
        root.model.selectedTab = tab
        root.view(tab).focusSearch()
    }
    function refresh() {
        const tab = root.model.selectedTab
        const entry = root.tabs[tab]
        if (entry && entry.refresh)
            entry.refresh(root.view(tab))
    }

    // Selects a tab as its shortcut does: the keyboard goes into the screen, wherever it was.
    function showTab(tab) {
        root.focusIntoView = true
        root.model.selectedTab = tab
        Qt.callLater(root.focusSelectedView)
    }
    property bool focusIntoView: false

    // The selected tab's screen, once on show, hands the keyboard to its first control (the
    // preview button, the app search, ...): the keyboard never sits on a screen gone from view.
    // Not when it is in the screen already, nor while it walks the tab bar itself (unless a
    // shortcut chose the tab).
    function focusSelectedView() {
        const intoView = root.focusIntoView
        root.focusIntoView = false
        const tab = root.model.selectedTab
        const entry = root.tabs[tab]
        if (!entry || entry.placesOwnFocus)
            return
        const focused = root.Window.activeFocusItem
        const view = root.view(tab)
        if (!view || !view.visible || KeyActions.showsInside(focused, view)
                || (!intoView && KeyActions.showsInside(focused, bar)))
            return
        const first = view.nextItemInFocusChain(true)
        if (KeyActions.showsInside(first, view))
            KeyActions.focusMainControl(first)
    }
    Connections {
        target: root.model
        function onSelectedTabChanged() {
            Qt.callLater(root.focusSelectedView)
        }
    }
    Component.onCompleted: Qt.callLater(root.focusSelectedView)

    ColumnLayout {
        anchors.fill: parent
        anchors.topMargin: 16
        spacing: 12

        Rectangle {
            id: segments
            Layout.alignment: Qt.AlignHCenter
            implicitWidth: bar.implicitWidth + 6
            implicitHeight: 30
            radius: 8
            color: Theme.isDark ? Qt.rgba(1, 1, 1, 0.08) : Qt.rgba(0, 0, 0, 0.06)

            Row {
                id: bar
                anchors.centerIn: parent
                spacing: 2
                Accessible.role: Accessible.PageTabList
                Repeater {
                    model: root.tabs
                    // A tab button, whose own accessible role is a page tab: Qt Quick Controls
                    // set a button's role over any given in QML once accessibility is on.
                    delegate: TabButton {
                        id: tab
                        FocusRing { target: tab; controlRadius: 6 }
                        required property var modelData
                        required property int index
                        readonly property string label: root.model.screenNames[index]
                        readonly property bool selected: root.model.selectedTab === index
                        implicitWidth: tabRow.implicitWidth + 28
                        implicitHeight: 24
                        padding: 0
                        checkable: true
                        checked: selected
                        onClicked: root.model.selectedTab = index
                        Accessible.name: label
                        Accessible.checkable: true
                        Accessible.checked: selected
                        Accessible.selected: selected
                        // A screen reader's press clicks, unless the button is disabled (Qt 6.4 does not do it
                        // for buttons of Qt Quick Controls).
                        Accessible.onPressAction: if (tab.enabled) tab.clicked()
                        background: Rectangle {
                            radius: 6
                            color: tab.selected ? (Theme.isDark ? Qt.rgba(1, 1, 1, 0.18) : "white")
                                                : "transparent"
                            border.width: tab.selected && !Theme.isDark ? 0.5 : 0
                            border.color: Qt.rgba(0, 0, 0, 0.1)
                        }
                        contentItem: Item {
                            Row {
                                id: tabRow
                                anchors.centerIn: parent
                                spacing: 6
                                Symbol {
                                    anchors.verticalCenter: parent.verticalCenter
                                    name: tab.modelData.symbol
                                    size: 14
                                    color: Theme.primaryText
                                }
                                Text {
                                    anchors.verticalCenter: parent.verticalCenter
                                    text: tab.label
                                    font.pixelSize: Theme.bodySize
                                    font.weight: tab.selected ? Font.DemiBold : Font.Normal
                                    color: Theme.primaryText
                                }
                            }
                        }
                    }
                }
            }
        }

        StackLayout {
            Layout.fillWidth: true
            Layout.fillHeight: true
            currentIndex: root.model.selectedTab
            Repeater {
                id: pages
                model: root.tabs
                // A tab's screen, built the first time the tab is selected and kept from then on,
                // so it keeps its state while another tab is shown.
                delegate: Loader {
                    id: page
                    required property int index
                    readonly property bool selected: root.model.selectedTab === index

                    function build() {
                        // The entry itself, not the model's copy of it, which drops functions.
                        const entry = root.tabs[page.index]
                        if (!page.item)
                            page.setSource(entry.source, entry.properties())
                    }
                    onSelectedChanged: if (selected) build()
                    Component.onCompleted: if (selected) build()
                }
            }
        }
    }
}

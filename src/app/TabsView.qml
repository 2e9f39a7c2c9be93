// The three tools as tabs: a centred segmented bar over the selected screen.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quenvale

Item {
    id: root
    required property ContentViewModel model

    readonly property var tabs: [
        // The same names the tab changes are reported with.
        { label: model.screenNames[0], symbol: "sparkles" },
        { label: model.screenNames[1], symbol: "trash" },
        { label: model.screenNames[2], symbol: "star" }
    ]

    // The search and refresh shortcuts: the search is the Uninstall tab's; refreshing previews on
    // the Clean tab and lists the apps again on the Uninstall tab.
    function focusSearch() {
        root.model.selectedTab = 1
        uninstallView.focusSearch()
    }
    function refresh() {
        if (root.model.selectedTab === 0 && !cleanView.viewModel.isLoading)
            cleanView.viewModel.previewButtonTapped()
        else if (root.model.selectedTab === 1)
            uninstallView.refresh()
    }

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
                        readonly property bool selected: root.model.selectedTab === index
                        implicitWidth: tabRow.implicitWidth + 28
                        implicitHeight: 24
                        padding: 0
                        checkable: true
                        checked: selected
                        onClicked: root.model.selectedTab = index
                        Accessible.name: modelData.label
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
                                    text: tab.modelData.label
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
            CleanView {
                id: cleanView
                objectName: "cleanView"
                moleService: root.model.moleService
            }
            UninstallView {
                id: uninstallView
                objectName: "uninstallView"
                moleService: root.model.moleService
            }
            AccountView { supabaseService: root.model.supabaseService }
        }
    }
}

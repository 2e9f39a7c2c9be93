// The account tab: who is signed in with a way to sign out, the ways to reach support, and the
// choice to share usage data.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quenvale

Item {
    id: root

    property SupabaseService supabaseService
    // The tab's actions (tests reach them here).
    readonly property AccountViewModel model: viewModel

    readonly property bool signedIn: supabaseService !== null && supabaseService.hasCurrentUser
    readonly property string email: signedIn ? supabaseService.currentUser.email : ""

    AccountViewModel {
        id: viewModel
        supabaseService: root.supabaseService
        // No browser or mail program answered: the address, to copy.
        onLinkNotOpened: (address) => unopenedLink.show(address)
    }

    UnopenedLinkDialog {
        id: unopenedLink
        objectName: "unopenedLinkDialog"
    }

    ScrollView {
        id: scroller
        anchors.fill: parent
        contentWidth: availableWidth
        // Shown, not only while scrolling, whenever there is something to scroll.
        ScrollBar.vertical.policy: contentHeight > availableHeight ? ScrollBar.AlwaysOn
                                                                   : ScrollBar.AsNeeded

        Item {
            implicitWidth: scroller.availableWidth
            implicitHeight: cards.implicitHeight + 40

            ColumnLayout {
                id: cards
                y: 20
                width: scroller.availableWidth
                spacing: 24

                // Account: shown only while someone is signed in.
                ContentCard {
                    id: accountCard
                    objectName: "accountCard"
                    visible: root.signedIn
                    Layout.fillWidth: true
                    Layout.leftMargin: 24
                    Layout.rightMargin: 24
                    accentColor: Theme.blue
                    implicitHeight: accountRow.implicitHeight + 32

                    RowLayout {
                        id: accountRow
                        x: 16
                        y: 16
                        width: accountCard.width - 32
                        spacing: 12

                        Symbol {
                            Layout.alignment: Qt.AlignVCenter
                            name: "person.circle.fill"
                            size: 24
                            color: Theme.blue
                        }
                        ColumnLayout {
                            Layout.fillWidth: true
                            Layout.alignment: Qt.AlignVCenter
                            spacing: 4
                            Text {
                                objectName: "accountEmail"
                                Layout.fillWidth: true
                                //: Shown in place of the signed-in person's e-mail address when the account has none
                                text: root.email !== "" ? root.email : qsTr("No email")
                                elide: Text.ElideMiddle
                                font.pixelSize: 15
                                font.weight: Font.DemiBold
                                color: root.email !== "" ? Theme.titleText : Theme.orange
                                Accessible.role: Accessible.StaticText
                                Accessible.name: text
                            }
                            Text {
                                text: qsTr("Signed in")
                                font.pixelSize: 13
                                color: Theme.secondaryText
                            }
                        }
                        AbstractButton {
                            id: signOutButton
                            objectName: "signOutButton"
                            Layout.alignment: Qt.AlignVCenter
                            text: qsTr("Sign Out")
                            implicitWidth: signOutLabel.implicitWidth + 24
                            implicitHeight: signOutLabel.implicitHeight + 12
                            hoverEnabled: false
                            focusPolicy: Qt.StrongFocus
                            onClicked: viewModel.signOut()
                            Keys.onReturnPressed: if (signOutButton.enabled) signOutButton.clicked()
                            Keys.onEnterPressed: if (signOutButton.enabled) signOutButton.clicked()
                            Accessible.role: Accessible.Button
                            Accessible.name: text
                            // A screen reader's press clicks, unless the button is disabled (Qt 6.4 does not do it
                            // for buttons of Qt Quick Controls).
                            Accessible.onPressAction: if (signOutButton.enabled) signOutButton.clicked()
                            FocusRing {
                                target: signOutButton
                                controlRadius: signOutButton.height / 2
                            }
                            background: Rectangle {
                                radius: height / 2
                                color: DecorationStyle.faded(Theme.secondaryText, 0.1)
                            }
                            contentItem: Item {
                                Row {
                                    id: signOutLabel
                                    anchors.centerIn: parent
                                    spacing: 6
                                    opacity: signOutButton.down ? 0.6 : 1
                                    Symbol {
                                        anchors.verticalCenter: parent.verticalCenter
                                        name: "arrow.right.square"
                                        size: 14
                                        color: Theme.secondaryText
                                    }
                                    Text {
                                        anchors.verticalCenter: parent.verticalCenter
                                        text: signOutButton.text
                                        font.pixelSize: 13
                                        font.weight: Font.Medium
                                        color: Theme.secondaryText
                                    }
                                }
                            }
                        }
                    }
                }

                // Help: always there.
                ContentCard {
                    id: helpCard
                    Layout.fillWidth: true
                    Layout.leftMargin: 24
                    Layout.rightMargin: 24
                    accentColor: Theme.purple
                    implicitHeight: helpColumn.implicitHeight + 32

                    ColumnLayout {
                        id: helpColumn
                        x: 16
                        y: 16
                        width: helpCard.width - 32
                        spacing: 12

                        RowLayout {
                            Layout.fillWidth: true
                            spacing: 12
                            Symbol {
                                Layout.alignment: Qt.AlignVCenter
                                name: "questionmark.circle.fill"
                                size: 24
                                color: Theme.purple
                            }
                            ColumnLayout {
                                Layout.fillWidth: true
                                Layout.alignment: Qt.AlignVCenter
                                spacing: 4
                                Text {
                                    text: qsTr("Need Help?")
                                    font.pixelSize: 16
                                    font.weight: Font.DemiBold
                                    color: Theme.titleText
                                    Accessible.role: Accessible.Heading
                                    Accessible.name: text
                                }
                                Text {
                                    Layout.fillWidth: true
                                    text: qsTr("Our support team is ready to help with any questions about Quenvale")
                                    font.pixelSize: 13
                                    color: Theme.secondaryText
                                    wrapMode: Text.Wrap
                                }
                            }
                        }
                        AccountHelpButton {
                            objectName: "mailButton"
                            Layout.fillWidth: true
                            symbol: "envelope.fill"
                            text: viewModel.supportEmail
                            onClicked: viewModel.writeToSupport()
                        }
                        AccountHelpButton {
                            objectName: "rateButton"
                            Layout.fillWidth: true
                            symbol: "star.fill"
                            text: qsTr("Rate us")
                            onClicked: viewModel.rate()
                        }
                    }
                }

                // Privacy: always there, so the choice can be made before signing in.
                ContentCard {
                    id: privacyCard
                    objectName: "privacyCard"
                    Layout.fillWidth: true
                    Layout.leftMargin: 24
                    Layout.rightMargin: 24
                    accentColor: Theme.green
                    implicitHeight: privacyRow.implicitHeight + 32

                    RowLayout {
                        id: privacyRow
                        x: 16
                        y: 16
                        width: privacyCard.width - 32
                        spacing: 12

                        Symbol {
                            Layout.alignment: Qt.AlignVCenter
                            name: "lock.shield.fill"
                            size: 24
                            color: Theme.green
                        }
                        ColumnLayout {
                            Layout.fillWidth: true
                            Layout.alignment: Qt.AlignVCenter
                            spacing: 4
                            Text {
                                Layout.fillWidth: true
                                text: shareSwitch.text
                                wrapMode: Text.Wrap
                                font.pixelSize: 15
                                font.weight: Font.DemiBold
                                color: Theme.titleText
                            }
                            Text {
                                id: shareExplanation
                                Layout.fillWidth: true
                                text: qsTr("Anonymous signals about which screens and actions are used, never your files or your e-mail address, help us improve Quenvale.")
                                font.pixelSize: 13
                                color: Theme.secondaryText
                                wrapMode: Text.Wrap
                            }
                        }
                        UsageDataSwitch {
                            id: shareSwitch
                            objectName: "shareUsageSwitch"
                            Layout.alignment: Qt.AlignVCenter
                            model: viewModel
                            Accessible.description: shareExplanation.text
                        }
                    }
                }
            }
        }
    }
}

// The legal notice under the onboarding's pages, with links to the privacy and terms pages.
import QtQuick
import QtQuick.Controls
import Quenvale

// Fills the width it is given and centres its one line in it.
Item {
    id: root

    implicitWidth: line.implicitWidth
    implicitHeight: line.implicitHeight

    component NoticeText: Text {
        anchors.verticalCenter: parent.verticalCenter
        font.pixelSize: 11
        color: Theme.secondaryText
    }

    component NoticeLink: AbstractButton {
        id: link
        FocusRing { target: link; controlRadius: 4 }
        anchors.verticalCenter: parent.verticalCenter
        padding: 0
        focusPolicy: Qt.TabFocus
        // A Qt Quick Controls 6.4 button is always announced as a button, whatever role is set
        // here; so the button stays out of the accessible tree and its label is the link.
        Accessible.ignored: true
        contentItem: Text {
            text: link.text
            Accessible.role: Accessible.Link
            Accessible.name: text
            // A screen reader's press clicks, unless the link is disabled.
            Accessible.onPressAction: if (link.enabled) link.clicked()
            font.pixelSize: 11
            font.weight: Font.Medium
            font.underline: true
            color: Theme.blue
            opacity: link.pressed ? 0.6 : 1
        }
        HoverHandler {
            cursorShape: Qt.PointingHandCursor
        }
    }

    Row {
        id: line
        anchors.horizontalCenter: parent.horizontalCenter
        spacing: 4

        NoticeText {
            text: "By continuing, you agreeing with"
        }
        NoticeLink {
            objectName: "privacyPolicyLink"
            text: "privacy policy"
            onClicked: LegalLinks.openPrivacyPolicy()
        }
        NoticeText {
            text: "and"
        }
        NoticeLink {
            objectName: "termsOfUseLink"
            text: "terms of use"
            onClicked: LegalLinks.openTermsOfUse()
        }
    }
}

// The legal notice under the onboarding's pages, with links to the privacy and terms pages.
import QtQuick
import QtQuick.Controls
import Quenvale

// Fills the width it is given and centres its one line in it.
Item {
    id: root

    implicitWidth: line.implicitWidth
    implicitHeight: line.implicitHeight

    // The sentence as one pattern, so a language can put words after the links too; %1 is the
    // privacy policy's link, %2 the terms'. The pieces around them keep their spaces as padding.
    //: %1 is the link "privacy policy", %2 the link "terms of use"; keep %1 before %2
    property string sentence: qsTr("By continuing, you agreeing with %1 and %2")
    readonly property var pieces: sentence.split(/%[12]/)

    // A space alone between the links is one space, not one on each side.
    component NoticeText: Text {
        required property string piece
        anchors.verticalCenter: parent.verticalCenter
        visible: piece !== ""
        text: piece.trim()
        leftPadding: /^\s/.test(piece) ? 4 : 0
        rightPadding: text !== "" && /\s$/.test(piece) ? 4 : 0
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
        objectName: "noticeLine"
        anchors.horizontalCenter: parent.horizontalCenter

        NoticeText {
            piece: root.pieces[0] ?? ""
        }
        NoticeLink {
            objectName: "privacyPolicyLink"
            //: Link in the sentence "By continuing, you agreeing with privacy policy and terms of use"
            text: qsTr("privacy policy")
            onClicked: LegalLinks.openPrivacyPolicy()
        }
        NoticeText {
            piece: root.pieces[1] ?? ""
        }
        NoticeLink {
            objectName: "termsOfUseLink"
            //: Link in the sentence "By continuing, you agreeing with privacy policy and terms of use"
            text: qsTr("terms of use")
            onClicked: LegalLinks.openTermsOfUse()
        }
        NoticeText {
            piece: root.pieces[2] ?? ""
        }
    }
}

// The sign-in screen: an e-mail step that asks for a one-time code, and a code step that
// verifies it. The root view swaps it for the tabs once the service has a user.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quenvale

Item {
    id: root

    property SupabaseService supabaseService
    // The screen's state and actions (tests and previews reach them here).
    readonly property AuthenticationViewModel model: viewModel

    readonly property bool codeStep: viewModel.isCodeStep
    // The fields' fill: a dark grey in dark, white in light.
    readonly property color fieldFill: Theme.isDark ? Qt.rgba(0.15, 0.15, 0.15, 1) : "white"
    readonly property color fieldLine: DecorationStyle.faded(Theme.secondaryText, 0.2)

    AuthenticationViewModel {
        id: viewModel
        supabaseService: root.supabaseService
    }

    // The keyboard goes where the step needs it: the address when the screen opens or the
    // address is changed, the code as soon as the code step shows. A field that is disabled
    // while a request runs takes the focus back when it is enabled again.
    function focusStep() {
        const field = root.codeStep ? codeField : emailField
        if (root.visible && field.enabled)
            field.forceActiveFocus(Qt.OtherFocusReason)
    }
    onCodeStepChanged: Qt.callLater(focusStep)
    onVisibleChanged: if (visible) Qt.callLater(focusStep)
    Component.onCompleted: Qt.callLater(focusStep)
    Connections {
        target: viewModel
        function onIsLoadingChanged() {
            if (!viewModel.isLoading)
                Qt.callLater(root.focusStep)
        }
    }

    Flickable {
        id: scroller
        anchors.fill: parent
        contentWidth: width
        contentHeight: column.implicitHeight + 40
        boundsBehavior: Flickable.StopAtBounds
        clip: true
        ScrollBar.vertical: ScrollBar {}

        ColumnLayout {
            id: column
            y: 20
            width: scroller.width
            spacing: 24

            AuthHeader {
                Layout.fillWidth: true
                symbol: root.codeStep ? "lock.shield.fill" : "envelope.circle.fill"
                title: root.codeStep ? qsTr("Verify Code") : qsTr("Sign In")
                subtitle: root.codeStep ? qsTr("Check your email for the code") : qsTr("We'll send you a code")
            }

            ContentCard {
                id: card
                Layout.fillWidth: true
                Layout.leftMargin: 24
                Layout.rightMargin: 24
                accentColor: Theme.blue
                implicitHeight: form.implicitHeight + 48

                ColumnLayout {
                    id: form
                    x: 24
                    y: 24
                    width: card.width - 48
                    spacing: 16

                    // Switching steps fades the form in again, as the change is animated.
                    Connections {
                        target: viewModel
                        function onAuthStepRawChanged() { stepFade.restart() }
                    }
                    NumberAnimation {
                        id: stepFade
                        target: form
                        property: "opacity"
                        from: 0.3
                        to: 1
                        duration: 250
                        easing.type: Easing.InOutQuad
                    }

                    // E-mail step.
                    ColumnLayout {
                        Layout.fillWidth: true
                        visible: !root.codeStep
                        spacing: 8
                        Text {
                            text: qsTr("Email Address")
                            font.pixelSize: 13
                            font.weight: Font.DemiBold
                            color: Theme.secondaryText
                        }
                        TextField {
                            id: emailField
                            FocusRing { target: emailField; controlRadius: 10; whileFocused: true }
                            objectName: "emailField"
                            Layout.fillWidth: true
                            text: viewModel.email
                            onTextEdited: viewModel.email = text
                            onAccepted: viewModel.send()
                            enabled: !viewModel.isLoading
                            //: Placeholder of the e-mail field: an example address
                            placeholderText: qsTr("name@example.com")
                            placeholderTextColor: DecorationStyle.faded(Theme.secondaryText, 0.8)
                            font.pixelSize: 15
                            color: Theme.primaryText
                            selectionColor: Theme.blue
                            selectedTextColor: "white"
                            padding: 12
                            inputMethodHints: Qt.ImhEmailCharactersOnly | Qt.ImhNoAutoUppercase
                            Accessible.role: Accessible.EditableText
                            Accessible.name: qsTr("Email Address")
                            background: AuthFieldBackground {
                                fillColor: root.fieldFill
                                lineColor: root.fieldLine
                                lineWidth: 1
                            }
                        }
                    }

                    // Code step: where the code went, the code field, and another code.
                    ColumnLayout {
                        Layout.fillWidth: true
                        visible: root.codeStep
                        spacing: 8
                        Text {
                            //: Label above the e-mail address the sign-in code was sent to
                            text: qsTr("Sending code to")
                            font.pixelSize: 13
                            font.weight: Font.DemiBold
                            color: Theme.secondaryText
                        }
                        Item {
                            Layout.fillWidth: true
                            implicitHeight: addressRow.implicitHeight + 24
                            AuthFieldBackground {
                                anchors.fill: parent
                                fillColor: Theme.isDark ? Qt.rgba(0.15, 0.15, 0.15, 1)
                                                        : Qt.rgba(1, 1, 1, 0.5)
                                lineColor: root.fieldLine
                                lineWidth: 1
                            }
                            RowLayout {
                                id: addressRow
                                x: 12
                                y: 12
                                width: parent.width - 24
                                Text {
                                    objectName: "codeAddress"
                                    Layout.fillWidth: true
                                    text: viewModel.email
                                    elide: Text.ElideMiddle
                                    font.pixelSize: 15
                                    font.weight: Font.Medium
                                    color: Theme.titleText
                                }
                                AbstractButton {
                                    id: changeButton
                                    FocusRing { target: changeButton; controlRadius: 4 }
                                    objectName: "changeButton"
                                    //: Button that goes back to change the e-mail address
                                    text: qsTr("Change")
                                    implicitWidth: changeLabel.implicitWidth
                                    implicitHeight: changeLabel.implicitHeight
                                    onClicked: viewModel.change()
                                    Accessible.role: Accessible.Button
                                    Accessible.name: text
                                    // A screen reader's press clicks, unless the button is disabled (Qt 6.4 does not do it
                                    // for buttons of Qt Quick Controls).
                                    Accessible.onPressAction: if (changeButton.enabled) changeButton.clicked()
                                    contentItem: Text {
                                        id: changeLabel
                                        text: changeButton.text
                                        font.pixelSize: 13
                                        font.weight: Font.Medium
                                        color: Theme.blue
                                        opacity: changeButton.down ? 0.6 : 1
                                    }
                                }
                            }
                        }
                    }
                    ColumnLayout {
                        Layout.fillWidth: true
                        visible: root.codeStep
                        spacing: 8
                        Text {
                            text: qsTr("Verification Code")
                            font.pixelSize: 13
                            font.weight: Font.DemiBold
                            color: Theme.secondaryText
                        }
                        TextField {
                            id: codeField
                            FocusRing { target: codeField; controlRadius: 10; whileFocused: true }
                            objectName: "codeField"
                            Layout.fillWidth: true
                            enabled: !viewModel.isLoading
                            // Return verifies a whole code, as the main button does.
                            onAccepted: if (viewModel.hasFullCode) viewModel.verify()
                            placeholderText: qsTr("Enter 6-digit code")
                            placeholderTextColor: DecorationStyle.faded(Theme.secondaryText, 0.8)
                            horizontalAlignment: TextInput.AlignHCenter
                            font.pixelSize: 20
                            font.weight: Font.Medium
                            font.family: "monospace"
                            color: Theme.primaryText
                            selectionColor: Theme.blue
                            selectedTextColor: "white"
                            padding: 12
                            Accessible.role: Accessible.EditableText
                            Accessible.name: qsTr("Verification Code")
                            background: AuthFieldBackground {
                                fillColor: root.fieldFill
                                lineColor: DecorationStyle.faded(Theme.blue, 0.3)
                                lineWidth: 2
                            }
                            // The model keeps only numbers, so the field is set from it after
                            // every edit; a filtered edit can leave the model unchanged, which
                            // a binding would not pass on, hence no binding.
                            Component.onCompleted: text = viewModel.code
                            onTextEdited: {
                                viewModel.editCode(text)
                                if (text !== viewModel.code)
                                    text = viewModel.code
                            }
                            Connections {
                                target: viewModel
                                function onCodeChanged() {
                                    if (codeField.text !== viewModel.code)
                                        codeField.text = viewModel.code
                                }
                            }
                        }
                    }
                    AbstractButton {
                        id: resendButton
                        FocusRing { target: resendButton; controlRadius: 4 }
                        objectName: "resendButton"
                        visible: root.codeStep
                        text: qsTr("Resend Code")
                        enabled: !viewModel.isLoading
                        implicitWidth: resendLabel.implicitWidth
                        implicitHeight: resendLabel.implicitHeight
                        onClicked: viewModel.send()
                        Accessible.role: Accessible.Button
                        Accessible.name: text
                        // A screen reader's press clicks, unless the button is disabled (Qt 6.4 does not do it
                        // for buttons of Qt Quick Controls).
                        Accessible.onPressAction: if (resendButton.enabled) resendButton.clicked()
                        contentItem: Row {
                            id: resendLabel
                            spacing: 6
                            opacity: !resendButton.enabled ? 0.5 : resendButton.down ? 0.6 : 1
                            Symbol {
                                anchors.verticalCenter: parent.verticalCenter
                                name: "arrow.clockwise"
                                size: 13
                                color: Theme.blue
                            }
                            Text {
                                anchors.verticalCenter: parent.verticalCenter
                                text: resendButton.text
                                font.pixelSize: 13
                                font.weight: Font.Medium
                                color: Theme.blue
                            }
                        }
                    }

                    AuthMessageRow {
                        objectName: "successRow"
                        Layout.fillWidth: true
                        shown: viewModel.hasSuccessMessage
                        message: viewModel.successMessage
                        symbol: "checkmark.circle.fill"
                        tint: Theme.green
                    }
                    AuthMessageRow {
                        objectName: "errorRow"
                        Layout.fillWidth: true
                        shown: viewModel.hasErrorMessage
                        message: viewModel.errorMessage
                        symbol: "exclamationmark.triangle.fill"
                        tint: Theme.orange
                    }

                    AuthMainButton {
                        objectName: "mainButton"
                        Layout.fillWidth: true
                        text: root.codeStep ? qsTr("Verify Code") : qsTr("Send Code")
                        symbol: root.codeStep ? "checkmark" : "arrow.right"
                        color: root.codeStep ? Theme.green : Theme.blue
                        busy: viewModel.isLoading
                        enabled: !viewModel.isLoading
                                 && (root.codeStep ? viewModel.hasFullCode : viewModel.email !== "")
                        opacity: (root.codeStep ? viewModel.hasFullCode : viewModel.email !== "")
                                 ? 1.0 : 0.5
                        onClicked: root.codeStep ? viewModel.verify() : viewModel.send()
                    }
                }
            }

            AuthInfoCard {
                Layout.fillWidth: true
                Layout.leftMargin: 24
                Layout.rightMargin: 24
                symbol: root.codeStep ? "envelope.badge.fill" : "info.circle.fill"
                title: root.codeStep ? qsTr("Code Sent!") : qsTr("No Password Needed")
                text: root.codeStep
                      ? qsTr("Check your inbox (and spam folder) for the verification code. It expires in 5 minutes.")
                      : qsTr("We'll send a 6-digit code to your email. Simple and secure.")
            }
        }
    }
}

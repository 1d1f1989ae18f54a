pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Kestrune.Kit
import Kestrune.Account.Login

// The forgot-password flow in place of the sign-in form: step 0 asks for the
// e-mail address and the new password and mails a code, step 1 takes the code.
// It slides in from the end side and fades in; it leaves the same way reversed.
ColumnLayout {
    id: flow
    objectName: "reset-flow"
    required property LoginController controller
    required property Localizations l10n

    function clearCode() { codeInput.clearCode() }

    spacing: Kit.size(16)
    opacity: 0
    transform: Translate { id: slide; x: flow.width }

    states: State {
        name: "shown"
        when: flow.visible && !flow.controller.resetClosing
        PropertyChanges { target: flow; opacity: 1 }
        PropertyChanges { target: slide; x: 0 }
    }
    transitions: Transition {
        NumberAnimation { target: flow; property: "opacity"; duration: 600; easing.type: Easing.OutQuad }
        NumberAnimation {
            target: slide
            property: "x"
            duration: 600
            easing.type: Easing.BezierSpline
            easing.bezierCurve: [0.215, 0.61, 0.355, 1.0, 1, 1]
        }
    }

    StepBadge {
        objectName: "reset-badge"
        Layout.alignment: Qt.AlignHCenter
        icon: flow.controller.resetStep === 0 ? "lock" : "envelope"
    }
    Text {
        objectName: "reset-title"
        Layout.fillWidth: true
        text: (flow.controller.resetStep === 0 ? Texts.resetPassword : Texts.enterVerificationCode)
        textFormat: Text.PlainText
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
        font.pixelSize: Kit.fontSize(24)
        font.weight: Font.Bold
        color: KitTheme.onSurface
    }
    Text {
        objectName: "reset-subtitle"
        Layout.fillWidth: true
        text: (flow.controller.resetStep === 0 ? Texts.resetPasswordInstructions : Texts.enterSixDigitCode)
        textFormat: Text.PlainText
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
        font.pixelSize: Kit.fontSize(14)
        color: KitTheme.muted
    }
    Text {
        objectName: "reset-spam-hint"
        visible: flow.controller.resetStep === 1
        Layout.fillWidth: true
        text: Texts.emailMayTakeFewMinutes
        textFormat: Text.PlainText
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
        font.pixelSize: Kit.fontSize(13)
        font.italic: true
        color: KitTheme.muted
    }
    Row {
        objectName: "reset-steps"
        Layout.alignment: Qt.AlignHCenter
        spacing: Kit.size(6)
        Repeater {
            model: 2
            delegate: Rectangle {
                id: stepDot
                required property int index
                width: Kit.size(stepDot.index === flow.controller.resetStep ? 24 : 8)
                height: Kit.size(8)
                radius: height / 2
                color: stepDot.index > flow.controller.resetStep ? Kit.alpha(KitTheme.primary, 0.3) : KitTheme.primary
                Behavior on width { NumberAnimation { duration: 200 } }
            }
        }
    }

    ColumnLayout {
        visible: flow.controller.resetStep === 0
        Layout.fillWidth: true
        spacing: Kit.size(14)
        FormField {
            key: "reset-email"
            Layout.fillWidth: true
            label: Texts.email
            icon: "envelope"
            inputHints: Qt.ImhEmailCharactersOnly | Qt.ImhNoAutoUppercase
            text: flow.controller.resetEmail
            error: flow.controller.resetEmailError
            onEdited: value => flow.controller.resetEmail = value
        }
        FormField {
            key: "reset-new-password"
            Layout.fillWidth: true
            label: Texts.newPasswordLabel
            icon: "lock"
            secret: true
            obscured: flow.controller.obscureNewPassword
            text: flow.controller.newPassword
            onEdited: value => flow.controller.newPassword = value
            onEyeClicked: flow.controller.toggleObscureNewPassword()
        }
        FormField {
            key: "reset-confirm-password"
            Layout.fillWidth: true
            label: Texts.confirmPassword
            icon: "lock"
            secret: true
            obscured: flow.controller.obscureConfirmPassword
            text: flow.controller.confirmPassword
            onEdited: value => flow.controller.confirmPassword = value
            onEyeClicked: flow.controller.toggleObscureConfirmPassword()
        }
    }

    VerificationCodeInput {
        id: codeInput
        objectName: "reset-code"
        visible: flow.controller.resetStep === 1
        Layout.fillWidth: true
        Layout.preferredHeight: implicitHeight
        onCompleted: code => flow.controller.resetCodeCompleted(code)
    }

    Item {
        Layout.fillWidth: true
        Layout.preferredHeight: Kit.size(56)
        LoadingButton {
            visible: flow.controller.hasSession
            anchors.fill: parent
            automationKey: "reset-submit"
            label: (flow.controller.resetStep === 0 ? Texts.sendVerificationCode : Texts.resetPassword)
            loading: flow.controller.busy
            onClicked: flow.controller.resetActionPressed(codeInput.visible ? codeInput.joinCodeDigits() : "")
        }
    }
}

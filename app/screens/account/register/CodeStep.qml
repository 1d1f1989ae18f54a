import QtQuick
import QtQuick.Layouts
import Kestrune.Kit
import Kestrune.Account.Login
import Kestrune.Account.Register

// The e-mail sign-up's code step in place of the form: the six code boxes, the
// verify button and the resend control with its countdown. It slides in from
// the end side and fades in; it leaves the same way reversed.
ColumnLayout {
    id: step
    objectName: "register-code-step"
    required property RegisterController controller
    required property Localizations l10n

    // The bottom of the last row as laid out.
    readonly property real contentBottom: resend.y + resend.height

    function clearCode() { codeInput.clearCode() }
    function focusFirstBox() { codeInput.focusFirstBox() }

    spacing: Kit.size(16)
    opacity: 0
    transform: Translate { id: slide; x: step.width }

    states: State {
        name: "shown"
        when: step.visible && !step.controller.codeStepClosing
        PropertyChanges { target: step; opacity: 1 }
        PropertyChanges { target: slide; x: 0 }
    }
    transitions: Transition {
        NumberAnimation { target: step; property: "opacity"; duration: 600; easing.type: Easing.OutQuad }
        NumberAnimation {
            target: slide
            property: "x"
            duration: 600
            easing.type: Easing.BezierSpline
            easing.bezierCurve: [0.215, 0.61, 0.355, 1.0, 1, 1]
        }
    }

    StepBadge {
        Layout.alignment: Qt.AlignHCenter
        icon: "envelope"
    }
    Text {
        objectName: "register-code-title"
        Layout.fillWidth: true
        text: Texts.verifyEmail
        textFormat: Text.PlainText
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
        font.pixelSize: Kit.fontSize(24)
        font.weight: Font.Bold
        color: KitTheme.onSurface
    }
    Text {
        Layout.fillWidth: true
        text: Texts.sentSixDigitCodeTo
        textFormat: Text.PlainText
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
        font.pixelSize: Kit.fontSize(14)
        color: KitTheme.muted
    }
    Text {
        objectName: "register-code-address"
        Layout.fillWidth: true
        text: Texts.emailAddressLine(step.controller.email)
        textFormat: Text.PlainText
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.WrapAnywhere
        font.pixelSize: Kit.fontSize(15)
        font.weight: Font.DemiBold
        color: KitTheme.primary
    }
    Text {
        Layout.fillWidth: true
        text: Texts.emailMayTakeFewMinutes
        textFormat: Text.PlainText
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
        font.pixelSize: Kit.fontSize(13)
        font.italic: true
        color: KitTheme.muted
    }
    VerificationCodeInput {
        id: codeInput
        objectName: "register-code"
        Layout.fillWidth: true
        Layout.preferredHeight: implicitHeight
        error: step.controller.codeError !== ""
        onChanged: step.controller.codeEdited()
        onCompleted: code => step.controller.codeCompleted(code)
    }
    Text {
        objectName: "register-code-error"
        visible: step.controller.codeError !== ""
        Layout.fillWidth: true
        text: step.controller.codeError
        textFormat: Text.PlainText
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
        font.pixelSize: Kit.fontSize(13)
        color: KitTheme.error
    }
    Item {
        Layout.fillWidth: true
        Layout.preferredHeight: Kit.size(56)
        LoadingButton {
            visible: step.controller.hasSession
            anchors.fill: parent
            automationKey: "register-verify"
            label: Texts.verify
            loading: step.controller.busy
            onClicked: step.controller.verifyPressed(codeInput.joinCodeDigits())
        }
    }
    Text {
        id: resend
        objectName: "register-resend"
        readonly property bool active: step.controller.resendCountdown < 1
        Layout.alignment: Qt.AlignHCenter
        Layout.maximumWidth: parent.width
        text: active ? Texts.resendCode
                      : Texts.resendCodeIn(String(step.controller.resendCountdown))
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        horizontalAlignment: Text.AlignHCenter
        font.pixelSize: Kit.fontSize(14)
        font.weight: active ? Font.Bold : Font.Normal
        color: active ? KitTheme.primary : Kit.alpha(KitTheme.muted, 0.6)
        TapHandler {
            enabled: parent.active
            onTapped: step.controller.resendPressed()
        }
    }
}

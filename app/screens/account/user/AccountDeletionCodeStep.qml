import QtQuick
import QtQuick.Layouts
import Kestrune.Kit
import Kestrune.Account.User

// The deletion's code step for an e-mail account: the code mailed to it, and its resend.
ColumnLayout {
    id: step
    required property AccountPageModel model
    readonly property alias codeInput: boxes
    objectName: "deletion-code-step"
    spacing: Kit.size(14)
    Rectangle {
        Layout.alignment: Qt.AlignHCenter
        implicitWidth: Kit.size(80)
        implicitHeight: Kit.size(80)
        radius: width / 2
        color: Kit.alpha(KitTheme.error, 0.12)
        KitIcon { anchors.centerIn: parent; name: "envelope"; size: 34; color: KitTheme.error }
    }
    KitText {
        Layout.fillWidth: true
        role: KitText.Title
        text: Texts.verifyEmail
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
    }
    Text {
        Layout.fillWidth: true
        text: Texts.sentSixDigitCodeTo
        textFormat: Text.PlainText
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
        color: KitTheme.muted
    }
    Text {
        objectName: "deletion-email"
        Layout.fillWidth: true
        text: Texts.emailAddressLine(step.model.email)
        textFormat: Text.PlainText
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.WrapAnywhere
        font.weight: Font.DemiBold
        color: KitTheme.error
    }
    KitText {
        Layout.fillWidth: true
        role: KitText.Note
        text: Texts.emailMayTakeFewMinutes
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
        font.italic: true
    }
    VerificationCodeInput {
        id: boxes
        objectName: "delete-code"
        Layout.alignment: Qt.AlignHCenter
        accent: KitTheme.error
        error: step.model.codeError !== ""
        onChanged: step.model.codeEdited()
        onCompleted: code => step.model.verify(code)
    }
    Text {
        objectName: "delete-code-error"
        visible: step.model.codeError !== ""
        Layout.fillWidth: true
        text: step.model.codeError
        textFormat: Text.PlainText
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
        color: KitTheme.error
    }
    LoadingButton {
        automationKey: "delete-verify"
        Layout.fillWidth: true
        label: Texts.deleteMyAccount
        loading: step.model.busy
        color: KitTheme.error
        onClicked: step.model.verifyFromButton(boxes.joinCodeDigits())
    }
    Text {
        objectName: "delete-resend"
        Layout.fillWidth: true
        text: step.model.resendCountdown <= 0
              ? Texts.resendCode
              : Texts.resendCodeIn(step.model.resendCountdown)
        textFormat: Text.PlainText
        horizontalAlignment: Text.AlignHCenter
        font.pixelSize: Kit.fontSize(14)
        font.weight: step.model.resendCountdown <= 0 ? Font.DemiBold : Font.Normal
        color: step.model.resendCountdown <= 0 ? KitTheme.error : KitTheme.muted
        opacity: step.model.resendCountdown <= 0 ? 1 : 0.6
        TapHandler { enabled: step.model.resendCountdown <= 0; onTapped: step.model.resendCode() }
    }
}

import QtQuick
import QtQuick.Layouts
import QtQuick.Controls.Basic
import Kestrune.Kit
import Kestrune.Account.User

// The deletion's first step: the warning, the password and the way on (the mailed
// code for an e-mail account, the deletion itself for a username account).
ColumnLayout {
    id: step
    required property AccountPageModel model
    objectName: "deletion-warning-step"
    spacing: Kit.size(16)
    Rectangle {
        Layout.alignment: Qt.AlignHCenter
        implicitWidth: Kit.size(80)
        implicitHeight: Kit.size(80)
        radius: width / 2
        color: Kit.alpha(KitTheme.error, 0.12)
        KitIcon { anchors.centerIn: parent; name: "trash-can"; size: 34; color: KitTheme.error }
    }
    KitText {
        Layout.fillWidth: true
        role: KitText.Title
        text: Texts.deleteAccount
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
        color: KitTheme.error
    }
    KitText {
        Layout.fillWidth: true
        role: KitText.Body
        text: Texts.permanentDeletionWarning
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
        color: KitTheme.muted
    }
    Rectangle {
        objectName: "delete-warning-box"
        Layout.fillWidth: true
        implicitHeight: warningColumn.implicitHeight + 2 * Kit.size(14)
        radius: Kit.size(12)
        color: Kit.alpha(KitTheme.error, 0.08)
        border.width: 1
        border.color: Kit.alpha(KitTheme.error, 0.3)
        ColumnLayout {
            id: warningColumn
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.top: parent.top
            anchors.margins: Kit.size(14)
            spacing: Kit.size(8)
            RowLayout {
                spacing: Kit.size(8)
                KitIcon { name: "triangle-exclamation"; size: 16; color: KitTheme.error }
                Text {
                    text: Texts.warning
                    textFormat: Text.PlainText
                    font.pixelSize: Kit.fontSize(15)
                    font.weight: Font.Bold
                    color: KitTheme.error
                }
            }
            KitText {
                Layout.fillWidth: true
                role: KitText.Caption
                text: Texts.deleteAccountDataWarning
                horizontalAlignment: Text.AlignLeft
                wrapMode: Text.Wrap
                color: KitTheme.onSurface
            }
        }
    }
    Rectangle {
        objectName: "delete-username-notice"
        visible: step.model.usernameAccount
        Layout.fillWidth: true
        implicitHeight: noticeRow.implicitHeight + 2 * Kit.size(14)
        radius: Kit.size(12)
        color: Kit.alpha(KitTheme.primary, 0.08)
        border.width: 1
        border.color: Kit.alpha(KitTheme.primary, 0.25)
        RowLayout {
            id: noticeRow
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.top: parent.top
            anchors.margins: Kit.size(14)
            spacing: Kit.size(10)
            KitIcon { Layout.alignment: Qt.AlignTop; name: "circle-info"; size: 16; color: KitTheme.primary }
            KitText {
                Layout.fillWidth: true
                role: KitText.Caption
                text: Texts.usernameAccountDeleteNote
                horizontalAlignment: Text.AlignLeft
                wrapMode: Text.Wrap
                color: KitTheme.onSurface
            }
        }
    }
    ColumnLayout {
        Layout.fillWidth: true
        spacing: Kit.size(6)
        KitText {
            role: KitText.Caption
            text: Texts.passwordLabel
        }
        TextField {
            id: passwordField
            objectName: "delete-password"
            Layout.fillWidth: true
            echoMode: TextInput.Password
            passwordCharacter: "\u2022"
            placeholderText: Texts.enterPasswordToConfirm
            leftPadding: Kit.size(40)
            color: KitTheme.onSurface
            placeholderTextColor: KitTheme.muted
            font.pixelSize: Kit.fontSize(15)
            text: step.model.password
            onTextEdited: step.model.password = text
            background: Rectangle {
                implicitHeight: Kit.size(48)
                radius: Kit.size(10)
                color: KitTheme.surface
                border.width: 1
                border.color: passwordField.activeFocus ? KitTheme.error : Kit.alpha(KitTheme.outline, 0.3)
            }
            KitIcon {
                anchors.left: parent.left
                anchors.leftMargin: Kit.size(14)
                anchors.verticalCenter: parent.verticalCenter
                name: "lock"
                size: 14
                color: KitTheme.muted
            }
        }
    }
    LoadingButton {
        automationKey: "delete-continue"
        Layout.fillWidth: true
        label: (step.model.usernameAccount ? Texts.deleteMyAccount : Texts.sendVerificationCode)
        loading: step.model.busy
        enabled: step.model.canContinue
        color: step.model.canContinue || step.model.busy ? KitTheme.error : Kit.alpha(KitTheme.error, 0.4)
        onClicked: step.model.continueDeletion()
    }
    Button {
        objectName: "delete-cancel"
        Layout.alignment: Qt.AlignHCenter
        flat: true
        onClicked: step.model.leaveDeletion()
        contentItem: KitText {
            role: KitText.Body
            text: Texts.cancel
            color: KitTheme.muted
        }
        background: Item {}
    }
}

import QtQuick
import QtQuick.Layouts
import Kestrune.Kit
import Kestrune.Account.User

// The account's details, one row each, with copy actions for the id and the referral code.
Rectangle {
    id: card
    required property AccountPageModel model

    component Divider: Rectangle { Layout.fillWidth: true; implicitHeight: 1; color: Kit.alpha(KitTheme.outline, 0.1) }

    objectName: "account-info-card"
    implicitHeight: rows.implicitHeight + 2 * Kit.size(16)
    radius: Kit.size(12)
    color: KitTheme.surface
    border.width: 1
    border.color: Kit.alpha(KitTheme.outline, 0.1)
    ColumnLayout {
        id: rows
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.margins: Kit.size(16)
        spacing: Kit.size(12)
        AccountDetailRow { Layout.fillWidth: true; objectName: "account-row-name"; icon: "user"; label: Texts.nameLabel; value: card.model.displayName }
        Divider {}
        AccountDetailRow {
            Layout.fillWidth: true
            objectName: "account-row-login"
            icon: card.model.usernameAccount ? "user" : "envelope"
            label: (card.model.usernameAccount ? Texts.usernameLabel : Texts.email)
            value: card.model.loginValue
        }
        Divider {}
        AccountDetailRow {
            Layout.fillWidth: true
            objectName: "account-row-id"
            icon: "key"
            label: Texts.uidLabel
            value: card.model.maskedUserId
            copyable: true
            onCopyTapped: card.model.copyUserId()
        }
        Divider {}
        AccountDetailRow { Layout.fillWidth: true; objectName: "account-row-registered"; icon: "calendar"; label: Texts.registeredLabel; value: card.model.registered }
        Divider { visible: card.model.referral !== "" }
        AccountDetailRow {
            Layout.fillWidth: true
            objectName: "account-row-referral"
            visible: card.model.referral !== ""
            icon: "user-group"
            label: Texts.referral
            value: card.model.referral
            valueColor: "#E91E63"
            copyable: true
            onCopyTapped: card.model.copyReferral()
        }
        Divider {}
        AccountDetailRow {
            Layout.fillWidth: true
            objectName: "account-row-membership"
            icon: "circle-check"
            label: Texts.membershipStatus
            value: (card.model.active ? Texts.statusActive : Texts.expiredLabel)
            valueColor: card.model.statusColor
        }
    }
}

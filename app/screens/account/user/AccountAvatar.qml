import QtQuick
import QtQuick.Layouts
import Kestrune.Kit
import Kestrune.Account.User

// The avatar, its ring and glow in the membership's colours, the name under it.
ColumnLayout {
    id: avatar
    required property AccountPageModel model
    spacing: Kit.size(10)
    Item {
        Layout.alignment: Qt.AlignHCenter
        implicitWidth: Kit.size(88)
        implicitHeight: Kit.size(88)
        Rectangle {
            anchors.centerIn: parent
            width: parent.width + Kit.size(12)
            height: width
            radius: width / 2
            color: avatar.model.glowColor
        }
        Rectangle {
            objectName: "account-avatar"
            anchors.fill: parent
            radius: width / 2
            color: Kit.alpha(KitTheme.primary, 0.15)
            border.width: Kit.size(3)
            border.color: avatar.model.ringColor
            Text {
                objectName: "account-avatar-initial"
                visible: !avatar.model.isGuest
                anchors.centerIn: parent
                text: avatar.model.avatarText
                textFormat: Text.PlainText
                font.pixelSize: Kit.fontSize(34)
                font.weight: Font.Bold
                color: KitTheme.primary
            }
            KitIcon {
                visible: avatar.model.isGuest
                anchors.centerIn: parent
                name: "user"
                size: 32
                color: KitTheme.primary
            }
        }
        Rectangle {
            objectName: "account-star-badge"
            visible: avatar.model.showStar
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            width: Kit.size(26)
            height: width
            radius: width / 2
            color: "#FFD700"
            border.width: 2
            border.color: KitTheme.surface
            KitIcon { anchors.centerIn: parent; name: "star"; size: 12; color: "white" }
        }
    }
    Text {
        objectName: "account-display-name"
        Layout.fillWidth: true
        text: avatar.model.displayName
        textFormat: Text.PlainText
        horizontalAlignment: Text.AlignHCenter
        elide: Text.ElideRight
        font.pixelSize: Kit.fontSize(20)
        font.weight: Font.Bold
        color: KitTheme.onSurface
    }
}

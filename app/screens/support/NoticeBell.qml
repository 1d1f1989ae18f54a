import QtQuick
import QtQuick.Controls.Basic
import Kestrune.Kit
import Kestrune.Support

// The dashboard header's bell: outlined while nothing is unread, filled in the
// primary colour with the count otherwise; a tap opens the notices. It
// announces the newest notice this user has not been shown in a pop-up.
AbstractButton {
    id: bell
    objectName: "notice-bell-button"
    property SupportContext context
    property color colour: KitTheme.onSurface

    implicitWidth: Kit.size(40)
    implicitHeight: Kit.size(40)
    ToolTip.visible: hovered
    ToolTip.text: bellModel.title
    Accessible.name: bellModel.title
    Accessible.description: bellModel.unreadCount >= 1 ? String(bellModel.unreadCount) : ""

    NoticeBellModel {
        id: bellModel
        objectName: "notice-bell-model"
        context: bell.context
        onPopupChanged: {
            if (bellModel.popup.shown) popup.open()
            else popup.close()
        }
    }

    background: Rectangle {
        radius: width / 2
        color: bell.hovered ? Kit.alpha(KitTheme.onSurface, 0.06) : "transparent"
    }
    contentItem: Item {
        KitIcon {
            objectName: "notice-bell-icon"
            anchors.centerIn: parent
            name: bellModel.unreadCount >= 1 ? "bell-solid" : "bell"
            size: 20
            color: bellModel.unreadCount >= 1 ? KitTheme.primary : Kit.alpha(bell.colour, 0.6)
        }
    }

    Rectangle {
        objectName: "notice-unread-badge"
        visible: bellModel.badgeText !== ""
        // Over the top end corner, 3 units beyond it.
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.rightMargin: -Kit.size(3)
        anchors.topMargin: -Kit.size(3)
        width: Math.max(height, badgeText.implicitWidth + 2 * Kit.size(5))
        height: Math.max(Kit.size(18), badgeText.implicitHeight + Kit.size(2))
        radius: height / 2
        color: KitTheme.error
        Text {
            id: badgeText
            objectName: "notice-unread-badge-text"
            anchors.centerIn: parent
            text: bellModel.badgeText
            textFormat: Text.PlainText
            font.pixelSize: Kit.fontSize(10)
            font.weight: Font.Black
            color: KitTheme.onError
        }
    }

    onClicked: bellModel.tap()

    NoticePopup {
        id: popup
        bell: bellModel
    }
}

import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Templates as T
import QtQuick.Layouts
import Kestrune.Kit
import Kestrune.Support

// The pop-up of the newest notice not yet shown to this user, with the count
// of further unread ones; "view all" opens the notices.
Popup {
    id: popup
    required property NoticeBellModel bell
    readonly property var notice: popup.bell.popup

    parent: T.Overlay.overlay
    modal: true
    dim: true
    closePolicy: Popup.CloseOnEscape
    anchors.centerIn: parent
    width: Math.min(parent ? parent.width - 2 * Kit.size(24) : 0, Kit.size(480))
    height: Math.min(implicitHeight, parent ? parent.height * 0.75 : implicitHeight)
    padding: 0

    onClosed: popup.bell.closePopup()

    background: Rectangle {
        radius: Kit.size(20)
        color: KitTheme.background
        border.width: 1
        border.color: Kit.alpha(KitTheme.outline, 0.15)
    }

    // The popup's own content, not a replaced contentItem: items with ids stay
    // out of a deferred property.
    ColumnLayout {
        objectName: "notice-popup-dialog"
        anchors.fill: parent
        spacing: 0
        // The overlay sits outside the page's mirroring: follow the application's direction.
        LayoutMirroring.enabled: Application.layoutDirection === Qt.RightToLeft
        LayoutMirroring.childrenInherit: true

        RowLayout {
            Layout.fillWidth: true
            Layout.margins: Kit.size(20)
            Layout.bottomMargin: Kit.size(12)
            spacing: Kit.size(10)
            KitIcon { name: "bullhorn"; size: 20; color: KitTheme.primary }
            Text {
                Layout.fillWidth: true
                text: Texts.noticeLabel
                textFormat: Text.PlainText
                horizontalAlignment: Text.AlignLeft
                elide: Text.ElideRight
                font.pixelSize: Kit.fontSize(18)
                font.weight: Font.Black
                color: KitTheme.onSurface
            }
            AbstractButton {
                objectName: "notice-popup-close-icon"
                implicitWidth: Kit.size(32)
                implicitHeight: Kit.size(32)
                ToolTip.visible: hovered
                ToolTip.text: Texts.close
                background: Item {}
                contentItem: KitIcon { name: "xmark"; size: 16; color: KitTheme.muted }
                onClicked: popup.close()
            }
        }
        Rectangle { Layout.fillWidth: true; implicitHeight: 1; color: Kit.alpha(KitTheme.outline, 0.15) }

        Flickable {
            id: items
            objectName: "notice-popup-list"
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.preferredHeight: itemColumn.implicitHeight
            contentHeight: itemColumn.implicitHeight
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            ColumnLayout {
                id: itemColumn
                width: items.width
                spacing: 0
                ColumnLayout {
                    objectName: "notice-popup-item-" + (popup.notice.id || "")
                    Layout.fillWidth: true
                    Layout.margins: Kit.size(20)
                    spacing: Kit.size(8)
                    Text {
                        objectName: "notice-popup-title"
                        Layout.fillWidth: true
                        text: popup.notice.title || ""
                        textFormat: Text.PlainText
                        horizontalAlignment: Text.AlignLeft
                        wrapMode: Text.Wrap
                        font.pixelSize: Kit.fontSize(16)
                        font.weight: Font.Black
                        color: KitTheme.onSurface
                    }
                    Text {
                        objectName: "notice-popup-content"
                        Layout.fillWidth: true
                        text: popup.notice.content || ""
                        textFormat: Text.PlainText
                        horizontalAlignment: Text.AlignLeft
                        wrapMode: Text.Wrap
                        font.pixelSize: Kit.fontSize(14)
                        color: Kit.alpha(KitTheme.onSurface, 0.8)
                    }
                    Text {
                        Layout.fillWidth: true
                        text: popup.notice.meta || ""
                        textFormat: Text.PlainText
                        horizontalAlignment: Text.AlignLeft
                        font.pixelSize: Kit.fontSize(12)
                        color: KitTheme.muted
                    }
                }
                Rectangle { Layout.fillWidth: true; implicitHeight: 1; color: Kit.alpha(KitTheme.outline, 0.1) }
            }
        }

        Text {
            objectName: "notice-popup-more-unread"
            Layout.fillWidth: true
            Layout.leftMargin: Kit.size(20)
            Layout.rightMargin: Kit.size(20)
            Layout.topMargin: Kit.size(12)
            visible: (popup.notice.more || "") !== ""
            text: popup.notice.more || ""
            textFormat: Text.PlainText
            horizontalAlignment: Text.AlignLeft
            wrapMode: Text.Wrap
            font.pixelSize: Kit.fontSize(13)
            color: KitTheme.primary
        }

        RowLayout {
            Layout.fillWidth: true
            Layout.margins: Kit.size(20)
            spacing: Kit.size(12)
            Item { Layout.fillWidth: true }
            AbstractButton {
                objectName: "notice-popup-view-all"
                implicitWidth: implicitContentWidth + 2 * Kit.size(14)
                implicitHeight: Kit.size(40)
                background: Item {}
                contentItem: Text {
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                    text: Texts.viewAll
                    textFormat: Text.PlainText
                    font.pixelSize: Kit.fontSize(14)
                    font.weight: Font.DemiBold
                    color: KitTheme.primary
                }
                onClicked: popup.bell.viewAllFromPopup()
            }
            AbstractButton {
                objectName: "notice-popup-close-button"
                implicitWidth: implicitContentWidth + 2 * Kit.size(20)
                implicitHeight: Kit.size(40)
                background: Rectangle { radius: Kit.size(10); color: KitTheme.primary }
                contentItem: Text {
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                    text: Texts.close
                    textFormat: Text.PlainText
                    font.pixelSize: Kit.fontSize(14)
                    font.weight: Font.DemiBold
                    color: KitTheme.onPrimary
                }
                onClicked: popup.close()
            }
        }
    }
}

import QtQuick
import QtQuick.Layouts
import Kestrune.Kit

// One notice: unread ones stand out (stronger background, primary border, a
// filled bell and the unread chip); the whole content and when it was sent.
Rectangle {
    id: card
    // {id, title, content, meta, read}
    property var notice: ({})
    // False while the card waits in a list's pool: it goes by no name then.
    property bool named: true
    readonly property bool unread: !notice.read
    signal tapped()

    objectName: named ? "notice-card-" + (notice.id || "") : ""
    implicitHeight: body.implicitHeight + 2 * Kit.size(16)
    radius: Kit.size(16)
    color: unread ? Kit.alpha(KitTheme.primary, 0.08) : KitTheme.surface
    border.width: 1
    border.color: unread ? KitTheme.primary : Kit.alpha(KitTheme.outline, 0.1)

    Rectangle {
        anchors.fill: parent
        radius: parent.radius
        color: KitTheme.onSurface
        opacity: tap.pressed ? 0.06 : 0
    }

    RowLayout {
        id: body
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.margins: Kit.size(16)
        spacing: Kit.size(12)

        Rectangle {
            Layout.alignment: Qt.AlignTop
            implicitWidth: Kit.size(40)
            implicitHeight: Kit.size(40)
            radius: Kit.size(12)
            color: Kit.alpha(KitTheme.primary, card.unread ? 0.15 : 0.06)
            KitIcon {
                anchors.centerIn: parent
                name: card.unread ? "bell-solid" : "bell"
                size: 18
                color: card.unread ? KitTheme.primary : KitTheme.muted
            }
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: Kit.size(6)
            RowLayout {
                Layout.fillWidth: true
                spacing: Kit.size(8)
                Text {
                    objectName: "notice-card-title"
                    Layout.fillWidth: true
                    text: card.notice.title || ""
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    horizontalAlignment: Text.AlignLeft
                    font.pixelSize: Kit.fontSize(16)
                    font.weight: card.unread ? Font.Bold : Font.Medium
                    color: KitTheme.onSurface
                }
                Rectangle {
                    objectName: card.named ? "notice-unread-" + (card.notice.id || "") : ""
                    visible: card.unread
                    Layout.alignment: Qt.AlignTop
                    implicitWidth: unreadText.implicitWidth + 2 * Kit.size(8)
                    implicitHeight: unreadText.implicitHeight + 2 * Kit.size(3)
                    radius: height / 2
                    color: Kit.alpha(KitTheme.primary, 0.15)
                    Text {
                        id: unreadText
                        anchors.centerIn: parent
                        text: Texts.unreadLabel
                        textFormat: Text.PlainText
                        font.pixelSize: Kit.fontSize(11)
                        font.weight: Font.DemiBold
                        color: KitTheme.primary
                    }
                }
            }
            Text {
                objectName: "notice-card-content"
                Layout.fillWidth: true
                text: card.notice.content || ""
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                horizontalAlignment: Text.AlignLeft
                font.pixelSize: Kit.fontSize(14)
                color: Kit.alpha(KitTheme.onSurface, 0.8)
            }
            Text {
                objectName: "notice-card-meta"
                Layout.fillWidth: true
                text: card.notice.meta || ""
                textFormat: Text.PlainText
                horizontalAlignment: Text.AlignLeft
                font.pixelSize: Kit.fontSize(12)
                color: KitTheme.muted
            }
        }
    }

    TapHandler {
        id: tap
        onTapped: card.tapped()
    }
}

import QtQuick
import QtQuick.Layouts
import Kestrune.Kit

// One message of a conversation: the user's own at the end side in the primary
// tint, support's at the start side on the surface; the corner under the sender
// stays square. Under it, how long ago it was sent.
Item {
    id: bubble
    // {own, sender, txt, time}
    property var message: ({})
    property real maxWidth: width * 0.75
    readonly property bool own: !!message.own

    implicitHeight: column.implicitHeight

    ColumnLayout {
        id: column
        anchors.left: bubble.own ? undefined : parent.left
        anchors.right: bubble.own ? parent.right : undefined
        width: Math.min(bubble.maxWidth, Math.max(box.contentWidth, time.implicitWidth))
        spacing: Kit.size(4)

        Rectangle {
            id: box
            objectName: "support-message-box"
            readonly property real contentWidth: Math.max(senderRow.implicitWidth, textBody.implicitWidth) + 2 * Kit.size(14)
            Layout.fillWidth: true
            implicitHeight: inner.implicitHeight + 2 * Kit.size(12)
            radius: Kit.size(16)
            // Opaque tints: the square corner is drawn over the rounded one.
            color: bubble.own ? Qt.tint(KitTheme.background, Kit.alpha(KitTheme.primary, 0.12)) : KitTheme.surface
            border.width: 1
            border.color: Qt.tint(bubble.own ? KitTheme.background : KitTheme.surface,
                                  bubble.own ? Kit.alpha(KitTheme.primary, 0.4) : Kit.alpha(KitTheme.outline, 0.15))

            // The square corner on the sender's side (mirrored with the layout).
            Rectangle {
                readonly property bool atRight: bubble.own !== bubble.LayoutMirroring.enabled
                x: atRight ? parent.width - width : 0
                y: parent.height - height
                width: parent.radius
                height: parent.radius
                color: parent.color
                Rectangle { x: parent.atRight ? parent.width - 1 : 0; width: 1; height: parent.height; color: box.border.color }
                Rectangle { y: parent.height - 1; width: parent.width; height: 1; color: box.border.color }
            }

            ColumnLayout {
                id: inner
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.top: parent.top
                anchors.margins: Kit.size(12)
                anchors.leftMargin: Kit.size(14)
                anchors.rightMargin: Kit.size(14)
                spacing: Kit.size(4)
                RowLayout {
                    id: senderRow
                    spacing: Kit.size(6)
                    KitIcon {
                        name: bubble.own ? "user" : "headset"
                        size: 12
                        color: bubble.own ? KitTheme.primary : Kit.alpha(KitTheme.onSurface, 0.6)
                    }
                    Text {
                        objectName: "support-message-sender"
                        text: bubble.message.sender || ""
                        textFormat: Text.PlainText
                        font.pixelSize: Kit.fontSize(12)
                        font.weight: Font.DemiBold
                        color: bubble.own ? KitTheme.primary : Kit.alpha(KitTheme.onSurface, 0.6)
                    }
                }
                Text {
                    id: textBody
                    objectName: "support-message-text"
                    Layout.fillWidth: true
                    text: bubble.message.txt || ""
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    horizontalAlignment: Text.AlignLeft
                    font.pixelSize: Kit.fontSize(15)
                    color: KitTheme.onSurface
                }
            }
        }
        Text {
            id: time
            objectName: "support-message-time"
            Layout.alignment: bubble.own ? Qt.AlignRight : Qt.AlignLeft
            text: bubble.message.time || ""
            textFormat: Text.PlainText
            font.pixelSize: Kit.fontSize(11)
            color: Kit.alpha(KitTheme.onSurface, 0.4)
        }
    }
}

import QtQuick
import Kestrune.Kit

// A dialog's scrolling content: a message text, or any view given as children.
Flickable {
    id: root
    property string text
    default property alias message: holder.data

    boundsBehavior: Flickable.StopAtBounds
    clip: true
    contentWidth: width
    contentHeight: holder.height + topMargin + bottomMargin
    leftMargin: 0
    topMargin: Kit.size(16)
    bottomMargin: Kit.size(16)

    Item {
        id: holder
        x: Kit.size(24)
        width: root.width - 2 * Kit.size(24)
        height: Math.max(messageText.visible ? messageText.implicitHeight : 0, childrenRect.height)

        Text {
            id: messageText
            objectName: "dialog-message-text"
            visible: root.text !== ""
            width: parent.width
            text: root.text
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font.pixelSize: Kit.fontSize(14)
            lineHeight: 1.5
            color: KitTheme.onSurface
        }
    }
}

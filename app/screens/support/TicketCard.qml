import QtQuick
import QtQuick.Layouts
import Kestrune.Kit

// One ticket of the list: the unread dot, subject and number, the status chip,
// the content without its device footer and when it was opened.
Rectangle {
    id: card
    // {id, idText, subject, preview, date, unread, statusLabel, statusColour, statusIcon}
    property var ticket: ({})
    // False while the card waits in a list's pool: it goes by no name then.
    property bool named: true
    signal tapped()

    objectName: named ? "support-ticket-" + (ticket.id || "") : ""
    implicitHeight: body.implicitHeight + 2 * Kit.size(16)
    radius: Kit.size(14)
    color: KitTheme.raisedSurface
    border.width: 1
    border.color: Kit.alpha(KitTheme.outline, 0.1)

    Rectangle {
        anchors.fill: parent
        radius: parent.radius
        color: KitTheme.onSurface
        opacity: tap.pressed ? 0.06 : 0
    }

    ColumnLayout {
        id: body
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.margins: Kit.size(16)
        spacing: Kit.size(8)

        RowLayout {
            Layout.fillWidth: true
            spacing: Kit.size(8)
            Rectangle {
                objectName: "support-ticket-dot"
                visible: !!card.ticket.unread
                Layout.alignment: Qt.AlignTop
                Layout.topMargin: Kit.size(6)
                implicitWidth: Kit.size(8)
                implicitHeight: Kit.size(8)
                radius: width / 2
                color: KitTheme.error
            }
            ColumnLayout {
                Layout.fillWidth: true
                spacing: Kit.size(2)
                Text {
                    objectName: "support-ticket-subject"
                    Layout.fillWidth: true
                    text: card.ticket.subject || ""
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    maximumLineCount: 2
                    elide: Text.ElideRight
                    horizontalAlignment: Text.AlignLeft
                    font.pixelSize: Kit.fontSize(15)
                    font.weight: card.ticket.unread ? Font.Bold : Font.DemiBold
                    color: KitTheme.onSurface
                }
                Text {
                    text: card.ticket.idText || ""
                    textFormat: Text.PlainText
                    font.pixelSize: Kit.fontSize(12)
                    color: Kit.alpha(KitTheme.onSurface, 0.5)
                }
            }
            StatusChip {
                objectName: "support-ticket-chip"
                Layout.alignment: Qt.AlignTop
                label: card.ticket.statusLabel || ""
                colour: card.ticket.statusColour || KitTheme.muted
                icon: card.ticket.statusIcon || ""
            }
        }
        Text {
            objectName: "support-ticket-preview"
            Layout.fillWidth: true
            text: card.ticket.preview || ""
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            maximumLineCount: 4
            elide: Text.ElideRight
            horizontalAlignment: Text.AlignLeft
            font.pixelSize: Kit.fontSize(14)
            color: Kit.alpha(KitTheme.onSurface, 0.7)
        }
        RowLayout {
            spacing: Kit.size(6)
            opacity: 0.4
            KitIcon { name: "clock"; size: 12; color: KitTheme.onSurface }
            Text {
                objectName: "support-ticket-date"
                text: card.ticket.date || ""
                textFormat: Text.PlainText
                font.pixelSize: Kit.fontSize(12)
                color: KitTheme.onSurface
            }
        }
    }

    TapHandler {
        id: tap
        onTapped: card.tapped()
    }
}

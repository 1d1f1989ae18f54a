import QtQuick
import QtQuick.Layouts
import Kestrune.Kit

// The server card: the chosen node (its region name and flag) or the automatic
// choice; a tap opens the node picker.
Rectangle {
    id: card
    objectName: "dashboard-server-card"
    required property QtObject dash
    required property var brand
    property string label
    radius: Kit.size(14)
    color: card.brand.raisedSurface
    border.width: 1
    border.color: card.brand.outline
    implicitHeight: row.implicitHeight + 2 * Kit.size(12)

    RowLayout {
        id: row
        anchors.fill: parent
        anchors.margins: Kit.size(12)
        spacing: Kit.size(10)
        KitIcon {
            glyph: "\uf0ac"
            size: 20
            color: card.brand.accent
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: Kit.size(2)
            Text {
                Layout.fillWidth: true
                text: card.label
                textFormat: Text.PlainText
                elide: Text.ElideRight
                font.pixelSize: Kit.fontSize(12)
                color: card.brand.textSecondary
            }
            Text {
                objectName: "dashboard-server-value"
                Layout.fillWidth: true
                text: card.dash.serverValue
                textFormat: Text.PlainText
                elide: Text.ElideRight
                maximumLineCount: 1
                font.pixelSize: Kit.fontSize(15)
                font.weight: Font.DemiBold
                color: card.brand.textPrimary
            }
        }
        Rectangle {
            radius: height / 2
            color: Kit.alpha(card.brand.accent, 0.14)
            implicitWidth: badge.implicitWidth + Kit.size(16)
            implicitHeight: badge.implicitHeight + Kit.size(6)
            Text {
                id: badge
                objectName: "dashboard-server-badge"
                anchors.centerIn: parent
                text: card.dash.serverBadge
                textFormat: Text.PlainText
                font.pixelSize: Kit.fontSize(12)
                font.weight: Font.DemiBold
                color: card.brand.accent
            }
        }
        KitIcon {
            glyph: "\uf054"
            size: 14
            color: card.brand.textSecondary
        }
    }
    TapHandler { onTapped: card.dash.openNodePicker() }
}

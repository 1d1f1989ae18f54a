import QtQuick
import QtQuick.Layouts
import Kestrune.Kit
import Kestrune.Dashboard.Page

// The server card: the chosen node (its region name and flag) or the automatic
// choice; a tap opens the node picker.
Rectangle {
    id: card
    objectName: "dashboard-server-card"
    required property DashboardPageModel dash
    property string label
    radius: Kit.size(14)
    color: KitTheme.raisedSurface
    border.width: 1
    border.color: KitTheme.outline
    implicitHeight: row.implicitHeight + 2 * Kit.size(12)

    RowLayout {
        id: row
        anchors.fill: parent
        anchors.margins: Kit.size(12)
        spacing: Kit.size(10)
        KitIcon {
            name: "globe"
            size: 20
            color: KitTheme.primary
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: Kit.size(2)
            Text {
                Layout.fillWidth: true
                text: card.label
                textFormat: Text.PlainText
                horizontalAlignment: Text.AlignLeft
                wrapMode: Text.Wrap
                font.pixelSize: Kit.fontSize(12)
                color: KitTheme.muted
            }
            Text {
                objectName: "dashboard-server-value"
                Layout.fillWidth: true
                text: card.dash.serverValue
                textFormat: Text.PlainText
                horizontalAlignment: Text.AlignLeft
                wrapMode: Text.Wrap
                font.pixelSize: Kit.fontSize(15)
                font.weight: Font.DemiBold
                color: KitTheme.onSurface
            }
        }
        Rectangle {
            radius: height / 2
            color: Kit.alpha(KitTheme.primary, 0.14)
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
                color: KitTheme.primary
            }
        }
        KitIcon {
            name: "chevron-right"
            size: 14
            color: KitTheme.muted
        }
    }
    TapHandler { onTapped: card.dash.openNodePicker() }
}

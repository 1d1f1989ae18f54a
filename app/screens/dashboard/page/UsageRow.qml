import QtQuick
import QtQuick.Layouts
import Kestrune.Kit
import Kestrune.Dashboard.Page

// The monthly usage against its limit, with an info button for the notice.
Item {
    id: row
    objectName: "dashboard-usage-row"
    required property DashboardPageModel dash
    readonly property color tone: row.dash.usageOverQuota ? KitTheme.error : Kit.alpha(KitTheme.onSurface, 0.7)
    implicitHeight: layout.implicitHeight

    RowLayout {
        id: layout
        anchors.left: parent.left
        anchors.right: parent.right
        spacing: Kit.size(6)
        KitIcon { name: "chart-line"; size: 14; color: row.tone }
        Text {
            objectName: "dashboard-usage-text"
            Layout.fillWidth: true
            text: row.dash.usageText
            textFormat: Text.PlainText
            horizontalAlignment: Text.AlignLeft
            wrapMode: Text.Wrap
            font.pixelSize: Kit.fontSize(13)
            color: row.tone
        }
        Item {
            objectName: "dashboard-usage-info"
            implicitWidth: 28
            implicitHeight: 28
            KitIcon { anchors.centerIn: parent; name: "circle-info"; size: 15; color: row.tone }
            TapHandler { onTapped: row.dash.showUsageLimitNotice() }
        }
    }
}

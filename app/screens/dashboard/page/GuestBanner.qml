import QtQuick
import QtQuick.Layouts
import Kestrune.Kit
import Kestrune.Dashboard.Page

// Invites a guest account to register.
Rectangle {
    id: banner
    objectName: "dashboard-guest-banner"
    required property DashboardPageModel dash
    readonly property color orange: "#FB8C00"
    radius: Kit.size(12)
    color: Kit.alpha(orange, 0.14)
    border.width: 1
    border.color: Kit.alpha(orange, 0.5)
    implicitHeight: row.implicitHeight + 2 * Kit.size(10)

    RowLayout {
        id: row
        anchors.fill: parent
        anchors.margins: Kit.size(10)
        spacing: Kit.size(10)
        KitIcon { name: "user"; size: 18; color: banner.orange }
        Text {
            Layout.fillWidth: true
            text: Texts.usingTemporaryGuestAccount
            textFormat: Text.PlainText
            horizontalAlignment: Text.AlignLeft
            wrapMode: Text.Wrap
            font.pixelSize: Kit.fontSize(13)
            color: KitTheme.onSurface
        }
        Rectangle {
            objectName: "dashboard-guest-register"
            radius: Kit.size(8)
            color: banner.orange
            implicitWidth: caption.implicitWidth + Kit.size(20)
            implicitHeight: caption.implicitHeight + Kit.size(10)
            Text {
                id: caption
                anchors.centerIn: parent
                text: Texts.createAccount
                textFormat: Text.PlainText
                font.pixelSize: Kit.fontSize(12)
                font.weight: Font.DemiBold
                color: "white"
            }
            TapHandler { onTapped: banner.dash.registerAccount() }
        }
    }
}

pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Kestrune.Kit
import Kestrune.Account.Profile

// The account areas, in as many columns as the width takes; a tap opens the area.
GridLayout {
    id: grid
    required property ProfilePageModel model
    readonly property var entries: [
        { key: "profile-wallet-entry", label: Texts.wallet, icon: "wallet", route: "/wallet" },
        { key: "profile-referral-entry", label: Texts.referral, icon: "user-plus", route: "/referral" },
        { key: "profile-orders-entry", label: Texts.orders, icon: "receipt", route: "/order" },
        { key: "profile-devices-entry", label: Texts.devicesLabel, icon: "laptop", route: "/device" } ]
    columns: grid.model.menuColumns(grid.width)
    columnSpacing: Kit.size(10)
    rowSpacing: Kit.size(10)
    Repeater {
        model: grid.entries
        Rectangle {
            id: tile
            required property var modelData
            objectName: modelData.key
            Layout.fillWidth: true
            Layout.preferredWidth: 1
            implicitHeight: tileColumn.implicitHeight + 2 * Kit.size(14)
            radius: Kit.size(12)
            color: tileTap.pressed ? Kit.alpha(KitTheme.primary, 0.14) : KitTheme.surface
            border.width: 1
            border.color: Kit.alpha(KitTheme.outline, 0.1)
            ColumnLayout {
                id: tileColumn
                anchors.centerIn: parent
                width: parent.width - 2 * Kit.size(8)
                spacing: Kit.size(6)
                KitIcon { Layout.alignment: Qt.AlignHCenter; name: tile.modelData.icon; size: 22; color: KitTheme.primary }
                KitText {
                    Layout.fillWidth: true
                    role: KitText.Caption
                    text: tile.modelData.label
                    horizontalAlignment: Text.AlignHCenter
                    elide: Text.ElideRight
                    color: KitTheme.onSurface
                }
            }
            TapHandler { id: tileTap; onTapped: grid.model.openRoute(tile.modelData.route) }
        }
    }
}

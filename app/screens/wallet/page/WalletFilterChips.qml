pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Kestrune.Kit
import Kestrune.Ui
import Kestrune.Wallet

// The filter chips: all, income, expense; the chosen one filters the list.
RowLayout {
    id: filters
    required property WalletPageModel pageModel
    spacing: Kit.size(8)
    Repeater {
        model: [ { key: "all", label: Texts.all },
                 { key: "credit", label: Texts.income },
                 { key: "debit", label: Texts.expense } ]
        Rectangle {
            id: chip
            required property var modelData
            readonly property bool selected: filters.pageModel.filter === chip.modelData.key
            objectName: "wallet-filter-" + chip.modelData.key
            Layout.fillWidth: true
            implicitHeight: chipText.implicitHeight + Kit.size(16)
            radius: height / 2
            color: chip.selected ? Kit.alpha(KitTheme.balanceStart, 0.2) : KitTheme.surface
            border.width: 1
            border.color: chip.selected ? KitTheme.balanceAccent : Kit.alpha(KitTheme.outline, 0.15)
            Text {
                id: chipText
                anchors.centerIn: parent
                width: Math.min(implicitWidth, chip.width - Kit.size(12))
                elide: Text.ElideRight
                text: chip.modelData.label
                textFormat: Text.PlainText
                font.pixelSize: Kit.fontSize(14)
                font.weight: Font.DemiBold
                color: chip.selected ? KitTheme.balanceAccent : Kit.alpha(KitTheme.onSurface, 0.7)
            }
            TapHandler { onTapped: filters.pageModel.setFilter(chip.modelData.key) }
        }
    }
}

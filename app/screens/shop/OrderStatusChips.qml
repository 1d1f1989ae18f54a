pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Kestrune.Kit
import Kestrune.Ui
import Kestrune.Shop

// The status chips, each with its count; the chosen one filters the list.
Flickable {
    id: bar
    required property OrderHistoryModel history
    implicitHeight: chips.implicitHeight
    contentWidth: chips.implicitWidth
    flickableDirection: Flickable.HorizontalFlick
    clip: true
    Row {
        id: chips
        spacing: Kit.size(8)
        Repeater {
            model: [ { key: "all", label: Texts.all, count: bar.history.orderCount },
                     { key: "completed", label: Texts.statusCompleted, count: bar.history.completedCount },
                     { key: "pending", label: Texts.statusPending, count: bar.history.pendingCount } ]
            Rectangle {
                id: chip
                required property var modelData
                readonly property bool selected: bar.history.filter === chip.modelData.key
                objectName: "order-chip-" + chip.modelData.key
                width: chipRow.implicitWidth + Kit.size(28)
                height: chipRow.implicitHeight + Kit.size(16)
                radius: height / 2
                color: selected ? KitTheme.primary : "transparent"
                border.width: selected ? 0 : 1
                border.color: Kit.alpha(KitTheme.outline, 0.3)
                Row {
                    id: chipRow
                    anchors.centerIn: parent
                    spacing: Kit.size(6)
                    Text {
                        text: chip.modelData.label
                        textFormat: Text.PlainText
                        font.pixelSize: Kit.fontSize(14)
                        font.weight: Font.DemiBold
                        color: chip.selected ? KitTheme.onPrimary : Kit.alpha(KitTheme.onSurface, 0.6)
                    }
                    Rectangle {
                        objectName: "order-chip-count-" + chip.modelData.key
                        visible: chip.modelData.count > 0
                        width: Math.max(height, countText.implicitWidth + Kit.size(10))
                        height: countText.implicitHeight + Kit.size(2)
                        radius: height / 2
                        color: chip.selected ? Kit.alpha(KitTheme.onPrimary, 0.25) : Kit.alpha(KitTheme.primary, 0.15)
                        Text {
                            id: countText
                            anchors.centerIn: parent
                            text: chip.modelData.count
                            textFormat: Text.PlainText
                            font.pixelSize: Kit.fontSize(12)
                            font.weight: Font.Bold
                            color: chip.selected ? KitTheme.onPrimary : KitTheme.primary
                        }
                    }
                }
                TapHandler { onTapped: bar.history.setFilter(chip.modelData.key) }
            }
        }
    }
}

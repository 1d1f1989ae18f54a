pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Kestrune.Kit
import Kestrune.Ui
import Kestrune.Shop

// The orders' summary: how many, and what they cost together.
Rectangle {
    id: card
    required property OrderHistoryModel history
    implicitHeight: summary.implicitHeight + 2 * Kit.size(16)
    radius: Kit.size(16)
    color: KitTheme.surface
    border.width: 1
    border.color: Kit.alpha(KitTheme.outline, 0.1)
    RowLayout {
        id: summary
        anchors.fill: parent
        anchors.margins: Kit.size(16)
        spacing: Kit.size(16)
        ColumnLayout {
            Layout.fillWidth: true
            Layout.preferredWidth: 1
            spacing: Kit.size(4)
            Icon { name: "bag-shopping"; size: Kit.iconSize(20); color: KitTheme.primary }
            KitText {
                objectName: "order-summary-count"
                role: KitText.Title
                text: card.history.orderCount
            }
            KitText {
                Layout.fillWidth: true
                role: KitText.Caption
                text: Texts.totalOrders
                wrapMode: Text.Wrap
            }
        }
        ColumnLayout {
            Layout.fillWidth: true
            Layout.preferredWidth: 1
            spacing: Kit.size(4)
            Icon { name: "receipt"; size: Kit.iconSize(20); color: "#4CAF50" }
            KitText {
                objectName: "order-summary-spent"
                Layout.fillWidth: true
                role: KitText.Title
                text: card.history.totalSpentText
                wrapMode: Text.Wrap
                color: "#4CAF50"
            }
            KitText {
                Layout.fillWidth: true
                role: KitText.Caption
                text: Texts.totalSpent
                wrapMode: Text.Wrap
            }
        }
    }
}

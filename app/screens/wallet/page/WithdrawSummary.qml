pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Kestrune.Kit
import Kestrune.Ui
import Kestrune.Wallet

// The summary of the fees and the payout: one line each, the payout strong.
Rectangle {
    id: card
    required property WithdrawDialogModel model

    component SummaryLine: RowLayout {
        id: line
        property string label
        property string value
        property color valueColor: KitTheme.onSurface
        property string name
        property bool strong: false
        property string badge
        spacing: Kit.size(8)
        Text {
            text: line.label
            textFormat: Text.PlainText
            elide: Text.ElideRight
            Layout.fillWidth: line.badge === ""
            font.pixelSize: Kit.fontSize(line.strong ? 15 : 13)
            font.weight: line.strong ? Font.Bold : Font.Normal
            color: line.strong ? KitTheme.primary : KitTheme.muted
        }
        Rectangle {
            visible: line.badge !== ""
            implicitWidth: badgeText.implicitWidth + Kit.size(10)
            implicitHeight: badgeText.implicitHeight + Kit.size(4)
            radius: Kit.size(6)
            color: Kit.alpha(KitTheme.primary, 0.12)
            Text {
                id: badgeText
                anchors.centerIn: parent
                text: line.badge
                textFormat: Text.PlainText
                font.pixelSize: Kit.fontSize(11)
                font.weight: Font.DemiBold
                color: KitTheme.primary
            }
        }
        Item { Layout.fillWidth: true; visible: line.badge !== "" }
        Text {
            objectName: line.name
            text: line.value
            textFormat: Text.PlainText
            font.pixelSize: Kit.fontSize(line.strong ? 17 : 13)
            font.weight: line.strong ? Font.Bold : Font.DemiBold
            color: line.strong ? KitTheme.primary : line.valueColor
        }
    }

    implicitHeight: summary.implicitHeight + 2 * Kit.size(14)
    radius: Kit.size(12)
    color: KitTheme.surface
    border.width: 1
    border.color: Kit.alpha(KitTheme.outline, 0.1)
    ColumnLayout {
        id: summary
        anchors.fill: parent
        anchors.margins: Kit.size(14)
        spacing: Kit.size(8)
        Text {
            text: Texts.withdrawalSummary
            textFormat: Text.PlainText
            font.pixelSize: Kit.fontSize(14)
            font.weight: Font.Bold
            color: KitTheme.onSurface
        }
        SummaryLine { Layout.fillWidth: true; label: Texts.amount; value: card.model.amountText; name: "withdraw-summary-amount" }
        SummaryLine {
            Layout.fillWidth: true
            label: Texts.processingFee; value: card.model.feeText
            valueColor: KitTheme.error; name: "withdraw-summary-fee"
        }
        SummaryLine {
            Layout.fillWidth: true
            label: Texts.conversionFee; value: card.model.conversionText
            badge: card.model.selectedCode
            valueColor: KitTheme.error; name: "withdraw-summary-conversion"
        }
        Rectangle { Layout.fillWidth: true; implicitHeight: 1; color: Kit.alpha(KitTheme.outline, 0.15) }
        SummaryLine {
            Layout.fillWidth: true
            label: Texts.youWillReceive; value: card.model.payoutText
            strong: true; name: "withdraw-summary-payout"
        }
        RowLayout {
            Layout.fillWidth: true
            spacing: Kit.size(6)
            Icon { Layout.alignment: Qt.AlignTop; name: "circle-info"; size: Kit.iconSize(12); color: KitTheme.muted }
            Text {
                Layout.fillWidth: true
                text: Texts.finalAmountMayVary
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font.pixelSize: Kit.fontSize(11)
                color: KitTheme.muted
            }
        }
    }
}

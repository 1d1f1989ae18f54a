pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Kestrune.Kit
import Kestrune.Ui
import Kestrune.Wallet

// The balance card: the wallet's id and currency, the balance, the breakdown
// while some money is held, and the withdraw button.
Rectangle {
    id: balance
    required property WalletPageModel pageModel
    signal breakdownTapped()

    // A label and amount row of the breakdown panel.
    component BreakdownRow: RowLayout {
        id: breakdownRow
        property string label
        property string value
        property string name
        property bool strong: false
        Text {
            Layout.fillWidth: true
            text: breakdownRow.label
            textFormat: Text.PlainText
            elide: Text.ElideRight
            font.pixelSize: Kit.fontSize(13)
            font.weight: breakdownRow.strong ? Font.Bold : Font.Normal
            color: KitTheme.onBalance
        }
        Text {
            objectName: "wallet-breakdown-" + breakdownRow.name
            text: breakdownRow.value
            textFormat: Text.PlainText
            font.pixelSize: Kit.fontSize(13)
            font.weight: breakdownRow.strong ? Font.Bold : Font.DemiBold
            color: KitTheme.onBalance
        }
    }

    objectName: "wallet-balance-card"
    implicitHeight: card.implicitHeight + 2 * Kit.size(20)
    radius: Kit.size(20)
    gradient: Gradient {
        orientation: Gradient.Horizontal
        GradientStop { position: 0; color: KitTheme.balanceStart }
        GradientStop { position: 1; color: KitTheme.balanceEnd }
    }
    ColumnLayout {
        id: card
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.margins: Kit.size(20)
        spacing: Kit.size(12)

        RowLayout {
            Layout.fillWidth: true
            spacing: Kit.size(10)
            Rectangle {
                implicitWidth: Kit.size(40)
                implicitHeight: Kit.size(40)
                radius: width / 2
                color: Kit.alpha(KitTheme.onBalance, 0.25)
                Icon { anchors.centerIn: parent; name: "wallet"; size: Kit.iconSize(18); color: KitTheme.onBalance }
            }
            KitText {
                objectName: "wallet-id"
                Layout.fillWidth: true
                visible: balance.pageModel.walletId !== ""
                role: KitText.Note
                text: balance.pageModel.walletId
                elide: Text.ElideRight
                font.family: "monospace"
                color: Kit.alpha(KitTheme.onBalance, 0.9)
            }
            Item { Layout.fillWidth: true; visible: balance.pageModel.walletId === "" }
            Text {
                objectName: "wallet-currency"
                text: balance.pageModel.currencyCode
                textFormat: Text.PlainText
                font.pixelSize: Kit.fontSize(14)
                font.weight: Font.Bold
                color: KitTheme.onBalance
            }
        }
        KitText {
            role: KitText.Body
            text: Texts.balance
            color: Kit.alpha(KitTheme.onBalance, 0.9)
        }
        Text {
            objectName: "wallet-balance"
            Layout.fillWidth: true
            text: balance.pageModel.balanceText
            textFormat: Text.PlainText
            fontSizeMode: Text.HorizontalFit
            minimumPixelSize: Kit.fontSize(16)
            font.pixelSize: Kit.fontSize(36)
            font.weight: Font.Bold
            color: KitTheme.onBalance
        }

        // Breakdown, only while some money is held.
        Rectangle {
            objectName: "wallet-breakdown"
            visible: balance.pageModel.showBreakdown
            Layout.fillWidth: true
            implicitHeight: breakdown.implicitHeight + 2 * Kit.size(12)
            radius: Kit.size(12)
            color: Kit.alpha(KitTheme.onBalance, 0.2)
            ColumnLayout {
                id: breakdown
                anchors.fill: parent
                anchors.margins: Kit.size(12)
                spacing: Kit.size(6)
                RowLayout {
                    spacing: Kit.size(6)
                    KitText {
                        role: KitText.Label
                        text: Texts.commissionBalance
                        color: KitTheme.onBalance
                    }
                    Icon { name: "circle-info"; size: Kit.iconSize(13); color: KitTheme.onBalance }
                }
                BreakdownRow { Layout.fillWidth: true; label: Texts.walletBalance; value: balance.pageModel.balanceText; name: "total" }
                BreakdownRow { Layout.fillWidth: true; label: Texts.clearing; value: balance.pageModel.heldText; name: "held" }
                BreakdownRow {
                    Layout.fillWidth: true
                    label: Texts.available; value: balance.pageModel.availableText; name: "available"; strong: true
                }
            }
            TapHandler { onTapped: balance.breakdownTapped() }
        }

        // Withdraw: always enabled; the minimum check answers.
        Rectangle {
            objectName: "wallet-withdraw"
            Layout.fillWidth: true
            implicitHeight: Kit.size(46)
            radius: Kit.size(12)
            color: withdrawTap.pressed ? Kit.alpha(KitTheme.onBalance, 0.15) : "transparent"
            border.width: 1.5
            border.color: KitTheme.onBalance
            Row {
                anchors.centerIn: parent
                spacing: Kit.size(8)
                Icon { anchors.verticalCenter: parent.verticalCenter; name: "arrow-up"; size: Kit.iconSize(16); color: KitTheme.onBalance }
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: Texts.withdraw
                    textFormat: Text.PlainText
                    font.pixelSize: Kit.fontSize(15)
                    font.weight: Font.Bold
                    color: KitTheme.onBalance
                }
            }
            TapHandler { id: withdrawTap; onTapped: balance.pageModel.openWithdraw() }
        }
    }
}

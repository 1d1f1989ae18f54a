pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Kestrune.Kit
import Kestrune.Ui
import Kestrune.Wallet

// The page of "/wallet": header, the balance card with its breakdown and the
// withdraw button, the filter chips and the transaction list; a tile opens the
// transaction's details.
Rectangle {
    id: page
    objectName: "page-wallet"
    property var entry
    property AppRoot appRoot
    property WalletContext context
    property WithdrawDialog withdrawSheet: null

    color: KitTheme.background

    // A label and amount row of the breakdown panel.
    component BreakdownRow: RowLayout {
        id: breakdownRow
        property string label
        property string value
        property string name
        property bool strong: false
        Layout.fillWidth: true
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

    WalletPageModel {
        id: wallet
        objectName: "wallet-page-model"
        context: page.context
        onWithdrawDialogRequested: model => {
            page.withdrawSheet = withdrawComponent.createObject(page, { model: model })
            wallet.withdrawDialogShown(page.withdrawSheet)
            page.withdrawSheet.open()
        }
        onWithdrawDialogDone: if (page.withdrawSheet) page.withdrawSheet.close()
    }

    Component {
        id: withdrawComponent
        WithdrawDialog {
            destroyOnClose: true
            onSheetClosed: {
                page.withdrawSheet = null
                wallet.withdrawDialogClosed()
            }
        }
    }

    Component.onCompleted: {
        Kit.refreshMetrics(page)
        fadeIn.start()
        wallet.refresh()
    }
    Component.onDestruction: if (page.withdrawSheet) page.withdrawSheet.close()

    function openDetail(index) {
        Kit.tapHaptic()
        const d = wallet.detail(index)
        if (d.title !== "") detailDialog.open(page, d, page.toneColour(d.tone))
    }
    // Money in green, anything else red.
    function toneColour(tone) {
        return tone === TransactionTone.Credit ? KitTheme.positive : KitTheme.negative
    }
    function openBreakdown() {
        Kit.tapHaptic()
        Kit.showInfoDialog(page, Texts.commissionBalance, Texts.commissionClearingInfo)
    }

    TransactionDetailDialog { id: detailDialog }

    NumberAnimation {
        id: fadeIn
        target: content
        property: "opacity"
        from: 0
        to: 1
        duration: 500
        easing.type: Easing.Bezier
        easing.bezierCurve: [0.42, 0, 0.58, 1, 1, 1]
    }

    ColumnLayout {
        id: content
        anchors.fill: parent
        anchors.margins: Kit.size(16)
        spacing: Kit.size(16)
        visible: wallet.serviceAvailable

        // Header: back, title, refresh.
        RowLayout {
            Layout.fillWidth: true
            spacing: Kit.size(8)
            BackArrowButton {
                objectName: "wallet-back"
                onClicked: wallet.back()
            }
            Text {
                Layout.fillWidth: true
                text: Texts.wallet
                textFormat: Text.PlainText
                elide: Text.ElideRight
                font.pixelSize: Kit.fontSize(22)
                font.weight: Font.Bold
                color: KitTheme.onSurface
            }
            ToolButton {
                objectName: "wallet-refresh"
                onClicked: wallet.refresh()
                contentItem: RowLayout {
                    spacing: Kit.size(6)
                    Icon { name: "arrows-rotate"; size: Kit.iconSize(16); color: KitTheme.primary }
                    Text {
                        text: Texts.refresh
                        textFormat: Text.PlainText
                        font.pixelSize: Kit.fontSize(14)
                        font.weight: Font.DemiBold
                        color: KitTheme.primary
                    }
                }
                background: Item {}
            }
        }

        // Balance card.
        Rectangle {
            objectName: "wallet-balance-card"
            Layout.fillWidth: true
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
                    Text {
                        objectName: "wallet-id"
                        Layout.fillWidth: true
                        visible: wallet.walletId !== ""
                        text: wallet.walletId
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        font.family: "monospace"
                        font.pixelSize: Kit.fontSize(12)
                        color: Kit.alpha(KitTheme.onBalance, 0.9)
                    }
                    Item { Layout.fillWidth: true; visible: wallet.walletId === "" }
                    Text {
                        objectName: "wallet-currency"
                        text: wallet.currencyCode
                        textFormat: Text.PlainText
                        font.pixelSize: Kit.fontSize(14)
                        font.weight: Font.Bold
                        color: KitTheme.onBalance
                    }
                }
                Text {
                    text: Texts.balance
                    textFormat: Text.PlainText
                    font.pixelSize: Kit.fontSize(14)
                    color: Kit.alpha(KitTheme.onBalance, 0.9)
                }
                Text {
                    objectName: "wallet-balance"
                    Layout.fillWidth: true
                    text: wallet.balanceText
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
                    visible: wallet.showBreakdown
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
                            Text {
                                text: Texts.commissionBalance
                                textFormat: Text.PlainText
                                font.pixelSize: Kit.fontSize(13)
                                font.weight: Font.DemiBold
                                color: KitTheme.onBalance
                            }
                            Icon { name: "circle-info"; size: Kit.iconSize(13); color: KitTheme.onBalance }
                        }
                        BreakdownRow { label: Texts.walletBalance; value: wallet.balanceText; name: "total" }
                        BreakdownRow { label: Texts.clearing; value: wallet.heldText; name: "held" }
                        BreakdownRow {
                            label: Texts.available; value: wallet.availableText; name: "available"; strong: true
                        }
                    }
                    TapHandler { onTapped: page.openBreakdown() }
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
                    TapHandler { id: withdrawTap; onTapped: wallet.openWithdraw() }
                }
            }
        }

        // Filter chips.
        RowLayout {
            Layout.fillWidth: true
            spacing: Kit.size(8)
            Repeater {
                model: [ { key: "all", label: Texts.all },
                         { key: "credit", label: Texts.income },
                         { key: "debit", label: Texts.expense } ]
                Rectangle {
                    id: chip
                    required property var modelData
                    readonly property bool selected: wallet.filter === chip.modelData.key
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
                    TapHandler { onTapped: wallet.setFilter(chip.modelData.key) }
                }
            }
        }

        // The list area.
        PullToRefresh {
            Layout.fillWidth: true
            Layout.fillHeight: true
            flickable: list
            logo: "qrc:/assets/logo.png"
            refreshAction: () => new Promise(resolve => {
                const done = () => { wallet.refreshFinished.disconnect(done); resolve() }
                wallet.refreshFinished.connect(done)
                wallet.refresh()
            })

            ListView {
                id: list
                objectName: "wallet-transactions"
                anchors.fill: parent
                visible: wallet.listState === ListState.Shown
                clip: true
                spacing: Kit.size(8)
                model: wallet.transactions
                // Only the tiles in sight are made, over rows that change one at a time.
                reuseItems: true
                delegate: TapCard {
                    id: tile
                    required property var row
                    required property int index
                    ListReuse { id: reuse; delegate: tile }
                    readonly property color tone: page.toneColour(tile.row.tone)
                    objectName: reuse.name("wallet-transaction-" + (tile.row.id || tile.index))
                    width: ListView.view.width
                    tappable: true
                    onTapped: page.openDetail(tile.index)
                    RowLayout {
                        width: tile.width - 2 * Kit.size(16)
                        spacing: Kit.size(12)
                        Rectangle {
                            implicitWidth: Kit.size(40)
                            implicitHeight: Kit.size(40)
                            radius: width / 2
                            color: Kit.alpha(tile.tone, 0.12)
                            Icon { anchors.centerIn: parent; name: tile.row.icon; size: Kit.iconSize(18); color: tile.tone }
                        }
                        ColumnLayout {
                            Layout.fillWidth: true
                            spacing: Kit.size(2)
                            Text {
                                objectName: "wallet-transaction-title"
                                Layout.fillWidth: true
                                text: tile.row.title
                                textFormat: Text.PlainText
                                elide: Text.ElideRight
                                font.pixelSize: Kit.fontSize(15)
                                font.weight: Font.DemiBold
                                color: KitTheme.onSurface
                            }
                            Text {
                                objectName: "wallet-transaction-time"
                                Layout.fillWidth: true
                                text: tile.row.timeText
                                textFormat: Text.PlainText
                                elide: Text.ElideRight
                                font.pixelSize: Kit.fontSize(12)
                                color: KitTheme.muted
                            }
                        }
                        Text {
                            objectName: "wallet-transaction-amount"
                            text: tile.row.amountText
                            textFormat: Text.PlainText
                            font.pixelSize: Kit.fontSize(15)
                            font.weight: Font.Bold
                            color: tile.tone
                        }
                    }
                }
            }

            Item {
                anchors.fill: parent
                visible: wallet.listState !== ListState.Shown
                LoadingSpinner {
                    objectName: "wallet-loading"
                    anchors.centerIn: parent
                    visible: wallet.listState === ListState.Loading
                    implicitWidth: Kit.size(24)
                    implicitHeight: Kit.size(24)
                }
                ColumnLayout {
                    objectName: "wallet-empty"
                    anchors.centerIn: parent
                    width: parent.width - 2 * Kit.size(24)
                    visible: wallet.listState === ListState.Empty
                    spacing: Kit.size(10)
                    Icon {
                        Layout.alignment: Qt.AlignHCenter
                        name: "receipt"
                        size: Kit.iconSize(40)
                        color: Kit.alpha(KitTheme.muted, 0.5)
                    }
                    Text {
                        Layout.fillWidth: true
                        horizontalAlignment: Text.AlignHCenter
                        text: Texts.noTransactionsFound
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        font.pixelSize: Kit.fontSize(15)
                        color: KitTheme.muted
                    }
                }
            }
        }
    }
}

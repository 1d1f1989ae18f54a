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
            KitText {
                Layout.fillWidth: true
                role: KitText.Title
                text: Texts.wallet
                elide: Text.ElideRight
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

        WalletBalanceCard {
            Layout.fillWidth: true
            pageModel: wallet
            onBreakdownTapped: page.openBreakdown()
        }

        // Filter chips.
        WalletFilterChips {
            Layout.fillWidth: true
            pageModel: wallet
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
                            KitText {
                                objectName: "wallet-transaction-title"
                                Layout.fillWidth: true
                                role: KitText.Value
                                text: tile.row.title
                                elide: Text.ElideRight
                            }
                            KitText {
                                objectName: "wallet-transaction-time"
                                Layout.fillWidth: true
                                role: KitText.Note
                                text: tile.row.timeText
                                elide: Text.ElideRight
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

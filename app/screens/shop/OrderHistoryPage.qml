import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Kestrune.Kit
import Kestrune.Ui
import Kestrune.Shop

// The page of "/order": header, summary, status chips and the filtered order
// list; a card opens the order's details, where a pending order can be cancelled.
Rectangle {
    id: page
    objectName: "page-order"
    property var entry
    property AppRoot appRoot
    property ShopContext context
    property real listProgress: 0
    // The order the open detail dialog shows.
    property var currentDetail: ({})
    readonly property string localeName: page.appRoot && page.appRoot.l10n ? page.appRoot.l10n.localeName : ""

    color: KitTheme.background

    OrderHistoryModel {
        id: orders
        objectName: "order-history-model"
        context: page.context
    }

    Component.onCompleted: {
        Kit.refreshMetrics(page)
        orders.refresh()
        listEntrance.start()
    }
    NumberAnimation {
        id: listEntrance
        target: page
        property: "listProgress"
        from: 0
        to: 1
        duration: 1200
    }

    function easeOutCubic(t) { return 1 - Math.pow(1 - t, 3) }
    function cardProgress(start, end) {
        if (page.listProgress >= end) return 1
        if (page.listProgress <= start) return 0
        return easeOutCubic((page.listProgress - start) / (end - start))
    }
    function openDetail(index) {
        Kit.tapHaptic()
        const d = orders.detail(index)
        if (!d.title) return
        page.currentDetail = d
        Kit.showAppDialog(page, {
            objectName: "order-detail-dialog",
            title: d.title,
            icon: Icons.glyph("receipt"),
            content: detailComponent,
            button: d.canCancel
                ? { label: d.cancelLabel, destructive: true, objectName: "order-detail-cancel",
                    onPressed: s => { s.close(); orders.cancelOrder(d.id) } }
                : { label: d.closeLabel, objectName: "order-detail-close" }
        })
    }

    // The linter of Qt 6.4 does not see this document's ids inside a Component unless it
    // is bound, and a bound Component cannot be made by the dialog that shows it;
    // the ids below are this document's.
    // qmllint disable unqualified
    // Built inside the dialog; reads the detail handed to the sheet.
    Component {
        id: detailComponent
        OrderDetailBody { detail: page.currentDetail }
    }
    // qmllint enable unqualified

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: Kit.size(16)
        spacing: Kit.size(16)
        visible: orders.serviceAvailable

        // Header: back, title, busy spinner or refresh.
        RowLayout {
            Layout.fillWidth: true
            spacing: Kit.size(8)
            BackArrowButton {
                objectName: "order-back"
                onClicked: orders.back()
            }
            KitText {
                Layout.fillWidth: true
                role: KitText.Title
                text: Texts.orders
                elide: Text.ElideRight
            }
            LoadingSpinner {
                objectName: "order-busy"
                visible: orders.busy
                implicitWidth: Kit.size(16)
                implicitHeight: Kit.size(16)
            }
            ToolButton {
                objectName: "order-refresh"
                visible: !orders.busy
                ToolTip.text: Texts.refresh
                onClicked: orders.refresh()
                contentItem: Icon { name: "arrows-rotate"; size: Kit.iconSize(18); color: KitTheme.primary }
                background: Item {}
            }
        }

        OrderSummaryCard {
            Layout.fillWidth: true
            history: orders
        }

        // Status chips.
        OrderStatusChips {
            Layout.fillWidth: true
            history: orders
        }

        // The list area.
        PullToRefresh {
            id: pull
            Layout.fillWidth: true
            Layout.fillHeight: true
            flickable: list
            logo: "qrc:/assets/logo.png"
            refreshAction: () => new Promise(resolve => {
                const done = () => { orders.refreshFinished.disconnect(done); resolve() }
                orders.refreshFinished.connect(done)
                orders.refresh()
            })

            ListView {
                id: list
                objectName: "order-list"
                anchors.fill: parent
                visible: orders.listState === ListState.Shown
                clip: true
                spacing: Kit.size(10)
                model: orders.orders
                // Only the cards in sight are made, over rows that change one at a time.
                reuseItems: true
                delegate: Item {
                    id: cardItem
                    required property var row
                    required property int index
                    ListReuse { id: reuse; delegate: cardItem }
                    // qmllint disable unqualified
                    readonly property real t: page.cardProgress(row.enterStart, row.enterEnd)
                    // qmllint enable unqualified
                    width: ListView.view.width
                    height: row.valid ? card.implicitHeight : 0
                    visible: row.valid
                    opacity: t
                    Rectangle {
                        id: card
                        objectName: reuse.name("order-card-" + (cardItem.row.id || ""))
                        y: Kit.size(20) * (1 - cardItem.t)
                        width: parent.width
                        implicitHeight: cardBody.implicitHeight + 2 * Kit.size(14)
                        radius: Kit.size(14)
                        color: KitTheme.surface
                        border.width: 1
                        border.color: Kit.alpha(KitTheme.outline, 0.1)
                        readonly property color statusColor: cardItem.row.hasStatusColor
                                                             ? cardItem.row.statusColor : KitTheme.onSurface
                        ColumnLayout {
                            id: cardBody
                            anchors.left: parent.left
                            anchors.right: parent.right
                            anchors.top: parent.top
                            anchors.margins: Kit.size(14)
                            spacing: Kit.size(8)
                            RowLayout {
                                Layout.fillWidth: true
                                spacing: Kit.size(10)
                                Icon {
                                    name: cardItem.row.statusIcon || "circle-info"
                                    size: Kit.iconSize(20)
                                    color: card.statusColor
                                }
                                KitText {
                                    objectName: "order-card-product"
                                    Layout.fillWidth: true
                                    role: KitText.Value
                                    text: cardItem.row.productName || ""
                                    elide: Text.ElideRight
                                }
                                KitText {
                                    objectName: "order-card-time"
                                    role: KitText.Note
                                    text: "\u2022 " + (cardItem.row.timeText || "")
                                }
                            }
                            RowLayout {
                                spacing: Kit.size(6)
                                Icon { name: "tag"; size: Kit.iconSize(12); color: KitTheme.muted }
                                KitText {
                                    role: KitText.Note
                                    text: cardItem.row.id || ""
                                }
                            }
                            Rectangle { Layout.fillWidth: true; implicitHeight: 1; color: Kit.alpha(KitTheme.outline, 0.1) }
                            RowLayout {
                                Layout.fillWidth: true
                                Rectangle {
                                    implicitWidth: statusText.implicitWidth + Kit.size(16)
                                    implicitHeight: statusText.implicitHeight + Kit.size(6)
                                    radius: height / 2
                                    color: Kit.alpha(card.statusColor, 0.12)
                                    Text {
                                        id: statusText
                                        objectName: "order-card-status"
                                        anchors.centerIn: parent
                                        text: cardItem.row.statusLabel || ""
                                        textFormat: Text.PlainText
                                        font.pixelSize: Kit.fontSize(12)
                                        font.weight: Font.DemiBold
                                        color: card.statusColor
                                    }
                                }
                                Item { Layout.fillWidth: true }
                                Text {
                                    objectName: "order-card-price"
                                    text: cardItem.row.priceText || ""
                                    textFormat: Text.PlainText
                                    font.pixelSize: Kit.fontSize(15)
                                    font.weight: Font.Bold
                                    color: KitTheme.onSurface
                                }
                                Icon { name: "chevron-right"; size: Kit.iconSize(14); color: KitTheme.muted }
                            }
                        }
                        // qmllint disable unqualified
                        TapHandler { onTapped: page.openDetail(cardItem.index) }
                        // qmllint enable unqualified
                    }
                }
            }

            OrderListStates {
                anchors.fill: parent
                visible: orders.listState !== ListState.Shown
                history: orders
            }
        }
    }

    // Without the shop's services: only the service-unavailable message.
    ColumnLayout {
        objectName: "order-unavailable"
        anchors.centerIn: parent
        visible: !orders.serviceAvailable
        Icon { Layout.alignment: Qt.AlignHCenter; name: "circle-exclamation"; size: Kit.iconSize(40); color: KitTheme.error }
        Text {
            text: Texts.serviceUnavailable
            textFormat: Text.PlainText
            color: KitTheme.onSurface
        }
    }
}

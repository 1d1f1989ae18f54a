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
        ColumnLayout {
            id: detailBody
            readonly property var detail: page.currentDetail
            spacing: Kit.size(12)
            Repeater {
                model: [ { title: detailBody.detail.orderTitle, rows: detailBody.detail.orderRows, name: "order" },
                         { title: detailBody.detail.productTitle, rows: detailBody.detail.productRows, name: "product" } ]
                SectionCard {
                    id: section
                    required property var modelData
                    Layout.fillWidth: true
                    objectName: "order-detail-" + modelData.name
                    title: modelData.title || ""
                    // The section's key, which also names it (objectName above).
                    icon: Icons.glyph(modelData.name === "order" ? "receipt" : "bag-shopping")
                    Repeater {
                        model: section.modelData.rows || []
                        LabelValueRow {
                            required property var modelData
                            objectName: "order-detail-row"
                            label: modelData.label
                            value: modelData.value
                        }
                    }
                }
            }
        }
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
            Text {
                Layout.fillWidth: true
                text: Texts.orders
                textFormat: Text.PlainText
                elide: Text.ElideRight
                font.pixelSize: Kit.fontSize(22)
                font.weight: Font.Bold
                color: KitTheme.onSurface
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

        // Summary.
        Rectangle {
            Layout.fillWidth: true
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
                    Text {
                        objectName: "order-summary-count"
                        text: orders.orderCount
                        textFormat: Text.PlainText
                        font.pixelSize: Kit.fontSize(22)
                        font.weight: Font.Bold
                        color: KitTheme.onSurface
                    }
                    Text {
                        Layout.fillWidth: true
                        text: Texts.totalOrders
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        font.pixelSize: Kit.fontSize(13)
                        color: KitTheme.muted
                    }
                }
                ColumnLayout {
                    Layout.fillWidth: true
                    Layout.preferredWidth: 1
                    spacing: Kit.size(4)
                    Icon { name: "receipt"; size: Kit.iconSize(20); color: "#4CAF50" }
                    Text {
                        objectName: "order-summary-spent"
                        Layout.fillWidth: true
                        text: orders.totalSpentText
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        font.pixelSize: Kit.fontSize(22)
                        font.weight: Font.Bold
                        color: "#4CAF50"
                    }
                    Text {
                        Layout.fillWidth: true
                        text: Texts.totalSpent
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        font.pixelSize: Kit.fontSize(13)
                        color: KitTheme.muted
                    }
                }
            }
        }

        // Status chips.
        Flickable {
            Layout.fillWidth: true
            implicitHeight: chips.implicitHeight
            contentWidth: chips.implicitWidth
            flickableDirection: Flickable.HorizontalFlick
            clip: true
            Row {
                id: chips
                spacing: Kit.size(8)
                Repeater {
                    model: [ { key: "all", label: Texts.all, count: orders.orderCount },
                             { key: "completed", label: Texts.statusCompleted, count: orders.completedCount },
                             { key: "pending", label: Texts.statusPending, count: orders.pendingCount } ]
                    Rectangle {
                        id: chip
                        required property var modelData
                        // This document cannot be bound (see the detail Component), so the
                        // linter does not see its ids in the delegates below.
                        // qmllint disable unqualified
                        readonly property bool selected: orders.filter === modelData.key
                        // qmllint enable unqualified
                        objectName: "order-chip-" + modelData.key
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
                        // qmllint disable unqualified
                        TapHandler { onTapped: orders.setFilter(chip.modelData.key) }
                        // qmllint enable unqualified
                    }
                }
            }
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
                                Text {
                                    objectName: "order-card-product"
                                    Layout.fillWidth: true
                                    text: cardItem.row.productName || ""
                                    textFormat: Text.PlainText
                                    elide: Text.ElideRight
                                    font.pixelSize: Kit.fontSize(15)
                                    font.weight: Font.DemiBold
                                    color: KitTheme.onSurface
                                }
                                Text {
                                    objectName: "order-card-time"
                                    text: "\u2022 " + (cardItem.row.timeText || "")
                                    textFormat: Text.PlainText
                                    font.pixelSize: Kit.fontSize(12)
                                    color: KitTheme.muted
                                }
                            }
                            RowLayout {
                                spacing: Kit.size(6)
                                Icon { name: "tag"; size: Kit.iconSize(12); color: KitTheme.muted }
                                Text {
                                    text: cardItem.row.id || ""
                                    textFormat: Text.PlainText
                                    font.pixelSize: Kit.fontSize(12)
                                    color: KitTheme.muted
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

            // Spinner, error state or empty state.
            Item {
                anchors.fill: parent
                visible: orders.listState !== ListState.Shown
                LoadingSpinner {
                    anchors.centerIn: parent
                    visible: orders.listState === ListState.Loading
                    implicitWidth: Kit.size(24)
                    implicitHeight: Kit.size(24)
                }
                ColumnLayout {
                    objectName: "order-error"
                    anchors.centerIn: parent
                    width: parent.width - 2 * Kit.size(24)
                    visible: orders.listState === ListState.Error
                    spacing: Kit.size(10)
                    Icon { Layout.alignment: Qt.AlignHCenter; name: "circle-exclamation"; size: Kit.iconSize(40); color: KitTheme.error }
                    Text {
                        Layout.fillWidth: true
                        horizontalAlignment: Text.AlignHCenter
                        text: Texts.somethingWentWrong
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        font.pixelSize: Kit.fontSize(16)
                        font.weight: Font.DemiBold
                        color: KitTheme.onSurface
                    }
                    Text {
                        objectName: "order-error-text"
                        Layout.fillWidth: true
                        horizontalAlignment: Text.AlignHCenter
                        text: orders.errorText
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        font.pixelSize: Kit.fontSize(14)
                        color: KitTheme.muted
                    }
                    Button {
                        objectName: "order-retry"
                        Layout.alignment: Qt.AlignHCenter
                        onClicked: orders.retry()
                        contentItem: Row {
                            spacing: Kit.size(6)
                            Icon { name: "arrows-rotate"; size: Kit.iconSize(14); color: KitTheme.onPrimary }
                            Text {
                                text: Texts.retry
                                textFormat: Text.PlainText
                                font.pixelSize: Kit.fontSize(14)
                                color: KitTheme.onPrimary
                            }
                        }
                        background: Rectangle { radius: Kit.size(10); color: KitTheme.primary }
                    }
                }
                ColumnLayout {
                    objectName: "order-empty"
                    anchors.centerIn: parent
                    width: parent.width - 2 * Kit.size(24)
                    visible: orders.listState === ListState.Empty
                    spacing: Kit.size(10)
                    Icon { Layout.alignment: Qt.AlignHCenter; name: "receipt"; size: Kit.iconSize(40); color: KitTheme.muted }
                    Text {
                        Layout.fillWidth: true
                        horizontalAlignment: Text.AlignHCenter
                        text: Texts.noOrdersFound
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        font.pixelSize: Kit.fontSize(16)
                        font.weight: Font.DemiBold
                        color: KitTheme.onSurface
                    }
                    Text {
                        objectName: "order-empty-text"
                        Layout.fillWidth: true
                        horizontalAlignment: Text.AlignHCenter
                        text: orders.emptyMessage
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        font.pixelSize: Kit.fontSize(14)
                        color: KitTheme.muted
                    }
                }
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

pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Kestrune.Kit
import Kestrune.Ui
import Kestrune.Referral

// The earnings tab: the summary card with its period chips and the records
// card's title in the list's top margin, only the records in sight, and the
// empty text in its bottom margin.
ListView {
    id: earnList
    required property ReferralPageModel referral

    objectName: "referral-earnings"
    readonly property real inset: Kit.size(14)
    // The amounts' column is as wide as the widest amount made so far,
    // so the texts and the amounts of every row keep one column each.
    property real amountWidth: Kit.size(72)
    topMargin: earnHeader.height
    bottomMargin: earnFooter.height
    boundsBehavior: Flickable.DragOverBounds
    clip: true
    spacing: Kit.size(10)
    model: earnList.referral.records
    reuseItems: true
    currentIndex: -1
    function widen(textWidth) { earnList.amountWidth = Math.max(earnList.amountWidth, textWidth) }
    // The margin grows once its items are laid out: a list not yet
    // scrolled into its rows keeps showing it from the top.
    function keepTop() { if (!earnList.moving && earnList.contentY <= earnList.originY) earnList.contentY = earnList.originY - earnList.topMargin }
    onTopMarginChanged: earnList.keepTop()
    onCountChanged: earnList.keepTop()
    onVisibleChanged: earnList.keepTop()
    // The records card, from its title to the empty text.
    Rectangle {
        parent: earnList.contentItem
        z: -1
        y: earnHeader.y + recHead.y
        width: earnList.width
        height: earnList.topMargin - recHead.y + earnList.contentHeight + earnList.bottomMargin
        radius: Kit.size(14)
        color: KitTheme.surface
    }
    ColumnLayout {
        id: earnHeader
        parent: earnList.contentItem
        y: earnList.originY - earnList.topMargin
        width: earnList.width
        height: implicitHeight
        spacing: 0
        Rectangle {
            Layout.fillWidth: true
            implicitHeight: summary.implicitHeight + 2 * Kit.size(16)
            radius: Kit.size(16)
            gradient: Gradient {
                orientation: Gradient.Horizontal
                GradientStop { position: 0; color: "#43A047" }
                GradientStop { position: 1; color: "#66BB6A" }
            }
            ColumnLayout {
                id: summary
                anchors.fill: parent
                anchors.margins: Kit.size(16)
                spacing: Kit.size(8)
                RowLayout {
                    Layout.fillWidth: true
                    Text {
                        Layout.fillWidth: true
                        text: Texts.totalEarnings
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        font.pixelSize: Kit.fontSize(14)
                        color: "white"
                    }
                    Repeater {
                        model: [ { key: "month", label: Texts.month }, { key: "year", label: Texts.year } ]
                        Rectangle {
                            id: periodChip
                            required property var modelData
                            objectName: "referral-period-" + periodChip.modelData.key
                            implicitWidth: periodText.implicitWidth + Kit.size(16)
                            implicitHeight: periodText.implicitHeight + Kit.size(8)
                            radius: height / 2
                            color: earnList.referral.earningsPeriod === periodChip.modelData.key ? Kit.alpha("white", 0.3) : "transparent"
                            Text {
                                id: periodText
                                anchors.centerIn: parent
                                text: periodChip.modelData.label
                                textFormat: Text.PlainText
                                font.pixelSize: Kit.fontSize(12)
                                color: "white"
                            }
                            TapHandler { onTapped: earnList.referral.setEarningsPeriod(periodChip.modelData.key) }
                        }
                    }
                }
                Text {
                    objectName: "referral-earnings-amount"
                    text: earnList.referral.earningsAmount
                    textFormat: Text.PlainText
                    font.pixelSize: Kit.fontSize(30)
                    font.weight: Font.Bold
                    color: "white"
                }
                RowLayout {
                    Layout.alignment: Qt.AlignRight
                    Text {
                        objectName: "referral-earnings-label"
                        text: earnList.referral.earningsLabel
                        textFormat: Text.PlainText
                        font.pixelSize: Kit.fontSize(12)
                        color: Kit.alpha("white", 0.85)
                    }
                    Text {
                        text: earnList.referral.earningsAmount
                        textFormat: Text.PlainText
                        font.pixelSize: Kit.fontSize(13)
                        font.weight: Font.Bold
                        color: "white"
                    }
                }
            }
        }
        Item { Layout.preferredHeight: Kit.size(12) }
        Item {
            id: recHead
            Layout.fillWidth: true
            implicitHeight: recTitle.implicitHeight + earnList.inset + Kit.size(10)
            RowLayout {
                id: recTitle
                x: earnList.inset
                y: earnList.inset
                width: parent.width - 2 * earnList.inset
                Text {
                    Layout.fillWidth: true
                    text: Texts.earningsHistory
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    font.pixelSize: Kit.fontSize(15)
                    font.weight: Font.Bold
                    color: KitTheme.onSurface
                }
                Rectangle {
                    implicitWidth: countText.implicitWidth + Kit.size(14)
                    implicitHeight: countText.implicitHeight + Kit.size(6)
                    radius: height / 2
                    color: "#4CAF50"
                    Text {
                        id: countText
                        objectName: "referral-record-count"
                        anchors.centerIn: parent
                        text: earnList.referral.recordCount
                        textFormat: Text.PlainText
                        font.pixelSize: Kit.fontSize(12)
                        font.weight: Font.Bold
                        color: "white"
                    }
                }
            }
        }
    }
    delegate: RowLayout {
        id: recordRow
        required property var row
        required property int index
        ListReuse { id: reuse; delegate: recordRow }
        objectName: reuse.name("referral-record-" + recordRow.index)
        x: earnList.inset
        width: earnList.width - 2 * earnList.inset
        spacing: Kit.size(10)
        Rectangle {
            Layout.preferredWidth: Kit.size(34)
            Layout.preferredHeight: Kit.size(34)
            radius: width / 2
            color: Kit.alpha(recordRow.row.color, 0.15)
            Text {
                objectName: "referral-record-level"
                anchors.centerIn: parent
                text: recordRow.row.level
                textFormat: Text.PlainText
                font.pixelSize: Kit.fontSize(12)
                font.weight: Font.Bold
                color: recordRow.row.color
            }
        }
        ColumnLayout {
            Layout.fillWidth: true
            Layout.preferredWidth: 1
            spacing: 0
            Text {
                objectName: "referral-record-title"
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignLeft
                text: Texts.commissionEarned
                textFormat: Text.PlainText
                elide: Text.ElideRight
                color: KitTheme.onSurface
            }
            Text {
                objectName: "referral-record-date"
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignLeft
                text: recordRow.row.date
                textFormat: Text.PlainText
                elide: Text.ElideRight
                font.pixelSize: Kit.fontSize(12)
                color: KitTheme.muted
            }
        }
        Text {
            id: amount
            objectName: "referral-record-amount"
            Layout.preferredWidth: earnList.amountWidth
            horizontalAlignment: Text.AlignRight
            text: recordRow.row.amountText
            textFormat: Text.PlainText
            font.weight: Font.Bold
            color: "#4CAF50"
            onImplicitWidthChanged: earnList.widen(amount.implicitWidth)
            Component.onCompleted: earnList.widen(amount.implicitWidth)
        }
    }
    Item {
        id: earnFooter
        parent: earnList.contentItem
        y: earnList.originY + earnList.contentHeight
        width: earnList.width
        height: (recEmpty.visible ? recEmpty.implicitHeight + Kit.size(10) : 0) + earnList.inset
        Text {
            id: recEmpty
            objectName: "referral-records-empty"
            visible: earnList.referral.recordCount === 0
            x: earnList.inset
            width: parent.width - 2 * earnList.inset
            horizontalAlignment: Text.AlignHCenter
            text: Texts.noTransactionsFound
            textFormat: Text.PlainText
            color: KitTheme.muted
        }
    }
}

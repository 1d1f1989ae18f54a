pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Kestrune.Kit
import Kestrune.Ui
import Kestrune.Referral

// The downline tab: one card with the column titles above the rows, only the
// rows in sight, and the empty state below them. The titles and the empty
// state are plain items in the list's margins: the list cannot make a bound
// header component.
ListView {
    id: downList
    required property ReferralPageModel referral

    objectName: "referral-downline"
    readonly property real inset: Kit.size(14)
    // Fixed columns: the place, the members (the rest) and the
    // commission, as wide as its widest text made so far.
    readonly property real placeWidth: Kit.size(36)
    property real commissionWidth: Kit.size(72)
    topMargin: downHeader.height
    bottomMargin: downFooter.height
    boundsBehavior: Flickable.DragOverBounds
    clip: true
    spacing: Kit.size(10)
    model: downList.referral.downline
    // Only the rows in sight are made, over rows that change one at a time.
    reuseItems: true
    currentIndex: -1
    function widen(textWidth) { downList.commissionWidth = Math.max(downList.commissionWidth, textWidth) }
    // The margin grows once its items are laid out: a list not yet
    // scrolled into its rows keeps showing it from the top.
    function keepTop() { if (!downList.moving && downList.contentY <= downList.originY) downList.contentY = downList.originY - downList.topMargin }
    onTopMarginChanged: downList.keepTop()
    onCountChanged: downList.keepTop()
    onVisibleChanged: downList.keepTop()
    // The card behind the titles, the rows and the empty state.
    Rectangle {
        parent: downList.contentItem
        z: -1
        y: downHeader.y
        width: downList.width
        height: downList.topMargin + downList.contentHeight + downList.bottomMargin
        radius: Kit.size(14)
        color: KitTheme.surface
    }
    Item {
        id: downHeader
        parent: downList.contentItem
        y: downList.originY - downList.topMargin
        width: downList.width
        height: downHead.implicitHeight + downList.inset + Kit.size(8)
        RowLayout {
            id: downHead
            x: downList.inset
            y: downList.inset
            width: parent.width - 2 * downList.inset
            Text { Layout.preferredWidth: downList.placeWidth; horizontalAlignment: Text.AlignLeft; text: "#"; textFormat: Text.PlainText; color: KitTheme.muted }
            Text {
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                horizontalAlignment: Text.AlignHCenter
                text: Texts.members
                textFormat: Text.PlainText
                elide: Text.ElideRight
                color: KitTheme.muted
            }
            Text {
                id: commissionTitle
                Layout.preferredWidth: downList.commissionWidth
                horizontalAlignment: Text.AlignRight
                text: Texts.commission
                textFormat: Text.PlainText
                color: KitTheme.muted
                onImplicitWidthChanged: downList.widen(commissionTitle.implicitWidth)
                Component.onCompleted: downList.widen(commissionTitle.implicitWidth)
            }
        }
    }
    delegate: RowLayout {
        id: downRow
        required property var row
        ListReuse { id: reuse; delegate: downRow }
        objectName: reuse.name("referral-downline-row-" + downRow.row.position)
        x: downList.inset
        width: downList.width - 2 * downList.inset
        Item {
            Layout.preferredWidth: downList.placeWidth
            Layout.preferredHeight: Kit.size(28)
            Rectangle {
                anchors.left: parent.left
                width: Kit.size(28)
                height: Kit.size(28)
                radius: width / 2
                color: Kit.alpha(downRow.row.color, 0.15)
                Text {
                    anchors.centerIn: parent
                    text: downRow.row.position
                    textFormat: Text.PlainText
                    font.weight: Font.Bold
                    color: downRow.row.color
                }
            }
        }
        Item {
            Layout.fillWidth: true
            Layout.preferredWidth: 1
            implicitHeight: countRow.implicitHeight
            Row {
                id: countRow
                anchors.centerIn: parent
                spacing: Kit.size(4)
                Icon { name: "user"; size: Kit.iconSize(12); color: KitTheme.muted }
                Text { objectName: "referral-downline-count"; text: downRow.row.count; textFormat: Text.PlainText; color: KitTheme.onSurface }
            }
        }
        Text {
            id: commissionText
            objectName: "referral-downline-commission"
            Layout.preferredWidth: downList.commissionWidth
            horizontalAlignment: Text.AlignRight
            onImplicitWidthChanged: downList.widen(commissionText.implicitWidth)
            Component.onCompleted: downList.widen(commissionText.implicitWidth)
            text: downRow.row.commissionText
            textFormat: Text.PlainText
            font.weight: Font.Bold
            color: "#4CAF50"
        }
    }
    Item {
        id: downFooter
        parent: downList.contentItem
        y: downList.originY + downList.contentHeight
        width: downList.width
        height: (downEmpty.visible ? downEmpty.implicitHeight + Kit.size(8) : 0) + downList.inset
        ColumnLayout {
            id: downEmpty
            objectName: "referral-downline-empty"
            visible: downList.referral.downline.count === 0
            x: downList.inset
            y: Kit.size(8)
            width: parent.width - 2 * downList.inset
            Icon { Layout.alignment: Qt.AlignHCenter; name: "user-group"; size: Kit.iconSize(28); color: KitTheme.muted }
            Text { Layout.alignment: Qt.AlignHCenter; text: "-"; textFormat: Text.PlainText; color: KitTheme.muted }
        }
    }
}

pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Kestrune.Kit
import Kestrune.Ui
import Kestrune.Wallet
import Kestrune.Referral

// The page of "/referral": header, the four tabs (invite, tiers, downline,
// earnings) and pull-to-refresh; each tab's data loads once per visit.
Rectangle {
    id: page
    objectName: "page-referral"
    property var entry
    property AppRoot appRoot
    property WalletContext context

    color: KitTheme.background

    ReferralPageModel {
        id: referral
        objectName: "referral-page-model"
        context: page.context
    }

    readonly property ReferralPageModel pageModel: referral

    ReferralShareActions {
        id: shareActions
        objectName: "referral-share-actions"
        context: page.context
    }

    Component.onCompleted: {
        Kit.refreshMetrics(page)
        entrance.start()
        referral.start()
    }

    property real enter: 0
    NumberAnimation { id: entrance; target: page; property: "enter"; from: 0; to: 1; duration: 500 }
    readonly property real fade: Math.min(1, enter / 0.6)
    readonly property real slide: 30 * Math.pow(1 - enter, 3)

    // A statistic of a level card: icon, bold value, muted label.
    component Stat: ColumnLayout {
        property string icon
        property string value
        property string label
        property color valueColor: KitTheme.onSurface
        property string name
        Layout.fillWidth: true
        Layout.preferredWidth: 1
        spacing: Kit.size(2)
        Icon { Layout.alignment: Qt.AlignHCenter; name: parent.icon; size: Kit.iconSize(14); color: KitTheme.muted }
        Text {
            objectName: parent.name
            Layout.alignment: Qt.AlignHCenter
            text: parent.value
            textFormat: Text.PlainText
            font.pixelSize: Kit.fontSize(15)
            font.weight: Font.Bold
            color: parent.valueColor
        }
        Text {
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            text: parent.label
            textFormat: Text.PlainText
            elide: Text.ElideRight
            font.pixelSize: Kit.fontSize(11)
            color: KitTheme.muted
        }
    }

    // A requirement of the next tier: label, progress text and bar.
    component Requirement: Rectangle {
        id: req
        property var state: ({})
        property string label
        property color barColor
        property string name
        Layout.fillWidth: true
        implicitHeight: reqColumn.implicitHeight + 2 * Kit.size(12)
        radius: Kit.size(10)
        color: req.state.met ? Kit.alpha("#4CAF50", 0.1) : Kit.alpha(KitTheme.outline, 0.06)
        border.width: 1
        border.color: req.state.met ? "#4CAF50" : Kit.alpha(KitTheme.outline, 0.15)
        ColumnLayout {
            id: reqColumn
            anchors.fill: parent
            anchors.margins: Kit.size(12)
            spacing: Kit.size(6)
            RowLayout {
                Layout.fillWidth: true
                Icon { visible: !!req.state.met; name: "circle-check"; size: Kit.iconSize(14); color: "#4CAF50" }
                Text {
                    Layout.fillWidth: true
                    text: req.label
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    font.pixelSize: Kit.fontSize(13)
                    color: req.state.met ? "#4CAF50" : KitTheme.muted
                }
                Text {
                    objectName: req.name
                    text: req.state.text || ""
                    textFormat: Text.PlainText
                    font.pixelSize: Kit.fontSize(13)
                    font.weight: Font.Bold
                    color: KitTheme.onSurface
                }
            }
            Rectangle {
                Layout.fillWidth: true
                implicitHeight: Kit.size(6)
                radius: height / 2
                color: Kit.alpha(KitTheme.outline, 0.15)
                Rectangle {
                    width: parent.width * Math.max(0, Math.min(1, req.state.progress || 0))
                    height: parent.height
                    radius: height / 2
                    color: req.barColor
                }
            }
        }
    }

    // The page body without a data provider.
    ColumnLayout {
        anchors.centerIn: parent
        visible: !referral.serviceAvailable
        Icon { Layout.alignment: Qt.AlignHCenter; name: "circle-exclamation"; size: Kit.iconSize(40); color: KitTheme.muted }
        Text { text: Texts.somethingWentWrong; textFormat: Text.PlainText; color: KitTheme.muted }
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: Kit.size(16)
        spacing: Kit.size(12)
        visible: referral.serviceAvailable

        RowLayout {
            Layout.fillWidth: true
            spacing: Kit.size(8)
            BackArrowButton { objectName: "referral-back"; onClicked: referral.back() }
            Text {
                Layout.fillWidth: true
                text: Texts.referral
                textFormat: Text.PlainText
                elide: Text.ElideRight
                font.pixelSize: Kit.fontSize(22)
                font.weight: Font.Bold
                color: KitTheme.onSurface
            }
            ToolButton {
                objectName: "referral-refresh"
                ToolTip.text: Texts.refresh
                onClicked: referral.refresh()
                contentItem: Icon { name: "arrows-rotate"; size: Kit.iconSize(18); color: KitTheme.primary }
                background: Item {}
            }
        }

        // Tab bar.
        Flickable {
            Layout.fillWidth: true
            implicitHeight: tabRow.implicitHeight
            contentWidth: tabRow.implicitWidth
            flickableDirection: Flickable.HorizontalFlick
            clip: true
            Row {
                id: tabRow
                spacing: Kit.size(6)
                Repeater {
                    model: [ Texts.referral, Texts.rewards, Texts.referrals, Texts.earnings ]
                    Rectangle {
                        id: tabChip
                        required property string modelData
                        required property int index
                        readonly property bool selected: referral.currentTab === tabChip.index
                        objectName: "referral-tab-" + tabChip.index
                        width: tabText.implicitWidth + Kit.size(28)
                        height: tabText.implicitHeight + Kit.size(16)
                        radius: Kit.size(10)
                        color: tabChip.selected ? KitTheme.primary : "transparent"
                        Text {
                            id: tabText
                            anchors.centerIn: parent
                            text: tabChip.modelData
                            textFormat: Text.PlainText
                            font.pixelSize: Kit.fontSize(14)
                            font.weight: Font.DemiBold
                            color: tabChip.selected ? KitTheme.onPrimary : KitTheme.muted
                        }
                        TapHandler { onTapped: referral.selectTab(tabChip.index) }
                    }
                }
            }
        }

        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true

            LoadingSpinner {
                objectName: "referral-loading"
                anchors.centerIn: parent
                visible: referral.showSpinner
                implicitWidth: Kit.size(24)
                implicitHeight: Kit.size(24)
            }

            PullToRefresh {
                anchors.fill: parent
                visible: !referral.showSpinner
                flickable: tabs.children[referral.currentTab] || null
                logo: "qrc:/assets/logo.png"
                refreshAction: () => new Promise(resolve => {
                    const done = () => { referral.refreshFinished.disconnect(done); resolve() }
                    referral.refreshFinished.connect(done)
                    referral.refresh()
                })

                StackLayout {
                    id: tabs
                    anchors.fill: parent
                    currentIndex: referral.currentTab

                    // 0: invite.
                    ReferralInviteTab {
                        referral: page.pageModel
                        actions: shareActions
                        fade: page.fade
                        slide: page.slide
                    }

                    // 1: tiers.
                    Flickable {
                        objectName: "referral-tiers"
                        contentHeight: tiersColumn.implicitHeight
                        boundsBehavior: Flickable.DragOverBounds
                        clip: true
                        ColumnLayout {
                            id: tiersColumn
                            width: parent.width
                            opacity: page.fade
                            y: page.slide
                            spacing: Kit.size(12)

                            Rectangle {
                                objectName: "referral-first-payment"
                                visible: referral.tiers.firstPaymentPercent >= 0
                                Layout.fillWidth: true
                                implicitHeight: first.implicitHeight + 2 * Kit.size(14)
                                radius: Kit.size(14)
                                color: Kit.alpha(KitTheme.primary, 0.1)
                                border.width: 1
                                border.color: Kit.alpha(KitTheme.primary, 0.3)
                                ColumnLayout {
                                    id: first
                                    anchors.fill: parent
                                    anchors.margins: Kit.size(14)
                                    spacing: Kit.size(6)
                                    RowLayout {
                                        Layout.fillWidth: true
                                        Icon { name: "gift"; size: Kit.iconSize(18); color: KitTheme.primary }
                                        Text {
                                            Layout.fillWidth: true
                                            text: Texts.firstPaymentBonus
                                            textFormat: Text.PlainText
                                            elide: Text.ElideRight
                                            font.pixelSize: Kit.fontSize(15)
                                            font.weight: Font.Bold
                                            color: KitTheme.onSurface
                                        }
                                        Rectangle {
                                            implicitWidth: pct.implicitWidth + Kit.size(14)
                                            implicitHeight: pct.implicitHeight + Kit.size(6)
                                            radius: height / 2
                                            color: KitTheme.primary
                                            Text {
                                                id: pct
                                                objectName: "referral-first-payment-percent"
                                                anchors.centerIn: parent
                                                text: referral.tiers.firstPaymentPercent + "%"
                                                textFormat: Text.PlainText
                                                font.pixelSize: Kit.fontSize(13)
                                                font.weight: Font.Bold
                                                color: KitTheme.onPrimary
                                            }
                                        }
                                    }
                                    Text {
                                        Layout.fillWidth: true
                                        text: referral.tiers.firstPaymentText
                                        textFormat: Text.PlainText
                                        wrapMode: Text.Wrap
                                        font.pixelSize: Kit.fontSize(13)
                                        color: KitTheme.muted
                                    }
                                }
                            }

                            Text {
                                objectName: "referral-no-tiers"
                                visible: referral.tiers.noTiers
                                Layout.fillWidth: true
                                horizontalAlignment: Text.AlignHCenter
                                text: Texts.upgradeTierToUnlockLevels
                                textFormat: Text.PlainText
                                wrapMode: Text.Wrap
                                color: KitTheme.muted
                            }

                            Column {
                                    Layout.fillWidth: true
                                    spacing: Kit.size(10)
                                        Repeater {
                                    model: referral.tiers.levels
                                    Rectangle {
                                        id: levelCard
                                        required property var modelData
                                        required property int index
                                        objectName: "referral-level-" + (levelCard.index + 1)
                                        width: parent.width
                                        implicitHeight: levelColumn.implicitHeight + 2 * Kit.size(14)
                                        radius: Kit.size(14)
                                        color: KitTheme.surface
                                        border.width: levelCard.index === 0 ? 2 : 1
                                        border.color: levelCard.index === 0 ? levelCard.modelData.color : Kit.alpha(KitTheme.outline, 0.12)
                                        ColumnLayout {
                                            id: levelColumn
                                            anchors.left: parent.left
                                            anchors.right: parent.right
                                            anchors.top: parent.top
                                            anchors.margins: Kit.size(14)
                                            spacing: Kit.size(10)
                                            RowLayout {
                                                Layout.fillWidth: true
                                                spacing: Kit.size(10)
                                                Rectangle {
                                                    implicitWidth: Kit.size(34)
                                                    implicitHeight: Kit.size(34)
                                                    radius: width / 2
                                                    color: Kit.alpha(levelCard.modelData.color, 0.15)
                                                    Icon { anchors.centerIn: parent; name: levelCard.modelData.icon; size: Kit.iconSize(16); color: levelCard.modelData.color }
                                                }
                                                Text {
                                                    objectName: "referral-level-name"
                                                    Layout.fillWidth: true
                                                    text: levelCard.modelData.name
                                                    textFormat: Text.PlainText
                                                    elide: Text.ElideRight
                                                    font.pixelSize: Kit.fontSize(15)
                                                    font.weight: Font.Bold
                                                    color: KitTheme.onSurface
                                                }
                                                Rectangle {
                                                    implicitWidth: rate.implicitWidth + Kit.size(14)
                                                    implicitHeight: rate.implicitHeight + Kit.size(6)
                                                    radius: height / 2
                                                    color: Kit.alpha(levelCard.modelData.color, 0.15)
                                                    Text {
                                                        id: rate
                                                        objectName: "referral-level-rate"
                                                        anchors.centerIn: parent
                                                        text: levelCard.modelData.rate + "%"
                                                        textFormat: Text.PlainText
                                                        font.pixelSize: Kit.fontSize(13)
                                                        font.weight: Font.Bold
                                                        color: levelCard.modelData.color
                                                    }
                                                }
                                            }
                                            RowLayout {
                                                Layout.fillWidth: true
                                                Stat { icon: "users"; value: levelCard.modelData.members; label: Texts.members; name: "referral-level-members" }
                                                Stat {
                                                    icon: "user-plus"; value: "+" + levelCard.modelData.newThisMonth
                                                    label: Texts.newThisMonth; valueColor: "#4CAF50"; name: "referral-level-new"
                                                }
                                                Stat {
                                                    icon: "dollar-sign"; value: levelCard.modelData.commissionText
                                                    label: Texts.commission; name: "referral-level-commission"
                                                }
                                            }
                                        }
                                    }
                                }
                                }

                            Rectangle {
                                id: nextCard
                                objectName: "referral-next-tier"
                                readonly property var next: referral.tiers.next
                                visible: referral.tiers.hasNext
                                Layout.fillWidth: true
                                implicitHeight: nextColumn.implicitHeight + 2 * Kit.size(14)
                                radius: Kit.size(14)
                                color: KitTheme.surface
                                border.width: 1
                                border.color: Kit.alpha(nextCard.next.color || KitTheme.outline, 0.4)
                                ColumnLayout {
                                    id: nextColumn
                                    anchors.left: parent.left
                                    anchors.right: parent.right
                                    anchors.top: parent.top
                                    anchors.margins: Kit.size(14)
                                    spacing: Kit.size(10)
                                    RowLayout {
                                        Layout.fillWidth: true
                                        spacing: Kit.size(10)
                                        Icon { name: nextCard.next.icon || "medal"; size: Kit.iconSize(20); color: nextCard.next.color || KitTheme.primary }
                                        ColumnLayout {
                                            Layout.fillWidth: true
                                            spacing: 0
                                            Text {
                                                objectName: "referral-next-tier-name"
                                                Layout.fillWidth: true
                                                text: nextCard.next.name || ""
                                                textFormat: Text.PlainText
                                                elide: Text.ElideRight
                                                font.pixelSize: Kit.fontSize(15)
                                                font.weight: Font.Bold
                                                color: nextCard.next.color || KitTheme.onSurface
                                            }
                                            Text {
                                                Layout.fillWidth: true
                                                text: Texts.upgradeTierToUnlockLevels
                                                textFormat: Text.PlainText
                                                wrapMode: Text.Wrap
                                                font.pixelSize: Kit.fontSize(12)
                                                color: KitTheme.muted
                                            }
                                        }
                                    }
                                    Requirement {
                                        state: nextCard.next.members || ({})
                                        label: Texts.totalMembers
                                        barColor: (nextCard.next.members || {}).met ? "#4CAF50" : (nextCard.next.color || KitTheme.primary)
                                        name: "referral-next-members"
                                    }
                                    RowLayout {
                                        Layout.fillWidth: true
                                        Rectangle { Layout.fillWidth: true; implicitHeight: 1; color: Kit.alpha(KitTheme.outline, 0.2) }
                                        Text { text: "OR"; textFormat: Text.PlainText; font.pixelSize: Kit.fontSize(11); color: KitTheme.muted }
                                        Rectangle { Layout.fillWidth: true; implicitHeight: 1; color: Kit.alpha(KitTheme.outline, 0.2) }
                                    }
                                    Requirement {
                                        state: nextCard.next.commission || ({})
                                        label: Texts.commission
                                        barColor: "#4CAF50"
                                        name: "referral-next-commission"
                                    }
                                }
                            }
                        }
                    }

                    // 2: downline. One card: the column titles above the rows,
                    // only the rows in sight, the empty state below them. The
                    // titles and the empty state are plain items in the list's
                    // margins: the list cannot make a bound header component.
                    ListView {
                        id: downList
                        objectName: "referral-downline"
                        readonly property real inset: Kit.size(14)
                        // Fixed columns: the place, the members (the rest) and the
                        // commission, as wide as its widest text made so far.
                        readonly property real placeWidth: Kit.size(36)
                        property real commissionWidth: Kit.size(72)
                        function widen(textWidth) { downList.commissionWidth = Math.max(downList.commissionWidth, textWidth) }
                        topMargin: downHeader.height
                        // The margin grows once its items are laid out: a list not yet
                        // scrolled into its rows keeps showing it from the top.
                        function keepTop() { if (!downList.moving && downList.contentY <= downList.originY) downList.contentY = downList.originY - downList.topMargin }
                        onTopMarginChanged: downList.keepTop()
                        onCountChanged: downList.keepTop()
                        onVisibleChanged: downList.keepTop()
                        bottomMargin: downFooter.height
                        boundsBehavior: Flickable.DragOverBounds
                        clip: true
                        spacing: Kit.size(10)
                        model: referral.downline
                        // Only the rows in sight are made, over rows that change one at a time.
                        reuseItems: true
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
                            // A pooled row keeps its last row: it goes by no name until reused.
                            property bool pooled: false
                            ListView.onPooled: downRow.pooled = true
                            ListView.onReused: downRow.pooled = false
                            objectName: downRow.pooled ? "" : "referral-downline-row-" + downRow.row.position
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
                                visible: referral.downline.count === 0
                                x: downList.inset
                                y: Kit.size(8)
                                width: parent.width - 2 * downList.inset
                                Icon { Layout.alignment: Qt.AlignHCenter; name: "user-group"; size: Kit.iconSize(28); color: KitTheme.muted }
                                Text { Layout.alignment: Qt.AlignHCenter; text: "-"; textFormat: Text.PlainText; color: KitTheme.muted }
                            }
                        }
                    }

                    // 3: earnings. The summary and the records card's title in
                    // the list's top margin, only the records in sight, then
                    // the empty text in its bottom margin.
                    ListView {
                        id: earnList
                        objectName: "referral-earnings"
                        readonly property real inset: Kit.size(14)
                        // The amounts' column is as wide as the widest amount made so
                        // far, so every row's texts and amounts start at one place.
                        property real amountWidth: Kit.size(72)
                        function widen(textWidth) { earnList.amountWidth = Math.max(earnList.amountWidth, textWidth) }
                        topMargin: earnHeader.height
                        // The margin grows once its items are laid out: a list not yet
                        // scrolled into its rows keeps showing it from the top.
                        function keepTop() { if (!earnList.moving && earnList.contentY <= earnList.originY) earnList.contentY = earnList.originY - earnList.topMargin }
                        onTopMarginChanged: earnList.keepTop()
                        onCountChanged: earnList.keepTop()
                        onVisibleChanged: earnList.keepTop()
                        bottomMargin: earnFooter.height
                        boundsBehavior: Flickable.DragOverBounds
                        clip: true
                        spacing: Kit.size(10)
                        model: referral.records
                        reuseItems: true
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
                                            model: [ "month", "year" ]
                                            Rectangle {
                                                id: periodChip
                                                required property string modelData
                                                objectName: "referral-period-" + periodChip.modelData
                                                implicitWidth: periodText.implicitWidth + Kit.size(16)
                                                implicitHeight: periodText.implicitHeight + Kit.size(8)
                                                radius: height / 2
                                                color: referral.earningsPeriod === periodChip.modelData ? Kit.alpha("white", 0.3) : "transparent"
                                                Text {
                                                    id: periodText
                                                    anchors.centerIn: parent
                                                    text: Kit.text(periodChip.modelData)
                                                    textFormat: Text.PlainText
                                                    font.pixelSize: Kit.fontSize(12)
                                                    color: "white"
                                                }
                                                TapHandler { onTapped: referral.setEarningsPeriod(periodChip.modelData) }
                                            }
                                        }
                                    }
                                    Text {
                                        objectName: "referral-earnings-amount"
                                        text: referral.earningsAmount
                                        textFormat: Text.PlainText
                                        font.pixelSize: Kit.fontSize(30)
                                        font.weight: Font.Bold
                                        color: "white"
                                    }
                                    RowLayout {
                                        Layout.alignment: Qt.AlignRight
                                        Text {
                                            objectName: "referral-earnings-label"
                                            text: referral.earningsLabel
                                            textFormat: Text.PlainText
                                            font.pixelSize: Kit.fontSize(12)
                                            color: Kit.alpha("white", 0.85)
                                        }
                                        Text {
                                            text: referral.earningsAmount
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
                                            text: referral.recordCount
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
                            // A pooled row keeps its last row: it goes by no name until reused.
                            property bool pooled: false
                            ListView.onPooled: recordRow.pooled = true
                            ListView.onReused: recordRow.pooled = false
                            objectName: recordRow.pooled ? "" : "referral-record-" + recordRow.index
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
                                visible: referral.recordCount === 0
                                x: earnList.inset
                                width: parent.width - 2 * earnList.inset
                                horizontalAlignment: Text.AlignHCenter
                                text: Texts.noTransactionsFound
                                textFormat: Text.PlainText
                                color: KitTheme.muted
                            }
                        }
                    }
                }
            }
        }
    }
}

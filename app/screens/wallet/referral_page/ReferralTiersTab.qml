pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Kestrune.Kit
import Kestrune.Ui
import Kestrune.Referral

// The tiers tab: the first-payment bonus, one card per level that the tier
// unlocks, and the next tier's two requirements with the user's progress.
Flickable {
    id: tab
    required property ReferralPageModel referral
    property real fade: 1
    property real slide: 0

    objectName: "referral-tiers"
    contentHeight: tiersColumn.implicitHeight
    boundsBehavior: Flickable.DragOverBounds
    clip: true
    ColumnLayout {
        id: tiersColumn
        width: parent.width
        opacity: tab.fade
        y: tab.slide
        spacing: Kit.size(12)

        Rectangle {
            objectName: "referral-first-payment"
            visible: tab.referral.tiers.firstPaymentPercent >= 0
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
                            text: tab.referral.tiers.firstPaymentPercent + "%"
                            textFormat: Text.PlainText
                            font.pixelSize: Kit.fontSize(13)
                            font.weight: Font.Bold
                            color: KitTheme.onPrimary
                        }
                    }
                }
                Text {
                    Layout.fillWidth: true
                    text: tab.referral.tiers.firstPaymentText
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    font.pixelSize: Kit.fontSize(13)
                    color: KitTheme.muted
                }
            }
        }

        Text {
            objectName: "referral-no-tiers"
            visible: tab.referral.tiers.noTiers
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
                model: tab.referral.tiers.levels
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
            readonly property var next: tab.referral.tiers.next
            visible: tab.referral.tiers.hasNext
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
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            text: parent.value
            textFormat: Text.PlainText
            // A long amount (a currency's name) shrinks to its third of the card.
            fontSizeMode: Text.HorizontalFit
            minimumPixelSize: Kit.fontSize(9)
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
}

pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Kestrune.Kit
import Kestrune.Ui
import Kestrune.Referral

// The invite tab: the code card with its link rows beside the poster card
// (caption, poster, share button). A long press on the poster saves it.
Flickable {
    id: tab
    required property ReferralPageModel referral
    required property ReferralShareActions actions
    property real fade: 1
    property real slide: 0

    objectName: "referral-invite"
    contentHeight: Math.max(height + 1, content.implicitHeight + content.y)
    boundsBehavior: Flickable.DragOverBounds
    clip: true

    // A link with its copy and share buttons, under a title and a subtitle.
    component LinkRow: ColumnLayout {
        id: row
        required property string title
        required property string subtitle
        required property string link
        required property string name
        objectName: name
        Layout.fillWidth: true
        spacing: Kit.size(4)
        Text {
            Layout.fillWidth: true
            text: row.title
            textFormat: Text.PlainText
            elide: Text.ElideRight
            font.pixelSize: Kit.fontSize(14)
            font.weight: Font.DemiBold
            color: KitTheme.onSurface
        }
        Text {
            Layout.fillWidth: true
            text: row.subtitle
            textFormat: Text.PlainText
            elide: Text.ElideRight
            font.pixelSize: Kit.fontSize(12)
            color: KitTheme.muted
        }
        Rectangle {
            Layout.fillWidth: true
            Layout.preferredHeight: linkLine.implicitHeight + 2 * Kit.size(8)
            radius: Kit.size(10)
            color: "transparent"
            border.width: 1
            border.color: Kit.alpha(tab.referral.tierColor, 0.5)
            RowLayout {
                id: linkLine
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                anchors.leftMargin: Kit.size(10)
                anchors.rightMargin: Kit.size(4)
                spacing: Kit.size(6)
                Icon { name: "link"; size: Kit.iconSize(16); color: tab.referral.tierColor }
                Text {
                    objectName: row.name + "-text"
                    Layout.fillWidth: true
                    text: row.link
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap  // at a "/" where it can, else anywhere
                    maximumLineCount: 2
                    elide: Text.ElideRight
                    horizontalAlignment: Text.AlignLeft
                    LayoutMirroring.enabled: false
                    font.family: "monospace"
                    font.pixelSize: Kit.fontSize(13)
                    color: tab.referral.linkAccent
                }
                IconTap {
                    objectName: row.name + "-copy"
                    icon: "copy"
                    onTapped: tab.actions.copyLink(tab.referral.codeText, row.link)
                }
                IconTap {
                    objectName: row.name + "-share"
                    icon: "share-nodes"
                    onTapped: tab.actions.shareText(tab.referral.codeText, row.link, tab)
                }
            }
        }
    }

    // An icon that takes taps on its whole padded area.
    component IconTap: Item {
        id: tap
        required property string icon
        signal tapped()
        implicitWidth: Kit.size(36)
        implicitHeight: Kit.size(36)
        opacity: enabled ? 1 : 0.4
        Icon { anchors.centerIn: parent; name: tap.icon; size: Kit.iconSize(18); color: tab.referral.linkAccent }
        TapHandler { onTapped: tap.tapped() }
    }

    GridLayout {
        id: content
        width: tab.width
        y: tab.slide
        opacity: tab.fade
        // Side by side where the code card keeps room for the code and its
        // links; a narrow window stacks the two cards.
        readonly property bool sideBySide: tab.width >= Kit.size(640)
        columns: sideBySide ? 2 : 1
        columnSpacing: Kit.size(16)
        rowSpacing: Kit.size(16)

        Rectangle {
            id: codeCard
            objectName: "referral-code-card"
            Layout.fillWidth: true
            Layout.alignment: Qt.AlignTop
            implicitHeight: codeColumn.implicitHeight + 2 * Kit.size(16)
            radius: Kit.size(16)
            border.width: 1
            border.color: Kit.alpha(tab.referral.tierColor, 0.35)
            gradient: Gradient {
                orientation: Gradient.Horizontal
                GradientStop { position: 0; color: Kit.alpha(tab.referral.tierGradientStart, 0.10) }
                GradientStop { position: 1; color: Kit.alpha(tab.referral.tierGradientEnd, 0.04) }
            }
            ColumnLayout {
                id: codeColumn
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.top: parent.top
                anchors.margins: Kit.size(16)
                spacing: Kit.size(14)
                RowLayout {
                    Layout.fillWidth: true
                    spacing: Kit.size(12)
                    ColumnLayout {
                        Layout.fillWidth: true
                        spacing: Kit.size(6)
                        Text {
                            Layout.fillWidth: true
                            text: Texts.yourReferralCode
                            textFormat: Text.PlainText
                            elide: Text.ElideRight
                            font.pixelSize: Kit.fontSize(13)
                            color: KitTheme.muted
                        }
                        Rectangle {
                            Layout.fillWidth: true
                            implicitHeight: codeLine.implicitHeight + 2 * Kit.size(6)
                            radius: Kit.size(10)
                            color: "transparent"
                            border.width: 1.5
                            border.color: tab.referral.tierColor
                            RowLayout {
                                id: codeLine
                                anchors.fill: parent
                                anchors.leftMargin: Kit.size(12)
                                anchors.rightMargin: Kit.size(4)
                                Text {
                                    objectName: "referral-code"
                                    Layout.fillWidth: true
                                    text: tab.referral.codeText
                                    textFormat: Text.PlainText
                                    elide: Text.ElideRight
                                    font.family: "monospace"
                                    font.pixelSize: Kit.fontSize(20)
                                    font.weight: Font.Bold
                                    font.letterSpacing: 2
                                    color: tab.referral.linkAccent
                                }
                                IconTap {
                                    objectName: "referral-copy-code"
                                    icon: "copy"
                                    enabled: tab.referral.codeUsable
                                    onTapped: tab.actions.copyCode(tab.referral.codeText)
                                }
                            }
                        }
                    }
                    Rectangle {
                        objectName: "referral-tier-badge"
                        Layout.alignment: Qt.AlignTop
                        implicitWidth: Kit.size(76)
                        implicitHeight: Kit.size(76)
                        radius: width / 2
                        gradient: Gradient {
                            GradientStop { position: 0; color: tab.referral.tierGradientStart }
                            GradientStop { position: 1; color: tab.referral.tierGradientEnd }
                        }
                        border.width: 3
                        border.color: Kit.alpha(tab.referral.tierColor, 0.35)
                        ColumnLayout {
                            anchors.centerIn: parent
                            spacing: Kit.size(2)
                            Icon { Layout.alignment: Qt.AlignHCenter; name: tab.referral.tierIcon; size: Kit.iconSize(22); color: "white" }
                            Text {
                                objectName: "referral-tier"
                                Layout.alignment: Qt.AlignHCenter
                                Layout.maximumWidth: Kit.size(68)
                                text: tab.referral.tierName
                                textFormat: Text.PlainText
                                elide: Text.ElideRight
                                font.pixelSize: Kit.fontSize(11)
                                font.weight: Font.Bold
                                color: "white"
                            }
                        }
                    }
                }
                LinkRow {
                    visible: tab.referral.shortLink !== ""
                    name: "referral-link-short"
                    title: Texts.blockingResistantShortLink
                    subtitle: Texts.sameReferralLinkSpareDomain
                    link: tab.referral.shortLink
                }
                LinkRow {
                    visible: tab.referral.codeUsable
                    name: "referral-link-website"
                    title: Texts.yourReferralLink
                    subtitle: Texts.permanentOfficialWebsiteLink
                    link: tab.referral.websiteLink
                }
            }
        }

        Rectangle {
            id: posterCard
            objectName: "referral-poster-card"
            visible: tab.referral.showPosterCard
            Layout.alignment: Qt.AlignTop
            Layout.preferredWidth: content.sideBySide ? 360 : tab.width
            Layout.fillWidth: !content.sideBySide
            implicitHeight: posterColumn.implicitHeight + 2 * Kit.size(14)
            radius: Kit.size(20)
            border.width: 1
            border.color: Kit.alpha(tab.referral.tierColor, 0.3)
            gradient: Gradient {
                orientation: Gradient.Horizontal
                GradientStop { position: 0; color: Kit.alpha(tab.referral.tierGradientStart, 0.08) }
                GradientStop { position: 1; color: Kit.alpha(tab.referral.tierGradientEnd, 0.03) }
            }
            ColumnLayout {
                id: posterColumn
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.top: parent.top
                anchors.margins: Kit.size(14)
                spacing: Kit.size(12)
                Text {
                    Layout.fillWidth: true
                    text: Texts.shareQrCodeOnSocialMedia
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    horizontalAlignment: Text.AlignHCenter
                    font.pixelSize: Kit.fontSize(12)
                    color: KitTheme.muted
                }
                Rectangle {
                    Layout.fillWidth: true
                    implicitHeight: poster.implicitHeight
                    radius: 24
                    color: "transparent"
                    border.width: 2
                    border.color: Kit.alpha(tab.referral.tierColor, 0.2)
                    ReferralPoster {
                        id: poster
                        objectName: "referral-poster"
                        width: parent.width
                        height: implicitHeight
                        title: Texts.appTitle
                        codeLabel: Texts.referralCodeLabel
                        code: tab.referral.codeText
                        offerLead: Texts.usingCodeForExtra
                        offerDays: tab.referral.bonusDaysText
                        offerEnd: Texts.daysFree
                        link: tab.referral.posterLink
                        tierColor: tab.referral.tierColor
                        textScale: Kit.fontSize(100) / 100
                        rightToLeft: poster.LayoutMirroring.enabled
                        TapHandler {
                            longPressThreshold: 0.6
                            onLongPressed: tab.actions.savePoster(poster, tab.referral.codeText)
                        }
                    }
                }
                Rectangle {
                    id: shareButton
                    objectName: "referral-share-poster"
                    enabled: tab.referral.codeUsable
                    opacity: enabled ? 1 : 0.5
                    Layout.fillWidth: true
                    implicitHeight: shareRow.implicitHeight + 2 * Kit.size(10)
                    radius: Kit.size(12)
                    color: Kit.alpha(tab.referral.tierColor, shareTap.pressed ? 0.22 : 0.12)
                    border.width: 1
                    border.color: Kit.alpha(tab.referral.tierColor, 0.4)
                    RowLayout {
                        id: shareRow
                        anchors.centerIn: parent
                        spacing: Kit.size(8)
                        Icon { name: "share-nodes"; size: Kit.iconSize(16); color: tab.referral.tierColor }
                        Text {
                            text: Texts.share
                            textFormat: Text.PlainText
                            font.pixelSize: Kit.fontSize(14)
                            font.weight: Font.DemiBold
                            color: tab.referral.tierColor
                        }
                    }
                    TapHandler {
                        id: shareTap
                        onTapped: {
                            Kit.tapHaptic()
                            tab.actions.sharePoster(poster, tab.referral.codeText, tab.referral.posterLink, tab)
                        }
                    }
                }
            }
        }
    }
}

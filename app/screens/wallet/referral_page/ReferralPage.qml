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
                    ReferralTiersTab {
                        referral: page.pageModel
                        fade: page.fade
                        slide: page.slide
                    }

                    // 2: downline.
                    ReferralDownlineTab { referral: page.pageModel }

                    // 3: earnings.
                    ReferralEarningsTab { referral: page.pageModel }
                }
            }
        }
    }
}

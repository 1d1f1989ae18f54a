import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Kestrune.Kit
import Kestrune.Shop
import Kestrune.Ui

// The membership section of the shop: a spinner while it loads, the
// no-membership card, the expired card with its renewal, or the running card
// with its remaining share, expiry, time left and, for a trial, the upgrade.
Rectangle {
    id: root
    objectName: "shop-membership-card"
    property var card: ({})
    readonly property int kind: card.state !== undefined ? card.state : ShopPageModel.Hidden
    readonly property bool expired: kind === ShopPageModel.Expired
    readonly property bool running: kind === ShopPageModel.Running
    readonly property color toneColour: card.tone === TimeLeftTone.Error ? KitTheme.error
                                       : card.tone === TimeLeftTone.Warning ? "#FF9800" : KitTheme.primary
    signal renew()
    signal upgrade()

    implicitHeight: body.implicitHeight + 2 * Kit.size(16)
    radius: Kit.size(16)
    color: running ? Kit.alpha(KitTheme.primary, 0.08) : KitTheme.surface
    border.width: running && card.trial ? 2 : 1
    border.color: expired ? KitTheme.error : running ? Kit.alpha(KitTheme.primary, 0.4) : Kit.alpha(KitTheme.outline, 0.2)

    ColumnLayout {
        id: body
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.margins: Kit.size(16)
        spacing: Kit.size(10)

        LoadingSpinner {
            objectName: "shop-membership-loading"
            visible: root.kind === ShopPageModel.Loading
            Layout.alignment: Qt.AlignHCenter
            implicitWidth: Kit.size(24)
            implicitHeight: Kit.size(24)
        }
        Text {
            objectName: "shop-membership-none"
            visible: root.kind === ShopPageModel.Empty
            Layout.fillWidth: true
            text: root.card.title || ""
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignHCenter
            font.pixelSize: Kit.fontSize(14)
            color: KitTheme.muted
        }

        // Title row: the status and its label, the icon (or the renewal) at the end.
        RowLayout {
            visible: root.expired || root.running
            Layout.fillWidth: true
            spacing: Kit.size(12)
            Icon {
                visible: root.expired
                name: "triangle-exclamation"
                size: Kit.iconSize(22)
                color: KitTheme.error
            }
            ColumnLayout {
                Layout.fillWidth: true
                spacing: Kit.size(2)
                Text {
                    objectName: "shop-membership-title"
                    Layout.fillWidth: true
                    text: root.card.title || ""
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    font.pixelSize: Kit.fontSize(17)
                    font.weight: Font.Bold
                    color: root.expired ? KitTheme.error : KitTheme.onSurface
                }
                Text {
                    objectName: "shop-membership-subtitle"
                    Layout.fillWidth: true
                    text: root.expired ? (root.card.expiry || "") : (root.card.subtitle || "")
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    font.pixelSize: Kit.fontSize(13)
                    color: KitTheme.muted
                }
            }
            Icon {
                visible: root.running
                name: root.card.statusIcon || "circle-check"
                size: Kit.iconSize(22)
                color: KitTheme.primary
            }
            Button {
                objectName: "shop-membership-renew"
                visible: root.expired
                flat: true
                text: root.card.renew || ""
                onClicked: { Kit.tapHaptic(); root.renew() }
                contentItem: Text {
                    text: root.card.renew || ""
                    textFormat: Text.PlainText
                    font.pixelSize: Kit.fontSize(14)
                    font.weight: Font.DemiBold
                    color: KitTheme.primary
                }
                background: Item {}
            }
        }

        // The share of the time still to run.
        Rectangle {
            visible: root.running
            Layout.fillWidth: true
            implicitHeight: Kit.size(6)
            radius: height / 2
            color: Kit.alpha(KitTheme.primary, 0.15)
            Rectangle {
                objectName: "shop-membership-progress"
                anchors.left: parent.left
                anchors.top: parent.top
                anchors.bottom: parent.bottom
                width: parent.width * Math.max(0, Math.min(1, root.card.progress || 0))
                radius: parent.radius
                color: KitTheme.primary
            }
        }
        Text {
            objectName: "shop-membership-expiry"
            visible: root.running
            Layout.fillWidth: true
            text: root.card.expiry || ""
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font.pixelSize: Kit.fontSize(13)
            color: KitTheme.muted
        }
        Text {
            objectName: "shop-membership-time-left"
            visible: root.running && (root.card.timeLeft || "") !== ""
            Layout.fillWidth: true
            text: root.card.timeLeft || ""
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font.pixelSize: Kit.fontSize(14)
            font.weight: Font.DemiBold
            color: root.toneColour
        }
        Button {
            objectName: "shop-membership-upgrade"
            visible: root.running && root.card.trial === true
            Layout.fillWidth: true
            onClicked: root.upgrade()
            contentItem: RowLayout {
                spacing: Kit.size(8)
                Item { Layout.fillWidth: true }
                Icon { name: "arrow-up"; size: Kit.iconSize(16); color: KitTheme.onPrimary }
                Text {
                    text: root.card.upgrade || ""
                    textFormat: Text.PlainText
                    font.pixelSize: Kit.fontSize(15)
                    font.weight: Font.DemiBold
                    color: KitTheme.onPrimary
                }
                Item { Layout.fillWidth: true }
            }
            background: Rectangle { radius: Kit.size(12); color: KitTheme.primary }
        }
    }
}

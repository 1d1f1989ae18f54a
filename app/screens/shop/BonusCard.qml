import QtQuick
import QtQuick.Layouts
import Kestrune.Kit
import Kestrune.Shop
import Kestrune.Ui

// One bonus: the round kind icon, the title, the reward chip and the status chip.
// Signed in, an available card is in its full accent and takes taps, a claimed
// one is dimmed with a check, a locked one dimmed most. Signed out, every card
// invites to register, with a description and a full-width button.
Rectangle {
    id: root
    property var card: ({})
    readonly property int kind: card.state !== undefined ? card.state : ShopPageModel.Locked
    // The look by name, for tools that read the window from outside (the journey test).
    readonly property string kindName: ["signedOut", "available", "claimed", "locked"][kind] || ""
    readonly property bool signedOut: kind === ShopPageModel.SignedOut
    readonly property bool lively: signedOut || kind === ShopPageModel.Available
    readonly property color accent: card.secondaryAccent ? KitTheme.secondary : KitTheme.primary
    signal tapped()

    objectName: card.key || "shop-bonus"
    implicitHeight: content.implicitHeight + 2 * Kit.size(16)
    radius: Kit.size(16)
    color: lively ? Kit.alpha(accent, 0.08) : KitTheme.surface
    border.width: 1
    border.color: lively ? Kit.alpha(accent, 0.5) : Kit.alpha(KitTheme.outline, 0.2)
    opacity: kind === ShopPageModel.Claimed ? 0.7 : kind === ShopPageModel.Locked ? 0.5 : 1

    ColumnLayout {
        id: content
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.margins: Kit.size(16)
        spacing: Kit.size(12)
        RowLayout {
            Layout.fillWidth: true
            spacing: Kit.size(12)
            Rectangle {
                implicitWidth: Kit.size(44)
                implicitHeight: Kit.size(44)
                radius: width / 2
                color: Kit.alpha(root.accent, root.lively ? 0.2 : 0.1)
                border.width: root.lively ? 2 : 0
                border.color: Kit.alpha(root.accent, 0.35)
                Icon {
                    anchors.centerIn: parent
                    name: root.kind === ShopPageModel.Claimed ? "circle-check" : (root.card.icon || "star")
                    size: Kit.iconSize(20)
                    color: root.accent
                }
            }
            ColumnLayout {
                Layout.fillWidth: true
                spacing: Kit.size(6)
                Text {
                    objectName: "shop-bonus-title"
                    Layout.fillWidth: true
                    text: root.card.title || ""
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    font.pixelSize: Kit.fontSize(16)
                    font.weight: Font.Bold
                    color: KitTheme.onSurface
                }
                Flow {
                    Layout.fillWidth: true
                    spacing: Kit.size(6)
                    Rectangle {
                        width: reward.implicitWidth + Kit.size(16)
                        height: reward.implicitHeight + Kit.size(6)
                        radius: height / 2
                        color: Kit.alpha(root.accent, 0.15)
                        Text {
                            id: reward
                            objectName: "shop-bonus-reward"
                            anchors.centerIn: parent
                            text: root.card.reward || ""
                            textFormat: Text.PlainText
                            font.pixelSize: Kit.fontSize(12)
                            font.weight: Font.Bold
                            color: root.accent
                        }
                    }
                    Rectangle {
                        width: status.implicitWidth + Kit.size(16)
                        height: status.implicitHeight + Kit.size(6)
                        radius: height / 2
                        color: root.accent
                        Row {
                            id: status
                            anchors.centerIn: parent
                            spacing: Kit.size(4)
                            Icon {
                                anchors.verticalCenter: parent.verticalCenter
                                name: root.card.statusIcon || "lock"
                                size: Kit.iconSize(11)
                                color: KitTheme.onPrimary
                            }
                            Text {
                                objectName: "shop-bonus-status"
                                text: root.card.statusLabel || ""
                                textFormat: Text.PlainText
                                font.pixelSize: Kit.fontSize(12)
                                font.weight: Font.DemiBold
                                color: KitTheme.onPrimary
                            }
                        }
                    }
                }
            }
            Icon {
                visible: root.kind === ShopPageModel.Available
                // The backend's name of the share bonus, as the card carries it.
                name: root.card.name === "share_bonus" ? "link" : "chevron-right"
                size: Kit.iconSize(16)
                color: root.accent
            }
        }
        Text {
            objectName: "shop-bonus-description"
            visible: root.signedOut
            Layout.fillWidth: true
            text: root.card.description || ""
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font.pixelSize: Kit.fontSize(13)
            color: KitTheme.muted
        }
        Rectangle {
            objectName: "shop-bonus-register"
            visible: root.signedOut
            Layout.fillWidth: true
            implicitHeight: registerRow.implicitHeight + 2 * Kit.size(10)
            radius: Kit.size(10)
            color: root.accent
            Row {
                id: registerRow
                anchors.centerIn: parent
                spacing: Kit.size(8)
                Icon {
                    anchors.verticalCenter: parent.verticalCenter
                    name: root.card.buttonIcon || "circle-arrow-right"
                    size: Kit.iconSize(16)
                    color: KitTheme.onPrimary
                }
                Text {
                    text: root.card.button || ""
                    textFormat: Text.PlainText
                    font.pixelSize: Kit.fontSize(14)
                    font.weight: Font.DemiBold
                    color: KitTheme.onPrimary
                }
            }
        }
    }
    TapHandler {
        enabled: root.card.tappable === true
        onTapped: root.tapped()
    }
}

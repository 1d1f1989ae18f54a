pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Kestrune.Kit
import Kestrune.Wallet.Share

// The share bonus as a bottom sheet: the system share, WhatsApp or Telegram,
// and one button that shares the invitation through the chosen one.
AppSheet {
    id: sheet
    objectName: "share-bonus-sheet"
    property ShareBonusContext context
    property var bonus: ({})
    readonly property Localizations l10n: sheet.context ? sheet.context.l10n : null

    heightFraction: 0.75
    destroyOnClose: true

    ShareBonusController {
        id: share
        objectName: "share-bonus-controller"
        context: sheet.context
        bonus: sheet.bonus
        onCloseRequested: sheet.close()
    }

    // The popup's own content, not a replaced contentItem: items with ids stay
    // out of a deferred property.
    Rectangle {
        id: panel
        anchors.fill: parent
        color: KitTheme.surface
        radius: Kit.size(20)
        // A popup sits in the window's overlay, outside the root's mirroring.
        LayoutMirroring.enabled: Application.layoutDirection === Qt.RightToLeft
        LayoutMirroring.childrenInherit: true
        // Square corners at the bottom: only the top is rounded.
        Rectangle {
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            height: parent.radius
            color: parent.color
        }

        ColumnLayout {
            anchors.fill: parent
            spacing: 0

            Rectangle {
                Layout.alignment: Qt.AlignHCenter
                Layout.topMargin: Kit.size(10)
                implicitWidth: Kit.size(40)
                implicitHeight: Kit.size(4)
                radius: height / 2
                color: Kit.alpha(KitTheme.onSurface, 0.2)
                DragHandler {
                    target: null
                    xAxis.enabled: false
                    onTranslationChanged: sheet.dragTo(translation.y)
                    onActiveChanged: if (!active) sheet.dragEnded(centroid.velocity.y)
                }
            }
            RowLayout {
                Layout.alignment: Qt.AlignHCenter
                Layout.margins: Kit.size(16)
                spacing: Kit.size(10)
                KitIcon { name: "share-nodes"; size: 20; color: KitTheme.primary }
                Text {
                    objectName: "share-bonus-title"
                    text: Texts.shareVia
                    textFormat: Text.PlainText
                    font.pixelSize: Kit.fontSize(17)
                    font.weight: Font.DemiBold
                    color: KitTheme.onSurface
                }
            }
            ListView {
                id: options
                objectName: "share-bonus-options"
                Layout.fillWidth: true
                Layout.fillHeight: true
                clip: true
                spacing: Kit.size(10)
                leftMargin: Kit.size(16)
                rightMargin: Kit.size(16)
                boundsBehavior: Flickable.StopAtBounds
                model: [
                    { "label": Texts.systemShareTarget, "icon": "share-nodes", "tint": KitTheme.primary },
                    { "label": "WhatsApp", "icon": "whatsapp", "tint": KitTheme.whatsApp },
                    { "label": "Telegram", "icon": "telegram", "tint": KitTheme.telegram }
                ]
                delegate: Rectangle {
                    id: tile
                    required property int index
                    required property var modelData
                    readonly property bool chosen: share.selected === tile.index
                    objectName: "share-bonus-option-" + index
                    width: options.width - options.leftMargin - options.rightMargin
                    implicitHeight: Kit.size(60)
                    radius: Kit.size(12)
                    color: chosen ? Kit.alpha(KitTheme.primary, 0.1) : KitTheme.raisedSurface
                    border.width: chosen ? 1.5 : 1
                    border.color: chosen ? KitTheme.primary : KitTheme.outline

                    RowLayout {
                        anchors.fill: parent
                        anchors.leftMargin: Kit.size(14)
                        anchors.rightMargin: Kit.size(14)
                        spacing: Kit.size(12)
                        Rectangle {
                            implicitWidth: Kit.size(36)
                            implicitHeight: Kit.size(36)
                            radius: width / 2
                            color: Kit.alpha(tile.modelData.tint, 0.15)
                            KitIcon {
                                anchors.centerIn: parent
                                name: tile.modelData.icon
                                size: 18
                                color: tile.modelData.tint
                            }
                        }
                        Text {
                            Layout.fillWidth: true
                            text: tile.modelData.label
                            textFormat: Text.PlainText
                            // Starts at the leading edge whatever the name's script (mirrored right to left).
                            horizontalAlignment: Text.AlignLeft
                            elide: Text.ElideRight
                            font.pixelSize: Kit.fontSize(15)
                            color: KitTheme.onSurface
                        }
                        KitIcon {
                            objectName: "share-bonus-check-" + tile.index
                            visible: tile.chosen
                            name: "check"
                            size: 16
                            color: KitTheme.primary
                        }
                    }
                    TapHandler { onTapped: share.select(tile.index) }
                }
            }
            Rectangle {
                Layout.fillWidth: true
                implicitHeight: 1
                color: KitTheme.outline
            }
            LoadingButton {
                automationKey: "share-bonus-share"
                Layout.fillWidth: true
                Layout.margins: Kit.size(16)
                label: Texts.share
                icon: "share-nodes"
                loading: share.preparing
                onClicked: {
                    const box = panel.mapToGlobal(0, 0)
                    share.share(Qt.rect(box.x, box.y, panel.width, panel.height))
                }
            }
        }
    }
}

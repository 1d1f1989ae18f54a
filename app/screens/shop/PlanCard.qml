import QtQuick
import QtQuick.Layouts
import Kestrune.Kit
import Kestrune.Ui

// One plan: the badge line, the name, the period, the price lines (struck-through
// list prices dimmed, current prices emphasised) and the button-like caption. A
// card with a badge is tinted and outlined in the primary colour. An empty cell
// (no card) fills a short last row.
Rectangle {
    id: root
    property var card: null
    readonly property bool highlighted: card ? card.highlighted === true : false
    signal tapped()

    objectName: card ? card.key : "shop-product-empty"
    visible: card !== null
    implicitHeight: card ? content.implicitHeight + 2 * Kit.size(16) : 0
    radius: Kit.size(16)
    color: highlighted ? Kit.alpha(KitTheme.primary, 0.08) : KitTheme.surface
    border.width: highlighted ? 2 : 1
    border.color: highlighted ? KitTheme.primary : Kit.alpha(KitTheme.outline, 0.2)

    ColumnLayout {
        id: content
        anchors.fill: parent
        anchors.margins: Kit.size(16)
        spacing: Kit.size(6)
        Text {
            objectName: "shop-plan-badge"
            Layout.fillWidth: true
            text: root.card && root.card.badge ? root.card.badge : ""
            textFormat: Text.PlainText
            elide: Text.ElideRight
            font.pixelSize: Kit.fontSize(12)
            font.weight: Font.Bold
            color: KitTheme.primary
        }
        Text {
            objectName: "shop-plan-title"
            Layout.fillWidth: true
            text: root.card ? root.card.title : ""
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font.pixelSize: Kit.fontSize(17)
            font.weight: Font.Bold
            color: KitTheme.onSurface
        }
        Text {
            objectName: "shop-plan-period"
            Layout.fillWidth: true
            text: root.card ? root.card.subtitle : ""
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font.pixelSize: Kit.fontSize(13)
            color: KitTheme.muted
        }
        Repeater {
            model: root.card ? root.card.prices : []
            Text {
                required property var modelData
                objectName: modelData.struck ? "shop-plan-price-struck" : "shop-plan-price"
                Layout.fillWidth: true
                text: modelData.text
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font.strikeout: modelData.struck
                font.pixelSize: Kit.fontSize(modelData.struck ? 13 : 20)
                font.weight: modelData.struck ? Font.Normal : Font.Bold
                color: modelData.struck ? KitTheme.muted : KitTheme.onSurface
            }
        }
        Item { Layout.fillHeight: true }
        Rectangle {
            Layout.fillWidth: true
            implicitHeight: 1
            color: Kit.alpha(KitTheme.outline, 0.2)
        }
        Rectangle {
            objectName: "shop-plan-button"
            Layout.fillWidth: true
            implicitHeight: caption.implicitHeight + 2 * Kit.size(10)
            radius: Kit.size(10)
            color: "transparent"
            border.width: 1
            border.color: root.highlighted ? KitTheme.primary : Kit.alpha(KitTheme.outline, 0.5)
            Text {
                id: caption
                anchors.centerIn: parent
                width: parent.width - 2 * Kit.size(8)
                horizontalAlignment: Text.AlignHCenter
                text: root.card ? root.card.button : ""
                textFormat: Text.PlainText
                elide: Text.ElideRight
                font.pixelSize: Kit.fontSize(14)
                font.weight: Font.DemiBold
                color: root.highlighted ? KitTheme.primary : KitTheme.onSurface
            }
        }
    }
    TapHandler {
        enabled: root.card !== null
        onTapped: root.tapped()
    }
}

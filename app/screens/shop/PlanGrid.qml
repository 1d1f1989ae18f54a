pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Kestrune.Kit
import Kestrune.Ui


// The plans section: a spinner while the provider is busy, the no-plans card,
// an error card with a retry, or the cards in rows (three from a width of 660,
// two from 340, else one); the cards of a row share the tallest one's height.
Item {
    id: root
    objectName: "shop-plans"
    property int listState: ListState.Loading
    property var cards: []
    property string emptyText
    property string errorText
    property string retryText
    // Cards per row for the grid's width (the page model's rule).
    property int columns: 1
    readonly property real gap: Kit.size(14)
    readonly property int rowCount: Math.ceil(cards.length / columns)
    signal planTapped(string id)
    signal retry()

    implicitHeight: listState === ListState.Shown ? rows.implicitHeight : stateCard.implicitHeight

    Rectangle {
        id: stateCard
        objectName: root.listState === ListState.Loading ? "shop-plans-loading"
                    : root.listState === ListState.Empty ? "shop-plans-empty"
                    : root.listState === ListState.Error ? "shop-plans-error" : "shop-plans-grid"
        visible: root.listState !== ListState.Shown
        width: parent.width
        implicitHeight: stateColumn.implicitHeight + 2 * Kit.size(20)
        radius: Kit.size(12)
        color: KitTheme.surface
        border.width: 1
        border.color: Kit.alpha(KitTheme.outline, 0.2)
        ColumnLayout {
            id: stateColumn
            anchors.centerIn: parent
            width: parent.width - 2 * Kit.size(20)
            spacing: Kit.size(10)
            LoadingSpinner {
                visible: root.listState === ListState.Loading
                Layout.alignment: Qt.AlignHCenter
                implicitWidth: Kit.size(24)
                implicitHeight: Kit.size(24)
            }
            Text {
                visible: root.listState === ListState.Empty || root.listState === ListState.Error
                Layout.fillWidth: true
                text: root.listState === ListState.Error ? root.errorText : root.emptyText
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                horizontalAlignment: Text.AlignHCenter
                font.pixelSize: Kit.fontSize(14)
                color: KitTheme.muted
            }
            Button {
                objectName: "shop-plans-retry"
                visible: root.listState === ListState.Error
                Layout.alignment: Qt.AlignHCenter
                flat: true
                onClicked: root.retry()
                contentItem: Text {
                    text: root.retryText
                    textFormat: Text.PlainText
                    font.pixelSize: Kit.fontSize(14)
                    font.weight: Font.DemiBold
                    color: KitTheme.primary
                }
                background: Item {}
            }
        }
    }

    Column {
        id: rows
        visible: root.listState === ListState.Shown
        width: parent.width
        spacing: root.gap
        Repeater {
            model: root.listState === ListState.Shown ? root.rowCount : 0
            Row {
                id: row
                required property int index
                readonly property real cardWidth: (rows.width - (root.columns - 1) * root.gap) / root.columns
                property real tallest: 0
                // The full width: a short last row starts at the start side in either direction.
                width: rows.width
                spacing: root.gap
                Repeater {
                    model: root.columns
                    PlanCard {
                        id: planCard
                        required property int index
                        readonly property int at: row.index * root.columns + planCard.index
                        width: row.cardWidth
                        card: planCard.at < root.cards.length ? root.cards[planCard.at] : null
                        height: row.tallest
                        onImplicitHeightChanged: row.measure()
                        Component.onCompleted: row.measure()
                        onTapped: root.planTapped(planCard.card.id)
                    }
                }
                function measure() {
                    let h = 0
                    for (let i = 0; i < children.length; ++i)
                        if (children[i].implicitHeight !== undefined && children[i].card) h = Math.max(h, children[i].implicitHeight)
                    tallest = h
                }
            }
        }
    }
}

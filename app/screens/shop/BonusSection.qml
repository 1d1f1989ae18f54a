pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Kestrune.Kit
import Kestrune.Ui

// The bonus section: a spinner while the list loads, the no-bonuses card, an
// error card with a retry after a failed load, or one card per shown bonus.
Item {
    id: root
    objectName: "shop-bonuses"
    property int listState: ListState.Loading
    property var cards: []
    property string emptyText
    property string errorText
    property string retryText
    signal bonusTapped(string name)
    signal retry()

    implicitHeight: listState === ListState.Shown ? list.implicitHeight : stateCard.implicitHeight

    Rectangle {
        id: stateCard
        objectName: root.listState === ListState.Loading ? "shop-bonuses-loading"
                    : root.listState === ListState.Empty ? "shop-bonuses-empty"
                    : root.listState === ListState.Error ? "shop-bonuses-error" : "shop-bonuses-list"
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
                objectName: "shop-bonuses-retry"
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
        id: list
        visible: root.listState === ListState.Shown
        width: parent.width
        spacing: Kit.size(12)
        Repeater {
            model: root.listState === ListState.Shown ? root.cards : []
            BonusCard {
                id: bonusCard
                required property var modelData
                width: list.width
                card: bonusCard.modelData
                onTapped: root.bonusTapped(bonusCard.modelData.name)
            }
        }
    }
}

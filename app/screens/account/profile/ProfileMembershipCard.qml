pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Kestrune.Kit
import Kestrune.Account.Profile

// Signed in: who and which membership, with the account areas at its foot.
Rectangle {
    id: card
    required property ProfilePageModel model
    objectName: "profile-membership-card"
    implicitHeight: cardColumn.implicitHeight + 2 * Kit.size(16)
    radius: Kit.size(16)
    color: Kit.alpha(KitTheme.primary, 0.08)
    border.width: 1
    border.color: Kit.alpha(KitTheme.primary, 0.2)
    ColumnLayout {
        id: cardColumn
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.margins: Kit.size(16)
        spacing: Kit.size(14)
        RowLayout {
            Layout.fillWidth: true
            spacing: Kit.size(14)
            Item {
                objectName: "profile-avatar"
                Layout.alignment: Qt.AlignTop
                implicitWidth: Kit.size(56)
                implicitHeight: Kit.size(56)
                Rectangle {
                    anchors.fill: parent
                    radius: width / 2
                    color: Kit.alpha(KitTheme.primary, 0.15)
                    KitText {
                        objectName: "profile-avatar-initial"
                        visible: !card.model.isGuest
                        anchors.centerIn: parent
                        role: KitText.Title
                        text: card.model.avatarText
                        color: KitTheme.primary
                    }
                    KitIcon {
                        visible: card.model.isGuest
                        anchors.centerIn: parent
                        name: "user"
                        size: 22
                        color: KitTheme.primary
                    }
                }
                Rectangle {
                    objectName: "profile-star-badge"
                    visible: card.model.showStar
                    anchors.right: parent.right
                    anchors.bottom: parent.bottom
                    width: Kit.size(20)
                    height: width
                    radius: width / 2
                    color: KitTheme.primary
                    border.width: 2
                    border.color: KitTheme.surface
                    KitIcon { anchors.centerIn: parent; name: "star"; size: 10; color: "white" }
                }
                TapHandler { onTapped: card.model.openRoute("/user") }
            }
            ColumnLayout {
                Layout.fillWidth: true
                spacing: Kit.size(4)
                // Not a layout: the name takes its whole width while the line has room
                // and is cut only when it has not, with the status element after it.
                Item {
                    id: nameRow
                    Layout.fillWidth: true
                    readonly property real gap: Kit.size(8)
                    readonly property real statusWidth: statusPlaceholder.visible
                        ? statusPlaceholder.width + gap : chipBox.visible ? chipBox.width + gap : 0
                    implicitHeight: Math.max(nameText.implicitHeight, statusPlaceholder.height, chipBox.height)
                    Text {
                        id: nameText
                        objectName: "profile-card-name"
                        anchors.left: parent.left
                        anchors.verticalCenter: parent.verticalCenter
                        width: Math.max(0, Math.min(implicitWidth, nameRow.width - nameRow.statusWidth))
                        text: card.model.cardName
                        textFormat: Text.PlainText
                        horizontalAlignment: Text.AlignLeft
                        elide: Text.ElideRight
                        font.pixelSize: Kit.fontSize(18)
                        font.weight: Font.Bold
                        color: KitTheme.onSurface
                    }
                    Rectangle {
                        id: statusPlaceholder
                        objectName: "profile-status-placeholder"
                        visible: card.model.statusRefreshing
                        anchors.left: nameText.right
                        anchors.leftMargin: nameRow.gap
                        anchors.verticalCenter: parent.verticalCenter
                        width: Kit.size(48)
                        height: Kit.size(16)
                        radius: height / 2
                        color: Kit.alpha(KitTheme.primary, 0.3)
                    }
                    Rectangle {
                        id: chipBox
                        visible: !card.model.statusRefreshing && card.model.statusChip !== ""
                        anchors.left: nameText.right
                        anchors.leftMargin: nameRow.gap
                        anchors.verticalCenter: parent.verticalCenter
                        width: chipText.implicitWidth + Kit.size(14)
                        height: chipText.implicitHeight + Kit.size(4)
                        radius: height / 2
                        gradient: Gradient {
                            orientation: Gradient.Horizontal
                            GradientStop { position: 0; color: KitTheme.primary }
                            GradientStop { position: 1; color: KitTheme.secondary }
                        }
                        Text {
                            id: chipText
                            objectName: "profile-status-chip"
                            anchors.centerIn: parent
                            text: card.model.statusChip
                            textFormat: Text.PlainText
                            font.pixelSize: Kit.fontSize(11)
                            font.weight: Font.Bold
                            color: KitTheme.onPrimary
                        }
                    }
                }
                KitText {
                    objectName: "profile-account-line"
                    Layout.fillWidth: true
                    role: KitText.Caption
                    text: card.model.accountLabel + ": " + card.model.accountValue
                    horizontalAlignment: Text.AlignLeft
                    elide: Text.ElideRight
                }
                RowLayout {
                    objectName: "profile-id-line"
                    visible: card.model.userId !== ""
                    Layout.fillWidth: true
                    spacing: Kit.size(6)
                    KitText {
                        objectName: "profile-id-text"
                        role: KitText.Note
                        text: Texts.uidLabel + ": " + card.model.maskedUserId
                        horizontalAlignment: Text.AlignLeft
                        font.family: "monospace"
                    }
                    KitIcon { name: "copy"; size: 12; color: KitTheme.primary }
                    Item { Layout.fillWidth: true }
                    TapHandler { onTapped: card.model.copyUserId() }
                }
                KitText {
                    objectName: "profile-date-line"
                    Layout.fillWidth: true
                    role: KitText.Caption
                    text: Texts.registeredLabel + ": " + card.model.registeredDate
                    horizontalAlignment: Text.AlignLeft
                    elide: Text.ElideRight
                }
            }
        }
        AccountAreasGrid {
            Layout.fillWidth: true
            model: card.model
        }
    }
}

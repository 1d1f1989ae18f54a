pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Kestrune.Kit
import Kestrune.Support

// An open ticket: its status and date, the messages as bubbles, and the reply
// bar with its counter and send button.
Item {
    id: view
    required property SupportPageModel support

    LoadingSpinner {
        objectName: "support-conversation-spinner"
        anchors.centerIn: parent
        visible: view.support.loadingConversation
    }

    ColumnLayout {
        anchors.fill: parent
        visible: !view.support.loadingConversation
        spacing: Kit.size(12)

        Rectangle {
            objectName: "support-conversation-header"
            Layout.fillWidth: true
            implicitHeight: headerRow.implicitHeight + 2 * Kit.size(12)
            radius: Kit.size(12)
            color: Kit.alpha(KitTheme.primary, 0.06)
            RowLayout {
                id: headerRow
                anchors.fill: parent
                anchors.margins: Kit.size(12)
                visible: view.support.ticketOpen
                StatusChip {
                    objectName: "support-conversation-chip"
                    label: view.support.openTicket.statusLabel
                    colour: view.support.openTicket.statusColour.valid ? view.support.openTicket.statusColour : KitTheme.muted
                    icon: view.support.openTicket.statusIcon
                }
                Item { Layout.fillWidth: true }
                Text {
                    objectName: "support-conversation-date"
                    text: view.support.openTicket.date
                    textFormat: Text.PlainText
                    font.pixelSize: Kit.fontSize(12)
                    color: Kit.alpha(KitTheme.onSurface, 0.6)
                }
            }
        }

        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true

            ColumnLayout {
                objectName: "support-messages-empty"
                anchors.centerIn: parent
                width: parent.width - 2 * Kit.size(24)
                visible: view.support.messageList.count === 0
                spacing: Kit.size(10)
                KitIcon { Layout.alignment: Qt.AlignHCenter; name: "headset"; size: 40; color: KitTheme.muted }
                Text {
                    Layout.fillWidth: true
                    horizontalAlignment: Text.AlignHCenter
                    text: Texts.typeYourMessage
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    color: KitTheme.muted
                }
            }

            ListView {
                id: messageList
                objectName: "support-messages"
                anchors.fill: parent
                visible: view.support.messageList.count > 0
                clip: true
                spacing: Kit.size(12)
                model: view.support.messageList
                reuseItems: true
                delegate: MessageBubble {
                    id: bubble
                    required property var row
                    required property int index
                    ListReuse { id: reuse; delegate: bubble }
                    objectName: reuse.name("support-message-" + bubble.index)
                    width: ListView.view.width
                    maxWidth: (view.Window.width > 0 ? view.Window.width : view.width) * 0.75
                    message: bubble.row
                }

                NumberAnimation {
                    id: toEnd
                    target: messageList
                    property: "contentY"
                    duration: 300
                    easing.type: Easing.Bezier
                    easing.bezierCurve: [0, 0, 0.58, 1, 1, 1]
                }
                function scrollToEnd() {
                    forceLayout()
                    if (contentHeight <= height) {
                        positionViewAtBeginning()
                        return
                    }
                    const end = originY + contentHeight - height
                    toEnd.from = contentY
                    toEnd.to = end
                    toEnd.restart()
                }
            }
            Connections {
                target: view.support
                // After the next frame, when the new bubbles have their heights.
                // 6.4's linter takes the documented Qt.callLater for a plain property.
                // qmllint disable type
                function onScrollToEnd() { Qt.callLater(messageList.scrollToEnd) }
                // qmllint enable type
            }
        }

        // The reply bar.
        ColumnLayout {
            Layout.fillWidth: true
            spacing: Kit.size(4)
            Text {
                objectName: "support-reply-counter"
                Layout.alignment: Qt.AlignRight
                visible: view.support.replyCounter !== ""
                text: view.support.replyCounter
                textFormat: Text.PlainText
                font.pixelSize: Kit.fontSize(12)
                color: view.support.replyCounterLevel === CounterLevel.Normal ? Kit.alpha(KitTheme.onSurface, 0.5)
                                                                  : view.support.counterColour(view.support.replyCounterLevel)
            }
            RowLayout {
                Layout.fillWidth: true
                spacing: Kit.size(8)
                Rectangle {
                    Layout.fillWidth: true
                    implicitHeight: Math.min(replyField.implicitHeight, 3 * replyLine.height + 2 * Kit.size(10))
                    radius: Kit.size(12)
                    color: KitTheme.surface
                    border.width: replyField.activeFocus ? 2 : 1
                    border.color: replyField.activeFocus ? KitTheme.primary : Kit.alpha(KitTheme.outline, 0.3)
                    clip: true
                    TextMetrics { id: replyLine; font: replyField.font; text: "Xg" }
                    ScrollView {
                        anchors.fill: parent
                        TextArea {
                            id: replyField
                            objectName: "support-reply-field"
                            text: view.support.replyText
                            onTextChanged: {
                                if (length > 500) remove(500, length)
                                view.support.replyText = text
                            }
                            textFormat: TextEdit.PlainText
                            wrapMode: TextEdit.Wrap
                            placeholderText: Texts.typeYourMessage
                            placeholderTextColor: KitTheme.muted
                            color: KitTheme.onSurface
                            horizontalAlignment: TextEdit.AlignLeft
                            font.pixelSize: Kit.fontSize(15)
                            padding: Kit.size(10)
                            background: Item {}
                            // Return sends; Shift+Return starts a new line.
                            Keys.onReturnPressed: event => {
                                if (event.modifiers & Qt.ShiftModifier) { event.accepted = false; return }
                                view.support.sendReply()
                            }
                            Keys.onEnterPressed: event => view.support.sendReply()
                        }
                    }
                }
                Rectangle {
                    id: send
                    objectName: "support-send"
                    Layout.alignment: Qt.AlignBottom
                    implicitWidth: Kit.size(44)
                    implicitHeight: Kit.size(44)
                    radius: Kit.size(12)
                    color: view.support.sendingReply ? KitTheme.muted : KitTheme.primary
                    Accessible.role: Accessible.Button
                    KitIcon {
                        anchors.centerIn: parent
                        visible: !view.support.sendingReply
                        name: "paper-plane"
                        size: 16
                        color: KitTheme.onPrimary
                    }
                    LoadingSpinner {
                        anchors.centerIn: parent
                        visible: view.support.sendingReply
                        size: 18
                        strokeWidth: 2
                        color: KitTheme.onPrimary
                    }
                    TapHandler {
                        enabled: !view.support.sendingReply
                        onTapped: view.support.sendReply()
                    }
                }
            }
        }
    }
}

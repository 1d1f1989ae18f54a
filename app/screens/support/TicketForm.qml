import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Kestrune.Kit
import Kestrune.Support

// The new-ticket form: subject and message with their counters, the submit
// button and a note on how soon support answers.
Flickable {
    id: form
    required property SupportPageModel support

    contentHeight: column.implicitHeight + 2 * Kit.size(4)
    clip: true
    boundsBehavior: Flickable.StopAtBounds

    component Counter: Text {
        property int level: CounterLevel.Normal
        required property SupportPageModel support
        textFormat: Text.PlainText
        font.pixelSize: Kit.fontSize(12)
        color: level === CounterLevel.Normal ? Kit.alpha(KitTheme.onSurface, 0.5) : support.counterColour(level)
    }
    component FieldLabel: Text {
        Layout.fillWidth: true
        textFormat: Text.PlainText
        horizontalAlignment: Text.AlignLeft
        font.pixelSize: Kit.fontSize(14)
        font.weight: Font.DemiBold
        color: KitTheme.onSurface
    }
    component FieldBox: Rectangle {
        property bool focused: false
        Layout.fillWidth: true
        radius: Kit.size(12)
        color: KitTheme.surface
        border.width: focused ? 2 : 1
        border.color: focused ? KitTheme.primary : Kit.alpha(KitTheme.outline, 0.3)
    }

    ColumnLayout {
        id: column
        y: Kit.size(4)
        width: form.width
        spacing: Kit.size(10)

        RowLayout {
            Layout.fillWidth: true
            FieldLabel { text: Texts.ticketSubjectLabel }
            Counter {
                objectName: "support-subject-counter"
                support: form.support
                text: form.support.subjectCounter
                level: form.support.subjectCounterLevel
            }
        }
        FieldBox {
            focused: subjectField.activeFocus
            implicitHeight: subjectRow.implicitHeight + 2 * Kit.size(4)
            RowLayout {
                id: subjectRow
                anchors.fill: parent
                anchors.leftMargin: Kit.size(12)
                anchors.rightMargin: Kit.size(4)
                spacing: Kit.size(8)
                KitIcon { name: "envelope"; size: 16; color: KitTheme.muted }
                TextField {
                    id: subjectField
                    objectName: "support-subject-field"
                    Layout.fillWidth: true
                    text: form.support.subjectText
                    onTextChanged: form.support.subjectText = text
                    maximumLength: 100
                    placeholderText: Texts.enterSubject
                    placeholderTextColor: KitTheme.muted
                    color: KitTheme.onSurface
                    horizontalAlignment: TextInput.AlignLeft
                    font.pixelSize: Kit.fontSize(15)
                    background: Item {}
                    onAccepted: contentField.forceActiveFocus()
                }
            }
        }

        Item { implicitHeight: Kit.size(6) }
        RowLayout {
            Layout.fillWidth: true
            FieldLabel { text: Texts.ticketMessageLabel }
            Counter {
                objectName: "support-content-counter"
                support: form.support
                text: form.support.contentCounter
                level: form.support.contentCounterLevel
            }
        }
        FieldBox {
            focused: contentField.activeFocus
            // Five to eight lines.
            implicitHeight: Math.min(Math.max(contentField.implicitHeight, 5 * lineHeight.height + 2 * Kit.size(12)),
                                     8 * lineHeight.height + 2 * Kit.size(12))
            clip: true
            TextMetrics { id: lineHeight; font: contentField.font; text: "Xg" }
            ScrollView {
                anchors.fill: parent
                TextArea {
                    id: contentField
                    objectName: "support-content-field"
                    text: form.support.contentText
                    onTextChanged: {
                        if (length > 1000) remove(1000, length)
                        form.support.contentText = text
                    }
                    textFormat: TextEdit.PlainText
                    wrapMode: TextEdit.Wrap
                    placeholderText: Texts.describeIssueInDetail
                    placeholderTextColor: KitTheme.muted
                    color: KitTheme.onSurface
                    horizontalAlignment: TextEdit.AlignLeft
                    font.pixelSize: Kit.fontSize(15)
                    padding: Kit.size(12)
                    background: Item {}
                }
            }
        }

        Item { implicitHeight: Kit.size(6) }
        LoadingButton {
            Layout.fillWidth: true
            automationKey: "support-submit"
            label: Texts.submitTicket
            icon: "paper-plane"
            loading: form.support.submitting
            onClicked: form.support.submitTicket()
        }

        Rectangle {
            objectName: "support-info"
            Layout.fillWidth: true
            Layout.topMargin: Kit.size(8)
            implicitHeight: infoRow.implicitHeight + 2 * Kit.size(14)
            radius: Kit.size(12)
            color: Kit.alpha(KitTheme.primary, 0.08)
            border.width: 1
            border.color: Kit.alpha(KitTheme.primary, 0.2)
            RowLayout {
                id: infoRow
                anchors.fill: parent
                anchors.margins: Kit.size(14)
                spacing: Kit.size(12)
                KitIcon { Layout.alignment: Qt.AlignTop; name: "circle-info"; size: 18; color: KitTheme.primary }
                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: Kit.size(4)
                    Text {
                        Layout.fillWidth: true
                        text: Texts.responseTime
                        textFormat: Text.PlainText
                        horizontalAlignment: Text.AlignLeft
                        wrapMode: Text.Wrap
                        font.pixelSize: Kit.fontSize(14)
                        font.weight: Font.Bold
                        color: KitTheme.onSurface
                    }
                    Text {
                        Layout.fillWidth: true
                        text: Texts.typicallyRespondWithin
                        textFormat: Text.PlainText
                        horizontalAlignment: Text.AlignLeft
                        wrapMode: Text.Wrap
                        font.pixelSize: Kit.fontSize(13)
                        color: Kit.alpha(KitTheme.onSurface, 0.7)
                    }
                }
            }
        }
    }
}

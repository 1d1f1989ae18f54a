import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Kestrune.Kit
import Kestrune.Ui

// One field of the account forms: its label, a box with a leading icon, the
// input and, for a secret, the eye that reveals it; the rule's message under it
// in the error colour, or a hint. The page's controller holds the text.
ColumnLayout {
    id: root
    property string key
    property string label
    property string icon
    property string text
    property bool secret: false
    property bool obscured: true
    property string error
    property string hint
    property string note
    property int inputHints: Qt.ImhNone
    property int maximumLength: 32767

    signal edited(string text)
    signal eyeClicked()
    signal accepted()

    objectName: key
    spacing: Kit.size(6)

    Text {
        objectName: root.key + "-label"
        Layout.fillWidth: true
        text: root.label
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        font.pixelSize: Kit.fontSize(13)
        font.weight: Font.DemiBold
        color: KitTheme.onSurface
    }
    Rectangle {
        Layout.fillWidth: true
        implicitHeight: Kit.size(52)
        radius: Kit.size(12)
        color: Kit.alpha(KitTheme.surface, 0.9)
        border.width: input.activeFocus || root.error !== "" ? 2 : 1
        border.color: root.error !== "" ? KitTheme.error
                    : input.activeFocus ? KitTheme.primary : Kit.alpha(KitTheme.outline, 0.6)

        RowLayout {
            anchors.fill: parent
            anchors.leftMargin: Kit.size(14)
            anchors.rightMargin: Kit.size(6)
            spacing: Kit.size(10)

            Icon {
                name: root.icon
                size: Kit.iconSize(16)
                color: input.activeFocus ? KitTheme.primary : KitTheme.muted
                Layout.alignment: Qt.AlignVCenter
            }
            TextField {
                id: input
                objectName: root.key + "-input"
                Layout.fillWidth: true
                Layout.fillHeight: true
                text: root.text
                placeholderText: root.hint
                placeholderTextColor: KitTheme.muted
                echoMode: root.secret && root.obscured ? TextInput.Password : TextInput.Normal
                inputMethodHints: root.inputHints | (root.secret ? Qt.ImhSensitiveData | Qt.ImhNoPredictiveText : 0)
                maximumLength: root.maximumLength
                color: KitTheme.onSurface
                selectionColor: Kit.alpha(KitTheme.primary, 0.35)
                font.pixelSize: Kit.fontSize(15)
                verticalAlignment: TextInput.AlignVCenter
                horizontalAlignment: TextInput.AlignLeft
                leftPadding: 0
                rightPadding: 0
                background: null
                onTextEdited: {
                    root.edited(text)
                    // A filter that kept the previous text leaves root.text unchanged:
                    // show it again.
                    if (text !== root.text) text = Qt.binding(() => root.text)
                }
                onAccepted: root.accepted()
            }
            Item {
                visible: root.secret
                Layout.preferredWidth: Kit.size(40)
                Layout.fillHeight: true
                Icon {
                    objectName: root.key + "-eye"
                    anchors.centerIn: parent
                    name: root.obscured ? "eye" : "eye-slash"
                    size: Kit.iconSize(16)
                    color: KitTheme.muted
                }
                TapHandler { onTapped: root.eyeClicked() }
            }
        }
    }
    Text {
        objectName: root.key + "-error"
        visible: root.error !== ""
        Layout.fillWidth: true
        text: root.error
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        font.pixelSize: Kit.fontSize(12)
        color: KitTheme.error
    }
    Text {
        objectName: root.key + "-note"
        visible: root.note !== "" && root.error === ""
        Layout.fillWidth: true
        text: root.note
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        font.pixelSize: Kit.fontSize(12)
        color: KitTheme.primary
    }
}

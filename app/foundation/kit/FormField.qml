import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Kestrune.Kit

// One field of a form: its label, the input in a box (with a leading icon when
// given and, for a secret, the eye that reveals it), and under it the rule's
// message in the error colour, or a note. The form's controller holds the text:
// the field shows `text` and reports each edit. A dense field is the smaller box
// of a dialog's form, without an icon.
ColumnLayout {
    id: root
    // The prefix of the parts' object names: <key>-label, -input, -eye, -error, -note.
    property string key
    property string inputName: key + "-input"
    property string errorName: key + "-error"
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
    property bool dense: false

    signal edited(string text)
    signal eyeClicked()
    signal accepted()

    objectName: key
    spacing: Kit.size(6)

    KitText {
        objectName: root.key + "-label"
        Layout.fillWidth: true
        role: KitText.Label
        text: root.label
        wrapMode: root.dense ? Text.NoWrap : Text.Wrap
        elide: root.dense ? Text.ElideRight : Text.ElideNone
        color: KitTheme.onSurface
    }
    Rectangle {
        Layout.fillWidth: true
        implicitHeight: root.dense ? input.implicitHeight : Kit.size(52)
        radius: Kit.size(root.dense ? 10 : 12)
        color: root.dense ? KitTheme.surface : Kit.alpha(KitTheme.surface, 0.9)
        border.width: !root.dense && (input.activeFocus || root.error !== "") ? 2 : 1
        border.color: root.error !== "" ? KitTheme.error
                    : root.dense ? Kit.alpha(KitTheme.outline, input.activeFocus ? 0.6 : 0.25)
                    : input.activeFocus ? KitTheme.primary : Kit.alpha(KitTheme.outline, 0.6)

        RowLayout {
            anchors.fill: parent
            anchors.leftMargin: root.dense ? 0 : Kit.size(14)
            anchors.rightMargin: root.dense ? 0 : Kit.size(6)
            spacing: Kit.size(10)

            KitIcon {
                visible: root.icon !== ""
                name: root.icon
                size: 16
                color: input.activeFocus ? KitTheme.primary : KitTheme.muted
                Layout.alignment: Qt.AlignVCenter
            }
            TextField {
                id: input
                objectName: root.inputName
                Layout.fillWidth: true
                Layout.fillHeight: true
                text: root.text
                placeholderText: root.hint
                placeholderTextColor: KitTheme.muted
                echoMode: root.secret && root.obscured ? TextInput.Password : TextInput.Normal
                inputMethodHints: root.inputHints | (root.secret ? Qt.ImhSensitiveData | Qt.ImhNoPredictiveText : 0)
                maximumLength: root.maximumLength
                color: KitTheme.onSurface
                selectionColor: root.dense ? input.palette.highlight : Kit.alpha(KitTheme.primary, 0.35)
                font.pixelSize: Kit.fontSize(root.dense ? 14 : 15)
                verticalAlignment: TextInput.AlignVCenter
                horizontalAlignment: root.dense ? undefined : TextInput.AlignLeft
                // The dense box keeps the control's own padding.
                leftPadding: root.dense ? input.padding + 4 : 0
                rightPadding: root.dense ? input.padding : 0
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
                KitIcon {
                    objectName: root.key + "-eye"
                    anchors.centerIn: parent
                    name: root.obscured ? "eye" : "eye-slash"
                    size: 16
                    color: KitTheme.muted
                }
                TapHandler { onTapped: root.eyeClicked() }
            }
        }
    }
    KitText {
        objectName: root.errorName
        visible: root.error !== ""
        Layout.fillWidth: true
        role: KitText.Note
        text: root.error
        wrapMode: Text.Wrap
        color: KitTheme.error
    }
    KitText {
        objectName: root.key + "-note"
        visible: root.note !== "" && root.error === ""
        Layout.fillWidth: true
        role: KitText.Note
        text: root.note
        wrapMode: Text.Wrap
        color: KitTheme.primary
    }
}

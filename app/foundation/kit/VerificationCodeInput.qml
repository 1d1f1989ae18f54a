pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import Kestrune.Kit

// Six one-digit boxes in two groups of three. changed(code) follows every edit,
// completed(code) a sixth digit entered into the last box; a paste spreads over
// the boxes. Screens read the code with joinCodeDigits().
Item {
    id: root
    property color accent: KitTheme.primary
    property bool error: false
    readonly property int codeLength: codeState.length

    signal changed(string code)
    signal completed(string code)

    function joinCodeDigits() { return codeState.joinCodeDigits() }
    function clearCode() { codeState.clearCode() }
    function focusFirstBox() { codeState.focusFirstBox() }
    // One box of the row and the field it holds.
    component CodeSlot: Row {
        property TextField field
    }

    // itemAt gives an Item, and 6.4's `as` does not cast to an inline component at
    // run time: the field is CodeSlot's.
    function box(index) {
        const slot = boxes.itemAt(index)
        // qmllint disable type
        return slot ? slot.field : null
        // qmllint enable type
    }

    implicitWidth: row.implicitWidth + 2 * Kit.size(16)
    implicitHeight: row.implicitHeight

    CodeInputState {
        id: codeState
        onCodeChanged: code => root.changed(code)
        onCompleted: code => root.completed(code)
        onFocusRequested: index => { const f = root.box(index); if (f) f.forceActiveFocus() }
        onBoxesChanged: {
            for (let i = 0; i < codeState.length; ++i) {
                const f = root.box(i)
                if (f && f.text !== codeState.boxes[i]) f.text = codeState.boxes[i]
            }
        }
    }

    Row {
        id: row
        anchors.centerIn: parent
        // Shrinks as a whole to fit, never grows.
        scale: Math.min(1, Math.max(0, root.width - 2 * Kit.size(16)) / Math.max(1, implicitWidth))

        Repeater {
            id: boxes
            model: codeState.length
            delegate: CodeSlot {
                id: slot
                required property int index
                field: digit

                Item {
                    visible: slot.index === 3
                    width: Kit.size(20) + 2 * Kit.size(8)
                    height: Kit.size(56)
                    Rectangle {
                        objectName: "code-input-dash"
                        x: Kit.size(8)
                        y: (parent.height - height) / 2 * (1 - 0.15)
                        width: Kit.size(20)
                        height: Kit.size(3)
                        radius: Kit.size(1.5)
                        color: Kit.alpha(KitTheme.onSurface, 0.3)
                    }
                }
                Item {
                    visible: slot.index % 3 !== 0
                    width: Kit.size(2)
                    height: 1
                }
                TextField {
                    id: digit
                    objectName: "code-box-" + slot.index
                    width: Kit.size(42)
                    height: Kit.size(56)
                    padding: 0
                    horizontalAlignment: TextInput.AlignHCenter
                    verticalAlignment: TextInput.AlignVCenter
                    inputMethodHints: Qt.ImhDigitsOnly
                    font.pixelSize: Kit.fontSizeWithTextScale(24, 1.3)
                    font.weight: Font.Bold
                    color: KitTheme.onSurface
                    background: Rectangle {
                        color: Kit.alpha(KitTheme.surface, 0.8)
                        radius: 12
                        border.width: digit.activeFocus || root.error ? 2 : 1
                        border.color: digit.activeFocus ? root.accent
                                    : root.error ? KitTheme.error : Kit.alpha(KitTheme.outline, 0.2)
                    }
                    onTextEdited: {
                        const shown = codeState.boxEdited(slot.index, text)
                        if (text !== shown) text = shown
                    }
                    onAccepted: codeState.submitPressed(slot.index)
                }
            }
        }
    }
}

import QtQuick
import QtQuick.Layouts
import Kestrune.Kit

// A label (two parts of the width) and its value (three parts, at the far end).
// Children given to the row take the value text's place.
RowLayout {
    id: root
    property string label
    property string value
    default property alias trailing: valueHolder.data
    // Where the two sides sit against each other: Qt.AlignTop or Qt.AlignVCenter.
    property int alignment: Qt.AlignTop

    readonly property bool hasTrailing: valueHolder.children.length > 0
    readonly property real share: (width - spacing) / 5

    spacing: Kit.size(16)

    Text {
        objectName: "label-value-row-label"
        Layout.preferredWidth: root.share * 2
        Layout.alignment: root.alignment
        Layout.bottomMargin: Kit.size(8)
        text: root.label
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        font.pixelSize: Kit.fontSize(14)
        color: KitTheme.muted
    }
    Item {
        objectName: "label-value-row-value-box"
        Layout.preferredWidth: root.share * 3
        Layout.alignment: root.alignment
        Layout.bottomMargin: Kit.size(8)
        implicitHeight: root.hasTrailing ? valueHolder.childrenRect.height : valueText.implicitHeight

        Text {
            id: valueText
            objectName: "label-value-row-value"
            visible: !root.hasTrailing
            width: parent.width
            text: root.value
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignRight
            font.pixelSize: Kit.fontSize(14)
            font.weight: Font.Medium
            color: KitTheme.onSurface
        }
        Item {
            id: valueHolder
            width: parent.width
            height: childrenRect.height
        }
    }
}

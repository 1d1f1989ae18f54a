import QtQuick
import QtQuick.Layouts
import Kestrune.Kit
import Kestrune.Ui

// The end of a checkout: a glyph and its message in one colour, and an optional note.
Item {
    id: root
    property string glyph
    property color tint
    property string message
    property string note

    ColumnLayout {
        anchors.centerIn: parent
        width: parent.width
        spacing: Kit.size(12)
        Icon {
            Layout.alignment: Qt.AlignHCenter
            name: root.glyph
            size: Kit.iconSize(56)
            color: root.tint
        }
        Text {
            objectName: root.objectName + "-message"
            Layout.fillWidth: true
            text: root.message
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignHCenter
            font.pixelSize: Kit.fontSize(17)
            font.weight: Font.DemiBold
            color: root.tint
        }
        Text {
            objectName: root.objectName + "-note"
            Layout.fillWidth: true
            visible: root.note !== ""
            text: root.note
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignHCenter
            font.pixelSize: Kit.fontSize(14)
            color: KitTheme.muted
        }
    }
}

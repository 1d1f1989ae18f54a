import QtQuick
import QtQuick.Layouts
import Kestrune.Kit

// A page's title row: the title takes the free width, the actions follow at their own widths.
RowLayout {
    id: root
    property string title

    spacing: Kit.size(8)

    Item {
        Layout.fillWidth: true
        implicitHeight: titleText.visible ? titleText.implicitHeight : 0
        Text {
            id: titleText
            objectName: "page-header-title"
            visible: root.title !== ""
            width: parent.width
            text: root.title
            textFormat: Text.PlainText
            horizontalAlignment: Text.AlignLeft
            wrapMode: Text.Wrap
            font.pixelSize: Kit.fontSize(22)
            font.weight: Font.Bold
            color: KitTheme.onSurface
        }
    }
}

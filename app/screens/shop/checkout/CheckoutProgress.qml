import QtQuick
import QtQuick.Layouts
import Kestrune.Kit

// A spinner over lines of text: the first line strong, the others muted.
Item {
    id: root
    property var lines: []

    ColumnLayout {
        anchors.centerIn: parent
        width: parent.width
        spacing: Kit.size(12)
        LoadingSpinner {
            Layout.alignment: Qt.AlignHCenter
            size: Kit.size(40)
        }
        Repeater {
            model: root.lines
            delegate: Text {
                id: line
                required property string modelData
                required property int index
                Layout.fillWidth: true
                text: line.modelData
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                horizontalAlignment: Text.AlignHCenter
                font.pixelSize: Kit.fontSize(line.index === 0 ? 16 : 14)
                font.weight: line.index === 0 ? Font.DemiBold : Font.Normal
                color: line.index === 0 ? KitTheme.onSurface : KitTheme.muted
            }
        }
    }
}

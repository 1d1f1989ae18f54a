import QtQuick
import QtQuick.Layouts
import Kestrune.Kit

// One detail row: icon, label over value, optional copy.
RowLayout {
    id: detail
    property string icon
    property string label
    property string value
    property color valueColor: KitTheme.onSurface
    property bool copyable: false
    signal copyTapped()
    spacing: Kit.size(12)
    KitIcon { Layout.alignment: Qt.AlignVCenter; name: detail.icon; size: 18; color: KitTheme.primary }
    ColumnLayout {
        Layout.fillWidth: true
        spacing: Kit.size(2)
        KitText {
            Layout.fillWidth: true
            role: KitText.Note
            text: detail.label
            horizontalAlignment: Text.AlignLeft
            elide: Text.ElideRight
        }
        KitText {
            objectName: detail.objectName + "-value"
            Layout.fillWidth: true
            role: KitText.Value
            text: detail.value
            horizontalAlignment: Text.AlignLeft
            maximumLineCount: 2
            wrapMode: Text.WrapAnywhere
            elide: Text.ElideRight
            color: detail.valueColor
        }
    }
    Item {
        objectName: detail.objectName + "-copy"
        visible: detail.copyable
        implicitWidth: Kit.size(32)
        implicitHeight: Kit.size(32)
        KitIcon { anchors.centerIn: parent; name: "copy"; size: 16; color: KitTheme.primary }
        TapHandler { onTapped: detail.copyTapped() }
    }
}

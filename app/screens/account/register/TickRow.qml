import QtQuick
import QtQuick.Layouts
import Kestrune.Kit
import Kestrune.Ui

// A checkbox and what it confirms, side by side; a tap on the box toggles it.
RowLayout {
    id: row
    property bool checked: false
    default property alias content: rest.data
    signal toggled()
    spacing: Kit.size(10)

    Rectangle {
        objectName: row.objectName + "-box"
        Layout.alignment: Qt.AlignTop
        implicitWidth: Kit.size(22)
        implicitHeight: Kit.size(22)
        radius: Kit.size(6)
        color: row.checked ? KitTheme.primary : "transparent"
        border.width: 2
        border.color: row.checked ? KitTheme.primary : KitTheme.muted
        Icon {
            anchors.centerIn: parent
            visible: row.checked
            name: "check"
            size: Kit.iconSize(12)
            color: KitTheme.onPrimary
        }
        TapHandler { onTapped: row.toggled() }
    }
    RowLayout {
        id: rest
        Layout.fillWidth: true
    }
}

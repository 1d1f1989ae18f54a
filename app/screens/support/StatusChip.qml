import QtQuick
import Kestrune.Kit

// A ticket's status: its icon and label in the status colour, on that colour
// faintly behind.
Rectangle {
    id: chip
    property string label
    property color colour: KitTheme.muted
    property string icon

    implicitWidth: row.implicitWidth + 2 * Kit.size(10)
    implicitHeight: row.implicitHeight + 2 * Kit.size(4)
    radius: height / 2
    color: Kit.alpha(chip.colour, 0.1)

    Row {
        id: row
        anchors.centerIn: parent
        spacing: Kit.size(4)
        KitIcon {
            anchors.verticalCenter: parent.verticalCenter
            name: chip.icon
            size: 12
            color: chip.colour
        }
        Text {
            objectName: "ticket-status-label"
            anchors.verticalCenter: parent.verticalCenter
            text: chip.label
            textFormat: Text.PlainText
            font.pixelSize: Kit.fontSize(12)
            font.weight: Font.DemiBold
            color: chip.colour
        }
    }
}

import QtQuick
import QtQuick.Layouts
import Kestrune.Kit
import Kestrune.Ui

// One of the two sign-up mode tiles: filled in the primary colour while chosen.
Rectangle {
    id: tile
    property string icon
    property string label
    property bool selected: false
    signal tapped()

    implicitHeight: Math.max(Kit.size(64), content.implicitHeight + 2 * Kit.size(12))
    radius: Kit.size(14)
    color: selected ? KitTheme.primary : KitTheme.surface
    border.width: 1
    border.color: selected ? KitTheme.primary : Kit.alpha(KitTheme.primary, 0.4)
    Behavior on color { ColorAnimation { duration: 200 } }

    ColumnLayout {
        id: content
        anchors.centerIn: parent
        width: parent.width - 2 * Kit.size(10)
        spacing: Kit.size(6)
        Icon {
            Layout.alignment: Qt.AlignHCenter
            name: tile.icon
            size: Kit.iconSize(18)
            color: tile.selected ? KitTheme.onPrimary : KitTheme.primary
        }
        Text {
            Layout.fillWidth: true
            text: tile.label
            textFormat: Text.PlainText
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            maximumLineCount: 2
            elide: Text.ElideRight
            font.pixelSize: Kit.fontSize(13)
            font.weight: Font.DemiBold
            color: tile.selected ? KitTheme.onPrimary : KitTheme.primary
        }
    }
    TapHandler { onTapped: tile.tapped() }
}

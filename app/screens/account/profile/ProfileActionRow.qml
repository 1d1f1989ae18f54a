import QtQuick
import QtQuick.Layouts
import Kestrune.Kit

// One tappable row: glyph, title, and a chevron or the given trailing item.
Rectangle {
    id: actionRow
    property string icon
    property string title
    property color tint: Kit.alpha(KitTheme.onSurface, 0.7)
    property color titleColor: KitTheme.onSurface
    property bool dot: false
    signal tapped()
    Layout.fillWidth: true
    implicitHeight: Kit.size(52)
    radius: Kit.size(12)
    color: rowTap.pressed ? Kit.alpha(KitTheme.onSurface, 0.06) : KitTheme.surface
    border.width: 1
    border.color: Kit.alpha(KitTheme.outline, 0.1)
    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: Kit.size(16)
        anchors.rightMargin: Kit.size(16)
        spacing: Kit.size(12)
        KitIcon { name: actionRow.icon; size: 18; color: actionRow.tint }
        Text {
            Layout.fillWidth: true
            text: actionRow.title
            textFormat: Text.PlainText
            horizontalAlignment: Text.AlignLeft
            elide: Text.ElideRight
            font.pixelSize: Kit.fontSize(15)
            color: actionRow.titleColor
        }
        Rectangle {
            objectName: actionRow.objectName + "-dot"
            visible: actionRow.dot
            implicitWidth: Kit.size(8)
            implicitHeight: Kit.size(8)
            radius: width / 2
            color: KitTheme.error
        }
        KitIcon { name: "chevron-right"; size: 14; color: KitTheme.muted }
    }
    TapHandler { id: rowTap; onTapped: actionRow.tapped() }
}

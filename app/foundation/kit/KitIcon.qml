import QtQuick
import Kestrune.Kit

// One glyph of the icon font at a base icon size (scaled here).
Text {
    property string glyph
    property bool solid: true
    property real size: 24

    text: glyph
    textFormat: Text.PlainText
    font.family: KitTheme.iconFontFamily
    font.weight: solid ? Font.Black : Font.Normal
    font.pixelSize: Kit.iconSize(size)
    horizontalAlignment: Text.AlignHCenter
    verticalAlignment: Text.AlignVCenter
}

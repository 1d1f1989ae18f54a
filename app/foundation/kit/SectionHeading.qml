import QtQuick
import Kestrune.Kit

Text {
    textFormat: Text.PlainText
    wrapMode: Text.Wrap
    font.pixelSize: Kit.fontSize(16)
    font.weight: Font.Bold
    color: KitTheme.onSurface
}

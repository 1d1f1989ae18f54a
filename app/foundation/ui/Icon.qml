import QtQuick
import Kestrune.Ui

// One glyph of the icon registry by name: Icon { name: "circle-info"; size: 20 }
Text {
    id: icon
    property string name
    property real size: 20
    text: Icons.glyph(name)
    textFormat: Text.PlainText
    font.family: Icons.family(name)
    font.weight: Icons.weight(name)
    font.pixelSize: size
    horizontalAlignment: Text.AlignHCenter
    verticalAlignment: Text.AlignVCenter
}

import QtQuick
import Kestrune.Kit

// One glyph of the icon registry by name: Icon { name: "circle-info"; size: 20 }
// A glyph that points a direction turns round in a right-to-left layout.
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
    transform: Scale {
        origin.x: icon.width / 2
        xScale: icon.LayoutMirroring.enabled && Icons.mirrors(icon.name) ? -1 : 1
    }
}

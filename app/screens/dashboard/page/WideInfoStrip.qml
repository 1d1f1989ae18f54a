import QtQuick
import QtQuick.Layouts
import Kestrune.Kit

// The footer of wide windows: the landing page's headline and its sub-line.
Item {
    id: strip
    objectName: "dashboard-tagline-strip"
    property string heading
    property string tagline
    implicitHeight: row.implicitHeight + Kit.size(12)

    Rectangle {
        width: parent.width
        height: 1
        color: Kit.alpha(KitTheme.outline, 0.2)
    }
    RowLayout {
        id: row
        y: Kit.size(12)
        width: parent.width
        spacing: Kit.size(12)
        // Each wraps rather than being cut when the pair is wider than the page.
        Text {
            Layout.maximumWidth: row.width / 2
            text: strip.heading
            textFormat: Text.PlainText
            horizontalAlignment: Text.AlignLeft
            wrapMode: Text.Wrap
            font.pixelSize: Kit.fontSize(11)
            color: KitTheme.muted
        }
        Text {
            Layout.fillWidth: true
            text: strip.tagline
            textFormat: Text.PlainText
            horizontalAlignment: Text.AlignRight
            wrapMode: Text.Wrap
            font.pixelSize: Kit.fontSize(11)
            color: KitTheme.muted
        }
    }
}

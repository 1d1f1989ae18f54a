import QtQuick
import QtQuick.Controls.Basic
import Kestrune.Kit

// A full-width dialog button: filled (primary) or tonal, in error colours when destructive.
Button {
    id: root
    property string label
    property bool primary: true
    property bool destructive: false
    // An override of the background; transparent means none.
    property color backgroundColor: "transparent"

    readonly property bool overridden: backgroundColor.a > 0
    readonly property color fillColor: destructive ? (overridden ? backgroundColor : Kit.alpha(KitTheme.error, 0.1))
                                     : primary ? (overridden ? backgroundColor : KitTheme.primary)
                                     : (overridden ? backgroundColor : Kit.alpha(KitTheme.primary, 0.12))
    readonly property color labelColor: destructive ? KitTheme.error : primary ? KitTheme.onPrimary : KitTheme.primary

    text: label
    implicitHeight: Kit.size(52)
    implicitWidth: Math.max(Kit.size(52), contentItem.implicitWidth + Kit.size(32))
    padding: 0

    background: Rectangle {
        radius: Kit.size(12)
        color: root.fillColor
        Rectangle {
            anchors.fill: parent
            radius: parent.radius
            color: root.labelColor
            opacity: root.down ? 0.12 : 0
        }
    }
    contentItem: Text {
        text: root.label
        textFormat: Text.PlainText
        color: root.labelColor
        font.pixelSize: Kit.fontSize(14)
        font.weight: Font.Bold
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
    }
}

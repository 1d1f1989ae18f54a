import QtQuick
import QtQuick.Layouts
import Kestrune.Kit

// An expandable section: the header is one tap target (tapped(), no haptic of its
// own); while `expanded` the body shows below and `trailing` takes the chevron's place.
Rectangle {
    id: root
    property string icon  // an icon registry name
    property string title
    property bool expanded: false
    default property alias body: bodyHolder.data
    property alias trailing: trailingHolder.data

    readonly property bool showsTrailing: expanded && trailingHolder.children.length > 0

    signal tapped()

    color: KitTheme.surface
    radius: Kit.size(12)
    border.width: 1
    border.color: expanded ? Kit.alpha(KitTheme.primary, 0.3) : Kit.alpha(KitTheme.outline, 0.1)
    Behavior on border.color { ColorAnimation { duration: 200 } }
    clip: true
    implicitHeight: header.implicitHeight + bodyClip.height + 2 * Kit.size(16)

    TapHandler {
        id: tap
        onTapped: root.tapped()
    }
    Rectangle {
        objectName: "action-tile-ripple"
        anchors.fill: parent
        radius: root.radius
        color: KitTheme.onSurface
        opacity: tap.pressed ? 0.08 : 0
    }

    RowLayout {
        id: header
        x: Kit.size(16)
        y: Kit.size(16)
        width: root.width - 2 * Kit.size(16)
        spacing: Kit.size(12)
        KitIcon {
            objectName: "action-tile-icon"
            name: root.icon
            size: 15
            color: root.expanded ? KitTheme.primary : Kit.alpha(KitTheme.onSurface, 0.6)
        }
        Text {
            Layout.fillWidth: true
            text: root.title
            textFormat: Text.PlainText
            elide: Text.ElideRight
            font.pixelSize: Kit.fontSize(14)
            font.weight: Font.Medium
            color: KitTheme.onSurface
        }
        Item {
            id: trailingHolder
            objectName: "action-tile-trailing"
            visible: root.showsTrailing
            implicitWidth: childrenRect.width
            implicitHeight: childrenRect.height
        }
        KitIcon {
            id: chevron
            objectName: "action-tile-chevron"
            visible: !root.showsTrailing
            name: "chevron-down"
            size: 15
            color: Kit.alpha(KitTheme.onSurface, 0.5)
            readonly property real turn: root.expanded ? 180 : 0
            rotation: turn
            Behavior on rotation { NumberAnimation { duration: 200 } }
        }
    }

    Item {
        id: bodyClip
        objectName: "action-tile-body"
        x: Kit.size(16)
        y: header.y + header.height
        width: root.width - 2 * Kit.size(16)
        clip: true
        height: root.expanded ? bodyHolder.childrenRect.height + Kit.size(12) : 0
        visible: height > 0
        Behavior on height { NumberAnimation { duration: 200; easing.type: Easing.InOutQuad } }
        Item {
            id: bodyHolder
            y: Kit.size(12)
            width: parent.width
            height: childrenRect.height
        }
    }
}

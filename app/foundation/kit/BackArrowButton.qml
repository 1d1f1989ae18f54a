import QtQuick
import Kestrune.Kit

// The small back button: a tap plays the light haptic and then sends clicked().
Item {
    id: root
    signal clicked()

    implicitWidth: box.width
    implicitHeight: box.height + 2

    // The soft shadow below the box.
    Rectangle {
        x: box.x - 1
        y: box.y + 2
        width: box.width + 2
        height: box.height + 2
        radius: box.radius + 1
        color: Qt.rgba(0, 0, 0, 0.1)
    }
    Rectangle {
        id: box
        objectName: "back-arrow-box"
        width: arrow.implicitWidth + 2 * Kit.size(12)
        height: arrow.implicitHeight + 2 * Kit.size(12)
        radius: Kit.size(12)
        color: Kit.alpha(KitTheme.surface, 0.8)
        KitIcon {
            id: arrow
            anchors.centerIn: parent
            name: "arrow-left"
            size: 15
            color: KitTheme.onSurface
        }
        Rectangle {
            anchors.fill: parent
            radius: parent.radius
            color: KitTheme.onSurface
            opacity: tap.pressed ? 0.08 : 0
        }
        TapHandler {
            id: tap
            onTapped: {
                Kit.tapHaptic()
                root.clicked()
            }
        }
    }
}

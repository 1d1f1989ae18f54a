import QtQuick
import Kestrune.Kit

// The account pages' background: a diagonal gradient of three theme colours.
Item {
    id: root
    clip: true

    Rectangle {
        anchors.centerIn: parent
        width: Math.hypot(root.width, root.height)
        height: width
        rotation: -45
        gradient: Gradient {
            GradientStop { position: 0.0; color: KitTheme.background }
            GradientStop { position: 0.55; color: Qt.tint(KitTheme.background, Kit.alpha(KitTheme.primary, 0.10)) }
            GradientStop { position: 1.0; color: Qt.tint(KitTheme.background, Kit.alpha(KitTheme.secondary, 0.16)) }
        }
    }
}

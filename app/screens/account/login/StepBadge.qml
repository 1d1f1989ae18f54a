import QtQuick
import Kestrune.Kit
import Kestrune.Ui

// The round badge over a step: a gradient from the primary to the secondary
// colour holding a white icon.
Rectangle {
    property string icon
    implicitWidth: Kit.size(72)
    implicitHeight: implicitWidth
    radius: width / 2
    gradient: Gradient {
        orientation: Gradient.Horizontal
        GradientStop { position: 0.0; color: KitTheme.primary }
        GradientStop { position: 1.0; color: KitTheme.secondary }
    }
    Icon {
        anchors.centerIn: parent
        name: parent.icon
        size: Kit.iconSize(30)
        color: KitTheme.onPrimary
    }
}

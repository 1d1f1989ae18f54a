import QtQuick
import Kestrune.Kit
import Kestrune.Ui

// A round plus or minus button of the quantity stepper; disabled it is muted and ignores taps.
Rectangle {
    id: root
    property string icon
    signal pressed()

    implicitWidth: Kit.size(44)
    implicitHeight: Kit.size(44)
    radius: width / 2
    color: enabled ? Kit.alpha(KitTheme.primary, 0.12) : Kit.alpha(KitTheme.muted, 0.08)
    border.width: 1
    border.color: enabled ? KitTheme.primary : Kit.alpha(KitTheme.muted, 0.3)

    Icon {
        anchors.centerIn: parent
        name: root.icon
        size: Kit.iconSize(18)
        color: root.enabled ? KitTheme.primary : Kit.alpha(KitTheme.muted, 0.5)
    }
    TapHandler {
        enabled: root.enabled
        onTapped: root.pressed()
    }
}

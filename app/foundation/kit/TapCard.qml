import QtQuick
import Kestrune.Kit

// A bordered card. While `tappable`, a tap plays the light haptic and then sends tapped().
Item {
    id: root
    default property alias content: inner.data
    property bool tappable: false
    property real marginLeft: 0
    property real marginTop: 0
    property real marginRight: 0
    property real marginBottom: 0

    signal tapped()

    implicitWidth: inner.childrenRect.width + 2 * Kit.size(16) + marginLeft + marginRight
    implicitHeight: inner.childrenRect.height + 2 * Kit.size(16) + marginTop + marginBottom

    Rectangle {
        id: card
        anchors.fill: parent
        anchors.leftMargin: root.marginLeft
        anchors.topMargin: root.marginTop
        anchors.rightMargin: root.marginRight
        anchors.bottomMargin: root.marginBottom
        color: KitTheme.surface
        radius: Kit.size(12)
        border.width: 1
        border.color: Kit.alpha(KitTheme.outline, 0.1)

        Rectangle {
            objectName: "tap-card-ripple"
            anchors.fill: parent
            radius: parent.radius
            color: KitTheme.onSurface
            opacity: tap.pressed ? 0.08 : 0
        }
        Item {
            id: inner
            anchors.fill: parent
            anchors.margins: Kit.size(16)
        }
        TapHandler {
            id: tap
            enabled: root.tappable
            onTapped: {
                Kit.tapHaptic()
                root.tapped()
            }
        }
    }
}

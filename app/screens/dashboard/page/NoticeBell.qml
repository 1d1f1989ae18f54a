import QtQuick
import Kestrune.Kit

// The notice bell of the dashboard header. For now it is only the bell: it shows
// no unread count and a press opens nothing. The notices' own bell, with its
// count and its page, replaces this item in the next wave.
Item {
    id: bell
    objectName: "notice-bell-button"
    property color colour: KitTheme.onSurface
    implicitWidth: Kit.size(40)
    implicitHeight: Kit.size(40)

    KitIcon {
        anchors.centerIn: parent
        name: "bell"
        size: 20
        color: bell.colour
    }
}

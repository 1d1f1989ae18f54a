import QtQuick
import Kestrune.Kit

// The frame of a page: its body fills the safe area on the page background.
Rectangle {
    id: root
    default property alias body: holder.data
    property color backgroundColor: KitTheme.background
    // The platform's safe area; the desktop has none.
    property real safeLeft: 0
    property real safeTop: 0
    property real safeRight: 0
    property real safeBottom: 0

    color: backgroundColor
    Component.onCompleted: Kit.refreshMetrics(root)
    onWidthChanged: Kit.refreshMetrics(root)
    onHeightChanged: Kit.refreshMetrics(root)

    Item {
        id: holder
        objectName: "page-scaffold-body"
        anchors.fill: parent
        anchors.leftMargin: root.safeLeft
        anchors.topMargin: root.safeTop
        anchors.rightMargin: root.safeRight
        anchors.bottomMargin: root.safeBottom
        onChildrenChanged: {
            for (let i = 0; i < children.length; ++i) children[i].anchors.fill = holder
        }
    }
}

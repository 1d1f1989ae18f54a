import QtQuick
import Kestrune.Kit
import "refresh.js" as Refresh

// A page whose content scrolls (also when it is shorter than the page) and reloads
// when pulled down from the top: the indicator spins until the reload has ended.
Rectangle {
    id: root
    default property alias content: holder.data
    // Called on a completed pull; may answer a Promise or a task, awaited.
    property var refreshAction: null
    readonly property real sideInset: width >= 760 ? Kit.size(28) : Kit.size(16)
    readonly property alias refreshing: indicator.refreshing
    readonly property alias flickable: flick

    color: KitTheme.background
    Component.onCompleted: Kit.refreshMetrics(root)

    RefreshIndicatorState {
        id: indicator
        onRefreshRequested: Refresh.run(root.refreshAction, () => indicator.finishRefresh())
    }

    Flickable {
        id: flick
        objectName: "refreshable-page-scroll"
        anchors.fill: parent
        flickableDirection: Flickable.VerticalFlick
        boundsBehavior: Flickable.DragOverBounds
        contentWidth: width
        contentHeight: holder.height + Kit.size(16) + Kit.size(24)
        onVerticalOvershootChanged: if (dragging) indicator.overscroll(-verticalOvershoot, height)
        onDraggingChanged: if (!dragging) indicator.released()

        Item {
            id: holder
            objectName: "refreshable-page-content"
            y: Kit.size(16)
            width: Math.min(1180, flick.width - 2 * root.sideInset)
            x: (flick.width - width) / 2
            height: childrenRect.height
            onChildrenChanged: {
                for (let i = 0; i < children.length; ++i) children[i].width = Qt.binding(() => holder.width)
            }
        }
    }

    Rectangle {
        objectName: "refresh-indicator"
        visible: indicator.refreshing || indicator.progress > 0
        anchors.horizontalCenter: parent.horizontalCenter
        y: indicator.refreshing ? Kit.size(40) : Kit.size(40) * Math.min(1, indicator.progress)
        width: Kit.size(40)
        height: width
        radius: width / 2
        color: KitTheme.surface
        border.color: Kit.alpha(KitTheme.outline, 0.2)
        LoadingSpinner {
            anchors.centerIn: parent
            size: Kit.size(22)
            strokeWidth: 2.5
            opacity: indicator.refreshing ? 1 : Math.min(1, indicator.progress)
        }
    }
}

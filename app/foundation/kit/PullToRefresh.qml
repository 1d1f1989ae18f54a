import QtQuick
import Kestrune.Kit
import "refresh.js" as Refresh

// Wraps a screen's scrolling content: pulling it down from its top opens a band
// with the logo and a hint; let go past the threshold, the logo spins while
// `refreshAction` runs. The content keeps its own gestures: the band only listens.
Item {
    id: root
    default property alias content: holder.data
    // The content's scroll view, whose position tells whether it is at its top.
    property Flickable flickable: null
    // Called once per completed pull; may answer a Promise or a task, awaited.
    property var refreshAction: null
    property url logo
    readonly property alias gesture: pullState

    clip: true

    PullToRefreshState {
        id: pullState
        logoThreshold: Kit.size(56)
        onRefreshRequested: Refresh.run(root.refreshAction, () => pullState.finishRefresh())
    }

    Connections {
        target: root.flickable
        // The top lies above the origin by the top margin (a list's header may stand there).
        function onContentYChanged() {
            pullState.reportScrollOffset(root.flickable.contentY - root.flickable.originY + root.flickable.topMargin)
        }
    }

    Rectangle {
        id: band
        objectName: "pull-to-refresh-band"
        width: parent.width
        height: pullState.pull
        clip: true
        gradient: Gradient {
            GradientStop { position: 0; color: KitTheme.background }
            GradientStop { position: 1; color: KitTheme.surface }
        }

        Column {
            visible: pullState.showContent
            anchors.centerIn: parent
            spacing: 8

            Item {
                id: logoBox
                objectName: "pull-to-refresh-logo"
                visible: pullState.showLogo
                anchors.horizontalCenter: parent.horizontalCenter
                width: Kit.size(44)
                height: width
                opacity: pullState.logoOpacity
                readonly property real p: pullState.refreshing ? 100 / 120 : pullState.progress
                readonly property color glow: pullState.glowColor(KitTheme.primary, KitTheme.secondary, KitTheme.tertiary)

                // The glows: soft rings of falling opacity around the logo.
                Rectangle {
                    id: glow
                    readonly property real spread: 6 * logoBox.p + 2
                    readonly property real blur: 12 * logoBox.p + 20
                    anchors.centerIn: parent
                    width: logoBox.width + 2 * spread + blur
                    height: width
                    radius: width / 2
                    color: logoBox.glow
                    opacity: logoBox.p / 4
                }
                Rectangle {
                    anchors.centerIn: parent
                    width: logoBox.width + 2 * glow.spread
                    height: width
                    radius: width / 2
                    color: logoBox.glow
                    opacity: logoBox.p / 2
                }
                Rectangle {
                    visible: logoBox.p > 0.5 || pullState.refreshing
                    x: -6 - 2
                    y: 3 - 2
                    width: logoBox.width + 4
                    height: width
                    radius: width / 2
                    color: KitTheme.secondary
                    opacity: 0.35 * logoBox.p / 2
                }
                Rectangle {
                    visible: logoBox.p > 0.7 || pullState.refreshing
                    x: 6 - 2
                    y: -3 - 2
                    width: logoBox.width + 4
                    height: width
                    radius: width / 2
                    color: KitTheme.tertiary
                    opacity: 0.3 * logoBox.p / 2
                }
                Rectangle {
                    anchors.fill: parent
                    radius: 10
                    clip: true
                    color: "transparent"
                    Image {
                        anchors.fill: parent
                        source: root.logo
                        sourceSize.width: 512
                        sourceSize.height: 512
                        fillMode: Image.PreserveAspectFit
                        scale: pullState.logoScale
                        rotation: pullState.logoRotation
                    }
                }
            }
            Text {
                objectName: "pull-to-refresh-hint"
                visible: pullState.showHint
                anchors.horizontalCenter: parent.horizontalCenter
                text: pullState.hintText
                textFormat: Text.PlainText
                font.pixelSize: 12
                font.weight: Font.DemiBold
                opacity: pullState.hintOpacity
                color: pullState.hintInGlowColour ? logoBox.glow
                     : KitTheme.dark ? Qt.rgba(1, 1, 1, 0.7) : Qt.rgba(0, 0, 0, 0.54)
            }
        }
    }

    Item {
        id: holder
        objectName: "pull-to-refresh-content"
        y: pullState.pull
        width: root.width
        height: root.height
        onChildrenChanged: {
            for (let i = 0; i < children.length; ++i) children[i].anchors.fill = holder
        }
    }

    // On top of the content, so that it sees each press before the content's scroll
    // view takes it; it only listens (a passive grab) and never stops the events.
    Item {
        anchors.fill: parent
        PointHandler {
            id: pointer
            target: null
            property int pointId: -1
            onActiveChanged: {
                if (active) {
                    pointId = point.id
                    pullState.pointerDown(pointId, point.position.y)
                } else {
                    pullState.pointerUp(pointId)
                }
            }
            onPointChanged: if (active) pullState.pointerMove(point.id, point.position.y)
            onCanceled: p => pullState.pointerCancel(pointId)
        }
    }
}

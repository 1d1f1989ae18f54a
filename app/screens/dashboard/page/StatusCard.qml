import QtQuick
import QtQuick.Layouts
import Kestrune.Kit
import Kestrune.Dashboard.Page
import Kestrune.Dashboard.Nodes

// The tunnel's status row: its icon and title, the status chip (with the copy
// button while stopped) and the route-mode button. After a connect that failed
// for good it takes the amber look and pulses; a tap then reports the failure.
// A long press flips the failed look.
Rectangle {
    id: card
    objectName: "dashboard-status-card"
    required property DashboardPageModel dash
    readonly property color amber: "#FFB300"
    readonly property bool failed: card.dash.failedLook
    property real pulse: 0
    // 0 normal, 1 failed: the look changes over 300 ms, a theme change at once.
    property real failedMix: failed ? 1 : 0
    Behavior on failedMix { NumberAnimation { duration: 300 } }

    radius: Kit.size(14)
    color: Qt.tint(KitTheme.raisedSurface, Qt.rgba(amber.r, amber.g, amber.b, 0.14 * failedMix))
    border.width: 1
    border.color: Qt.tint(KitTheme.outline, Qt.rgba(amber.r, amber.g, amber.b, failedMix))
    opacity: failed ? PageLayout.pulseOpacity(pulse) : 1
    implicitHeight: row.implicitHeight + 2 * Kit.size(12)

    NumberAnimation {
        objectName: "dashboard-status-pulse"
        target: card
        property: "pulse"
        from: 0
        to: 1
        duration: 1200
        loops: Animation.Infinite
        running: card.failed
        onRunningChanged: if (!running) card.pulse = 0
    }

    RowLayout {
        id: row
        anchors.fill: parent
        anchors.margins: Kit.size(12)
        spacing: Kit.size(8)
        KitIcon {
            name: "shield-halved"
            size: 18
            color: card.failed ? card.amber : card.dash.statusColor
        }
        // The title and the status chip share a line while both fit on it;
        // otherwise the chip goes under the title rather than squeezing it.
        GridLayout {
            id: titleAndChip
            Layout.fillWidth: true
            columns: width >= titleWidth.advanceWidth + columnSpacing + chipBox.implicitWidth ? 2 : 1
            columnSpacing: Kit.size(8)
            rowSpacing: Kit.size(4)
            TextMetrics {
                id: titleWidth
                font: normalTitle.font
                text: normalTitle.text
            }
            Item {
                Layout.fillWidth: true
                // The title in force sets the height: the other one is faded out.
                implicitHeight: card.failed ? failedTitle.implicitHeight : normalTitle.implicitHeight
                Text {
                    id: normalTitle
                    objectName: "dashboard-status-title"
                    width: parent.width
                    text: Texts.status
                    textFormat: Text.PlainText
                    horizontalAlignment: Text.AlignLeft
                    wrapMode: Text.Wrap
                    opacity: card.failed ? 0 : 1
                    Behavior on opacity { NumberAnimation { duration: 300 } }
                    font.pixelSize: Kit.fontSize(14)
                    font.weight: Font.DemiBold
                    color: KitTheme.onSurface
                }
                Text {
                    id: failedTitle
                    objectName: "dashboard-status-failed-title"
                    width: parent.width
                    text: Texts.unableToConnectToServer
                    textFormat: Text.PlainText
                    horizontalAlignment: Text.AlignLeft
                    wrapMode: Text.Wrap
                    opacity: card.failed ? 1 : 0
                    Behavior on opacity { NumberAnimation { duration: 300 } }
                    font.pixelSize: Kit.fontSize(14)
                    font.weight: Font.DemiBold
                    color: card.amber
                }
            }
            Rectangle {
                id: chipBox
                objectName: "dashboard-status-chip"
                visible: !card.failed
                Layout.alignment: Qt.AlignLeft | Qt.AlignVCenter
                radius: height / 2
                color: Kit.alpha(card.dash.statusColor, 0.14)
                implicitWidth: chip.implicitWidth + Kit.size(14)
                implicitHeight: chip.implicitHeight + Kit.size(6)
                Text {
                    id: chip
                    objectName: "dashboard-status-chip-text"
                    anchors.centerIn: parent
                    text: card.dash.chipText
                    textFormat: Text.PlainText
                    font.pixelSize: Kit.fontSize(11)
                    font.weight: Font.Bold
                    color: card.dash.statusColor
                }
            }
        }
        Item {
            objectName: "dashboard-copy-config"
            visible: !card.failed && card.dash.showCopyConfig
            implicitWidth: 28
            implicitHeight: 28
            KitIcon {
                anchors.centerIn: parent
                name: "copy"
                size: 15
                color: KitTheme.primary
            }
            TapHandler { onTapped: card.dash.copyTunnelConfig() }
        }
        KitIcon {
            objectName: "dashboard-status-warning"
            visible: card.failed
            name: "triangle-exclamation"
            size: 18
            color: card.amber
        }
        RouteModeSelector {
            visible: card.dash.hasSettings
            routeModeGlobal: card.dash.routeModeGlobal
            switching: card.dash.routeModeSwitching
            title: Texts.routingMode
            tooltipTitle: Texts.routingMode
            smartText: Texts.smartRouting
            globalText: Texts.globalRouting
            iconColor: KitTheme.muted
            onModeChanged: global => card.dash.switchRouteMode(global)
            onInfo: card.dash.showRouteModeDialog()
        }
    }
    TapHandler {
        onTapped: card.dash.tapStatusCard()
        onLongPressed: card.dash.toggleFailedLook()
    }
}

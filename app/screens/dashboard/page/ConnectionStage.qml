import QtQuick
import Kestrune.Kit
import Kestrune.Dashboard
import Kestrune.Dashboard.Page

// The connection stage card: the connect column (heading, the status orb in the
// control box, the caption) and the details column (server card, information
// strip, status card), side by side from an inner width of 600.
Rectangle {
    id: stage
    objectName: "dashboard-connection-stage"
    required property DashboardPageModel dash
    property real screenHeight: 900
    readonly property real pad: Kit.size(20)
    readonly property var geometry: PageLayout.stage(width - 2 * pad, screenHeight)
    readonly property bool wide: geometry.wide
    readonly property real gap: Kit.size(16)

    color: KitTheme.surface
    border.width: 1
    border.color: KitTheme.outline
    radius: Kit.size(20)
    implicitHeight: content.height + 2 * pad

    Item {
        id: content
        x: stage.pad
        y: stage.pad
        width: stage.width - 2 * stage.pad
        height: stage.wide ? Math.max(connectColumn.height, details.height)
                           : connectColumn.height + stage.gap + details.height

        Column {
            id: connectColumn
            objectName: "dashboard-connect-column"
            x: stage.wide && stage.LayoutMirroring.enabled ? stage.geometry.columnWidth + 28 : 0
            width: stage.geometry.columnWidth
            spacing: Kit.size(8)
            Text {
                width: parent.width
                text: Texts.yourConnection
                textFormat: Text.PlainText
                horizontalAlignment: Text.AlignLeft
                wrapMode: Text.Wrap
                font.pixelSize: Kit.fontSize(16)
                font.weight: Font.Bold
                color: KitTheme.onSurface
            }
            Item {
                id: control
                objectName: "dashboard-connection-control"
                width: parent.width
                height: stage.geometry.controlHeight
                Loader {
                    anchors.centerIn: parent
                    active: stage.dash.hasOstrel
                    // The linter of Qt 6.4 does not see this document's ids inside a Component
                    // unless it is bound, and a bound Component cannot be made by a
                    // Loader here; the ids below are this document's.
                    // qmllint disable unqualified
                    sourceComponent: StatusOrb {
                        status: stage.dash.status
                        busy: stage.dash.orbBusy
                        enabled: stage.dash.orbEnabled
                        label: stage.dash.orbCaption
                        description: stage.dash.screen ? stage.dash.screen.orbDescription : ""
                        preferredSide: stage.geometry.preferredSide
                        dark: KitTheme.dark
                        maxWidth: control.width
                        maxHeight: control.height
                        onTapped: stage.dash.tapOrb()
                    }
                    // qmllint enable unqualified
                }
            }
            Text {
                objectName: "dashboard-stage-caption"
                visible: stage.dash.hasOstrel
                width: parent.width
                text: stage.dash.stageCaption
                textFormat: Text.PlainText
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                font.pixelSize: Kit.fontSize(13)
                color: KitTheme.muted
            }
        }

        Column {
            id: details
            objectName: "dashboard-details-column"
            // The second column stands at the end of the row: on the left in a right-to-left layout.
            x: !stage.wide ? 0 : stage.LayoutMirroring.enabled ? 0 : stage.geometry.columnWidth + 28
            y: stage.wide ? 0 : connectColumn.height + stage.gap
            width: stage.geometry.columnWidth
            spacing: Kit.size(12)
            ServerCard {
                visible: stage.dash.hasApi
                width: parent.width
                dash: stage.dash
                label: Texts.serverLabel
            }
            ConnectionInfoStrip {
                visible: stage.dash.hasOstrel
                width: parent.width
                dash: stage.dash
                timeLabel: Texts.connectedTime
                statusLabel: Texts.status
                locationLabel: Texts.currentRegion
            }
            StatusCard {
                visible: stage.dash.hasOstrel
                width: parent.width
                dash: stage.dash
            }
        }
    }
}

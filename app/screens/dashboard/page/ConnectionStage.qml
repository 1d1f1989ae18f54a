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
    required property QtObject dash
    required property var brand
    required property var t
    property real screenHeight: 900
    readonly property real pad: Kit.size(20)
    readonly property var geometry: PageLayout.stage(width - 2 * pad, screenHeight)
    readonly property bool wide: geometry.wide
    readonly property real gap: Kit.size(16)

    color: stage.brand.surface
    border.width: 1
    border.color: stage.brand.outline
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
            width: stage.geometry.columnWidth
            spacing: Kit.size(8)
            Text {
                width: parent.width
                text: stage.t("secureConnection")
                textFormat: Text.PlainText
                elide: Text.ElideRight
                font.pixelSize: Kit.fontSize(16)
                font.weight: Font.Bold
                color: stage.brand.textPrimary
            }
            Item {
                id: control
                objectName: "dashboard-connection-control"
                width: parent.width
                height: stage.geometry.controlHeight
                Loader {
                    anchors.centerIn: parent
                    active: stage.dash.hasOstrel
                    sourceComponent: StatusOrb {
                        status: stage.dash.status
                        busy: stage.dash.orbBusy
                        enabled: stage.dash.orbEnabled
                        label: stage.dash.orbCaption
                        description: stage.dash.screen ? stage.dash.screen.orbDescription : ""
                        preferredSide: stage.geometry.preferredSide
                        dark: stage.brand.isDark
                        maxWidth: control.width
                        maxHeight: control.height
                        onTapped: stage.dash.tapOrb()
                    }
                }
            }
            Text {
                objectName: "dashboard-stage-caption"
                visible: stage.dash.hasOstrel
                width: parent.width
                text: stage.dash.stageCaption
                textFormat: Text.PlainText
                horizontalAlignment: Text.AlignHCenter
                elide: Text.ElideRight
                font.pixelSize: Kit.fontSize(13)
                color: stage.brand.textSecondary
            }
        }

        Column {
            id: details
            objectName: "dashboard-details-column"
            x: stage.wide ? stage.geometry.columnWidth + 28 : 0
            y: stage.wide ? 0 : connectColumn.height + stage.gap
            width: stage.geometry.columnWidth
            spacing: Kit.size(12)
            ServerCard {
                visible: stage.dash.hasApi
                width: parent.width
                dash: stage.dash
                brand: stage.brand
                label: stage.t("serverLabel")
            }
            ConnectionInfoStrip {
                visible: stage.dash.hasOstrel
                width: parent.width
                dash: stage.dash
                brand: stage.brand
                timeLabel: stage.t("duration")
                statusLabel: stage.t("status")
                locationLabel: stage.t("currentRegion")
            }
            StatusCard {
                visible: stage.dash.hasOstrel
                width: parent.width
                dash: stage.dash
                brand: stage.brand
                t: stage.t
            }
        }
    }
}

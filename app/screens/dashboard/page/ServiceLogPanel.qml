import QtQuick
import QtQuick.Layouts
import Kestrune.Kit
import Kestrune.Dashboard.Page

// The tunnel's service log: a section that opens to a console of the held lines.
Item {
    id: panel
    objectName: "dashboard-service-log-panel"
    required property DashboardPageModel dash
    readonly property bool dark: KitTheme.dark
    implicitHeight: panel.dash.hasOstrel ? section.height : missing.height

    Rectangle {
        id: missing
        objectName: "dashboard-service-log-missing"
        visible: !panel.dash.hasOstrel
        width: parent.width
        height: missingRow.implicitHeight + 2 * Kit.size(12)
        radius: Kit.size(12)
        color: "transparent"
        border.width: 1
        border.color: Kit.alpha(KitTheme.outline, 0.3)
        RowLayout {
            id: missingRow
            anchors.fill: parent
            anchors.margins: Kit.size(12)
            KitIcon { name: "terminal"; size: 14; color: KitTheme.muted }
            Text {
                Layout.fillWidth: true
                text: "Service Logs (Provider not available)"
                textFormat: Text.PlainText
                font.pixelSize: Kit.fontSize(13)
                color: KitTheme.muted
            }
        }
    }

    Rectangle {
        id: section
        visible: panel.dash.hasOstrel
        width: parent.width
        height: header.height + (panel.dash.logsExpanded ? body.height + Kit.size(12) : 0)
        clip: true
        radius: Kit.size(12)
        color: KitTheme.surface
        border.width: 1
        border.color: Kit.alpha(KitTheme.outline, 0.2)
        Behavior on height { NumberAnimation { duration: 200 } }

        Item {
            id: header
            objectName: "dashboard-service-log-header"
            width: parent.width
            height: Kit.size(48)
            RowLayout {
                anchors.fill: parent
                anchors.leftMargin: Kit.size(12)
                anchors.rightMargin: Kit.size(12)
                spacing: Kit.size(8)
                KitIcon { name: "terminal"; size: 14; color: KitTheme.primary }
                Text {
                    Layout.fillWidth: true
                    text: Texts.serviceLogs
                    textFormat: Text.PlainText
                    horizontalAlignment: Text.AlignLeft
                    wrapMode: Text.Wrap
                    font.pixelSize: Kit.fontSize(14)
                    font.weight: Font.DemiBold
                    color: KitTheme.onSurface
                }
                KitIcon {
                    visible: !panel.dash.logsExpanded
                    name: "chevron-down"
                    size: 13
                    color: KitTheme.muted
                }
                Rectangle {
                    objectName: "dashboard-copy-logs"
                    visible: panel.dash.logsExpanded
                    radius: Kit.size(6)
                    color: copyTap.pressed ? Kit.alpha(KitTheme.primary, 0.12) : "transparent"
                    implicitWidth: copyRow.implicitWidth + Kit.size(12)
                    implicitHeight: copyRow.implicitHeight + Kit.size(8)
                    Row {
                        id: copyRow
                        anchors.centerIn: parent
                        spacing: Kit.size(4)
                        KitIcon { name: "copy"; size: 13; color: KitTheme.primary }
                        Text {
                            text: Texts.copyLogs
                            textFormat: Text.PlainText
                            font.pixelSize: Kit.fontSize(12)
                            color: KitTheme.primary
                        }
                    }
                    TapHandler { id: copyTap; onTapped: panel.dash.copyServiceLogs() }
                }
            }
            TapHandler { onTapped: panel.dash.toggleLogsPanel() }
        }

        Column {
            id: body
            objectName: "dashboard-service-log-body"
            visible: panel.dash.logsExpanded
            x: Kit.size(12)
            y: header.height
            width: parent.width - 2 * Kit.size(12)
            spacing: Kit.size(6)
            Rectangle {
                width: parent.width
                height: 300
                radius: Kit.size(8)
                color: panel.dark ? "black" : "#EEEEEE"
                ListView {
                    id: lines
                    objectName: "dashboard-service-log-list"
                    anchors.fill: parent
                    anchors.margins: Kit.size(8)
                    clip: true
                    model: panel.dash.logLines
                    delegate: Text {
                        id: line
                        required property var modelData
                        width: ListView.view.width
                        text: line.modelData.text
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        maximumLineCount: 1
                        font.family: "monospace"
                        font.pixelSize: Kit.fontSize(11)
                        color: PageLayout.logLineColour(line.modelData.tone, KitTheme.onSurface)
                    }
                }
                Text {
                    objectName: "dashboard-service-log-empty"
                    visible: lines.count === 0
                    anchors.centerIn: parent
                    text: Texts.noLogsYet
                    textFormat: Text.PlainText
                    font.pixelSize: Kit.fontSize(13)
                    color: KitTheme.muted
                }
            }
            Text {
                objectName: "dashboard-service-log-count"
                text: panel.dash.logCountText
                textFormat: Text.PlainText
                font.pixelSize: Kit.fontSize(11)
                color: KitTheme.muted
            }
        }
    }
}

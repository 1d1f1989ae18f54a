import QtQuick
import QtQuick.Layouts
import Kestrune.Kit
import Kestrune.Dashboard.Page

// The connected time (the ticker), the status caption and the location: three
// equal cells side by side, or three rows when a cell would be too narrow for
// its longest text, so that no status is ever cut.
Rectangle {
    id: strip
    objectName: "dashboard-info-strip"
    required property DashboardPageModel dash
    property string timeLabel
    property string statusLabel
    property string locationLabel

    readonly property real pad: Kit.size(10)
    readonly property real gap: Kit.size(6)
    readonly property real cellWidth: (width - 2 * pad - 2 - 4 * gap) / 3
    readonly property real widestText: Math.max(timeLabelWidth.advanceWidth, statusLabelWidth.advanceWidth,
                                                locationLabelWidth.advanceWidth, timeWidth.advanceWidth,
                                                statusWidth.advanceWidth, locationWidth.advanceWidth)
    readonly property bool stacked: widestText > cellWidth
    readonly property font labelFont: Qt.font({ pixelSize: Kit.fontSize(11) })
    readonly property font valueFont: Qt.font({ pixelSize: Kit.fontSize(13), weight: Font.DemiBold })

    radius: Kit.size(14)
    color: KitTheme.raisedSurface
    border.width: 1
    border.color: KitTheme.outline
    implicitHeight: (strip.stacked ? lines.implicitHeight : cells.implicitHeight) + 2 * pad

    ElapsedTimeTicker {
        id: ticker
        active: strip.dash.tickerActive
    }

    TextMetrics { id: timeLabelWidth; font: strip.labelFont; text: strip.timeLabel }
    TextMetrics { id: statusLabelWidth; font: strip.labelFont; text: strip.statusLabel }
    TextMetrics { id: locationLabelWidth; font: strip.labelFont; text: strip.locationLabel }
    TextMetrics { id: timeWidth; font: strip.valueFont; text: ticker.text }
    TextMetrics { id: statusWidth; font: strip.valueFont; text: strip.dash.orbCaption }
    TextMetrics { id: locationWidth; font: strip.valueFont; text: strip.dash.locationText }

    // Side by side: icon, label and value stacked and centred in each cell.
    component Cell: ColumnLayout {
        id: cell
        property font labelFont
        property font valueFont
        property string icon
        property string label
        property string value
        property string valueName
        Layout.fillWidth: true
        Layout.preferredWidth: 1
        spacing: Kit.size(3)
        KitIcon {
            Layout.alignment: Qt.AlignHCenter
            name: cell.icon
            size: 15
            color: KitTheme.primary
        }
        Text {
            Layout.fillWidth: true
            text: cell.label
            textFormat: Text.PlainText
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            font: cell.labelFont
            color: KitTheme.muted
        }
        Text {
            objectName: cell.valueName
            Layout.fillWidth: true
            text: cell.value
            textFormat: Text.PlainText
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            font: cell.valueFont
            color: KitTheme.onSurface
        }
    }
    // As a row: the icon, the label at the start and the value at the end.
    component Line: RowLayout {
        id: line
        property font labelFont
        property font valueFont
        property real valueWidthLimit
        property string icon
        property string label
        property string value
        property string valueName
        Layout.fillWidth: true
        spacing: Kit.size(8)
        KitIcon {
            name: line.icon
            size: 15
            color: KitTheme.primary
        }
        Text {
            Layout.fillWidth: true
            text: line.label
            textFormat: Text.PlainText
            horizontalAlignment: Text.AlignLeft
            wrapMode: Text.Wrap
            font: line.labelFont
            color: KitTheme.muted
        }
        Text {
            objectName: line.valueName
            Layout.maximumWidth: line.valueWidthLimit
            text: line.value
            textFormat: Text.PlainText
            horizontalAlignment: Text.AlignRight
            wrapMode: Text.Wrap
            font: line.valueFont
            color: KitTheme.onSurface
        }
    }
    component Divider: Rectangle {
        id: divider
        property bool stacked
        Layout.fillHeight: !divider.stacked
        Layout.fillWidth: divider.stacked
        implicitWidth: 1
        implicitHeight: 1
        color: KitTheme.outline
    }

    RowLayout {
        id: cells
        visible: !strip.stacked
        anchors.fill: parent
        anchors.margins: strip.pad
        spacing: strip.gap
        Cell { labelFont: strip.labelFont; valueFont: strip.valueFont; icon: "clock"; label: strip.timeLabel; value: ticker.text; valueName: "dashboard-elapsed-time" }
        Divider { stacked: strip.stacked }
        Cell { labelFont: strip.labelFont; valueFont: strip.valueFont; icon: "shield-halved"; label: strip.statusLabel; value: strip.dash.orbCaption; valueName: "dashboard-info-status" }
        Divider { stacked: strip.stacked }
        Cell { labelFont: strip.labelFont; valueFont: strip.valueFont; icon: "location-dot"; label: strip.locationLabel; value: strip.dash.locationText; valueName: "dashboard-info-location" }
    }
    ColumnLayout {
        id: lines
        visible: strip.stacked
        anchors.fill: parent
        anchors.margins: strip.pad
        spacing: strip.gap
        Line { labelFont: strip.labelFont; valueFont: strip.valueFont; valueWidthLimit: (strip.width - 2 * strip.pad) * 0.6; icon: "clock"; label: strip.timeLabel; value: ticker.text; valueName: "dashboard-elapsed-time" }
        Divider { stacked: strip.stacked }
        Line { labelFont: strip.labelFont; valueFont: strip.valueFont; valueWidthLimit: (strip.width - 2 * strip.pad) * 0.6; icon: "shield-halved"; label: strip.statusLabel; value: strip.dash.orbCaption; valueName: "dashboard-info-status" }
        Divider { stacked: strip.stacked }
        Line { labelFont: strip.labelFont; valueFont: strip.valueFont; valueWidthLimit: (strip.width - 2 * strip.pad) * 0.6; icon: "location-dot"; label: strip.locationLabel; value: strip.dash.locationText; valueName: "dashboard-info-location" }
    }
}

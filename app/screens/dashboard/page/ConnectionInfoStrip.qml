import QtQuick
import QtQuick.Layouts
import Kestrune.Kit
import Kestrune.Dashboard.Page

// Three equal cells: the connected time (the ticker), the status caption and the location.
Rectangle {
    id: strip
    objectName: "dashboard-info-strip"
    required property QtObject dash
    required property var brand
    property string timeLabel
    property string statusLabel
    property string locationLabel
    radius: Kit.size(14)
    color: strip.brand.raisedSurface
    border.width: 1
    border.color: strip.brand.outline
    implicitHeight: cells.implicitHeight + 2 * Kit.size(10)

    ElapsedTimeTicker {
        id: ticker
        active: strip.dash.tickerActive
    }

    component Cell: ColumnLayout {
        id: cell
        property string glyph
        property string label
        property string value
        property string valueName
        Layout.fillWidth: true
        Layout.preferredWidth: 1
        spacing: Kit.size(3)
        KitIcon {
            Layout.alignment: Qt.AlignHCenter
            glyph: cell.glyph
            size: 15
            color: strip.brand.accent
        }
        Text {
            Layout.fillWidth: true
            text: cell.label
            textFormat: Text.PlainText
            horizontalAlignment: Text.AlignHCenter
            elide: Text.ElideRight
            font.pixelSize: Kit.fontSize(11)
            color: strip.brand.textSecondary
        }
        Text {
            objectName: cell.valueName
            Layout.fillWidth: true
            text: cell.value
            textFormat: Text.PlainText
            horizontalAlignment: Text.AlignHCenter
            elide: Text.ElideRight
            maximumLineCount: 1
            font.pixelSize: Kit.fontSize(13)
            font.weight: Font.DemiBold
            color: strip.brand.textPrimary
        }
    }
    component Divider: Rectangle {
        Layout.fillHeight: true
        implicitWidth: 1
        color: strip.brand.outline
    }

    RowLayout {
        id: cells
        anchors.fill: parent
        anchors.margins: Kit.size(10)
        spacing: Kit.size(6)
        Cell { glyph: "\uf017"; label: strip.timeLabel; value: ticker.text; valueName: "dashboard-elapsed-time" }
        Divider {}
        Cell { glyph: "\uf3ed"; label: strip.statusLabel; value: strip.dash.orbCaption; valueName: "dashboard-info-status" }
        Divider {}
        Cell { glyph: "\uf3c5"; label: strip.locationLabel; value: strip.dash.locationText; valueName: "dashboard-info-location" }
    }
}

import QtQuick
import Kestrune.Kit
import Kestrune.Dashboard.Nodes

// One country's probe progress: a spinner while waiting, else a signal symbol
// with the measured time, in green, or red when none answered or the best is slow.
Rectangle {
    id: chip
    objectName: "latency-chip"
    property int symbol: LatencySymbol.Spinner
    // "#RRGGBB" once measured; the outline colour while waiting
    property string chipColor: ""
    property string text: ""

    readonly property color tint: symbol === LatencySymbol.Spinner ? KitTheme.outline : chipColor

    implicitWidth: content.implicitWidth + Kit.size(12)
    implicitHeight: Kit.size(22)
    radius: height / 2
    color: Qt.rgba(tint.r, tint.g, tint.b, 0.12)

    Row {
        id: content
        anchors.centerIn: parent
        spacing: Kit.size(4)

        LoadingSpinner {
            visible: chip.symbol === LatencySymbol.Spinner
            size: Kit.size(12)
            strokeWidth: 1.5
            color: chip.tint
        }
        KitIcon {
            objectName: "latency-chip-symbol"
            visible: chip.symbol !== LatencySymbol.Spinner
            size: 12
            color: chip.tint
            name: chip.symbol === LatencySymbol.NoSignal ? "ban" : chip.symbol === LatencySymbol.WeakSignal ? "triangle-exclamation" : "signal"
        }
        Text {
            objectName: "latency-chip-text"
            visible: chip.text.length > 0
            text: chip.text
            textFormat: Text.PlainText
            color: chip.tint
            font.pixelSize: Kit.fontSize(11)
            font.weight: Font.DemiBold
        }
    }
}

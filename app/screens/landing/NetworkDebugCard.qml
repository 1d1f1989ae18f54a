import QtQuick
import Kestrune.Kit
import Kestrune.Ui
import Kestrune.Landing

// The seven discovery steps as coloured icons and, once revealed, the red
// Network Debug block: the hint for the last failure and the failure lines of
// the network log. It draws the controller's state and has no buttons.
Column {
    id: card
    required property LandingController controller
    property bool dark: true
    spacing: Metrics.scaledSize(12)

    readonly property color red: "#F44336"

    Rectangle {
        objectName: "landing-step-row"
        anchors.horizontalCenter: parent.horizontalCenter
        width: stepRow.width + Metrics.scaledSize(24)
        height: stepRow.height + Metrics.scaledSize(16)
        radius: height / 2
        color: "#66000000"
        border.width: 1
        border.color: "#33FFFFFF"

        Row {
            id: stepRow
            anchors.centerIn: parent
            spacing: Metrics.scaledSize(14)
            Repeater {
                model: card.controller.steps
                delegate: Text {
                    id: stepIcon
                    required property var modelData
                    objectName: "landing-step-" + modelData.name
                    property string status: modelData.status
                    property string icon: modelData.icon
                    text: modelData.glyph
                    textFormat: Text.PlainText
                    font.family: modelData.family
                    font.weight: modelData.weight
                    font.pixelSize: Metrics.scaledIconSize(20)
                    color: modelData.color
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                }
            }
        }
    }

    // The landing page gives the block a fixed height; its content scrolls.
    Rectangle {
        objectName: "landing-failure-block"
        visible: card.controller.helpRevealed
        width: parent.width
        height: 160
        radius: 12
        color: Qt.rgba(card.red.r, card.red.g, card.red.b, card.dark ? 0.15 : 0.08)
        border.width: 1
        border.color: Qt.rgba(card.red.r, card.red.g, card.red.b, 0.30)
        clip: true

        Flickable {
            anchors.fill: parent
            contentWidth: width
            contentHeight: blockColumn.height
            boundsBehavior: Flickable.StopAtBounds

            Column {
                id: blockColumn
                width: parent.width
                spacing: Metrics.scaledSize(8)

                Rectangle {
                    width: parent.width
                    height: headerRow.height + Metrics.scaledSize(12)
                    color: Qt.rgba(card.red.r, card.red.g, card.red.b, 0.10)
                    Row {
                        id: headerRow
                        anchors.verticalCenter: parent.verticalCenter
                        x: Metrics.scaledSize(12)
                        spacing: Metrics.scaledSize(8)
                        Icon {
                            name: "circle-exclamation"
                            size: Metrics.scaledIconSize(16)
                            color: card.red
                        }
                        Text {
                            objectName: "landing-failure-title"
                            text: card.controller.debugTitle
                            textFormat: Text.PlainText
                            font.weight: Font.DemiBold
                            font.pixelSize: Metrics.bodyFontSize
                            color: card.red
                        }
                    }
                }

                TextEdit {
                    objectName: "landing-failure-hint"
                    visible: text !== ""
                    x: Metrics.scaledSize(12)
                    width: parent.width - 2 * x
                    text: card.controller.hintText
                    textFormat: TextEdit.PlainText
                    readOnly: true
                    selectByMouse: true
                    wrapMode: TextEdit.Wrap
                    font.pixelSize: Metrics.smallFontSize
                    color: KitTheme.onSurface
                }

                Column {
                    objectName: "landing-failure-lines"
                    visible: card.controller.failureLines.length > 0
                    x: Metrics.scaledSize(12)
                    width: parent.width - 2 * x
                    spacing: 2
                    Repeater {
                        model: card.controller.failureLines
                        delegate: Text {
                            id: failureLine
                            required property string modelData
                            width: parent ? parent.width : 0
                            text: modelData
                            textFormat: Text.PlainText
                            wrapMode: Text.WrapAnywhere
                            font.family: "monospace"
                            font.pixelSize: Metrics.smallFontSize * 0.9
                            opacity: 0.7
                            color: KitTheme.onSurface
                        }
                    }
                }
                Item { width: 1; height: Metrics.scaledSize(4) }
            }
        }
    }
}

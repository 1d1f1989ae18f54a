pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Kestrune.Kit
import Kestrune.Ui
import Kestrune.Shop

// The quantity sheet of a plan: the plan, its features and a quantity of 1 to 12
// with the total price and duration. Only the confirm button hands a quantity back.
AppSheet {
    id: sheet
    required property PlanPurchaseModel model
    readonly property color accent: model.hasAccent ? model.accent : KitTheme.primary

    objectName: "plan-purchase-sheet"
    heightFraction: 0.85

    Rectangle {
        anchors.fill: parent
        color: KitTheme.background
        radius: Kit.size(20)
        // Square bottom corners: only the top ones show.
        Rectangle {
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            height: parent.radius
            color: parent.color
        }

        ColumnLayout {
            anchors.fill: parent
            spacing: 0

            // Drag handle.
            Rectangle {
                Layout.alignment: Qt.AlignHCenter
                Layout.topMargin: Kit.size(10)
                implicitWidth: Kit.size(40)
                implicitHeight: Kit.size(4)
                radius: height / 2
                color: Kit.alpha(KitTheme.muted, 0.4)
                DragHandler {
                    target: null
                    yAxis.enabled: true
                    xAxis.enabled: false
                    onTranslationChanged: sheet.dragTo(translation.y)
                    onActiveChanged: if (!active) sheet.dragEnded(centroid.velocity.y)
                }
            }

            RowLayout {
                Layout.fillWidth: true
                Layout.margins: Kit.size(20)
                spacing: Kit.size(12)
                Icon {
                    name: "bag-shopping"
                    size: Kit.iconSize(24)
                    color: sheet.accent
                }
                Text {
                    objectName: "plan-purchase-name"
                    Layout.fillWidth: true
                    text: sheet.model.productName
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    font.pixelSize: Kit.fontSize(20)
                    font.weight: Font.Bold
                    color: KitTheme.onSurface
                }
                ToolButton {
                    objectName: "plan-purchase-close"
                    onClicked: sheet.close()
                    contentItem: Icon {
                        name: "xmark"
                        size: Kit.iconSize(20)
                        color: KitTheme.muted
                    }
                    background: Item {}
                }
            }

            Flickable {
                id: scroller
                Layout.fillWidth: true
                Layout.fillHeight: true
                clip: true
                contentHeight: body.implicitHeight + Kit.size(20)
                boundsBehavior: Flickable.StopAtBounds

                ColumnLayout {
                    id: body
                    x: Kit.size(20)
                    width: scroller.width - 2 * Kit.size(20)
                    spacing: Kit.size(16)

                    SectionCard {
                        Layout.fillWidth: true
                        title: Texts.packageDetails
                        icon: Icons.glyph("circle-info")
                        LabelValueRow {
                            objectName: "plan-purchase-price-row"
                            label: Texts.price
                            value: sheet.model.unitPriceText
                        }
                        LabelValueRow {
                            objectName: "plan-purchase-duration-row"
                            label: Texts.duration
                            value: sheet.model.periodText
                        }
                        LabelValueRow {
                            objectName: "plan-purchase-discount-row"
                            visible: sheet.model.showDiscount
                            label: Texts.oneTimeOffer
                            value: sheet.model.discountText
                        }
                    }

                    SectionCard {
                        Layout.fillWidth: true
                        title: Texts.features
                        icon: Icons.glyph("circle-check")
                        Repeater {
                            model: sheet.model.features
                            RowLayout {
                                id: feature
                                required property string modelData
                                spacing: Kit.size(10)
                                Icon {
                                    Layout.alignment: Qt.AlignTop
                                    name: "check"
                                    size: Kit.iconSize(16)
                                    color: sheet.accent
                                }
                                Text {
                                    Layout.fillWidth: true
                                    Layout.bottomMargin: Kit.size(8)
                                    text: feature.modelData
                                    textFormat: Text.PlainText
                                    wrapMode: Text.Wrap
                                    font.pixelSize: Kit.fontSize(14)
                                    color: KitTheme.onSurface
                                }
                            }
                        }
                    }

                    ColumnLayout {
                        Layout.fillWidth: true
                        Layout.preferredWidth: body.width
                        spacing: Kit.size(12)
                        RowLayout {
                            spacing: Kit.size(8)
                            Icon {
                                name: "cart-shopping"
                                size: Kit.iconSize(18)
                                color: KitTheme.primary
                            }
                            Text {
                                text: Texts.quantity
                                textFormat: Text.PlainText
                                font.pixelSize: Kit.fontSize(16)
                                font.weight: Font.DemiBold
                                color: KitTheme.onSurface
                            }
                        }
                        RowLayout {
                            Layout.alignment: Qt.AlignHCenter
                            spacing: Kit.size(24)
                            StepButton {
                                objectName: "plan-purchase-minus"
                                icon: "minus"
                                enabled: sheet.model.canDecrease
                                onPressed: sheet.model.decrease()
                            }
                            Text {
                                objectName: "plan-purchase-quantity"
                                Layout.minimumWidth: Kit.size(40)
                                horizontalAlignment: Text.AlignHCenter
                                text: sheet.model.quantity
                                textFormat: Text.PlainText
                                font.pixelSize: Kit.fontSize(28)
                                font.weight: Font.Bold
                                color: sheet.accent
                            }
                            StepButton {
                                objectName: "plan-purchase-plus"
                                icon: "plus"
                                enabled: sheet.model.canIncrease
                                onPressed: sheet.model.increase()
                            }
                        }
                        Row {
                            Layout.alignment: Qt.AlignHCenter
                            spacing: Kit.size(10)
                            Repeater {
                                model: sheet.model.presets
                                Rectangle {
                                    id: chip
                                    required property int modelData
                                    readonly property bool selected: sheet.model.quantity === modelData
                                    objectName: "plan-purchase-chip-" + modelData
                                    width: chipText.implicitWidth + Kit.size(28)
                                    height: chipText.implicitHeight + Kit.size(14)
                                    radius: height / 2
                                    color: selected ? sheet.accent : "transparent"
                                    border.width: 1
                                    border.color: selected ? sheet.accent : Kit.alpha(KitTheme.outline, 0.4)
                                    Text {
                                        id: chipText
                                        anchors.centerIn: parent
                                        text: chip.modelData + "\u00d7"
                                        textFormat: Text.PlainText
                                        font.pixelSize: Kit.fontSize(14)
                                        font.weight: Font.DemiBold
                                        color: chip.selected ? KitTheme.onPrimary : KitTheme.onSurface
                                    }
                                    TapHandler {
                                        onTapped: sheet.model.choose(chip.modelData)
                                    }
                                }
                            }
                        }
                    }
                }
            }

            // Bottom bar: the totals and the confirm button.
            Rectangle {
                Layout.fillWidth: true
                implicitHeight: bar.implicitHeight + 2 * Kit.size(16)
                color: KitTheme.surface
                Rectangle {
                    anchors.left: parent.left
                    anchors.right: parent.right
                    height: 1
                    color: Kit.alpha(KitTheme.outline, 0.2)
                }
                ColumnLayout {
                    id: bar
                    anchors.left: parent.left
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    anchors.margins: Kit.size(20)
                    spacing: Kit.size(12)
                    RowLayout {
                        Layout.preferredWidth: bar.width
                        spacing: Kit.size(12)
                        ColumnLayout {
                            spacing: Kit.size(2)
                            Text {
                                text: Texts.total
                                textFormat: Text.PlainText
                                font.pixelSize: Kit.fontSize(13)
                                color: KitTheme.muted
                            }
                            Text {
                                objectName: "plan-purchase-total-price"
                                text: sheet.model.totalPriceText
                                textFormat: Text.PlainText
                                font.pixelSize: Kit.fontSize(22)
                                font.weight: Font.Bold
                                color: sheet.accent
                            }
                        }
                        Item { Layout.fillWidth: true }
                        ColumnLayout {
                            spacing: Kit.size(2)
                            Text {
                                Layout.alignment: Qt.AlignRight
                                text: Texts.duration
                                textFormat: Text.PlainText
                                font.pixelSize: Kit.fontSize(13)
                                color: KitTheme.muted
                            }
                            Text {
                                objectName: "plan-purchase-total-days"
                                Layout.alignment: Qt.AlignRight
                                text: sheet.model.totalDaysText
                                textFormat: Text.PlainText
                                font.pixelSize: Kit.fontSize(16)
                                font.weight: Font.DemiBold
                                color: KitTheme.onSurface
                            }
                        }
                    }
                    Button {
                        id: confirmButton
                        objectName: "plan-purchase-confirm"
                        Layout.preferredWidth: bar.width
                        implicitHeight: Kit.size(48)
                        onClicked: sheet.model.confirm()
                        contentItem: Text {
                            text: Texts.purchaseNow
                            textFormat: Text.PlainText
                            horizontalAlignment: Text.AlignHCenter
                            verticalAlignment: Text.AlignVCenter
                            elide: Text.ElideRight
                            font.pixelSize: Kit.fontSize(16)
                            font.weight: Font.DemiBold
                            color: "white"
                        }
                        background: Rectangle {
                            radius: Kit.size(12)
                            color: sheet.accent
                            opacity: confirmButton.down ? 0.85 : 1
                        }
                    }
                }
            }
        }
    }
}

pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Kestrune.Kit
import Kestrune.Ui
import Kestrune.Shop.Checkout

// The order's payment methods as tiles, and the promotion code under them.
Flickable {
    id: root
    required property CheckoutSheetState checkout
    clip: true
    contentHeight: column.implicitHeight
    boundsBehavior: Flickable.StopAtBounds

    ColumnLayout {
        id: column
        width: root.width
        spacing: Kit.size(10)

        Text {
            objectName: "checkout-no-methods"
            Layout.fillWidth: true
            visible: root.checkout.noMethodsText !== ""
            text: root.checkout.noMethodsText
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignHCenter
            font.pixelSize: Kit.fontSize(14)
            color: KitTheme.muted
        }

        Repeater {
            model: root.checkout.methods
            delegate: Rectangle {
                id: tile
                required property var modelData
                readonly property bool selected: tile.modelData.selected
                readonly property bool usable: tile.modelData.enabled
                readonly property color tint: tile.modelData.color.valid ? tile.modelData.color : KitTheme.primary
                objectName: "checkout-method-" + tile.modelData.id
                Layout.fillWidth: true
                implicitHeight: tileRow.implicitHeight + 2 * Kit.size(14)
                radius: Kit.size(14)
                color: tile.selected ? Kit.alpha(KitTheme.primary, 0.08) : KitTheme.surface
                border.width: tile.selected ? 2 : 1
                border.color: tile.selected ? KitTheme.primary : KitTheme.outline
                Behavior on border.width { NumberAnimation { duration: 200 } }
                Behavior on color { ColorAnimation { duration: 200 } }

                RowLayout {
                    id: tileRow
                    anchors.fill: parent
                    anchors.margins: Kit.size(14)
                    spacing: Kit.size(12)
                    Rectangle {
                        implicitWidth: Kit.size(40)
                        implicitHeight: Kit.size(40)
                        radius: Kit.size(10)
                        color: Kit.alpha(tile.usable ? tile.tint : KitTheme.muted, 0.12)
                        Icon {
                            anchors.centerIn: parent
                            name: tile.modelData.icon
                            size: Kit.iconSize(20)
                            color: tile.usable ? tile.tint : KitTheme.muted
                        }
                    }
                    ColumnLayout {
                        Layout.fillWidth: true
                        spacing: Kit.size(2)
                        Text {
                            Layout.fillWidth: true
                            text: tile.modelData.title
                            textFormat: Text.PlainText
                            wrapMode: Text.Wrap
                            font.pixelSize: Kit.fontSize(15)
                            font.weight: Font.DemiBold
                            color: tile.usable ? KitTheme.onSurface : KitTheme.muted
                        }
                        Text {
                            Layout.fillWidth: true
                            visible: tile.modelData.subtitle !== ""
                            text: tile.modelData.subtitle
                            textFormat: Text.PlainText
                            wrapMode: Text.Wrap
                            font.pixelSize: Kit.fontSize(12)
                            color: tile.modelData.subtitleIsError ? KitTheme.error : KitTheme.muted
                        }
                        Row {
                            visible: tile.modelData.brands.length > 0
                            spacing: Kit.size(6)
                            Repeater {
                                model: tile.modelData.brands
                                delegate: Icon {
                                    required property var modelData
                                    name: modelData.icon
                                    size: Kit.iconSize(20)
                                    color: modelData.color
                                }
                            }
                        }
                    }
                    Rectangle {
                        implicitWidth: Kit.size(22)
                        implicitHeight: Kit.size(22)
                        radius: width / 2
                        color: tile.selected ? KitTheme.primary : "transparent"
                        border.width: 2
                        border.color: tile.selected ? KitTheme.primary : KitTheme.outline
                        Icon {
                            anchors.centerIn: parent
                            visible: tile.selected
                            name: "check"
                            size: Kit.iconSize(12)
                            color: KitTheme.onPrimary
                        }
                    }
                }
                MouseArea {
                    anchors.fill: parent
                    enabled: tile.usable
                    cursorShape: tile.usable ? Qt.PointingHandCursor : Qt.ArrowCursor
                    onClicked: root.checkout.selectMethod(tile.modelData.id)
                }
            }
        }

        // The promotion code.
        RowLayout {
            Layout.fillWidth: true
            Layout.topMargin: Kit.size(8)
            spacing: Kit.size(8)
            Icon { name: "tag"; size: Kit.iconSize(16); color: KitTheme.primary }
            Text {
                Layout.fillWidth: true
                text: root.checkout.promoTitle
                textFormat: Text.PlainText
                font.pixelSize: Kit.fontSize(15)
                font.weight: Font.DemiBold
                color: KitTheme.onSurface
            }
        }
        Rectangle {
            objectName: "checkout-promo-applied"
            Layout.fillWidth: true
            visible: root.checkout.promoApplied
            implicitHeight: appliedColumn.implicitHeight + 2 * Kit.size(12)
            radius: Kit.size(12)
            color: Kit.alpha(KitTheme.secondary, 0.12)
            border.color: KitTheme.secondary
            RowLayout {
                anchors.fill: parent
                anchors.margins: Kit.size(12)
                spacing: Kit.size(8)
                ColumnLayout {
                    id: appliedColumn
                    Layout.fillWidth: true
                    spacing: Kit.size(4)
                    Text {
                        Layout.fillWidth: true
                        text: root.checkout.promoAppliedText
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        font.pixelSize: Kit.fontSize(14)
                        font.weight: Font.DemiBold
                        color: KitTheme.secondary
                    }
                    Text {
                        Layout.fillWidth: true
                        visible: root.checkout.promoCashbackText !== ""
                        text: root.checkout.promoCashbackText
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        font.pixelSize: Kit.fontSize(12)
                        color: KitTheme.onSurface
                    }
                }
                DialogButton {
                    objectName: "checkout-promo-remove"
                    Layout.alignment: Qt.AlignVCenter
                    implicitHeight: Kit.size(36)
                    label: root.checkout.removeLabel
                    primary: false
                    onClicked: root.checkout.removePromoCode()
                }
            }
        }
        RowLayout {
            Layout.fillWidth: true
            visible: !root.checkout.promoApplied
            spacing: Kit.size(8)
            // The box of the app's other fields (AccountField): surface, rounded,
            // its border in the primary colour with the focus, in the error colour with an error.
            TextField {
                id: promoField
                objectName: "checkout-promo-input"
                Layout.fillWidth: true
                implicitHeight: Kit.size(52)
                placeholderText: "ABCD1234"
                placeholderTextColor: KitTheme.muted
                text: root.checkout.promoInput
                // "balance" is the backend's id of the wallet method, as the method tiles carry it.
                enabled: root.checkout.selectedMethod !== "balance"
                opacity: enabled ? 1 : 0.6
                color: KitTheme.onSurface
                selectionColor: Kit.alpha(KitTheme.primary, 0.35)
                font.pixelSize: Kit.fontSize(15)
                verticalAlignment: TextInput.AlignVCenter
                leftPadding: Kit.size(14)
                rightPadding: Kit.size(14)
                background: Rectangle {
                    radius: Kit.size(12)
                    color: Kit.alpha(KitTheme.surface, 0.9)
                    border.width: promoField.activeFocus || root.checkout.promoError !== "" ? 2 : 1
                    border.color: root.checkout.promoError !== "" ? KitTheme.error
                                : promoField.activeFocus ? KitTheme.primary : Kit.alpha(KitTheme.outline, 0.6)
                }
                inputMethodHints: Qt.ImhUppercaseOnly | Qt.ImhNoPredictiveText
                onTextChanged: root.checkout.editPromo(text)
                onAccepted: if (root.checkout.promoEnabled) root.checkout.applyPromoCode()
                FieldFormatter {
                    target: promoField
                    rules: [FieldFormatter.AllowPattern, FieldFormatter.UpperCase, FieldFormatter.LengthLimit]
                    allowedCharacter: "[A-Za-z0-9]"
                    maxLength: 8
                }
            }
            DialogButton {
                objectName: "checkout-promo-apply"
                Layout.minimumWidth: Kit.size(88)
                enabled: root.checkout.promoEnabled
                opacity: enabled ? 1 : 0.6
                label: root.checkout.applyingPromo ? "" : root.checkout.applyLabel
                onClicked: root.checkout.applyPromoCode()
                LoadingSpinner {
                    anchors.centerIn: parent
                    visible: root.checkout.applyingPromo
                    size: Kit.size(16)
                    strokeWidth: 2
                    color: KitTheme.onPrimary
                }
            }
        }
        Text {
            objectName: "checkout-promo-error"
            Layout.fillWidth: true
            visible: !root.checkout.promoApplied && root.checkout.promoError !== ""
            text: root.checkout.promoError
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font.pixelSize: Kit.fontSize(12)
            color: KitTheme.error
        }
        Text {
            objectName: "checkout-promo-balance-note"
            Layout.fillWidth: true
            visible: root.checkout.promoBalanceNote !== ""
            text: root.checkout.promoBalanceNote
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font.pixelSize: Kit.fontSize(12)
            color: KitTheme.error
        }
    }
}

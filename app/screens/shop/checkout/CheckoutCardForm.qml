import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Kestrune.Kit
import Kestrune.Ui
import Kestrune.Shop.Checkout

// The card form: the number over the expiry and the CVC in one bordered box.
Flickable {
    id: root
    required property CheckoutSheetState checkout
    readonly property CardForm card: root.checkout.card
    clip: true
    contentHeight: column.implicitHeight
    boundsBehavior: Flickable.StopAtBounds

    Connections {
        target: root.card
        function onFocusRequested(field) {
            if (field === CardForm.Expiry) expiryField.forceActiveFocus()
            else if (field === CardForm.Cvc) cvcField.forceActiveFocus()
        }
    }

    component CardField: TextField {
        id: field
        Layout.fillWidth: true
        inputMethodHints: Qt.ImhDigitsOnly
        color: KitTheme.onSurface
        placeholderTextColor: KitTheme.muted
        font.pixelSize: Kit.fontSize(16)
        background: Rectangle {
            color: "transparent"
            radius: Kit.size(8)
            border.width: field.activeFocus ? 2 : 0
            border.color: KitTheme.primary
        }
    }

    ColumnLayout {
        id: column
        width: root.width
        spacing: Kit.size(12)
        Text {
            Layout.fillWidth: true
            text: root.checkout.cardTitle
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font.pixelSize: Kit.fontSize(15)
            font.weight: Font.DemiBold
            color: KitTheme.onSurface
        }
        Rectangle {
            Layout.fillWidth: true
            implicitHeight: box.implicitHeight + 2
            radius: Kit.size(12)
            color: KitTheme.surface
            border.color: KitTheme.outline
            ColumnLayout {
                id: box
                anchors.fill: parent
                anchors.margins: 1
                spacing: 0
                RowLayout {
                    Layout.fillWidth: true
                    Layout.margins: Kit.size(6)
                    spacing: Kit.size(6)
                    CardField {
                        id: numberField
                        objectName: "checkout-card-number"
                        placeholderText: "1234 1234 1234 1234"
                        text: root.card.number
                        onTextChanged: root.card.editNumber(text, activeFocus)
                        FieldFormatter {
                            target: numberField
                            rules: [FieldFormatter.DigitsOnly, FieldFormatter.LengthLimit, FieldFormatter.CardNumber]
                            maxLength: 19
                        }
                    }
                    Icon {
                        objectName: "checkout-card-brand"
                        visible: root.card.brandIcon !== ""
                        name: root.card.brandIcon
                        size: Kit.iconSize(24)
                        color: root.card.brandColor
                    }
                    Row {
                        visible: root.card.brandIcon === ""
                        spacing: Kit.size(4)
                        opacity: numberField.text === "" ? 0.6 : 0.3
                        Repeater {
                            model: root.card.acceptedBrands
                            delegate: Icon {
                                required property var modelData
                                name: modelData.icon
                                size: Kit.iconSize(20)
                                color: modelData.color
                            }
                        }
                    }
                }
                Rectangle { Layout.fillWidth: true; implicitHeight: 1; color: KitTheme.outline }
                RowLayout {
                    Layout.fillWidth: true
                    Layout.margins: Kit.size(6)
                    spacing: Kit.size(6)
                    CardField {
                        id: expiryField
                        objectName: "checkout-card-expiry"
                        placeholderText: "MM / YY"
                        text: root.card.expiry
                        onTextChanged: root.card.editExpiry(text, activeFocus)
                        FieldFormatter {
                            target: expiryField
                            rules: [FieldFormatter.DigitsOnly, FieldFormatter.LengthLimit, FieldFormatter.CardExpiry]
                            maxLength: 4
                        }
                    }
                    Icon {
                        visible: root.card.expiryValid
                        name: "circle-check"
                        size: Kit.iconSize(18)
                        color: KitTheme.secondary
                    }
                    Rectangle { implicitWidth: 1; Layout.fillHeight: true; color: KitTheme.outline }
                    CardField {
                        id: cvcField
                        objectName: "checkout-card-cvc"
                        placeholderText: "CVC"
                        echoMode: TextInput.Password
                        passwordCharacter: "\u2022"
                        text: root.card.cvc
                        onTextChanged: root.card.editCvc(text)
                        FieldFormatter {
                            target: cvcField
                            rules: [FieldFormatter.DigitsOnly, FieldFormatter.LengthLimit]
                            maxLength: root.card.cvcLength
                        }
                    }
                    Icon {
                        name: "credit-card"
                        size: Kit.iconSize(18)
                        color: KitTheme.muted
                        opacity: 0.5
                    }
                }
            }
        }
        RowLayout {
            Layout.fillWidth: true
            spacing: Kit.size(6)
            Icon { name: "lock"; size: Kit.iconSize(14); color: KitTheme.muted }
            Text {
                Layout.fillWidth: true
                text: root.checkout.cardSecureNote
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font.pixelSize: Kit.fontSize(12)
                color: KitTheme.muted
            }
        }
    }
}

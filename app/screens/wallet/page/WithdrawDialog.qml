pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Kestrune.Kit
import Kestrune.Ui
import Kestrune.Wallet

// The withdrawal dialog: the whole available balance, the target currency and
// the account fields it asks for, the fees and the estimated payout. The model
// validates and sends; the page closes the sheet once the withdrawal is accepted.
AppSheet {
    id: sheet
    required property WithdrawDialogModel model
    property bool listOpen: false

    objectName: "withdraw-dialog"
    heightFraction: 0.85

    // One labelled input; `field` indexes the model's inputs and messages.
    component Field: ColumnLayout {
        id: fieldRoot
        required property WithdrawDialogModel dialog
        // Empty until the dialog's binding reaches this field.
        readonly property string inputText: fieldRoot.dialog ? fieldRoot.dialog.inputs[fieldRoot.field] || "" : ""
        readonly property string errorText: fieldRoot.dialog ? fieldRoot.dialog.fieldErrors[fieldRoot.field] || "" : ""
        property int field
        property string label
        property string hint
        property bool numeric: false
        property bool email: false
        spacing: Kit.size(6)
        Text {
            Layout.fillWidth: true
            text: fieldRoot.label
            textFormat: Text.PlainText
            elide: Text.ElideRight
            font.pixelSize: Kit.fontSize(13)
            font.weight: Font.DemiBold
            color: KitTheme.onSurface
        }
        TextField {
            id: input
            objectName: "withdraw-field-" + fieldRoot.field
            Layout.fillWidth: true
            placeholderText: fieldRoot.hint
            placeholderTextColor: KitTheme.muted
            text: fieldRoot.inputText
            color: KitTheme.onSurface
            font.pixelSize: Kit.fontSize(14)
            inputMethodHints: fieldRoot.numeric ? Qt.ImhDigitsOnly
                                                : fieldRoot.email ? Qt.ImhEmailCharactersOnly : Qt.ImhNone
            onTextEdited: fieldRoot.dialog.setInput(fieldRoot.field, input.text)
            background: Rectangle {
                radius: Kit.size(10)
                color: KitTheme.surface
                border.width: 1
                border.color: fieldRoot.errorText !== ""
                              ? KitTheme.error : Kit.alpha(KitTheme.outline, input.activeFocus ? 0.6 : 0.25)
            }
        }
        Text {
            objectName: "withdraw-error-" + fieldRoot.field
            Layout.fillWidth: true
            visible: text !== ""
            text: fieldRoot.errorText
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font.pixelSize: Kit.fontSize(12)
            color: KitTheme.error
        }
    }

    component SummaryLine: RowLayout {
        id: line
        property string label
        property string value
        property color valueColor: KitTheme.onSurface
        property string name
        property bool strong: false
        property string badge
        Layout.fillWidth: true
        spacing: Kit.size(8)
        Text {
            text: line.label
            textFormat: Text.PlainText
            elide: Text.ElideRight
            Layout.fillWidth: line.badge === ""
            font.pixelSize: Kit.fontSize(line.strong ? 15 : 13)
            font.weight: line.strong ? Font.Bold : Font.Normal
            color: line.strong ? KitTheme.primary : KitTheme.muted
        }
        Rectangle {
            visible: line.badge !== ""
            implicitWidth: badgeText.implicitWidth + Kit.size(10)
            implicitHeight: badgeText.implicitHeight + Kit.size(4)
            radius: Kit.size(6)
            color: Kit.alpha(KitTheme.primary, 0.12)
            Text {
                id: badgeText
                anchors.centerIn: parent
                text: line.badge
                textFormat: Text.PlainText
                font.pixelSize: Kit.fontSize(11)
                font.weight: Font.DemiBold
                color: KitTheme.primary
            }
        }
        Item { Layout.fillWidth: true; visible: line.badge !== "" }
        Text {
            objectName: line.name
            text: line.value
            textFormat: Text.PlainText
            font.pixelSize: Kit.fontSize(line.strong ? 17 : 13)
            font.weight: line.strong ? Font.Bold : Font.DemiBold
            color: line.strong ? KitTheme.primary : line.valueColor
        }
    }

    Rectangle {
        anchors.fill: parent
        color: KitTheme.background
        radius: Kit.size(20)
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

            // Header: title, available balance, close.
            RowLayout {
                Layout.fillWidth: true
                Layout.margins: Kit.size(20)
                spacing: Kit.size(12)
                Icon { name: "wallet"; size: Kit.iconSize(24); color: KitTheme.primary }
                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: Kit.size(2)
                    Text {
                        Layout.fillWidth: true
                        text: Texts.withdrawFunds
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        font.pixelSize: Kit.fontSize(20)
                        font.weight: Font.Bold
                        color: KitTheme.onSurface
                    }
                    Text {
                        objectName: "withdraw-available"
                        Layout.fillWidth: true
                        text: sheet.model.availableText
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        font.pixelSize: Kit.fontSize(13)
                        color: KitTheme.muted
                    }
                }
                ToolButton {
                    objectName: "withdraw-close"
                    onClicked: sheet.close()
                    contentItem: Icon { name: "xmark"; size: Kit.iconSize(20); color: KitTheme.muted }
                    background: Item {}
                }
            }

            Flickable {
                id: body
                Layout.fillWidth: true
                Layout.fillHeight: true
                contentHeight: form.implicitHeight + Kit.size(24)
                clip: true
                interactive: !sheet.listOpen

                ColumnLayout {
                    id: form
                    x: Kit.size(20)
                    width: body.width - 2 * Kit.size(20)
                    spacing: Kit.size(14)

                    // Currency chooser.
                    Text {
                        text: Texts.targetCurrency
                        textFormat: Text.PlainText
                        font.pixelSize: Kit.fontSize(13)
                        font.weight: Font.DemiBold
                        color: KitTheme.onSurface
                    }
                    Rectangle {
                        id: chooser
                        objectName: "withdraw-currency"
                        Layout.fillWidth: true
                        implicitHeight: Kit.size(48)
                        radius: Kit.size(10)
                        color: KitTheme.surface
                        border.width: 1
                        border.color: Kit.alpha(KitTheme.outline, 0.25)
                        RowLayout {
                            anchors.fill: parent
                            anchors.leftMargin: Kit.size(14)
                            anchors.rightMargin: Kit.size(14)
                            Text {
                                objectName: "withdraw-currency-label"
                                Layout.fillWidth: true
                                text: sheet.model.selectedLabel
                                textFormat: Text.PlainText
                                elide: Text.ElideRight
                                font.pixelSize: Kit.fontSize(14)
                                color: KitTheme.onSurface
                            }
                            Icon { name: "chevron-down"; size: Kit.iconSize(14); color: KitTheme.muted }
                        }
                        TapHandler { onTapped: sheet.listOpen = !sheet.listOpen }
                    }

                    // Not supported: a notice in place of the form.
                    Rectangle {
                        objectName: "withdraw-unsupported"
                        visible: !sheet.model.supported
                        Layout.fillWidth: true
                        implicitHeight: unsupported.implicitHeight + 2 * Kit.size(14)
                        radius: Kit.size(12)
                        color: Kit.alpha(KitTheme.primary, 0.1)
                        border.width: 1
                        border.color: Kit.alpha(KitTheme.primary, 0.4)
                        RowLayout {
                            id: unsupported
                            anchors.fill: parent
                            anchors.margins: Kit.size(14)
                            spacing: Kit.size(10)
                            Icon { Layout.alignment: Qt.AlignTop; name: "circle-info"; size: Kit.iconSize(18); color: KitTheme.primary }
                            ColumnLayout {
                                Layout.fillWidth: true
                                spacing: Kit.size(4)
                                Text {
                                    Layout.fillWidth: true
                                    text: sheet.model.selectedLabel
                                    textFormat: Text.PlainText
                                    wrapMode: Text.Wrap
                                    font.pixelSize: Kit.fontSize(14)
                                    font.weight: Font.Bold
                                    color: KitTheme.onSurface
                                }
                                Text {
                                    Layout.fillWidth: true
                                    text: Texts.currencyNotSupportedYet
                                    textFormat: Text.PlainText
                                    wrapMode: Text.Wrap
                                    font.pixelSize: Kit.fontSize(13)
                                    color: KitTheme.muted
                                }
                            }
                        }
                    }

                    ColumnLayout {
                        objectName: "withdraw-form"
                        visible: sheet.model.supported
                        Layout.fillWidth: true
                        spacing: Kit.size(14)

                        // Summary of fees and payout.
                        Rectangle {
                            visible: sheet.model.summaryShown
                            Layout.fillWidth: true
                            implicitHeight: summary.implicitHeight + 2 * Kit.size(14)
                            radius: Kit.size(12)
                            color: KitTheme.surface
                            border.width: 1
                            border.color: Kit.alpha(KitTheme.outline, 0.1)
                            ColumnLayout {
                                id: summary
                                anchors.fill: parent
                                anchors.margins: Kit.size(14)
                                spacing: Kit.size(8)
                                Text {
                                    text: Texts.withdrawalSummary
                                    textFormat: Text.PlainText
                                    font.pixelSize: Kit.fontSize(14)
                                    font.weight: Font.Bold
                                    color: KitTheme.onSurface
                                }
                                SummaryLine { label: Texts.amount; value: sheet.model.amountText; name: "withdraw-summary-amount" }
                                SummaryLine {
                                    label: Texts.processingFee; value: sheet.model.feeText
                                    valueColor: KitTheme.error; name: "withdraw-summary-fee"
                                }
                                SummaryLine {
                                    label: Texts.conversionFee; value: sheet.model.conversionText
                                    badge: sheet.model.selectedCode
                                    valueColor: KitTheme.error; name: "withdraw-summary-conversion"
                                }
                                Rectangle { Layout.fillWidth: true; implicitHeight: 1; color: Kit.alpha(KitTheme.outline, 0.15) }
                                SummaryLine {
                                    label: Texts.youWillReceive; value: sheet.model.payoutText
                                    strong: true; name: "withdraw-summary-payout"
                                }
                                RowLayout {
                                    Layout.fillWidth: true
                                    spacing: Kit.size(6)
                                    Icon { Layout.alignment: Qt.AlignTop; name: "circle-info"; size: Kit.iconSize(12); color: KitTheme.muted }
                                    Text {
                                        Layout.fillWidth: true
                                        text: Texts.finalAmountMayVary
                                        textFormat: Text.PlainText
                                        wrapMode: Text.Wrap
                                        font.pixelSize: Kit.fontSize(11)
                                        color: KitTheme.muted
                                    }
                                }
                            }
                        }

                        // Instruction.
                        Rectangle {
                            Layout.fillWidth: true
                            implicitHeight: instruction.implicitHeight + 2 * Kit.size(12)
                            radius: Kit.size(10)
                            color: Kit.alpha(KitTheme.primary, 0.08)
                            RowLayout {
                                id: instruction
                                anchors.fill: parent
                                anchors.margins: Kit.size(12)
                                spacing: Kit.size(8)
                                Icon { Layout.alignment: Qt.AlignTop; name: "circle-info"; size: Kit.iconSize(16); color: KitTheme.primary }
                                ColumnLayout {
                                    Layout.fillWidth: true
                                    spacing: Kit.size(4)
                                    Text {
                                        objectName: "withdraw-instruction"
                                        Layout.fillWidth: true
                                        text: sheet.model.instruction
                                        textFormat: Text.PlainText
                                        wrapMode: Text.Wrap
                                        font.pixelSize: Kit.fontSize(13)
                                        color: KitTheme.onSurface
                                    }
                                    Text {
                                        Layout.fillWidth: true
                                        visible: sheet.model.showHongKongNote
                                        text: Texts.commonHkBankCodes
                                        textFormat: Text.PlainText
                                        wrapMode: Text.Wrap
                                        font.pixelSize: Kit.fontSize(11)
                                        color: KitTheme.muted
                                    }
                                }
                            }
                        }

                        Field { dialog: sheet.model; Layout.fillWidth: true; field: 0; label: Texts.accountHolderName; hint: sheet.model.nameHint }

                        // Account fields: one wide, two at 2 : 3, or two and one below.
                        Field {
                            dialog: sheet.model
                            Layout.fillWidth: true
                            visible: sheet.model.accountFieldCount === 1
                            field: 1; email: true
                            label: sheet.model.accountLabels[0] || ""; hint: sheet.model.accountHints[0] || ""
                        }
                        RowLayout {
                            Layout.fillWidth: true
                            visible: sheet.model.accountFieldCount > 1
                            spacing: Kit.size(10)
                            Field {
                                dialog: sheet.model
                                Layout.fillWidth: true
                                Layout.preferredWidth: sheet.model.accountFieldCount === 2 ? 2 : 1
                                Layout.alignment: Qt.AlignTop
                                field: 1; numeric: true
                                label: sheet.model.accountLabels[0] || ""; hint: sheet.model.accountHints[0] || ""
                            }
                            Field {
                                dialog: sheet.model
                                Layout.fillWidth: true
                                Layout.preferredWidth: sheet.model.accountFieldCount === 2 ? 3 : 1
                                Layout.alignment: Qt.AlignTop
                                field: 2; numeric: true
                                label: sheet.model.accountLabels[1] || ""; hint: sheet.model.accountHints[1] || ""
                            }
                        }
                        Field {
                            dialog: sheet.model
                            Layout.fillWidth: true
                            visible: sheet.model.accountFieldCount === 3
                            field: 3; numeric: true
                            label: sheet.model.accountLabels[2] || ""; hint: sheet.model.accountHints[2] || ""
                        }

                        Field {
                            dialog: sheet.model
                            Layout.fillWidth: true
                            visible: sheet.model.needsAddress
                            field: 4; label: Texts.streetAddress; hint: Texts.enterStreetAddress
                        }
                        Field {
                            dialog: sheet.model
                            Layout.fillWidth: true
                            visible: sheet.model.needsCityAndPostal
                            field: 5; label: Texts.city; hint: Texts.enterCity
                        }
                        RowLayout {
                            Layout.fillWidth: true
                            visible: sheet.model.needsCityAndPostal
                            spacing: Kit.size(10)
                            Field {
                                dialog: sheet.model
                                Layout.fillWidth: true
                                Layout.preferredWidth: 1
                                Layout.alignment: Qt.AlignTop
                                field: 6
                                label: sheet.model.postalLabels[0] || ""; hint: sheet.model.postalHints[0] || ""
                            }
                            Field {
                                dialog: sheet.model
                                Layout.fillWidth: true
                                Layout.preferredWidth: 1
                                Layout.alignment: Qt.AlignTop
                                visible: sheet.model.hasSecondPostal
                                field: 7; numeric: true
                                label: sheet.model.postalLabels[1] || ""; hint: sheet.model.postalHints[1] || ""
                            }
                        }

                        // The whole balance goes.
                        Rectangle {
                            objectName: "withdraw-whole-balance"
                            visible: sheet.model.complete
                            Layout.fillWidth: true
                            implicitHeight: notice.implicitHeight + 2 * Kit.size(12)
                            radius: Kit.size(10)
                            color: Kit.alpha(KitTheme.primary, 0.12)
                            border.width: 1
                            border.color: Kit.alpha(KitTheme.primary, 0.4)
                            Text {
                                id: notice
                                anchors.fill: parent
                                anchors.margins: Kit.size(12)
                                text: Texts.withdrawEntireBalanceNotice
                                textFormat: Text.PlainText
                                wrapMode: Text.Wrap
                                font.pixelSize: Kit.fontSize(13)
                                color: KitTheme.onSurface
                            }
                        }

                        Text {
                            objectName: "withdraw-message"
                            Layout.fillWidth: true
                            visible: text !== ""
                            text: sheet.model.submitMessage
                            textFormat: Text.PlainText
                            wrapMode: Text.Wrap
                            font.pixelSize: Kit.fontSize(13)
                            color: KitTheme.error
                        }

                        // After a withdrawal whose answer was lost nothing is sent again:
                        // the sheet only closes, over the wallet read anew.
                        LoadingButton {
                            automationKey: sheet.model.unconfirmed ? "withdraw-close" : "withdraw-submit"
                            Layout.fillWidth: true
                            label: sheet.model.unconfirmed ? Texts.close : Texts.withdraw
                            loading: sheet.model.submitting
                            onClicked: sheet.model.unconfirmed ? sheet.close() : sheet.model.submit()
                        }
                    }
                }
            }
        }

        // The currency list, hanging below the chooser; a tap outside closes it.
        MouseArea {
            anchors.fill: parent
            visible: sheet.listOpen
            onClicked: sheet.listOpen = false
        }
        Rectangle {
            objectName: "withdraw-currency-list"
            visible: sheet.listOpen
            readonly property point anchorAt: chooser.mapToItem(parent, 0, chooser.height)
            x: anchorAt.x
            y: anchorAt.y + Kit.size(4)
            width: chooser.width
            height: Math.min(rows.contentHeight, parent.height - y - Kit.size(8))
            radius: Kit.size(10)
            color: KitTheme.surface
            border.width: 1
            border.color: Kit.alpha(KitTheme.outline, 0.25)
            clip: true
            ListView {
                id: rows
                anchors.fill: parent
                model: sheet.model.currencyLabels
                delegate: Rectangle {
                    id: currencyRow
                    required property string modelData
                    required property int index
                    objectName: "withdraw-currency-row-" + currencyRow.modelData.split(" ")[0]
                    width: ListView.view.width
                    height: Kit.size(40)
                    color: currencyRow.index === sheet.model.selectedIndex ? Kit.alpha(KitTheme.primary, 0.12) : "transparent"
                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        anchors.left: parent.left
                        anchors.right: parent.right
                        anchors.leftMargin: Kit.size(14)
                        anchors.rightMargin: Kit.size(14)
                        text: currencyRow.modelData
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        font.pixelSize: Kit.fontSize(14)
                        color: KitTheme.onSurface
                    }
                    TapHandler {
                        onTapped: {
                            sheet.listOpen = false
                            sheet.model.selectCurrency(currencyRow.index)
                        }
                    }
                }
            }
        }
    }
}

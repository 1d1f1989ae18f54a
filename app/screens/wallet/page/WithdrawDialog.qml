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
                    KitText {
                        objectName: "withdraw-available"
                        Layout.fillWidth: true
                        role: KitText.Caption
                        text: sheet.model.availableText
                        elide: Text.ElideRight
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
                    KitText {
                        role: KitText.Label
                        text: Texts.targetCurrency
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
                            KitText {
                                objectName: "withdraw-currency-label"
                                Layout.fillWidth: true
                                role: KitText.Body
                                text: sheet.model.selectedLabel
                                elide: Text.ElideRight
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
                                KitText {
                                    Layout.fillWidth: true
                                    role: KitText.Caption
                                    text: Texts.currencyNotSupportedYet
                                    wrapMode: Text.Wrap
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
                        WithdrawSummary {
                            visible: sheet.model.summaryShown
                            Layout.fillWidth: true
                            model: sheet.model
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
                                    KitText {
                                        objectName: "withdraw-instruction"
                                        Layout.fillWidth: true
                                        role: KitText.Caption
                                        text: sheet.model.instruction
                                        wrapMode: Text.Wrap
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

                        WithdrawAccountFields {
                            Layout.fillWidth: true
                            model: sheet.model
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
                            KitText {
                                id: notice
                                anchors.fill: parent
                                anchors.margins: Kit.size(12)
                                role: KitText.Caption
                                text: Texts.withdrawEntireBalanceNotice
                                wrapMode: Text.Wrap
                                color: KitTheme.onSurface
                            }
                        }

                        KitText {
                            objectName: "withdraw-message"
                            Layout.fillWidth: true
                            visible: text !== ""
                            role: KitText.Caption
                            text: sheet.model.submitMessage
                            wrapMode: Text.Wrap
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
                    KitText {
                        anchors.verticalCenter: parent.verticalCenter
                        anchors.left: parent.left
                        anchors.right: parent.right
                        anchors.leftMargin: Kit.size(14)
                        anchors.rightMargin: Kit.size(14)
                        role: KitText.Body
                        text: currencyRow.modelData
                        elide: Text.ElideRight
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

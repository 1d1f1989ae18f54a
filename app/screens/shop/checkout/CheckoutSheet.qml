import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Kestrune.Kit
import Kestrune.Shop.Checkout

// The checkout: header, the view of the current state and the button bar, over
// the sheet's CheckoutSheetState. Only its own buttons and steps close it.
AppSheet {
    id: sheet
    objectName: "checkout-sheet"
    required property CheckoutSheetState checkout

    heightFraction: 0.8
    dismissible: false
    destroyOnClose: true

    Connections {
        target: sheet.checkout
        function onCloseRequested() { sheet.close() }
    }

    // The popup's own content, not a replaced contentItem: items with ids stay
    // out of a deferred property.
    Rectangle {
        id: panel
        anchors.fill: parent
        color: KitTheme.background
        radius: Kit.size(24)
        // A sheet sits in the window's overlay, outside the page's mirroring.
        LayoutMirroring.enabled: Application.layoutDirection === Qt.RightToLeft
        LayoutMirroring.childrenInherit: true

        Rectangle {
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            height: panel.radius
            color: panel.color
        }

        ColumnLayout {
            anchors.fill: parent
            anchors.topMargin: Kit.size(12)
            anchors.leftMargin: Kit.size(24)
            anchors.rightMargin: Kit.size(24)
            anchors.bottomMargin: Kit.size(16)
            spacing: Kit.size(12)

            Rectangle {
                objectName: "checkout-handle"
                Layout.alignment: Qt.AlignHCenter
                implicitWidth: Kit.size(40)
                implicitHeight: Kit.size(4)
                radius: Kit.size(2)
                color: Kit.alpha(KitTheme.primary, 0.3)
            }
            Text {
                objectName: "checkout-title"
                Layout.fillWidth: true
                text: sheet.checkout.title
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font.pixelSize: Kit.fontSize(22)
                font.weight: Font.Bold
                color: KitTheme.onSurface
            }
            Text {
                objectName: "checkout-total"
                Layout.fillWidth: true
                text: sheet.checkout.totalText
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font.pixelSize: Kit.fontSize(15)
                color: KitTheme.muted
            }

            Item {
                id: body
                Layout.fillWidth: true
                Layout.fillHeight: true
                readonly property int shown: sheet.checkout.state

                CheckoutMethods {
                    anchors.fill: parent
                    visible: body.shown === PaymentState.SelectMethod
                    checkout: sheet.checkout
                }
                CheckoutProgress {
                    objectName: "checkout-processing"
                    anchors.fill: parent
                    visible: body.shown === PaymentState.Processing
                    lines: [sheet.checkout.processingText]
                }
                CheckoutCardForm {
                    anchors.fill: parent
                    visible: body.shown === PaymentState.CardInput
                    checkout: sheet.checkout
                }
                CheckoutQrView {
                    anchors.fill: parent
                    visible: body.shown === PaymentState.QrCode
                    checkout: sheet.checkout
                }
                CheckoutProgress {
                    objectName: "checkout-waiting"
                    anchors.fill: parent
                    visible: body.shown === PaymentState.Redirecting || body.shown === PaymentState.Polling
                    lines: [sheet.checkout.progressText, sheet.checkout.hintText, sheet.checkout.nextCheckText]
                }
                CheckoutOutcome {
                    objectName: "checkout-success"
                    anchors.fill: parent
                    visible: body.shown === PaymentState.Success
                    glyph: "circle-check"
                    tint: KitTheme.secondary
                    message: sheet.checkout.successText
                    note: sheet.checkout.successNote
                }
                CheckoutOutcome {
                    objectName: "checkout-error"
                    anchors.fill: parent
                    visible: body.shown === PaymentState.Error
                    glyph: "circle-exclamation"
                    tint: KitTheme.error
                    message: sheet.checkout.errorText
                }
            }

            RowLayout {
                Layout.fillWidth: true
                spacing: Kit.size(12)
                DialogButton {
                    objectName: "checkout-secondary"
                    Layout.fillWidth: true
                    Layout.preferredWidth: 1
                    label: sheet.checkout.secondaryLabel
                    primary: false
                    onClicked: sheet.checkout.close()
                }
                DialogButton {
                    objectName: "checkout-primary"
                    Layout.fillWidth: true
                    Layout.preferredWidth: 2
                    label: sheet.checkout.primaryLabel
                    enabled: sheet.checkout.primaryEnabled
                    opacity: enabled ? 1 : 0.6
                    onClicked: sheet.checkout.primaryAction()
                }
            }
        }
    }
}

import QtQuick
import QtQuick.Layouts
import Kestrune.Kit
import Kestrune.Ui
import Kestrune.Shop.Checkout

// The payment page as a QR code to scan with a phone, while the status checks run.
Flickable {
    id: root
    required property CheckoutSheetState checkout
    clip: true
    contentHeight: column.implicitHeight
    boundsBehavior: Flickable.StopAtBounds

    ColumnLayout {
        id: column
        width: root.width
        spacing: Kit.size(12)
        Rectangle {
            Layout.alignment: Qt.AlignHCenter
            implicitWidth: Kit.size(220)
            implicitHeight: Kit.size(220)
            color: "white"
            radius: Kit.size(12)
            QrCode {
                objectName: "checkout-qr"
                anchors.fill: parent
                anchors.margins: Kit.size(8)
                text: root.checkout.redirectUrl
            }
        }
        Text {
            objectName: "checkout-qr-caption"
            Layout.fillWidth: true
            text: root.checkout.qrCaption
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignHCenter
            font.pixelSize: Kit.fontSize(14)
            color: KitTheme.onSurface
        }
        RowLayout {
            objectName: "checkout-gift-note"
            Layout.fillWidth: true
            visible: root.checkout.giftNote !== ""
            spacing: Kit.size(8)
            Icon { name: "gift"; size: Kit.iconSize(16); color: KitTheme.secondary }
            Text {
                Layout.fillWidth: true
                text: root.checkout.giftNote
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font.pixelSize: Kit.fontSize(13)
                color: KitTheme.secondary
            }
        }
        RowLayout {
            Layout.alignment: Qt.AlignHCenter
            spacing: Kit.size(8)
            LoadingSpinner { size: Kit.size(16); strokeWidth: 2 }
            Text {
                text: root.checkout.waitingText
                textFormat: Text.PlainText
                font.pixelSize: Kit.fontSize(13)
                color: KitTheme.muted
            }
        }
    }
}

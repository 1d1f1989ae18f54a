import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Templates as T
import Kestrune.Kit
import Kestrune.Ui

// The stuck-connect dialog: a header row (information glyph, title, close
// button) over the message in a scroll view. Made and shown by the dashboard's
// watchdog; it never opens itself.
Popup {
    id: dialog
    objectName: "stuck-connect-dialog"
    property string title
    property string message
    property string closeText

    readonly property real parentWidth: parent ? parent.width : 380
    readonly property real parentHeight: parent ? parent.height : 460
    anchors.centerIn: parent
    width: Math.min(380, parentWidth - 32)
    height: Math.min(implicitHeight, parentHeight * 0.6, 460)
    modal: true
    dim: true
    closePolicy: Popup.CloseOnEscape
    padding: 20
    T.Overlay.modal: Rectangle { color: "#AA000000" }

    background: Rectangle {
        radius: 16
        color: KitTheme.surface
        border.color: KitTheme.outline
    }

    // The popup's own content, not a replaced contentItem: items with ids stay
    // out of a deferred property.
    Column {
        width: dialog.availableWidth
        spacing: 12
        // The overlay is outside the page's mirroring: follow the application.
        LayoutMirroring.enabled: Application.layoutDirection === Qt.RightToLeft
        LayoutMirroring.childrenInherit: true

        Row {
            id: header
            width: parent.width
            spacing: 10

            Icon {
                id: infoGlyph
                name: "circle-info"
                size: 20
                color: KitTheme.primary
                anchors.verticalCenter: parent.verticalCenter
            }
            Text {
                objectName: "stuck-connect-title"
                width: header.width - infoGlyph.width - closeButton.width - 2 * header.spacing
                anchors.verticalCenter: parent.verticalCenter
                text: dialog.title
                textFormat: Text.PlainText
                color: KitTheme.onSurface
                font.pixelSize: 17
                font.weight: Font.DemiBold
                wrapMode: Text.WordWrap
            }
            Button {
                id: closeButton
                objectName: "stuck-connect-close"
                flat: true
                contentItem: Row {
                    spacing: 6
                    Text {
                        text: dialog.closeText
                        textFormat: Text.PlainText
                        color: KitTheme.primary
                        font.pixelSize: 14
                        anchors.verticalCenter: parent.verticalCenter
                    }
                    Icon {
                        name: "xmark"
                        size: 14
                        color: KitTheme.primary
                        anchors.verticalCenter: parent.verticalCenter
                    }
                }
                anchors.verticalCenter: parent.verticalCenter
                onClicked: dialog.close()
            }
        }

        ScrollView {
            width: parent.width
            height: Math.min(messageText.implicitHeight, 300)
            clip: true
            Text {
                id: messageText
                objectName: "stuck-connect-message"
                width: dialog.availableWidth
                text: dialog.message
                textFormat: Text.PlainText
                color: KitTheme.muted
                font.pixelSize: 14
                wrapMode: Text.WordWrap
            }
        }
    }
}

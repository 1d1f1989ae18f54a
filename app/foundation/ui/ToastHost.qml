import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import QtQuick.Templates as T
import Kestrune.Ui

// The floating bar of the messenger's current message. It is drawn in the
// window's overlay, stacked above open sheets and dialogs and their dimming:
// a plain item there takes no focus, and taps outside its action button pass
// on to what lies beneath, as they do when no popup is open.
Item {
    id: host
    required property OstrelMessenger messenger
    height: bar.height + Metrics.scaledSize(32)
    // A message already showing when the bar is made fades in all the same.
    property bool made: false
    Component.onCompleted: made = true
    // The overlay of the window this host is in (none before it is in one).
    readonly property Item overlay: T.Overlay.overlay

    Item {
        id: floater
        objectName: "app-toast-layer"
        parent: host.overlay
        anchors.fill: parent
        z: 1000
        visible: bar.opacity > 0
        // The overlay is outside the root's mirroring.
        LayoutMirroring.enabled: Application.layoutDirection === Qt.RightToLeft
        LayoutMirroring.childrenInherit: true

        Rectangle {
            id: bar
            objectName: "app-toast"
            anchors.horizontalCenter: parent.horizontalCenter
            y: floater.height - height - Metrics.scaledSize(16)
            width: Math.min(host.width - Metrics.scaledSize(32), 560)
            height: row.implicitHeight + Metrics.scaledSize(24)
            radius: Metrics.scaledSize(12)
            color: host.messenger.background
            opacity: host.messenger.showing && host.made ? 1 : 0
            Behavior on opacity { NumberAnimation { duration: 150 } }

            RowLayout {
                id: row
                anchors.verticalCenter: parent.verticalCenter
                anchors.left: parent.left
                anchors.right: action.visible ? action.left : parent.right
                anchors.leftMargin: Metrics.scaledSize(16)
                anchors.rightMargin: action.visible ? Metrics.scaledSize(8) : Metrics.scaledSize(16)
                spacing: Metrics.scaledSize(12)

                Icon {
                    objectName: "app-toast-icon"
                    name: host.messenger.iconName
                    size: Metrics.scaledIconSize(20)
                    color: host.messenger.foreground
                }
                Text {
                    objectName: "app-toast-text"
                    Layout.fillWidth: true
                    text: host.messenger.text
                    textFormat: Text.PlainText
                    horizontalAlignment: Text.AlignLeft
                    color: host.messenger.foreground
                    font.pixelSize: Metrics.bodyFontSize
                    font.weight: Font.Medium
                    wrapMode: Text.Wrap
                    maximumLineCount: 2
                    elide: Text.ElideRight
                }
            }
            Button {
                id: action
                objectName: "app-toast-action"
                anchors.verticalCenter: parent.verticalCenter
                anchors.right: parent.right
                anchors.rightMargin: Metrics.scaledSize(8)
                visible: host.messenger.hasAction
                flat: true
                contentItem: Text {
                    text: host.messenger.actionLabel
                    textFormat: Text.PlainText
                    color: host.messenger.foreground
                    opacity: 0.9
                    font.pixelSize: Metrics.smallFontSize
                    font.weight: Font.DemiBold
                }
                onClicked: host.messenger.triggerAction()
            }
        }
    }
}

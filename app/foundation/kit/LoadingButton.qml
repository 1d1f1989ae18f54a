import QtQuick
import Kestrune.Kit

// A filled full-width button. While `loading` it shows a small spinner in place of
// its icon and label and ignores taps; otherwise a tap plays the selection haptic
// and then sends clicked(). `automationKey` becomes its objectName.
Rectangle {
    id: root
    property string label
    property string icon  // an icon registry name
    property bool loading: false
    property real buttonHeight: 56
    property string automationKey

    signal clicked()

    objectName: automationKey
    implicitHeight: Kit.size(buttonHeight)
    implicitWidth: row.implicitWidth + 2 * Kit.size(16)
    radius: Kit.size(12)
    color: loading ? Kit.alpha(KitTheme.primary, 0.5) : KitTheme.primary
    Accessible.role: Accessible.Button
    Accessible.name: label

    Rectangle {
        objectName: "loading-button-ripple"
        anchors.fill: parent
        radius: parent.radius
        color: KitTheme.onPrimary
        opacity: tap.pressed ? 0.12 : 0
    }
    Row {
        id: row
        objectName: "loading-button-content"
        visible: !root.loading
        anchors.centerIn: parent
        spacing: Kit.size(8)
        KitIcon {
            visible: root.icon !== ""
            name: root.icon
            size: 15
            color: KitTheme.onPrimary
            anchors.verticalCenter: parent.verticalCenter
        }
        Text {
            objectName: "loading-button-label"
            text: root.label
            textFormat: Text.PlainText
            font.pixelSize: Kit.fontSize(14)
            font.weight: Font.DemiBold
            color: KitTheme.onPrimary
            anchors.verticalCenter: parent.verticalCenter
        }
    }
    LoadingSpinner {
        objectName: "loading-button-spinner"
        visible: root.loading
        anchors.centerIn: parent
        size: 20
        strokeWidth: 2
        color: KitTheme.onPrimary
    }
    TapHandler {
        id: tap
        enabled: !root.loading
        onTapped: {
            Kit.selectionHaptic()
            root.clicked()
        }
    }
}

pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import QtQuick.Controls.Basic
import Kestrune.Kit
import Kestrune.Account.Devices

// The device details dialog's content: the device's name, system and serial
// (with its copy button) and its times. The cards keep off the sheet's edges
// and stay together at its top however tall the sheet is.
Item {
    id: root
    required property var detail
    required property DevicesPageModel devices
    implicitWidth: detailsColumn.implicitWidth + 2 * Kit.size(16)
    implicitHeight: detailsColumn.implicitHeight + 2 * Kit.size(16)
    ColumnLayout {
        id: detailsColumn
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.margins: Kit.size(16)
        spacing: Kit.size(12)
        SectionCard {
            Layout.fillWidth: true
            objectName: "device-details-info"
            title: Texts.deviceInformation
            icon: root.detail.icon || ""
            LabelValueRow { objectName: "device-details-name"; label: Texts.nameLabel; value: root.detail.name || "" }
            LabelValueRow { objectName: "device-details-system"; label: Texts.systemLabel; value: root.detail.systemLabel || "" }
            LabelValueRow {
                label: Texts.serialNumber
                RowLayout {
                    width: parent ? parent.width : implicitWidth
                    spacing: Kit.size(6)
                    Text {
                        objectName: "device-details-serial"
                        Layout.fillWidth: true
                        text: root.detail.maskedSerial || ""
                        textFormat: Text.PlainText
                        horizontalAlignment: Text.AlignRight
                        elide: Text.ElideRight
                        font.pixelSize: Kit.fontSize(14)
                        color: KitTheme.onSurface
                    }
                    AbstractButton {
                        objectName: "device-details-copy"
                        implicitWidth: Kit.size(28)
                        implicitHeight: Kit.size(28)
                        background: Item {}
                        contentItem: KitIcon { name: "copy"; size: 16; color: KitTheme.primary }
                        onClicked: root.devices.copySerial(root.detail.serial || "")
                    }
                }
            }
        }
        SectionCard {
            Layout.fillWidth: true
            objectName: "device-details-times"
            title: Texts.timeInformation
            icon: "clock"
            LabelValueRow { objectName: "device-details-created"; label: Texts.created; value: root.detail.createdAt || "" }
            LabelValueRow { objectName: "device-details-updated"; label: Texts.updated; value: root.detail.updatedAt || "" }
        }
    }
}

pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import QtQuick.Controls.Basic
import Kestrune.Kit
import Kestrune.Ui
import Kestrune.Account.User
import Kestrune.Account.Devices

// The page of "/device": the devices bound to the account and their count
// against the limit, one device's details in a dialog, copying its serial and
// removing it. Pull down to reload.
Rectangle {
    id: page
    objectName: "page-devices"
    property var entry
    property AppRoot appRoot
    property AccountContext context
    readonly property string localeName: page.appRoot && page.appRoot.l10n ? page.appRoot.l10n.localeName : ""
    // The cards' entrance: one run of 1200 ms after the first frame.
    property real stagger: 0

    color: KitTheme.background

    DevicesPageModel {
        id: devicesModel
        objectName: "devices-model"
        context: page.context
        localeName: page.localeName
    }

    NumberAnimation { id: staggerRun; target: page; property: "stagger"; from: 0; to: 1; duration: 1200 }
    Component.onCompleted: {
        Kit.refreshMetrics(page)
        devicesModel.start()
        staggerRun.start()
    }

    function showDetails(entry) {
        Kit.tapHaptic()
        detailsDialog.detail = entry
        Kit.showAppDialog(page, {
            objectName: "device-details-dialog",
            title: Texts.deviceDetails,
            icon: entry.icon,
            content: detailsDialog.content,
            button: entry.current
                ? { label: Texts.close, objectName: "device-details-close" }
                : { label: Texts.removeDevice, destructive: true, objectName: "device-details-remove",
                    onPressed: sheet => { sheet.close(); devicesModel.removeDevice(entry.serial) } }
        })
    }

    DeviceDetailsDialog {
        id: detailsDialog
        devices: devicesModel
    }

    // Without the app-wide data the page only says so.
    ColumnLayout {
        objectName: "devices-unavailable"
        visible: !devicesModel.hasProvider
        anchors.centerIn: parent
        width: parent.width - 2 * Kit.size(24)
        spacing: Kit.size(12)
        KitIcon { Layout.alignment: Qt.AlignHCenter; name: "circle-exclamation"; size: 40; color: KitTheme.error }
        Text {
            Layout.fillWidth: true
            text: Texts.serviceUnavailable
            textFormat: Text.PlainText
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            color: KitTheme.onSurface
        }
    }

    ColumnLayout {
        visible: devicesModel.hasProvider
        anchors.fill: parent
        anchors.margins: Kit.size(16)
        spacing: Kit.size(16)

        // Header: back, title, spinner while loading or refresh.
        RowLayout {
            Layout.fillWidth: true
            spacing: Kit.size(8)
            BackArrowButton {
                objectName: "devices-back"
                onClicked: page.appRoot.router.pop()
            }
            Text {
                objectName: "devices-title"
                Layout.fillWidth: true
                text: Texts.devicesLabel
                textFormat: Text.PlainText
                horizontalAlignment: Text.AlignLeft
                elide: Text.ElideRight
                font.pixelSize: Kit.fontSize(22)
                font.weight: Font.Bold
                color: KitTheme.onSurface
            }
            LoadingSpinner {
                objectName: "devices-loading"
                visible: devicesModel.loading
                implicitWidth: Kit.size(16)
                implicitHeight: Kit.size(16)
                size: 16
                strokeWidth: 2
            }
            ToolButton {
                objectName: "devices-refresh"
                visible: !devicesModel.loading
                ToolTip.visible: hovered
                ToolTip.text: Texts.refresh
                onClicked: devicesModel.refresh()
                contentItem: KitIcon { name: "arrows-rotate"; size: 18; color: KitTheme.primary }
                background: Item {}
            }
        }

        // The count against the limit.
        Rectangle {
            objectName: "devices-count-card"
            Layout.fillWidth: true
            implicitHeight: countRow.implicitHeight + 2 * Kit.size(16)
            radius: Kit.size(16)
            color: KitTheme.surface
            border.width: 1
            border.color: Kit.alpha(KitTheme.outline, 0.1)
            RowLayout {
                id: countRow
                anchors.fill: parent
                anchors.margins: Kit.size(16)
                spacing: Kit.size(14)
                Rectangle {
                    implicitWidth: Kit.size(44)
                    implicitHeight: Kit.size(44)
                    radius: Kit.size(12)
                    color: Kit.alpha(KitTheme.primary, 0.12)
                    KitIcon { anchors.centerIn: parent; name: "mobile-screen"; size: 22; color: KitTheme.primary }
                }
                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: Kit.size(2)
                    Text {
                        objectName: "devices-count"
                        Layout.fillWidth: true
                        text: devicesModel.countText
                        textFormat: Text.PlainText
                        horizontalAlignment: Text.AlignLeft
                        font.pixelSize: Kit.fontSize(22)
                        font.weight: Font.Bold
                        color: KitTheme.primary
                    }
                    Text {
                        Layout.fillWidth: true
                        text: Texts.totalDevices
                        textFormat: Text.PlainText
                        horizontalAlignment: Text.AlignLeft
                        wrapMode: Text.Wrap
                        font.pixelSize: Kit.fontSize(13)
                        color: KitTheme.muted
                    }
                }
            }
        }

        // The list area: the error, else the empty list, else the cards.
        PullToRefresh {
            Layout.fillWidth: true
            Layout.fillHeight: true
            flickable: list
            logo: "qrc:/assets/logo.png"
            refreshAction: () => devicesModel.refresh()

            LazyListView {
                id: list
                objectName: "devices-list"
                anchors.fill: parent
                visible: !devicesModel.showError && !devicesModel.showEmpty
                clip: true
                spacing: Kit.size(12)
                model: devicesModel.devices
                reuseItems: true
                itemBuilder: Item {
                    id: cardItem
                    required property int index
                    required property var row
                    readonly property var device: row
                    ListReuse { id: reuse; delegate: cardItem }
                    readonly property real rise: devicesModel.cardValue(index, page.stagger)
                    width: ListView.view ? ListView.view.width : 0
                    height: card.implicitHeight
                    opacity: rise
                    Rectangle {
                        id: card
                        objectName: reuse.name("device-card-" + cardItem.index)
                        y: Kit.size(20) * (1 - cardItem.rise)
                        width: parent.width
                        implicitHeight: cardBody.implicitHeight + 2 * Kit.size(16)
                        radius: Kit.size(14)
                        color: KitTheme.surface
                        border.width: 1
                        border.color: cardItem.device.current ? KitTheme.primary : Kit.alpha(KitTheme.outline, 0.1)
                        ColumnLayout {
                            id: cardBody
                            anchors.left: parent.left
                            anchors.right: parent.right
                            anchors.top: parent.top
                            anchors.margins: Kit.size(16)
                            spacing: Kit.size(10)
                            RowLayout {
                                Layout.fillWidth: true
                                spacing: Kit.size(12)
                                KitIcon {
                                    objectName: "device-card-icon"
                                    Layout.preferredWidth: Kit.size(32)
                                    name: cardItem.device.icon || "mobile-screen"
                                    size: 26
                                    color: KitTheme.primary
                                }
                                ColumnLayout {
                                    Layout.fillWidth: true
                                    spacing: Kit.size(2)
                                    RowLayout {
                                        Layout.fillWidth: true
                                        spacing: Kit.size(8)
                                        Text {
                                            objectName: "device-card-name"
                                            Layout.fillWidth: true
                                            text: cardItem.device.name || ""
                                            textFormat: Text.PlainText
                                            horizontalAlignment: Text.AlignLeft
                                            elide: Text.ElideRight
                                            font.pixelSize: Kit.fontSize(16)
                                            font.weight: Font.DemiBold
                                            color: KitTheme.onSurface
                                        }
                                        Rectangle {
                                            visible: !!cardItem.device.current
                                            implicitWidth: currentText.implicitWidth + Kit.size(12)
                                            implicitHeight: currentText.implicitHeight + Kit.size(4)
                                            radius: height / 2
                                            color: Kit.alpha(KitTheme.primary, 0.15)
                                            Text {
                                                id: currentText
                                                anchors.centerIn: parent
                                                text: Texts.currentLabel
                                                textFormat: Text.PlainText
                                                font.pixelSize: Kit.fontSize(11)
                                                color: KitTheme.primary
                                            }
                                        }
                                    }
                                    Text {
                                        objectName: "device-card-system"
                                        Layout.fillWidth: true
                                        text: cardItem.device.systemLabel || ""
                                        textFormat: Text.PlainText
                                        horizontalAlignment: Text.AlignLeft
                                        elide: Text.ElideRight
                                        font.pixelSize: Kit.fontSize(13)
                                        color: KitTheme.muted
                                    }
                                }
                            }
                            Rectangle { Layout.fillWidth: true; implicitHeight: 1; color: Kit.alpha(KitTheme.outline, 0.1) }
                            RowLayout {
                                Layout.fillWidth: true
                                Text {
                                    Layout.fillWidth: true
                                    text: cardItem.device.systemLabel || ""
                                    textFormat: Text.PlainText
                                    horizontalAlignment: Text.AlignLeft
                                    elide: Text.ElideRight
                                    font.pixelSize: Kit.fontSize(12)
                                    color: KitTheme.muted
                                }
                                KitIcon { name: "chevron-right"; size: 14; color: KitTheme.muted }
                            }
                        }
                        TapHandler { onTapped: page.showDetails(cardItem.device) }
                    }
                }
            }

            Item {
                visible: devicesModel.showError
            ColumnLayout {
                objectName: "devices-error"
                anchors.centerIn: parent
                width: parent.width - 2 * Kit.size(24)
                spacing: Kit.size(12)
                Rectangle {
                    Layout.alignment: Qt.AlignHCenter
                    implicitWidth: Kit.size(72)
                    implicitHeight: Kit.size(72)
                    radius: width / 2
                    color: Kit.alpha(KitTheme.error, 0.12)
                    KitIcon { anchors.centerIn: parent; name: "circle-exclamation"; size: 32; color: KitTheme.error }
                }
                Text {
                    Layout.fillWidth: true
                    text: Texts.somethingWentWrong
                    textFormat: Text.PlainText
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.Wrap
                    font.pixelSize: Kit.fontSize(17)
                    font.weight: Font.Bold
                    color: KitTheme.onSurface
                }
                Text {
                    objectName: "devices-error-text"
                    Layout.fillWidth: true
                    text: devicesModel.errorText
                    textFormat: Text.PlainText
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.Wrap
                    color: KitTheme.muted
                }
                DialogButton {
                    objectName: "devices-retry"
                    Layout.alignment: Qt.AlignHCenter
                    Layout.fillWidth: false
                    label: Texts.retry
                    onClicked: devicesModel.refresh()
                }
            }
            }

            Item {
                visible: devicesModel.showEmpty
            ColumnLayout {
                objectName: "devices-empty"
                anchors.centerIn: parent
                width: parent.width - 2 * Kit.size(24)
                spacing: Kit.size(12)
                KitIcon { Layout.alignment: Qt.AlignHCenter; name: "tablet-button"; size: 56; color: KitTheme.muted }
                Text {
                    Layout.fillWidth: true
                    text: Texts.noDevicesFound
                    textFormat: Text.PlainText
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.Wrap
                    font.pixelSize: Kit.fontSize(17)
                    font.weight: Font.Bold
                    color: KitTheme.onSurface
                }
                Text {
                    Layout.fillWidth: true
                    text: Texts.noDevicesConnected
                    textFormat: Text.PlainText
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.Wrap
                    color: KitTheme.muted
                }
            }
            }
        }
    }
}

import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Kestrune.Kit
import Kestrune.Ui
import Kestrune.Shop

// In place of the list: the spinner, the error with its retry, or the empty state.
Item {
    id: states
    required property OrderHistoryModel history
    LoadingSpinner {
        anchors.centerIn: parent
        visible: states.history.listState === ListState.Loading
        implicitWidth: Kit.size(24)
        implicitHeight: Kit.size(24)
    }
    ColumnLayout {
        objectName: "order-error"
        anchors.centerIn: parent
        width: parent.width - 2 * Kit.size(24)
        visible: states.history.listState === ListState.Error
        spacing: Kit.size(10)
        Icon { Layout.alignment: Qt.AlignHCenter; name: "circle-exclamation"; size: Kit.iconSize(40); color: KitTheme.error }
        KitText {
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            role: KitText.Heading
            text: Texts.somethingWentWrong
            wrapMode: Text.Wrap
        }
        KitText {
            objectName: "order-error-text"
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            role: KitText.Body
            text: states.history.errorText
            wrapMode: Text.Wrap
            color: KitTheme.muted
        }
        Button {
            objectName: "order-retry"
            Layout.alignment: Qt.AlignHCenter
            onClicked: states.history.retry()
            contentItem: Row {
                spacing: Kit.size(6)
                Icon { name: "arrows-rotate"; size: Kit.iconSize(14); color: KitTheme.onPrimary }
                KitText {
                    role: KitText.Body
                    text: Texts.retry
                    color: KitTheme.onPrimary
                }
            }
            background: Rectangle { radius: Kit.size(10); color: KitTheme.primary }
        }
    }
    ColumnLayout {
        objectName: "order-empty"
        anchors.centerIn: parent
        width: parent.width - 2 * Kit.size(24)
        visible: states.history.listState === ListState.Empty
        spacing: Kit.size(10)
        Icon { Layout.alignment: Qt.AlignHCenter; name: "receipt"; size: Kit.iconSize(40); color: KitTheme.muted }
        KitText {
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            role: KitText.Heading
            text: Texts.noOrdersFound
            wrapMode: Text.Wrap
        }
        KitText {
            objectName: "order-empty-text"
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            role: KitText.Body
            text: states.history.emptyMessage
            wrapMode: Text.Wrap
            color: KitTheme.muted
        }
    }
}

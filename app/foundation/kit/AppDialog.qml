import QtQuick
import QtQuick.Layouts
import Kestrune.Kit

// The panel of the app's dialog: drag handle, header, content and the button bar.
// It fills the sheet that presents it.
Rectangle {
    id: root
    property string title
    property string icon  // an icon registry name
    property color accent: KitTheme.primary
    // A Component for the middle; without one a DialogMessage shows `message`.
    property var content: null
    property string message
    // Button descriptions: {label, primary, destructive, background, objectName}.
    property var button: null
    property var secondButton: null

    signal buttonPressed(var dialogSpec)
    signal dragMoved(real offset)
    signal dragReleased(real velocity)

    color: KitTheme.background
    radius: Kit.size(24)
    // A sheet sits in the window's overlay, outside the page's mirroring: it follows
    // the application's direction.
    LayoutMirroring.enabled: Application.layoutDirection === Qt.RightToLeft
    LayoutMirroring.childrenInherit: true

    // Square bottom corners.
    Rectangle {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        height: root.radius
        color: root.color
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        Item {
            id: dragArea
            objectName: "app-dialog-header"
            Layout.fillWidth: true
            implicitHeight: header.y + header.height

            Rectangle {
                objectName: "app-dialog-handle"
                anchors.horizontalCenter: parent.horizontalCenter
                y: Kit.size(12)
                width: Kit.size(40)
                height: Kit.size(4)
                radius: Kit.size(2)
                color: Kit.alpha(root.accent, 0.3)
            }
            RowLayout {
                id: header
                y: Kit.size(12) + Kit.size(4) + Kit.size(20)
                x: Kit.size(24)
                width: parent.width - 2 * Kit.size(24)
                spacing: Kit.size(12)
                KitIcon {
                    objectName: "app-dialog-icon"
                    name: root.icon
                    size: 24
                    color: root.accent
                    visible: root.icon !== ""
                }
                Text {
                    objectName: "app-dialog-title"
                    Layout.fillWidth: true
                    text: root.title
                    textFormat: Text.PlainText
                    horizontalAlignment: Text.AlignLeft
                    wrapMode: Text.Wrap
                    font.pixelSize: Kit.fontSize(22)
                    font.weight: Font.Bold
                    color: KitTheme.onSurface
                }
            }
            DragHandler {
                target: null
                xAxis.enabled: false
                onTranslationChanged: root.dragMoved(translation.y)
                onActiveChanged: if (!active) root.dragReleased(centroid.velocity.y)
            }
        }
        Item { implicitHeight: Kit.size(24) }
        Rectangle {
            Layout.fillWidth: true
            implicitHeight: 1
            color: Kit.alpha(root.accent, 0.15)
        }
        Loader {
            id: body
            objectName: "app-dialog-content"
            Layout.fillWidth: true
            Layout.fillHeight: true
            sourceComponent: root.content ? root.content : messageView
            onLoaded: if (!root.content) item.text = Qt.binding(() => root.message)
        }
        Rectangle {
            Layout.fillWidth: true
            implicitHeight: buttons.implicitHeight + 2 * Kit.size(16)
            color: KitTheme.background
            Rectangle {
                width: parent.width
                height: 1
                color: Kit.alpha(KitTheme.outline, 0.1)
            }
            RowLayout {
                id: buttons
                anchors.fill: parent
                anchors.margins: Kit.size(16)
                spacing: Kit.size(12)
                DialogButton {
                    id: second
                    visible: root.secondButton !== null && root.secondButton !== undefined
                    Layout.fillWidth: true
                    objectName: visible && root.secondButton.objectName ? root.secondButton.objectName : "app-dialog-second-button"
                    label: visible ? root.secondButton.label : ""
                    primary: visible && root.secondButton.primary !== undefined ? root.secondButton.primary : false
                    destructive: visible && !!root.secondButton.destructive
                    backgroundColor: visible && root.secondButton.background ? root.secondButton.background : "transparent"
                    onClicked: root.buttonPressed(root.secondButton)
                }
                DialogButton {
                    id: main
                    visible: root.button !== null && root.button !== undefined
                    Layout.fillWidth: true
                    objectName: visible && root.button.objectName ? root.button.objectName : "app-dialog-button"
                    label: visible ? root.button.label : ""
                    primary: visible && root.button.primary !== undefined ? root.button.primary : true
                    destructive: visible && !!root.button.destructive
                    backgroundColor: visible && root.button.background ? root.button.background : "transparent"
                    onClicked: root.buttonPressed(root.button)
                }
            }
        }
    }

    Component {
        id: messageView
        DialogMessage {}
    }
}

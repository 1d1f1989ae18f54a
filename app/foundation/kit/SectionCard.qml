import QtQuick
import QtQuick.Layouts
import Kestrune.Kit

// A titled card of rows (as a rule LabelValueRows).
Rectangle {
    id: root
    property string title
    property string icon  // an icon registry name
    default property alias rows: rowsColumn.data

    color: KitTheme.surface
    radius: Kit.size(16)
    border.width: 1
    border.color: Kit.alpha(KitTheme.outline, 0.1)
    implicitHeight: layout.implicitHeight

    ColumnLayout {
        id: layout
        anchors.left: parent.left
        anchors.right: parent.right
        spacing: 0

        RowLayout {
            Layout.fillWidth: true
            Layout.leftMargin: Kit.size(16)
            Layout.rightMargin: Kit.size(16)
            Layout.topMargin: Kit.size(16)
            Layout.bottomMargin: Kit.size(12)
            spacing: Kit.size(8)
            KitIcon {
                visible: root.icon !== ""
                name: root.icon
                size: 18
                color: KitTheme.primary
            }
            Text {
                objectName: "section-card-title"
                Layout.fillWidth: true
                text: root.title
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font.pixelSize: Kit.fontSize(16)
                font.weight: Font.DemiBold
                color: KitTheme.primary
            }
        }
        Rectangle {
            Layout.fillWidth: true
            implicitHeight: 1
            color: Kit.alpha(KitTheme.outline, 0.1)
        }
        Column {
            id: rowsColumn
            Layout.fillWidth: true
            Layout.margins: Kit.size(16)
            onChildrenChanged: {
                for (let i = 0; i < children.length; ++i) children[i].width = Qt.binding(() => rowsColumn.width)
            }
        }
    }
}

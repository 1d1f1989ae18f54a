import QtQuick
import Kestrune.Kit

// The route-mode dialog's two rows, smart first; a tap tells which was chosen.
Column {
    id: root
    objectName: "route-mode-options"
    property bool global: false
    property string smartTitle
    property string smartDescription
    property string globalTitle
    property string globalDescription
    signal chosen(bool global)

    spacing: Kit.size(8)
    padding: Kit.size(16)

    component OptionRow: Rectangle {
        id: option
        property string title
        property string description
        property bool selected: false
        signal tapped()

        implicitHeight: texts.implicitHeight + Kit.size(24)
        radius: Kit.size(12)
        color: selected ? Kit.alpha(KitTheme.primary, 0.10) : "transparent"
        border.color: selected ? KitTheme.primary : KitTheme.outline
        border.width: 1

        KitIcon {
            id: mark
            anchors.left: parent.left
            anchors.leftMargin: Kit.size(12)
            anchors.verticalCenter: parent.verticalCenter
            name: option.selected ? "circle-dot" : "circle"
            size: 20
            color: option.selected ? KitTheme.primary : KitTheme.muted
        }
        Column {
            id: texts
            anchors.left: mark.right
            anchors.leftMargin: Kit.size(12)
            anchors.right: parent.right
            anchors.rightMargin: Kit.size(12)
            anchors.verticalCenter: parent.verticalCenter
            Text {
                width: parent.width
                text: option.title
                textFormat: Text.PlainText
                horizontalAlignment: Text.AlignLeft
                wrapMode: Text.Wrap
                color: KitTheme.onSurface
                font.pixelSize: Kit.fontSize(15)
                font.bold: true
            }
            Text {
                width: parent.width
                text: option.description
                textFormat: Text.PlainText
                horizontalAlignment: Text.AlignLeft
                wrapMode: Text.Wrap
                color: KitTheme.muted
                font.pixelSize: Kit.fontSize(12)
            }
        }
        TapHandler { onTapped: option.tapped() }
    }

    OptionRow {
        objectName: "route-mode-smart"
        width: root.width - root.leftPadding - root.rightPadding
        title: root.smartTitle
        description: root.smartDescription
        selected: !root.global
        onTapped: root.chosen(false)
    }
    OptionRow {
        objectName: "route-mode-global"
        width: root.width - root.leftPadding - root.rightPadding
        title: root.globalTitle
        description: root.globalDescription
        selected: root.global
        onTapped: root.chosen(true)
    }
}

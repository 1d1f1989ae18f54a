import QtQuick
import QtQuick.Controls
import Kestrune.Kit

// The route-mode button of the status card: an information button whose tooltip
// names the mode in force; a press opens the route-mode dialog. Disabled while a
// switch runs. Stands in for the node screens' selector until it lands.
Item {
    id: root
    objectName: "route-mode-control"
    property bool routeModeGlobal: false
    property bool switching: false
    property string title
    property string smartText
    property string globalText
    property string tooltipTitle
    property color iconColour: KitTheme.muted
    signal info()

    implicitWidth: 28
    implicitHeight: 28
    Accessible.name: root.title

    AbstractButton {
        id: button
        objectName: "route-mode-info"
        width: 28
        height: 28
        enabled: !root.switching
        opacity: enabled ? 1 : 0.4
        readonly property string tooltip: root.tooltipTitle + " · " + (root.routeModeGlobal ? root.globalText : root.smartText)
        ToolTip.visible: hovered
        ToolTip.text: tooltip
        contentItem: KitIcon {
            glyph: "\uf05a"
            size: 16
            color: root.iconColour
        }
        background: Item {}
        onClicked: root.info()
    }
}

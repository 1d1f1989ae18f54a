import QtQuick
import QtQuick.Controls.Basic
import Kestrune.Kit

// The status card's route-mode control: an information button whose tooltip
// names the mode in force and whose press opens the route-mode dialog.
Item {
    id: root
    objectName: "route-mode-control"
    property bool routeModeGlobal: false
    property bool switching: false
    property string title
    property string smartText
    property string globalText
    property string tooltipTitle
    property color iconColor: KitTheme.muted
    // The dashboard's switch; the dialog switches, this control does not.
    signal modeChanged(bool global)
    // Opens the route-mode dialog.
    signal info()

    readonly property string tooltip: tooltipTitle + " · " + (routeModeGlobal ? globalText : smartText)

    implicitWidth: button.width
    implicitHeight: button.height
    Accessible.role: Accessible.Grouping
    Accessible.name: title

    AbstractButton {
        id: button
        objectName: "route-mode-info"
        width: 28
        height: 28
        enabled: !root.switching
        opacity: enabled ? 1.0 : 0.4
        hoverEnabled: true
        ToolTip.text: root.tooltip
        ToolTip.visible: hovered
        contentItem: KitIcon {
            name: "circle-info"
            size: 18
            color: root.iconColor
        }
        onClicked: root.info()
    }
}

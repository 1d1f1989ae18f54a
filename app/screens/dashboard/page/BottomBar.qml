import QtQuick
import QtQuick.Layouts
import Kestrune.Kit
import Kestrune.Dashboard.Page

// The shell's bottom bar of narrow windows: three items sharing the width.
Rectangle {
    id: bar
    objectName: "shell-bottom-bar"
    required property Item shell
    implicitHeight: PageLayout.bottomBarHeight()
    height: implicitHeight
    color: KitTheme.surface

    Rectangle {
        width: parent.width
        height: 1
        color: Kit.alpha(KitTheme.outline, 0.15)
    }

    RowLayout {
        anchors.fill: parent
        spacing: 0
        Repeater {
            model: bar.shell.destinations
            delegate: Item {
                id: item
                required property var modelData
                required property int index
                readonly property bool selected: index === bar.shell.selectedIndex
                readonly property color tone: selected ? KitTheme.primary : Kit.alpha(KitTheme.onSurface, 0.6)
                objectName: "shell-tab-" + modelData.name
                Layout.fillWidth: true
                Layout.fillHeight: true
                Column {
                    anchors.centerIn: parent
                    width: parent.width
                    spacing: Kit.size(2)
                    KitIcon {
                        anchors.horizontalCenter: parent.horizontalCenter
                        name: item.selected ? item.modelData.selectedIcon : item.modelData.icon
                        size: 18
                        color: item.tone
                    }
                    Text {
                        width: parent.width
                        text: bar.shell.label(item.modelData.message)
                        textFormat: Text.PlainText
                        horizontalAlignment: Text.AlignHCenter
                        elide: Text.ElideRight
                        font.pixelSize: Kit.fontSize(11)
                        font.weight: item.selected ? Font.Bold : Font.Normal
                        color: item.tone
                    }
                }
                TapHandler { onTapped: bar.shell.goToDestination(item.index) }
            }
        }
    }
}
